/*
 * Draws one comment, collects the reason for reporting it and sends that report. A row holds no
 * observed state: taps go out through its callbacks, and isOwner picks Delete or Report. The sheet
 * keeps the chosen reason and details in its own state and awaits onSubmit before closing.
 * reportCommunityComment() builds the body with commentReportBody(), sends it and writes the
 * outcome through the two bindings it is given.
 */
#include "Tundo/Community/CommunityCommentPieces.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoReportsApi.h"

#include <chrono>

namespace tundo::postcomments {

using namespace platform::ui;
using platform::Task;

namespace {

// The platform's indigo.
constexpr Color indigo{0.345, 0.337, 0.839, 1};
// The name of a comment without an author, also inside the avatar's label,
// where it is not translated.
constexpr const char* fixedAuthorName = "Tundoer";

} // namespace

// ---- row ---------------------------------------------------------------------------------

View CommunityCommentRow::avatar() const {
    // The conditional makes a temporary optional, which this const reference keeps alive to the
    // end of the function. Without a name the letter is "T", from fixedAuthorName.
    const auto& name = comment.author ? comment.author->displayName : std::nullopt;
    const std::string initial = uppercased(firstCharacters(name ? *name : std::string(fixedAuthorName), 1));
    return ZStack({View(Circle()).foregroundColor(indigo), Text(initial).font(Font::caption.bold()).foregroundColor(Color::white)})
        .frame({.width = 28, .height = 28})
        .accessibilityElement(AccessibilityChildBehavior::ignore)
        .accessibilityLabel(L("community.comment_avatar_label", "%@'s profile picture", name ? *name : std::string(fixedAuthorName)));
}

View CommunityCommentRow::chip(const Reaction& reaction) const {
    // A slug that is absent from the map counts as 0, so the chip is drawn even when nobody has
    // reacted that way.
    const auto found = comment.reactionCounts.find(reaction.slug);
    const std::int64_t count = found == comment.reactionCounts.end() ? 0 : found->second;
    const bool mine = comment.myReaction == std::optional<std::string>(reaction.slug);
    View label = Text(std::string(reaction.glyph) + " " + std::to_string(count))
                     .font(Font::caption)
                     .padding(EdgeInsets{3, 8, 3, 8})
                     .background(mine ? tundoPrimary().opacity(0.18) : Color::clear)
                     .overlay(Capsule().stroke(mine ? tundoPrimary() : tundoBorder(), 1))
                     .clipShape(Capsule());
    // The button outlives this call, so its closure takes copies of the slug and the callback
    // rather than pointing at the row. An unset callback makes the tap do nothing.
    const std::string slug = reaction.slug;
    auto react = onReact;
    View button = Button(label, [react, slug] {
                      if (react) react(slug);
                  }).buttonStyle(ButtonStyle::plain);
    return mine ? button.accessibilityAddTraits(AccessibilityTraits::isSelected) : button;
}

View CommunityCommentRow::body() const {
    // A comment with a parent is indented by 24 and gets no Reply button, so the row offers no
    // answer to a reply.
    const bool isReply = comment.parentCommentId.has_value();
    const auto& name = comment.author ? comment.author->displayName : std::nullopt;
    std::vector<View> chips;
    for (const auto& reaction : reactions) chips.push_back(chip(reaction));
    // Wraps a callback so that one left unset gives a button that does nothing; calling an empty
    // std::function would throw.
    auto call = [](std::function<void()> action) {
        return [action] {
            if (action) action();
        };
    };
    View ownAction = isOwner ? Button(L("common.delete", "Delete"), call(onDelete), ButtonRole::destructive)
                             : Button(L("community.action_report", "Report"), call(onReport));
    return HStack({.alignment = VerticalAlignment::top, .spacing = 8},
                  {avatar(),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                          {HStack({(name ? Text(*name) : Text(L("home.community_default_author", "Tundoer"))).font(Font::subheadline.bold()), Spacer(),
                                   when(comment.createdAt.has_value(),
                                        [&] { return Text(*comment.createdAt).font(Font::caption2).foregroundColor(tundoInkMuted()); })}),
                           Text(comment.bodyText.value_or("")).font(Font::body),
                           ScrollView(Axis::horizontal, HStack({.alignment = VerticalAlignment::center, .spacing = 6}, std::move(chips)), false)
                               .fixedSize(false, true),
                           HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                  {when(!isReply, [&] { return Button(L("email.reply", "Reply"), call(onReply)).font(Font::caption); }),
                                   ownAction.font(Font::caption)})})})
        .padding(Edges::leading, isReply ? 24 : 0);
}

