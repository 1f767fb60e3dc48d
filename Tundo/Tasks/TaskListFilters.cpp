// The Available tab's filters: keyword and city fields, reloaded after a
// pause in typing, and the category chips, which reload at once. The server
// applies all three; the screen never filters a list itself.

#include "Tundo/Tasks/TaskListView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cctype>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Shared by the keyword and city fields. It writes straight into the binding and starts no reload
// itself.
View filterBar(const std::string& systemImage, std::optional<LocalizedString> imageLabel, const LocalizedString& placeholder,
               Binding<std::string> text, const LocalizedString& clearLabel) {
    View icon = SystemImage(systemImage).foregroundColor(tundoInkSoft());
    // An icon with a label is read out by a screen reader; one without is treated as decoration
    // and hidden.
    icon = imageLabel ? icon.accessibilityLabel(*imageLabel) : icon.accessibilityHidden();
    View field = TextField(placeholder, text)
                     .textFieldStyle(TextFieldStyle::plain)
                     .autocorrectionDisabled()
                     .submitLabel(SubmitLabel::search);
    View clear = when(!text.get().empty(), [&] {
        // The binding is captured by value because the button is tapped after this function has
        // returned, when a reference to the parameter would dangle.
        return Button(SystemImage("xmark.circle.fill").foregroundColor(tundoInkSoft()), [text] { text.set(std::string()); })
            .buttonStyle(ButtonStyle::plain)
            .accessibilityLabel(clearLabel);
    });
    // The order of the paddings matters: those before the background make room inside the filled
    // shape, while the 16 after it is the margin outside.
    return HStack({.alignment = VerticalAlignment::center, .spacing = 6}, {icon, field, clear})
        .padding(Edges::horizontal, 12)
        .padding(Edges::vertical, 10)
        .background(ShapeStyle(tundoSurface()), RoundedRectangle(10, RoundedCornerStyle::continuous))
        .padding(Edges::horizontal, 16);
}

} // namespace

View TaskListView::availableFilters() {
    return VStack({.alignment = HorizontalAlignment::center, .spacing = 8},
                  {keywordFilterBar(), cityFilterBar(), ScrollView(Axis::horizontal, categoryChips(), false)});
}

View TaskListView::keywordFilterBar() {
    return filterBar("magnifyingglass", std::nullopt, L("tasks.search_placeholder", "Search tasks\u2026"),
                     keywordInput.binding(), L("tasks.clear_search_label", "Clear search"));
}

View TaskListView::cityFilterBar() {
    return filterBar("location", L("tasks.city_filter_label", "City filter"), L("tasks.any_city", "Any city"),
                     cityInput.binding(), L("tasks.clear_city_label", "Clear city filter"));
}

// The All chip comes first and carries nullopt, which stands for no category filter. The others
// carry the untranslated name, as the filter value must not depend on the language.
View TaskListView::categoryChips() {
    std::vector<View> chips{categoryChip(std::nullopt, L("common.all", "All"))};
    for (const auto& name : availableCategories()) {
        // "Yard Work" -> the category's text, "category_yard_work"
        std::string key = "category_" + name;
        // std::tolower is undefined for negative values other than EOF, and char may be signed,
        // hence the cast to unsigned char.
        for (char& c : key) c = c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
        // The name itself is the default text for the key.
        chips.push_back(categoryChip(name, L(key, name)).id(name));
    }
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8}, std::move(chips)).padding(Edges::horizontal, 16);
}

View TaskListView::categoryChip(const std::optional<std::string>& value, const LocalizedString& label) {
    // Two empty optionals compare equal, so All is selected when no category is set.
    const bool selected = *categoryFilter == value;
    auto filter = categoryFilter.binding();
    const ShapeValue capsule = Capsule(RoundedCornerStyle::continuous);
    View text = Text(label)
                    .font(Font::caption.bold())
                    .foregroundColor(selected ? tundoOnPrimary() : tundoInk())
                    .padding(Edges::horizontal, 12)
                    .padding(Edges::vertical, 6)
                    .background(ShapeStyle(selected ? tundoPrimary() : tundoSurface()), capsule)
                    .overlay(capsule.stroke(selected ? tundoPrimary() : tundoBorder(), 1));
    return Button(text,
                  [filter, value] {
                      // A second tap on the chosen chip goes back to All.
                      filter.set(filter.get() == value ? std::nullopt : value);
                  })
        .buttonStyle(ButtonStyle::plain);
}

// Each call replaces the waiting reload with a new one, so three calls within one pause lead to a
// single load, one full pause after the last call.
void TaskListView::scheduleFieldReload() {
    // The first call finds no earlier task to cancel.
    if (*cityDebounce) cityDebounce->cancel();
    // Not bound to the screen's appearance: it runs its load even after the screen is left.
    cityDebounce = runTask([this]() -> Task<void> {
        // The try covers only the pause: a reload cancelled while waiting ends quietly, and errors
        // from load are not swallowed here.
        try {
            co_await platform::sleepFor(fieldDebounce);
        } catch (const platform::CancellationError&) {
            co_return;
        }
        co_await load();
    });
}

} // namespace tundo
