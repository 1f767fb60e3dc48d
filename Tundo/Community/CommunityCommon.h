#pragma once

// What the community screens share: the six reactions, the six report
// reasons and the report body, the default author name, the error texts of
// failed actions and the error alert of the cards.

#include "Platform/Runtime/Task.h"
#include "Platform/UI/UI.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct CommunityReaction {
    const char* key;     // what the server receives
    const char* symbol;  // what is drawn
};
// "love", "laugh", "celebrate", "clap", "fire", "thanks", in chip order.
extern const std::array<CommunityReaction, 6> communityReactions;

struct CommunityReportReason {
    const char* value;  // what the server receives as "reason"
    platform::ui::LocalizedString label;
};
// "spam", "harassment", "hate", "illegal", "off_topic", "other", in picker order.
const std::vector<CommunityReportReason>& communityReportReasons();

// A report as the reports API takes it; details are sent only when something
// is left of them after trimming.
StringMapBody communityReportBody(const std::string& targetType, const std::string& targetId, const std::string& reason,
                                  const std::string& surface, const std::string& details);

// "Tundoer", for an author without a display name.
platform::ui::LocalizedString communityDefaultAuthor();

// What the community screens show for a failure other than an ApiException:
// "Something went wrong. Please try again."
platform::ui::LocalizedString communityActionFailed();

// One reaction chip: the symbol and the count, highlighted when it is the
// user's own reaction.
platform::ui::View communityReactionChip(const CommunityReaction& reaction, std::int64_t count, bool mine,
                                         const platform::ui::Font& font, double horizontalPadding, double verticalPadding,
                                         std::function<void()> action);

// A row that scrolls sideways without indicators, as tall as its content
// (a scroll view alone takes all the height its column offers).
platform::ui::View communityHorizontalRow(const platform::ui::View& content);

// The cards' error alert: titled "Error", shown while `message` holds a
// text, one OK button; closing it clears the text.
platform::ui::View communityErrorAlert(const platform::ui::View& content,
                                       platform::ui::Binding<std::optional<std::string>> message);

// A post as the server now holds it, or nothing when it can't be fetched:
// the list it came from then stays as it is.
platform::Task<std::optional<CommunityPost>> fetchFreshPost(std::shared_ptr<AppServices> services, std::string postId);

// Puts `fresh` in place of every listed post with its id.
void replacePost(std::vector<CommunityPost>& posts, const CommunityPost& fresh);

} // namespace tundo