// ---- report sheet ----------------------------------------------------------------------------

const std::vector<CommentReportSheet::Reason>& CommentReportSheet::reasons() {
    static const std::vector<Reason> table = {
        {"spam", L("report.reason_spam", "Spam").resolve()},
        {"harassment", L("report.reason_harassment", "Harassment").resolve()},
        {"hate", L("report.reason_hate", "Hate speech").resolve()},
        {"illegal", L("report.reason_illegal", "Illegal content").resolve()},
        {"off_topic", L("report.reason_off_topic", "Off-topic").resolve()},
        {"other", L("report.reason_other", "Other").resolve()},
    };
    return table;
}

Task<void> CommentReportSheet::submit() {
    // Disables Submit while the report is on its way, so that it is not sent twice. The sheet
    // closes after onSubmit has returned.
    isSaving = true;
    if (onSubmit) co_await onSubmit(*reason, *details);
    isSaving = false;
    dismiss();
}

View CommentReportSheet::body() {
    std::vector<View> options;
    // Each tag must equal the value the picker's binding holds: reason starts as "spam", so that
    // option is chosen when the sheet opens.
    for (const auto& r : reasons()) options.push_back(Text(r.label).tag(r.value));
    View form = Form({Section(Text(L("community.report_comment_reason_title", "Why are you reporting this comment?")),
                              {Picker(L("report.reason_section", "Reason"), reason.binding(), std::move(options))
                                   .pickerStyle(PickerStyle::inlined)
                                   .labelsHidden()}),
                      Section(Text(L("community.report_details_label", "Add details (optional)")),
                              {TextField(L("report.details_placeholder", "What happened?"), details.binding(), Axis::vertical).lineLimit(2, 8)})});
    return NavigationStack(
        form.navigationTitle(L("community.report", "Report"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::cancellationAction, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::confirmationAction,
                                  Button(L("common.submit", "Submit"), [this] { runTask([this] { return submit(); }); }).disabled(*isSaving)}}));
}

// ---- the report ------------------------------------------------------------------------------

StringMapBody commentReportBody(const CommunityComment& comment, const std::string& reason, const std::string& details) {
    // Details of "  rude " are sent as "rude"; for a text of spaces alone the key is not added.
    StringMapBody body{{"target_type", "community_comment"}, {"target_id", comment.id}, {"reason", reason}, {"surface", "community_comment_card"}};
    const std::string trimmed(trimmingWhitespaceAndNewlines(details));
    if (!trimmed.empty()) body["details"] = trimmed;
    return body;
}

// The arguments are taken by value because the coroutine goes on using them after it has
// suspended, when the caller's own may be gone.
Task<void> reportCommunityComment(std::shared_ptr<AppServices> services, CommunityComment comment, std::string reason, std::string details,
                                  Binding<std::optional<std::string>> error, Binding<std::optional<std::string>> successMessage) {
    try {
        co_await services->reportsApi->createReport(commentReportBody(comment, reason, details));
    } catch (const ApiException& e) {
        // Shows the exception's own message field, not what(); returning here leaves
        // successMessage as it was.
        error.set(e.message);
        co_return;
    } catch (const std::exception& e) {
        error.set(std::string(e.what()));
        co_return;
    }
    // Resolved once and kept, because the timer below compares the line with exactly this text
    // before clearing it.
    const std::string reported = L("community.comment_reported", "Comment reported").resolve();
    error.set(std::nullopt);
    successMessage.set(reported);
    // Runs by itself so that whoever awaits the report is not held for the 3 seconds.
    platform::spawn([successMessage, reported]() -> Task<void> {
        try {
            // A cancelled wait is swallowed, so the check below still runs and the line is cleared
            // sooner.
            co_await platform::sleepFor(std::chrono::seconds(3));
        } catch (const platform::CancellationError&) {
        }
        if (successMessage.get() == std::optional<std::string>(reported)) successMessage.set(std::nullopt);
    });
}

// The first test matters: two empty optionals compare equal, so without it a comment with no
// author id would belong to an unknown user.
bool isOwnComment(const CommunityComment& comment, const std::optional<std::string>& currentUserId) {
    return currentUserId && comment.authorId == currentUserId;
}

} // namespace tundo::postcomments
