/*
 * Turns typed text into portfolio, skill and equipment records and hands them to the caller's
 * callback. Each body draws fields bound to its own state and gives them to sheetFrame along with
 * the test that enables Add. On Add the static item function builds the record, onAdd receives it
 * and the sheet is dismissed; Cancel dismisses without calling onAdd, so the typed text goes
 * nowhere.
 */
#include "Tundo/HelperProfile/HelperProfileItemSheets.h"

#include "Tundo/Components/TextRules.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Keeps a blank optional field absent instead of storing "". The portfolio and equipment rows test
// just whether a category is present, so an empty one would still get a text of its own. A single
// space counts as text.
std::optional<std::string> unlessEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// The title bar of a sheet: its title, Cancel and Add.
View sheetFrame(View form, const LocalizedString& title, const DismissAction& dismiss, bool addEnabled, std::function<void()> add) {
    // `addEnabled` is a plain value taken when the body is built, so the button follows the typing
    // through rebuilds of the body.
    return form.navigationTitle(title)
        .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
        .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common_cancel", "Cancel"), [dismiss] { dismiss(); })},
                  ToolbarItem{ToolbarPlacement::topBarTrailing, Button(L("common_add", "Add"), std::move(add)).disabled(!addEnabled)}});
}

} // namespace

// "  " is refused and " Deck" is accepted; trimming serves this test alone, and item stores the
// title as typed.
bool AddPortfolioItemSheet::canAdd(const std::string& title) { return !trimmingSpacesAndTabs(title).empty(); }

HelperPortfolioItem AddPortfolioItemSheet::item(const std::string& title, const std::string& description,
                                                const std::string& category) {
    // Values go by position; the ones without a value are fields this sheet does not ask for.
    return HelperPortfolioItem{title, unlessEmpty(description), std::nullopt, std::nullopt, std::nullopt, unlessEmpty(category),
                               std::nullopt};
}

View AddPortfolioItemSheet::body() {
    View form = Form({TextField(L("helper_profile.portfolio_title", "Title"), title.binding()),
                      TextField(L("helper_profile.portfolio_description", "Description"), description.binding(), Axis::vertical)
                          .lineLimit(2, 5),
                      TextField(L("helper_profile.portfolio_category", "Category"), category.binding())});
    return sheetFrame(form, L("helper_profile.add_portfolio_item", "Add portfolio item"), dismiss.get(), canAdd(*title), [this] {
        // Calling an empty std::function throws, hence the test; the sheet closes either way.
        if (onAdd) onAdd(item(*title, *description, *category));
        dismiss();
    });
}

const std::vector<AddAdvancedSkillSheet::Proficiency>& AddAdvancedSkillSheet::proficiencies() {
    // The first text of each entry is stored in the record, the others make the label. The sheet
    // starts on "intermediate", so that value must stay in the list.
    static const std::vector<Proficiency> values = {{"beginner", "helper_profile.proficiency_beginner", "Beginner"},
                                                    {"intermediate", "helper_profile.proficiency_intermediate", "Intermediate"},
                                                    {"expert", "helper_profile.proficiency_expert", "Expert"},
                                                    {"master", "helper_profile.proficiency_master", "Master"}};
    return values;
}

bool AddAdvancedSkillSheet::canAdd(const std::string& category, const std::string& skill) {
    return !category.empty() && !skill.empty();
}

HelperAdvancedSkill AddAdvancedSkillSheet::item(const std::string& category, const std::string& skill,
                                                const std::string& proficiency, const std::string& years) {
    // The years are parsed from text into an optional number, and the skill row leaves its years
    // line out when there is none.
    return HelperAdvancedSkill{category, skill, proficiency, strictInteger(years), std::nullopt};
}

View AddAdvancedSkillSheet::body() {
    std::vector<View> options;
    // The tag is made a std::string to have the same type as the proficiency state it is matched
    // with, not a char pointer.
    for (const auto& option : proficiencies()) options.push_back(Text(L(option.key, option.english)).tag(std::string(option.value)));
    View form = Form({TextField(L("helper_profile.skill_category", "Category"), category.binding()),
                      TextField(L("helper_profile.skill_name", "Skill"), skill.binding()),
                      Picker(L("helper_profile.skill_proficiency", "Proficiency"), proficiency.binding(), std::move(options)),
                      TextField(L("helper_profile.years_field", "Years of experience"), years.binding())
                          .keyboardType(KeyboardType::numberPad)});
    return sheetFrame(tundoDismissKeyboardOnScroll(form), L("helper_profile.add_skill", "Add skill"), dismiss.get(),
                      canAdd(*category, *skill), [this] {
                          if (onAdd) onAdd(item(*category, *skill, *proficiency, *years));
                          dismiss();
                      });
}

HelperEquipment AddEquipmentSheet::item(const std::string& name, const std::string& category) {
    // The last value is fixed, as the sheet has no control for it.
    return HelperEquipment{name, unlessEmpty(category), true};
}

View AddEquipmentSheet::body() {
    View form = Form({TextField(L("helper_profile.equipment_name", "Equipment name"), name.binding()),
                      TextField(L("helper_profile.equipment_category", "Category (optional)"), category.binding())});
    // The name must be non-empty, though spaces pass, while the category may be left blank.
    return sheetFrame(form, L("helper_profile.add_equipment", "Add equipment"), dismiss.get(), !name->empty(), [this] {
        if (onAdd) onAdd(item(*name, *category));
        dismiss();
    });
}

} // namespace tundo
