/*
 * Lets a helper edit skills, rates, preferences, experience and bio, and sends them to the server
 * in one request. load() fetches the user, formValues() turns the document into plain form values,
 * and those are copied into the state fields that the inputs bind to. On the way back current()
 * gathers the state and request() parses the texts into the update. Amounts and years stay text
 * while they are edited, so half-typed input is no problem. rateError() is checked both when
 * drawing and in save(), so a blocked pair of rates isn't sent.
 */
#include "Tundo/HelperProfile/MySkillsView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Components/ScreenLinkCard.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/HelperProfile/FlowLayout.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Tasks/TaskListText.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <chrono>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

View fieldLabel(const LocalizedString& text) { return Text(text).font(Font::caption).foregroundStyle(tundoInkSoft()); }

// The failing flag changes just the border colour; the message itself is placed by the caller.
View fieldLook(View field, bool failing = false) {
    const ShapeValue shape = RoundedRectangle(10);
    return field.padding(10)
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.stroke(ShapeStyle(failing ? tundoError() : tundoBorder()), 1));
}

View labelled(const LocalizedString& label, View field) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4}, {fieldLabel(label), std::move(field)});
}

View card(std::vector<View> items) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(items))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

View cardTitle(const LocalizedString& title) { return Text(title).font(Font::headline).foregroundStyle(tundoInk()); }

// Judges by the first code point of the character. U8_NEXT gives a negative value for malformed
// UTF-8, which counts as not numeric. Any Unicode numeric type passes, so this is wider than 0 to
// 9: "½" is numeric too.
bool isNumericCharacter(std::string_view character) {
    if (character.empty()) return false;
    int32_t offset = 0;
    UChar32 c = 0;
    U8_NEXT(character.data(), offset, int32_t(character.size()), c);
    return c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

} // namespace

// The fixed categories, in the order of the chips. formValues() compares stored skills with these
// exact strings, so renaming an entry moves skills saved under the old name into the free tags.
const std::vector<std::string>& MySkillsView::skillCategories() {
    static const std::vector<std::string> catalogue = {"Moving",   "Cleaning", "Handyman", "Tech Help", "Pet Care", "Yard Work",
                                                       "Errands",  "Assembly", "Delivery", "Tutoring",  "Cooking",  "Other"};
    return catalogue;
}

// Builds the form from the user document without touching the screen's state. Absent flags become
// false, an absent currency is taken as CAD, and absent rates or years leave their text at its
// default.
MySkillsView::FormValues MySkillsView::formValues(const UserDocument& user) {
    FormValues form;
    form.currencySymbol = TaskDetailFormatting::currencySymbol(user.preferredCurrency.value_or("CAD"));
    const auto& catalogue = skillCategories();
    // Skills outside the catalogue join the custom tags, so that they stay visible and are sent
    // again on save. With skills "Moving" and "Piano" and custom tags "Piano" and "Art", the chip
    // "Moving" is selected and the text becomes "Art, Piano".
    std::vector<std::string> others;
    for (const auto& skill : user.skills.value_or(std::vector<std::string>{})) {
        if (std::find(catalogue.begin(), catalogue.end(), skill) != catalogue.end()) form.selectedSkills.insert(skill);
        else others.push_back(skill);
    }
    for (const auto& tag : user.customSkills.value_or(std::vector<std::string>{})) others.push_back(tag);
    // The sort must come first, because std::unique removes just neighbouring duplicates.
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    // The separator is a comma because tags() splits on it again. A stored tag that itself
    // contains a comma comes back as two tags.
    for (const auto& tag : others) form.customSkillsText += (form.customSkillsText.empty() ? "" : ", ") + tag;
    if (auto hourly = user.resolvedRateHourly()) form.rateHourly = TaskDetailFormatting::formatAmountInput(*hourly);
    if (auto minimum = user.resolvedRateMinimum()) form.rateMinimum = TaskDetailFormatting::formatAmountInput(*minimum);
    form.rateNegotiable = user.resolvedRateNegotiable().value_or(false);
    form.instantOffersEnabled = user.instantOffersEnabled.value_or(false);
    if (user.experienceYears) form.experienceYears = std::to_string(*user.experienceYears);
    form.certifications = user.certifications.value_or("");
    form.bio = user.bio.value_or("");
    return form;
}

