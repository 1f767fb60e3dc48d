/*
 * Builds the person views from the inside out: the avatar goes into the row, and the row into the
 * titled card, each receiving the same optional person. Without a person the card yields an empty
 * view, whereas the row and the avatar still draw, relying on TaskDetailFormatting::personName for
 * a name. The key-value row and the button label are independent of these.
 */
#include "Tundo/TaskDetail/TaskPersonCard.h"

#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include <vector>

namespace tundo {

using namespace platform::ui;

View TaskPersonAvatar::body() const {
    // Taken from the same name the row displays, so the letter and the name agree.
    const std::string initial(firstCharacters(TaskDetailFormatting::personName(person), 1));
    View initialText = Text(initial).font(Font::headline).foregroundStyle(tundoPrimary());
    // The initial is the starting point and gives way to a photo only when there is a person with
    // a loadable address.
    View picture = initialText;
    if (person && loadableImageURL(person->photoUrl))
        picture = remoteImageFilling(person->photoUrl, {48, 48}, initialText).clipShape(Circle());
    // Hidden from screen readers because it is decoration: the row shows the name as text beside
    // it.
    return ZStack({Circle().fill(tundoSurfaceVariant()), picture}).frame({.width = 48, .height = 48}).accessibilityHidden();
}

// A known zero is still a fact: 0 vouches reads "0 vouches", and only a missing value drops the
// part.
std::string TaskPersonInline::factsLine(const std::optional<TaskPersonSummary>& person) {
    if (!person) return {};
    std::vector<std::string> parts;
    // In the reader's language; the English texts are the fixed ones.
    if (person->completionRate)
        parts.push_back(L("task.person.completion", "Completion %lld%%", std::int64_t(*person->completionRate)).resolve());
    // Months in words: "14m" would read as minutes.
    if (person->tenureMonths)
        parts.push_back(L("task.person.tenure", Plural{"%lld month on Tundo", "%lld months on Tundo"}, std::int64_t(*person->tenureMonths)).resolve());
    if (person->vouches) parts.push_back(L("task.person.vouches", "%lld vouches", std::int64_t(*person->vouches)).resolve());
    std::string line;
    // The separator goes before each part but the first: "Completion 95%" followed by "3 vouches"
    // gives "Completion 95% · 3 vouches". The parentheses are needed because + binds tighter than
    // the conditional.
    for (const auto& part : parts) line += (line.empty() ? "" : " · ") + part;
    return line;
}

View TaskPersonInline::body() const {
    const std::string facts = factsLine(person);
    View details = VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text(TaskDetailFormatting::personName(person)).font(Font::subheadline).bold(),
                           when(!facts.empty(), [&] { return Text(facts).font(Font::caption).foregroundStyle(tundoInkSoft()); })});
    // The spacer takes up the remaining width and keeps avatar and text at the leading edge.
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12}, {TaskPersonAvatar(person), details, Spacer()});
}

View TaskPersonCard::body() const {
    if (!person) return View();
    const bool hasSupport = supportingText && !supportingText->empty();
    View card = VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                       {Text(title).font(Font::headline).foregroundStyle(tundoInk()), TaskPersonInline(person),
                        when(hasSupport, [&] {
                            return Text(*supportingText).font(Font::caption).foregroundStyle(tundoInkSoft());
                        })})
                    .modifier(TundoCardStyle{});
    // An empty std::function tests false, so a card without an action stays a plain view and
    // doesn't pose as a button.
    if (!onTap) return card;
    return Button(card, onTap).buttonStyle(ButtonStyle::plain);
}

// Stretched to the full width with leading alignment, so stacked rows line up whatever the length
// of their values.
View TaskKeyValueRow::body() const {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                  {Text(label).font(Font::caption).foregroundStyle(tundoInkSoft()), Text(value).font(Font::subheadline)})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

// The stretching is done on the label, so that a button built around it takes on the full width.
View taskCardActionLabel(const LocalizedString& text) {
    return Text(text).frame({.maxWidth = infinity}).padding(Edges::vertical, 6);
}

} // namespace tundo
