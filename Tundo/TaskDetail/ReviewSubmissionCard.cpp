/*
 * Builds the review form from one star helper that serves the overall row and the four attribute
 * rows. A tap writes the star's number into the caller's binding, and which stars are filled is
 * worked out from that binding at each build, so the card keeps no rating of its own. Only the
 * overall rating gates the submit button; attribute ratings and the comment may stay unset.
 */
#include "Tundo/TaskDetail/ReviewSubmissionCard.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/TaskDetail/TaskPersonCard.h"
#include "Tundo/Theme/ThemeColors.h"

#include <vector>

namespace tundo {

using namespace platform::ui;

namespace {

// Star n is filled when the value is at least n: a value of 3 fills stars 1 to 3 and leaves 4 and
// 5 as outlines. The action captures n and the binding by copy because it runs after this function
// has returned.
View star(int n, Binding<int> value) {
    const bool filled = value.get() >= n;
    return Button(SystemImage(filled ? "star.fill" : "star").foregroundStyle(filled ? tundoWarning() : tundoInkMuted()),
                  [value, n] { value.set(n); })
        .buttonStyle(ButtonStyle::plain);
}

} // namespace

View ReviewSubmissionCard::dimension(const LocalizedString& title, Binding<int> value) const {
    const std::string titleText = title.resolve();
    std::vector<View> stars;
    for (int n = 1; n <= 5; ++n) {
        View s = star(n, value).accessibilityLabel(
            L("review.dimension_star", Plural{"%@: %lld star", "%@: %lld stars"}, titleText, n));
        // Each filled star is marked as selected, so a value of 2 marks stars 1 and 2, not just
        // the second.
        if (value.get() >= n) s = s.accessibilityAddTraits(AccessibilityTraits::isSelected);
        stars.push_back(s);
    }
    return HStack({.alignment = VerticalAlignment::center},
                  {Text(title).font(Font::subheadline), Spacer(), HStack(std::move(stars))});
}

View ReviewSubmissionCard::body() const {
    std::vector<View> overall;
    for (int n = 1; n <= 5; ++n)
        overall.push_back(star(n, rating).font(Font::title2).accessibilityLabel(
            L("review.stars_count", Plural{"%lld star", "%lld stars"}, n)));
    // A local copy lets the button's closure own the callback instead of pointing back at this
    // card, which may be gone when the tap comes.
    auto submit = onSubmit;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {Text(L("review.title", "Leave a review")).font(Font::headline),
                   HStack({.alignment = VerticalAlignment::center, .spacing = 4}, std::move(overall)),
                   dimension(L("review.communication", "Communication"), communication),
                   dimension(L("review.punctuality", "Punctuality"), punctuality),
                   dimension(L("review.quality", "Quality"), quality), dimension(L("review.value", "Value"), value),
                   TextField(L("review.comment_section", "Comment (optional)"), comment, Axis::vertical)
                       .lineLimit(2, 5)
                       .textFieldStyle(TextFieldStyle::roundedBorder),
                   Button(taskCardActionLabel(L("review.submit", "Submit review")),
                          [submit] {
                              // Calling an empty std::function throws, so a card built without a
                              // callback ignores the tap.
                              if (submit) submit();
                          })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .disabled(isActing || rating.get() < 1)})
        .modifier(TundoCardStyle{});
}

} // namespace tundo
