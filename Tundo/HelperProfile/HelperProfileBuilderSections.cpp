// The form of the helper profile builder: its sections in screen order, the
// item rows with swipe to delete, the language add row and the two message
// rows. Everything edits the screen's form; Save sends it.

#include "Tundo/HelperProfile/HelperProfileBuilderView.h"

#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Help/HelpText.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Tasks/TaskListText.h"

#include <cmath>
#include <cstdio>

namespace tundo {

using namespace platform::ui;

namespace {

// The percentage truncated toward zero, as a whole number.
std::string wholePercent(double percentage) {
    // 99.7 gives "99", so "100" appears no sooner than a full score. NaN and infinity become 0,
    // and -0.4 truncates to negative zero, which prints as "-0" and is turned into "0" below.
    // snprintf cuts longer text to the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::isfinite(percentage) ? std::trunc(percentage) : 0.0);
    std::string text = buffer;
    return text == "-0" ? "0" : text;
}

// Lets the surface colour that formContent puts behind the form show through the row.
View clearRow(View row) { return row.listRowBackground(View(Color::clear)); }

View deleteAction(std::function<void()> remove) {
    return Button(L("common.delete", "Delete"), "trash", std::move(remove), ButtonRole::destructive);
}

// Builds the handler behind a row's delete action. One template serves the four lists because the
// list is named by a pointer to member; the binding is captured by value, so the handler does not
// refer to the `form` parameter after this function has returned.
template <class T>
std::function<void()> removing(State<HelperProfileForm>& form, std::vector<T> HelperProfileForm::*list, std::size_t index) {
    auto binding = form.binding();
    return [binding, list, index] {
        // The form is read when the handler runs, not when the row was built, so edits made in
        // between to other fields are kept.
        auto fields = binding.get();
        auto& items = fields.*list;
        // The index dates from when the row was built. If the list has become shorter since, say
        // index 2 with two items left, nothing is erased, where an unchecked erase would be
        // undefined behaviour.
        if (index < items.size()) items.erase(items.begin() + std::ptrdiff_t(index));
        // `fields` is a copy, so without this write the erase would be lost.
        binding.set(fields);
    };
}

// The tag on each row is its minutes, the same 64-bit type as the selection, so the picker works
// on the number that request sends and the label is display text alone.
View billingPicker(const LocalizedString& label, Binding<std::int64_t> selection,
                   const std::vector<HelperProfileBuilderView::BillingOption>& options) {
    std::vector<View> rows;
    for (const auto& option : options) rows.push_back(Text(L(option.key, option.english)).tag(option.minutes));
    return Picker(label, std::move(selection), std::move(rows));
}

} // namespace

View HelperProfileBuilderView::formContent() {
    // The message rows come last, below the insurance section. Their optionals are dereferenced
    // inside the lambdas, not in the argument list, because either may be empty while this list is
    // built. The form's own scroll background is hidden so that the surface colour can be seen.
    return tundoDismissKeyboardOnScroll(Form({completenessSection(), bioSection(), ratesSection(), billingSection(),
                                              portfolioSection(), advancedSkillsSection(), equipmentSection(),
                                              languagesSection(), insuranceSection(),
                                              when(saveMessage->has_value(),
                                                   [this] { return Section({clearRow(Text(**saveMessage).foregroundStyle(tundoSuccess()))}); }),
                                              when(errorMessage->has_value(),
                                                   [this] { return Section({clearRow(Text(**errorMessage).foregroundStyle(tundoError()))}); })})
                                            .scrollContentBackground(Visibility::hidden)
                                            .background(tundoSurfaceVariant()));
}

View HelperProfileBuilderView::completenessSection() {
    // Two things may be missing: the score itself, before a load has succeeded, and the percentage
    // within it. Either way the section is left out, and the dereferences below depend on this
    // test.
    if (!*completeness || !(*completeness)->percentage) return View();
    const auto& score = **completeness;
    // The percentage runs on a scale of 0 to 100: 72.6 is written as "72%" and fills the bar to
    // 0.726 of 1. The bar gets the untruncated value, so it can move while the text stays the
    // same.
    const double percentage = *score.percentage;
    return Section(
        {clearRow(VStack(
            {.alignment = HorizontalAlignment::leading, .spacing = 8},
            {HStack({Text(L("helper_profile.completeness", "Profile completeness")).font(Font::subheadline.bold()), Spacer(),
                     Text(wholePercent(percentage) + "%").font(Font::subheadline.bold()).foregroundStyle(tundoPrimary())}),
             ProgressView(percentage / 100, 1).tint(tundoPrimary()),
             when(score.level.has_value(),
                  [&] {
                      // The level arrives as a plain word from the score and is capitalized for
                      // display; the stored value stays as it was.
                      return Text(L("helper_profile.level", "Level: %@", capitalizedWords(*score.level)))
                          .font(Font::caption)
                          .foregroundStyle(tundoInkSoft());
                  }),
             when(score.missingFields && !score.missingFields->empty(), [&] {
                 // The separator goes in front of a name once some text is there, so "bio" and
                 // "rates" become "bio, rates" with no comma at either end.
                 std::string missing;
                 for (const auto& field : *score.missingFields) missing += (missing.empty() ? "" : ", ") + field;
                 return Text(L("helper_profile.still_missing", "Still missing: %@", missing))
                     .font(Font::caption)
                     .foregroundStyle(tundoInkSoft());
             })}))});
}

// One binding feeds both the text field and the character limit, so the limit and its counter work
// on the same text that is being edited. The 50 characters in the placeholder are a hint: request
// passes the bio on at any length.
View HelperProfileBuilderView::bioSection() {
    auto bio = formText(&HelperProfileForm::bio);
    return Section(LKey("helper_profile.bio"),
                   {clearRow(TextField(L("helper_profile.bio_placeholder", "Tell neighbors about yourself (50+ chars)"), bio,
                                       Axis::vertical)
                                 .lineLimit(3, 8)
                                 .modifier(TundoCharacterLimit{.text = bio, .max = 5000, .showCounter = true}))});
}

// Rate and minutes stay text while they are edited and become numbers in request. The keyboard
// types merely choose the keys offered; they do not check the text, which can also be pasted.
View HelperProfileBuilderView::ratesSection() {
    return Section(LKey("helper_profile.rates_response"),
                   {clearRow(TextField(hourlyRateLabel(), formText(&HelperProfileForm::hourlyRate)).keyboardType(KeyboardType::decimalPad)),
                    clearRow(TextField(L("helper_profile.usual_response", "Usual response (minutes)"),
                                       formText(&HelperProfileForm::responseMinutes))
                                 .keyboardType(KeyboardType::numberPad)),
                    clearRow(TextField(L("helper_profile.availability_note", "Availability note"),
                                       formText(&HelperProfileForm::availabilityNote), Axis::vertical)
                                 .lineLimit(1, 3))});
}

View HelperProfileBuilderView::billingSection() {
    // Narrowed to one field each, this binding lets the pickers write their minutes straight into
    // the form, with no text to parse. Both values go out with each save, touched or not: 60 and
    // 15 unless the profile or the user has set others.
    auto fields = form.binding();
    return Section(Text(L("helper_profile.hourly_billing_rules", "Hourly billing rules")),
                   {clearRow(billingPicker(L("helper_profile.minimum_billable", "Minimum billable time"),
                                           fields.member(&HelperProfileForm::billingMinBillableMinutes), minimumBillableOptions())),
                    clearRow(billingPicker(L("helper_profile.rounding", "Round time up to"),
                                           fields.member(&HelperProfileForm::billingRoundingMinutes), roundingOptions()))},
                   Text(L("helper_profile.hourly_billing_footer",
                          "Used when buyers post hourly tasks. These are snapshotted onto each agreement at acceptance, so "
                          "changes only affect new agreements.")));
}

View HelperProfileBuilderView::portfolioSection() {
    // The index ties a row to its place in the list and is what the delete action erases by. A
    // description that is missing or empty adds no line, so the row closes up.
    View rows = ForEachIndexed(form->portfolio, [this](int index, const HelperPortfolioItem& item) {
        return clearRow(VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                               {Text(item.title).font(Font::subheadline.bold()),
                                when(item.description && !item.description->empty(),
                                     [&] { return Text(*item.description).font(Font::caption).foregroundStyle(tundoInkSoft()); }),
                                when(item.category.has_value(),
                                     [&] { return Text(localizedTaskCategory(*item.category)).font(Font::caption2).foregroundStyle(tundoPrimary()); })})
                            .swipeActions({deleteAction(removing(form, &HelperProfileForm::portfolio, std::size_t(index)))}));
    });
    // The button merely raises a flag. The sheet bound to it in body collects the item and appends
    // it to the form, after which it shows up in these rows.
    return Section(LKey("helper_profile.portfolio"),
                   {rows, clearRow(Button(L("helper_profile.add_portfolio_item", "Add portfolio item"), "plus.circle",
                                          [this] { showAddPortfolio = true; }))});
}

