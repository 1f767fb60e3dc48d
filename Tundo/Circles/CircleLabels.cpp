/*
 * Turns raw circle fields into the localized texts and the link that the circle screens show. The
 * label functions depend on nothing but their arguments; the link also reads the configured web
 * base URL.
 */
#include "Tundo/Circles/CircleLabels.h"

#include "Platform/Http/Url.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreNetwork/ApiConfig.h"

namespace tundo {

using platform::ui::L;
using platform::ui::LocalizedString;

LocalizedString circlePrivacyLabel(const std::optional<std::string>& privacy) {
    if (privacy && lowercased(*privacy) == "public") return L("circles.privacy_public", "Public");
    return L("circles.privacy_private", "Private");
}

LocalizedString circleRoleName(const std::optional<std::string>& role) {
    // A missing role becomes an empty string here, which matches neither comparison and so ends as
    // "Member".
    const std::string lower = role ? lowercased(*role) : std::string();
    if (lower == "admin") return L("circles.role_admin", "Administrator");
    if (lower == "moderator") return L("circles.role_moderator", "Moderator");
    return L("circles.role_member", "Member");
}

LocalizedString circleMemberLine(const std::optional<std::string>& privacy, std::int64_t count) {
    // Both words are resolved before they fill the pattern: "PUBLIC" with 12 gives "Public · 12
    // members".
    return L("%@ · %lld %@", "%@ · %lld %@", circlePrivacyLabel(privacy).resolve(), count,
             L("circles.members", "members").resolve());
}

std::string circleTitle(const std::optional<std::string>& name) {
    return name ? *name : L("circle.fallback_name", "Circle").resolve();
}

std::string circleInviteLink(std::string_view token) {
    std::string link = ApiConfig::webBaseURL();
    // The empty check must come first, because back() on an empty string is undefined.
    if (link.empty() || link.back() != '/') link += '/';
    link += "circles/join/";
    link += platform::percentEncodePath(token);
    return link;
}

} // namespace tundo
