#pragma once

// What the circle screens share: the privacy and role labels, the member
// line and the shareable invite link.

#include "Platform/UI/Localization.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

// "Public" for "public" in any case, "Private" for anything else or nothing.
platform::ui::LocalizedString circlePrivacyLabel(const std::optional<std::string>& privacy);
// "Administrator" for "admin", "Moderator" for "moderator" (any case),
// "Member" for anything else or nothing.
platform::ui::LocalizedString circleRoleName(const std::optional<std::string>& role);
// The privacy label, " · ", the count and the word "members", looked up as
// one text whose key is its pattern.
platform::ui::LocalizedString circleMemberLine(const std::optional<std::string>& privacy, std::int64_t count);
// The circle's name, else "Circle".
std::string circleTitle(const std::optional<std::string>& name);

// The web base URL, "circles/join/" and the token. The token's slashes stay
// path separators; what a path cannot hold ("?", "#", blanks) is escaped, so
// a token can never turn into a query or a fragment of the link.
std::string circleInviteLink(std::string_view token);

} // namespace tundo