// Gives the message to show, or nothing when the pair is acceptable or can't be judged yet. An
// amount that doesn't parse ends the check, so an empty field raises no error.
std::optional<std::string> MySkillsView::rateError(const std::string& rateHourly, const std::string& rateMinimum) {
    auto hourly = parseAmount(rateHourly);
    if (!hourly) return std::nullopt;
    auto minimum = parseAmount(rateMinimum);
    if (!minimum) return std::nullopt;
    // Zero switches the comparison off. An hourly rate of 30 with a minimum of 20 is an error; a
    // minimum of 30 or of 0 is not.
    if (*hourly > 0 && *minimum > 0 && *minimum < *hourly)
        return L("my_skills.min_below_hourly", "Minimum charge must be at least your hourly rate").resolve();
    return std::nullopt;
}

// Splits at commas, trims each piece and drops the empty ones: "piano, , art" gives "piano" and
// "art". Duplicates and the typed order are kept.
std::vector<std::string> MySkillsView::tags(const std::string& customSkillsText) {
    std::vector<std::string> result;
    std::string_view rest = customSkillsText;
    while (true) {
        const std::size_t comma = rest.find(',');
        // For the last piece comma is npos, and substr then takes all that is left.
        std::string_view piece = trimmingSpacesAndTabs(rest.substr(0, comma));
        if (!piece.empty()) result.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        // Steps past the comma too. If it stayed in front, the next search would find it at 0
        // again and the loop would not end.
        rest.remove_prefix(comma + 1);
    }
    return result;
}

// Filters the text one character at a time, so "5 yrs" becomes "5". The pieces are views into
// text, and just the kept ones are copied.
std::string MySkillsView::numericCharacters(const std::string& text) {
    std::string kept;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view character = firstCharacters(rest, 1);
        // An empty piece would shorten nothing, so stopping here prevents an endless loop.
        if (character.empty()) break;
        if (isNumericCharacter(character)) kept += character;
        rest.remove_prefix(character.size());
    }
    return kept;
}

// The values are given by position and must follow the field order of SkillsUpdateRequest. Amounts
// or years that don't parse are sent as absent instead of stopping the save. The selected skills
// come from a set, so they go out in sorted order, not in the order they were tapped.
SkillsUpdateRequest MySkillsView::request(const FormValues& form) {
    return SkillsUpdateRequest{std::vector<std::string>(form.selectedSkills.begin(), form.selectedSkills.end()),
                               tags(form.customSkillsText),
                               parseAmount(form.rateHourly),
                               std::nullopt,
                               parseAmount(form.rateMinimum),
                               form.rateNegotiable,
                               strictInteger(form.experienceYears),
                               form.certifications,
                               form.bio,
                               form.instantOffersEnabled};
}

// Takes a copy of the form as it stands now. This is positional as well: several neighbouring
// fields are strings, so a wrong order could still compile and swap their contents.
MySkillsView::FormValues MySkillsView::current() const {
    return FormValues{*selectedSkills, *customSkillsText,     *rateHourly,     *rateMinimum, *rateNegotiable,
                      *instantOffersEnabled, *experienceYears, *certifications, *bio,         *currencySymbol};
}