View HelperProfileBuilderView::advancedSkillsSection() {
    // The heading joins the skill with the stored proficiency value, as in "Tiling (expert)"; the
    // translated proficiency labels belong to the picker in the add sheet.
    View rows = ForEachIndexed(form->advancedSkills, [this](int index, const HelperAdvancedSkill& item) {
        return clearRow(
            VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                   {Text(item.skill + " (" + item.proficiency + ")").font(Font::subheadline.bold()),
                    Text(localizedTaskCategory(item.category)).font(Font::caption).foregroundStyle(tundoInkSoft()),
                    when(item.yearsExperience.has_value(),
                         [&] {
                             // The count selects the wording: 1 gives "1 year" and 5 gives "5
                             // years". Without a count the line is left out.
                             return Text(L("helper_profile.years_experience", Plural{"%lld year", "%lld years"}, *item.yearsExperience))
                                 .font(Font::caption2)
                                 .foregroundStyle(tundoInkSoft());
                         })})
                .swipeActions({deleteAction(removing(form, &HelperProfileForm::advancedSkills, std::size_t(index)))}));
    });
    return Section(LKey("helper_profile.advanced_skills"),
                   {rows, clearRow(Button(L("helper_profile.add_advanced_skill", "Add advanced skill"), "plus.circle",
                                          [this] { showAddSkill = true; }))});
}

