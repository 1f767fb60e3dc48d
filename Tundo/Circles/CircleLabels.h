#pragma once

// What the circle screens share: the privacy and role labels, the member
// line, the shareable invite link and the error text of a failed call.

#include "Platform/UI/Localization.h"

#include <cstdint>
#include <exception>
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

// What the circle and team screens show for a failed call: an ApiException's
// message, otherwise the error's own description.
std::string circleErrorText(std::exception_ptr error);

} // namespace tundo