// Replaces every field with the server's values, so edits not yet saved are lost when it runs
// again. Without an answer it leaves the fields and didLoad alone.
Task<void> MySkillsView::load() {
    auto answer = co_await screenCall(services->usersApi->getMe(), {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    auto form = formValues(answer->user);
    currencySymbol = form.currencySymbol;
    selectedSkills = form.selectedSkills;
    customSkillsText = form.customSkillsText;
    rateHourly = form.rateHourly;
    rateMinimum = form.rateMinimum;
    rateNegotiable = form.rateNegotiable;
    instantOffersEnabled = form.instantOffersEnabled;
    experienceYears = form.experienceYears;
    certifications = form.certifications;
    bio = form.bio;
    errorMessage = std::nullopt;
    // Set once the fields are filled. The action bar waits for it, so Save can't be pressed on a
    // form that has not received the user's data.
    didLoad = true;
}


// Returns quietly when the rates conflict, since ratesSection() already shows the reason.
Task<void> MySkillsView::save() {
    if (rateError(*rateHourly, *rateMinimum)) co_return;
    // Keeps a second tap from starting another request while the first is running. There is no
    // suspension point between this test and setting the flag.
    if (*isSaving) co_return;
    isSaving = true;
    // Removes the notice of an earlier save, which would otherwise stand beside the error if this
    // attempt fails.
    savedMessage = std::nullopt;
    // The request is built from the fields at this moment, so what is typed while the call runs is
    // not part of it. On failure the screen stays open with the input intact for another try.
    if (!co_await screenCall(services->usersApi->updateSkills(request(current())),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    savedMessage = L("my_skills.saved", "Skills saved").resolve();
    errorMessage = std::nullopt;
    try {
        // Leaves the saved notice on screen for a moment before closing. The wait may end by an
        // exception, and the catch makes sure that dismiss() is still reached.
        co_await platform::sleepFor(std::chrono::milliseconds(700));
    } catch (...) {
        // Closed all the same.
    }
    dismiss();
    // Released after dismiss(), so Save stays disabled during the pause as well.
    isSaving = false;
}


// An error takes over the screen just when nothing has loaded. After a successful load, a failed
// save keeps the form and shows its message at the end of it. The bar is outside the scroll view
// and so stays in place while the form scrolls.
View MySkillsView::body() {
    const auto error = rateError(*rateHourly, *rateMinimum);
    View content;
    if (*isLoading) content = TundoLoadingState();
    else if (!*didLoad && errorMessage->has_value())
        content = TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    else content = form();
    View page = VStack({.spacing = 0},
                       {tundoDismissKeyboardOnScroll(ScrollView(content)),
                        when(!*isLoading && *didLoad, [&] { return actionBar(error.has_value()); })})
                    // The bar ends the form above the assistant button.
                    .scrollContentBottomMargin(0)
                    .task([this] { return load(); })
                    .background(tundoSurfaceVariant());
    return tundoToolbar(page, L("my_skills.title", "My skills"));
}

// Computes the rate error anew at each drawing, so the message follows the two fields as they are
// typed.
View MySkillsView::form() {
    const auto error = rateError(*rateHourly, *rateMinimum);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14},
                  {skillsSection(), ratesSection(error), preferencesSection(), experienceSection(), bioSection(),
                   // The rest of what posters see of the helper.
                   screenLinkCard(Route::helperProfileBuilder(), "person.crop.circle", L("helper_profile.title", "Helper profile")),
                   screenLinkCard(Route::packages(), "shippingbox", L("packages.title", "Packages")),
                   when(savedMessage->has_value(),
                        [this] { return Text(**savedMessage).font(Font::caption).foregroundStyle(tundoSuccess()); }),
                   when(errorMessage->has_value(),
                        [this] { return Text(**errorMessage).font(Font::caption).foregroundStyle(tundoError()); })})
        .padding(16);
}

// The chip shows the translated category, but the set stores the catalogue string, so what is
// saved doesn't depend on the language.
View MySkillsView::skillsSection() {
    std::vector<View> chips;
    for (const auto& skill : skillCategories()) {
        const bool chosen = selectedSkills->count(skill) > 0;
        View label = Text(localizedTaskCategory(skill))
                         .font(Font::caption.bold())
                         .foregroundStyle(chosen ? tundoOnPrimary() : tundoInk())
                         .padding(EdgeInsets{7, 14, 7, 14})
                         .background(ShapeStyle(chosen ? tundoPrimary() : tundoSurface()), Capsule())
                         .overlay(Capsule().stroke(ShapeStyle(chosen ? tundoPrimary() : tundoBorder()), 1))
                         .accessibilityAddTraits(chosen ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
        chips.push_back(Button(label,
                               [this, skill] {
                                   selectedSkills.mutate([&](std::set<std::string>& chosenSkills) {
                                       // erase() returns how many entries it removed. Zero means
                                       // the skill wasn't selected, so it is inserted; otherwise
                                       // the erase has already deselected it.
                                       if (!chosenSkills.erase(skill)) chosenSkills.insert(skill);
                                   });
                               })
                            .buttonStyle(ButtonStyle::plain));
    }
    return card({cardTitle(L("my_skills.skills_title", "Skills")),
                 Text(L("my_skills.skills_body", "Select the categories you work in. Add extra tags below."))
                     .font(Font::caption)
                     .foregroundStyle(tundoInkSoft()),
                 CustomLayout(std::make_shared<FlowLayout>(8), std::move(chips)),
                 labelled(L("my_skills.other_tags", "Other skills (tags)"),
                          fieldLook(TextField(L("my_skills.other_tags_placeholder", "e.g. piano tuning, photography"),
                                              customSkillsText.binding(), Axis::vertical)
                                        .lineLimit(2, 4)))});
}

// The error concerns both rates but marks just the minimum field, with the message below the row.
View MySkillsView::ratesSection(const std::optional<std::string>& error) {
    // The currency symbol serves as the field's prompt text, given as both key and fallback
    // because it needs no translation.
    auto rateField = [this](const State<std::string>& rate, bool failing) {
        return fieldLook(TextField(LocalizedString{*currencySymbol, *currencySymbol, {}}, rate.binding())
                             .keyboardType(KeyboardType::decimalPad),
                         failing);
    };
    return card({cardTitle(L("my_skills.rates_title", "Rates")),
                 HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                        {labelled(L("my_skills.hourly", "Hourly"), rateField(rateHourly, false)),
                         labelled(L("my_skills.minimum", "Minimum"), rateField(rateMinimum, error.has_value()))}),
                 when(error.has_value(), [&] { return Text(*error).font(Font::caption).foregroundStyle(tundoError()); })});
}

// The switches write straight to the state; the server learns of a change when save() runs.
View MySkillsView::preferencesSection() {
    return card({Toggle(L("my_skills.rate_negotiable", "Rate negotiable"), rateNegotiable.binding()).tint(tundoPrimary()),
                 Toggle(L("my_skills.instant_offers", "Accept instant offers"), instantOffersEnabled.binding()).tint(tundoPrimary())});
}

View MySkillsView::experienceSection() {
    return card({cardTitle(L("my_skills.experience_title", "Experience")),
                 labelled(L("my_skills.years_experience", "Years of experience"),
                          fieldLook(TextField(LocalizedString{"0", "0", {}}, experienceYears.binding())
                                        .keyboardType(KeyboardType::numberPad)
                                        .onChange(*experienceYears,
                                                  [this] {
                                                      // The number pad doesn't keep other characters from
                                                      // being pasted, so the text is filtered after each
                                                      // change. It is written back just when something was
                                                      // dropped, which lets the change that follows from
                                                      // the write end there.
                                                      auto kept = numericCharacters(*experienceYears);
                                                      if (kept != *experienceYears) experienceYears = kept;
                                                  }))),
                 labelled(L("my_skills.certifications", "Certifications"),
                          fieldLook(TextField(L("my_skills.certifications_placeholder", "e.g. WHMIS, First Aid"),
                                              certifications.binding(), Axis::vertical)
                                        .lineLimit(2, 4)))});
}

View MySkillsView::bioSection() {
    // The field and the character limit share one binding, so the limit and its counter work on
    // the very text being typed.
    auto bioText = bio.binding();
    return card({cardTitle(L("my_skills.about_title", "About you")),
                 labelled(L("my_skills.helper_bio", "Helper bio"),
                          fieldLook(TextField(L("my_skills.helper_bio_placeholder",
                                                "Tell neighbors about your background and what you enjoy helping with."),
                                              bioText, Axis::vertical)
                                        .lineLimit(3, 8))
                              .modifier(TundoCharacterLimit{.text = bioText, .max = 5000, .showCounter = true}))});
}

// Save is disabled while the rates conflict or a save is running, and a spinner replaces its label
// during the save. Cancel closes the screen without sending anything.
View MySkillsView::actionBar(bool rateBlocked) {
    auto keep = keepAlive();
    View saveLabel = *isSaving ? ProgressView() : Text(L("common.save", "Save")).minimumScaleFactor(0.7);
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {Button(Text(L("common.cancel", "Cancel")).minimumScaleFactor(0.7).frame({.maxWidth = infinity}), [this] { dismiss(); })
                       .buttonStyle(ButtonStyle::bordered),
                   Button(saveLabel.frame({.maxWidth = infinity}), [this, keep] { runTask([this] { return save(); }); })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .tint(tundoPrimary())
                       .disabled(rateBlocked || *isSaving)})
        .padding(EdgeInsets{10, 16, 10, std::max(16.0, assistantClearance.get())})
        .background(Material::bar);
}

} // namespace tundo