View HelperProfileBuilderView::equipmentSection() {
    // The spacer pushes the category to the far edge; with no category the name stands alone.
    View rows = ForEachIndexed(form->equipment, [this](int index, const HelperEquipment& item) {
        return clearRow(HStack({Text(item.name), Spacer(),
                                when(item.category.has_value(),
                                     [&] { return Text(localizedTaskCategory(*item.category)).font(Font::caption).foregroundStyle(tundoInkSoft()); })})
                            .swipeActions({deleteAction(removing(form, &HelperProfileForm::equipment, std::size_t(index)))}));
    });
    return Section(LKey("helper_profile.equipment"),
                   {rows, clearRow(Button(L("helper_profile.add_equipment", "Add equipment"), "plus.circle",
                                          [this] { showAddEquipment = true; }))});
}

View HelperProfileBuilderView::languagesSection() {
    // Languages are bare strings, so two rows may hold the same text. Deleting by index rather
    // than by value removes just the row that was swiped.
    View rows = ForEachIndexed(form->languages, [this](int index, const std::string& language) {
        return clearRow(Text(language).swipeActions({deleteAction(removing(form, &HelperProfileForm::languages, std::size_t(index)))}));
    });
    // Worked out while the view is built, to decide whether the add button is enabled.
    const auto adding = languageToAdd(*newLanguage);
    View addRow = HStack({TextField(L("helper_profile.add_language", "Add language"), newLanguage.binding()),
                          Button(SystemImage("plus.circle.fill"),
                                 [this] {
                                     // The text is read and trimmed again at the press, since
                                     // `adding` is a local of an earlier build and may be out of
                                     // date. Blank text adds nothing.
                                     if (auto language = languageToAdd(*newLanguage)) {
                                         form.mutate([&](HelperProfileForm& fields) { fields.languages.push_back(*language); });
                                         // Clearing the field readies it for the next language
                                         // and, as empty text yields no language, disables the
                                         // button on the next build. Text still sitting here at
                                         // Save is not sent, because request reads the form's
                                         // list.
                                         newLanguage = std::string();
                                     }
                                 })
                              .accessibilityLabel(L("helper_profile.add_language_label", "Add language"))
                              .disabled(!adding.has_value())});
    return Section(LKey("helper_profile.languages"), {rows, clearRow(addRow)});
}

// The three texts are edited separately but leave as one insurance record, built in request.
// Coverage is typed as text and parsed there; the decimal keyboard is a convenience, not a check.
View HelperProfileBuilderView::insuranceSection() {
    return Section(Text(L("helper_profile.insurance", "Insurance")),
                   {clearRow(TextField(L("helper_profile.insurance_provider", "Provider"), formText(&HelperProfileForm::insuranceProvider))),
                    clearRow(TextField(L("helper_profile.insurance_policy", "Policy number"), formText(&HelperProfileForm::insurancePolicy))),
                    clearRow(TextField(L("helper_profile.insurance_coverage", "Coverage amount ($)"),
                                       formText(&HelperProfileForm::insuranceCoverage))
                                 .keyboardType(KeyboardType::decimalPad))},
                   Text(L("helper_profile.insurance_footer",
                          "Insurance details require verification before they appear as a trust badge."))
                       .font(Font::caption));
}

} // namespace tundo
