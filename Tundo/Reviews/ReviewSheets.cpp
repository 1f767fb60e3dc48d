// The reviews screen's two sheets: replying to a received review and
// editing a given one. Both report on the screen's action line and reload it.

#include "Tundo/Reviews/ReviewsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTrustApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Keeps a score within 1 to 5, so 0 is sent as 1 and 9 as 5.
std::int64_t clamped(std::int64_t score) { return score < 1 ? 1 : score > 5 ? 5 : score; }

} // namespace

// Gathers the edit fields into what sendEdit sends. The comment is trimmed here, not in the field,
// so the user's text does not shift while typing. beginEdit and the chips already keep to 1 to 5;
// the clamp holds that range for the payload even if a field is set some other way.
ReviewEditPayload ReviewsView::editPayload() const {
    return ReviewEditPayload{std::string(trimmingWhitespaceAndNewlines(*editText)), clamped(*editRating),
                             ReviewAttributes{clamped(*editCommunication), clamped(*editPunctuality), clamped(*editQuality),
                                              clamped(*editValue)}};
}

// The review is taken by value because a coroutine keeps its parameters across each co_await,
// while a reference could outlive its target once replyTarget is cleared.
Task<void> ReviewsView::sendReply(ReviewDocument review) {
    // Without an id there is nothing to address the reply to, so this leaves before touching any
    // state and the sheet stays open.
    if (!review.id) co_return;
    isReplying = true;
    // isReplying is handled by hand instead of being passed as the busy flag, because it must stay
    // set through the reload as well. On failure replyTarget and replyText are left alone, so the
    // sheet keeps the draft for another attempt.
    if (!co_await screenCall(services->trustApi->respondToReview(*review.id, *replyText),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isReplying = false;
        co_return;
    }
    // load clears errorMessage but not actionMessage, so this text is still on the screen after
    // the reload.
    actionMessage = L("reviews.reply_posted", "Reply posted").resolve();
    replyTarget = std::nullopt;
    // Fetches the lists again, so the card shows the reply as the server returns it instead of a
    // local guess.
    co_await load();
    isReplying = false;
}


// Follows the same course as sendReply, with editTarget and isEditing as its sheet and flag.
Task<void> ReviewsView::sendEdit(ReviewDocument review) {
    if (!review.id) co_return;
    isEditing = true;
    // editPayload reads the fields before the coroutine first waits, so changes made during the
    // call are not part of what is sent.
    if (!co_await screenCall(services->trustApi->updateReview(*review.id, AnyEncodable(editPayload())),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isEditing = false;
        co_return;
    }
    actionMessage = L("reviews.edit_saved", "Review updated").resolve();
    // Clearing the target closes the sheet before the reload starts, so the user does not wait in
    // it for the lists.
    editTarget = std::nullopt;
    co_await load();
    isEditing = false;
}


View ReviewsView::replySheet(const ReviewDocument& review) {
    auto text = replyText.binding();
    const std::string name = review.otherUserName ? *review.otherUserName : L("reviews.this_review", "this review").resolve();
    std::vector<View> sections{Section(Text(L("reviews.reply_to", "Reply to %@", name)),
                                       {TextField(L("reviews.your_reply", "Your reply"), text, Axis::vertical)
                                            .lineLimit(4, 10)
                                            .modifier(TundoCharacterLimit{.text = text, .max = 1000})})};
    // The original is quoted only when it has a comment; a rating alone does not bring up this
    // section.
    if (review.comment) {
        const std::int64_t rating = review.rating.value_or(0);
        std::vector<View> stars;
        for (int i = 0; i < 5; ++i)
            stars.push_back(SystemImage(i < rating ? "star.fill" : "star")
                                .font(Font::caption2)
                                .foregroundColor(tundoWarning())
                                .accessibilityHidden());
        sections.push_back(Section(Text(L("reviews.original_review", "Original review")),
                                   {HStack({.spacing = 2}, std::move(stars))
                                        .accessibilityElement(AccessibilityChildBehavior::ignore)
                                        .accessibilityLabel(L("reviews.rating_simple_label", "%lld out of 5 stars", rating)),
                                    Text(*review.comment).font(Font::caption)}));
    }
    // The trimmed text serves just to decide whether Send is enabled; sendReply passes on
    // replyText as typed.
    const bool blank = trimmingSpacesAndTabs(*replyText).empty();
    // Cancel closes the sheet by clearing replyTarget and leaves the draft, which beginReply
    // empties next time.
    return Form(std::move(sections))
        .navigationTitle(L("email.reply", "Reply"))
        .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
        .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { replyTarget = std::nullopt; })},
                  ToolbarItem{ToolbarPlacement::topBarTrailing,
                              Button(*isReplying ? L("common.sending", "Sending…") : L("common.send", "Send"),
                                     [this, review] { runTask([this, review] { return sendReply(review); }); })
                                  .disabled(*isReplying || blank)}});
}

// Offers one chip for each score from 1 to 5. The lambda copies the binding and n, so each chip
// writes its own number to the field this row was given.
View ReviewsView::editScoreRow(const LocalizedString& label, Binding<std::int64_t> value) {
    std::vector<View> chips;
    // A chip shows just a digit, so its spoken label adds the row's name, as in "Punctuality: 3
    // out of 5".
    const std::string labelText = label.resolve();
    for (std::int64_t n = 1; n <= 5; ++n)
        chips.push_back(reviewChip(std::to_string(n), value.get() == n, [value, n] { value.set(n); },
                                   L("reviews.score_label", "%@: %lld out of 5", labelText, n)));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(label).font(Font::caption.bold()).foregroundColor(tundoInkSoft()),
                   HStack({.alignment = VerticalAlignment::center, .spacing = 6}, std::move(chips))})
        .padding(Edges::vertical, 2);
}

// The rows are bound to the fields that beginEdit filled and editPayload will read, so a tap
// changes the draft and not the review. Save is disabled only during a running save; an empty text
// does not block it.
View ReviewsView::editSheet(const ReviewDocument& review) {
    auto text = editText.binding();
    return Form({Section(Text(L("reviews.edit_title", "Edit review")),
                         {TextField(L("reviews.edit_label", "Your review"), text, Axis::vertical)
                              .lineLimit(4, 10)
                              .modifier(TundoCharacterLimit{.text = text, .max = 2000})}),
                 Section({editScoreRow(L("reviews.rating_overall", "Overall rating"), editRating.binding())}),
                 Section({editScoreRow(L("reviews.rating_communication", "Communication"), editCommunication.binding()),
                          editScoreRow(L("reviews.rating_punctuality", "Punctuality"), editPunctuality.binding()),
                          editScoreRow(L("reviews.rating_quality", "Quality of work"), editQuality.binding()),
                          editScoreRow(L("reviews.rating_value", "Value for money"), editValue.binding())})})
        .navigationTitle(L("common.edit", "Edit"))
        .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
        .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { editTarget = std::nullopt; })},
                  ToolbarItem{ToolbarPlacement::topBarTrailing,
                              Button(*isEditing ? L("common.saving", "Saving…") : L("common.save", "Save"),
                                     [this, review] { runTask([this, review] { return sendEdit(review); }); })
                                  .disabled(*isEditing)}});
}

} // namespace tundo
