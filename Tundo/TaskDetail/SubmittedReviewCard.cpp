/*
 * Draws a heading followed by the rating and the comment, which are tested separately so that
 * either can stand without the other.
 */
#include "Tundo/TaskDetail/SubmittedReviewCard.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"

namespace tundo {

using namespace platform::ui;

View SubmittedReviewCard::body() const {
    // A comment of nothing but whitespace counts as absent. Trimming serves only this test; the
    // text drawn is the comment as stored.
    const bool hasComment = review.comment && !trimmingWhitespaceAndNewlines(*review.comment).empty();
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {Text(L("task.your_review", "Your review")).font(Font::headline),
                   when(review.rating.has_value(),
                        [&] { return Text(L("review.overall_rating_value", "Overall rating: %lld/5", *review.rating)).font(Font::subheadline); }),
                   when(hasComment, [&] { return Text(*review.comment).font(Font::body); })})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{});
}

} // namespace tundo
