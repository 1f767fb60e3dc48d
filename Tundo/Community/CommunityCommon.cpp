/*
 * Supplies the pieces that community screens build on: fixed reaction and report tables, report
 * bodies, shared texts, small view builders and two helpers that refresh a single post. The tables
 * pair the value sent to the server with what the user sees. A screen refreshes one post by
 * awaiting fetchFreshPost and passing the result to replacePost, which leaves the rest of its list
 * alone.
 */
#include "Tundo/Community/CommunityCommon.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"

namespace tundo {

using namespace platform::ui;

const std::array<CommunityReaction, 6> communityReactions{{
    {"love", "\u2764\uFE0F"},
    {"laugh", "\U0001F602"},
    {"celebrate", "\U0001F389"},
    {"clap", "\U0001F44F"},
    {"fire", "\U0001F525"},
    {"thanks", "\U0001F91D"},
}};

const std::vector<CommunityReportReason>& communityReportReasons() {
    // Built on the first call and kept, so the returned reference stays valid while the program
    // runs.
    static const std::vector<CommunityReportReason> reasons{
        {"spam", L("report.reason_spam", "Spam")},
        {"harassment", L("report.reason_harassment", "Harassment")},
        {"hate", L("report.reason_hate", "Hate speech")},
        {"illegal", L("report.reason_illegal", "Illegal content")},
        {"off_topic", L("report.reason_off_topic", "Off-topic")},
        {"other", L("report.reason_other", "Other")},
    };
    return reasons;
}

StringMapBody communityReportBody(const std::string& targetType, const std::string& targetId, const std::string& reason,
                                  const std::string& surface, const std::string& details) {
    StringMapBody body{{"target_type", targetType}, {"target_id", targetId}, {"reason", reason}, {"surface", surface}};
    // The view points into `details`, so it is copied into a string before it goes into the body.
    // Details of blanks only add no "details" entry.
    std::string_view trimmed = trimmingWhitespaceAndNewlines(details);
    if (!trimmed.empty()) body["details"] = std::string(trimmed);
    return body;
}

LocalizedString communityDefaultAuthor() { return L("home.community_default_author", "Tundoer"); }

LocalizedString communityActionFailed() { return L("community.action_failed", "Something went wrong. Please try again."); }

View communityReactionChip(const CommunityReaction& reaction, std::int64_t count, bool mine, const Font& font,
                           double horizontalPadding, double verticalPadding, std::function<void()> action) {
    // The padding comes before the background and the capsule, so the tint and the border enclose
    // it too.
    return Button(Text(std::string(reaction.symbol) + " " + std::to_string(count))
                      .font(font)
                      .padding(Edges::horizontal, horizontalPadding)
                      .padding(Edges::vertical, verticalPadding)
                      .background(mine ? tundoPrimary().opacity(0.18) : Color::clear)
                      .overlay(View(Capsule().strokeBorder(ShapeStyle(mine ? tundoPrimary() : tundoBorder()), 1)))
                      .clipShape(Capsule()),
                  std::move(action))
        .buttonStyle(ButtonStyle::plain);
}

View communityHorizontalRow(const View& content) { return ScrollView(Axis::horizontal, content, false).fixedSize(false, true); }

View communityErrorAlert(const View& content, Binding<std::optional<std::string>> message) {
    // The alert wants a bool while the screen keeps an optional text, so this binding translates.
    // Only a change to false writes anything, which is why the OK button needs no action of its
    // own.
    return content.alert(Text(L("common.error", "Error")),
                         Binding<bool>([message] { return message.get().has_value(); },
                                       [message](bool shown) {
                                           if (!shown) message.set(std::nullopt);
                                       }),
                         {Button(L("common.ok", "OK"), [] {}, ButtonRole::cancel)}, Text(message.get().value_or("")));
}

// Both parameters are taken by value: the coroutine keeps its own copies, so the services stay
// alive while the request is suspended.
platform::Task<std::optional<CommunityPost>> fetchFreshPost(std::shared_ptr<AppServices> services, std::string postId) {
    auto answer = co_await screenCall(services->communityApi->getPost(postId));
    if (!answer) co_return std::nullopt;
    co_return std::move(answer->post);
}


void replacePost(std::vector<CommunityPost>& posts, const CommunityPost& fresh) {
    // The loop doesn't stop at the first match, so duplicates are updated too. Without a match the
    // list stays unchanged.
    for (auto& post : posts)
        if (post.id == fresh.id) post = fresh;
}

} // namespace tundo
