/*
 * Changes the interface language in stages. The picker writes the selected state, the form's
 * change handler hands the new code to a delayed task, and that task sends it to the profile. Only
 * after the server accepts it are the device's defaults and the localiser updated, so a failed
 * request leaves the texts as they were. The first appearance also reads the profile and may write
 * the same selected state, which the change handler watches too. Leaving the screen cancels the
 * task held in saveTask.
 */
#include "Tundo/Settings/LanguageSettingsView.h"

#include "Platform/Preferences/PreferredLanguages.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Settings/LocaleCatalog.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>

namespace tundo {

using namespace platform;
using namespace platform::ui;
using namespace std::chrono_literals;

namespace {

// Holds a list of language codes; the code here reads its first entry and replaces the whole list
// with one entry on a save.
constexpr const char* appleLanguagesKey = "AppleLanguages";
constexpr const char* preferredLanguageKey = "TundoPreferredLanguage";

// The four-iterator form of std::equal also compares lengths, so "EN" matches "en" but "en" does
// not match "en-CA". The casts matter because std::tolower has undefined behaviour for negative
// char values.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string LanguageSettingsView::currentLocaleCode(const UserDefaults& defaults, const std::vector<std::string>& systemLanguages) {
    // The list's entries are themselves optional, so a stored list whose first entry holds no text
    // falls through to the system languages.
    if (auto list = defaults.stringArray(appleLanguagesKey); list && !list->empty() && list->front()) return *list->front();
    if (!systemLanguages.empty()) return systemLanguages.front();
    return "en-CA";
}

std::string LanguageSettingsView::currentLocaleCode() { return currentLocaleCode(UserDefaults::standard(), preferredLanguages()); }

void applyChosenInterfaceLanguage(const UserDefaults& defaults, Localizer& localizer) {
    auto list = defaults.stringArray(appleLanguagesKey);
    // The order of these tests matters: each one makes the next dereference valid.
    if (!list || list->empty() || !list->front() || list->front()->empty()) return;
    // The full choice ("fr-CA"): its language's table gives the texts, the
    // region the formats of numbers and dates.
    localizer.setLanguageOverride(*list->front());
}

Task<void> LanguageSettingsView::loadFromProfile() {
    // Without an answer the device's choice stands; so does one the person
    // made before the profile came.
    auto answer = co_await screenCall(services->usersApi->getMe());
    // personChose is read after the await, because the picker can set it while the request is
    // still under way.
    if (!answer || *personChose) co_return;
    const std::optional<std::string> language = answer->user.preferredLanguage;
    if (!language || language->empty()) co_return;
    for (const auto& entry : LocaleCatalog::supported()) {
        if (equalIgnoringCase(entry.code, *language)) {
            // The picker's rows are tagged with regional defaults, so a bare language has to be
            // turned into one. With the built-in catalogue, a profile holding "EN" matches the
            // entry "en" and selects "en-CA".
            selected = entry.regionalDefault;
            co_return;
        }
    }
    // Reached when the value equals no entry's short code. A profile holding "en-CA" does not
    // match "en" and is taken as it stands, which is already the tag of the English row.
    selected = *language;
}


Task<void> LanguageSettingsView::firstAppearance() {
    if (*profileLoadStarted) co_return;
    // Set before the await, so a second appearance during the load does not start another. It
    // stays set after a failed load too, so this instance asks the profile once.
    profileLoadStarted = true;
    co_await loadFromProfile();
}

Task<void> LanguageSettingsView::save(std::string code) {
    ProfileUpdateRequest request{};
    // Copied rather than moved, since the same code is written to the defaults once the server has
    // answered.
    request.preferredLanguage = code;
    // Left with the screen or replaced by a newer choice: nothing to tell.
    if (!co_await screenCall(services->usersApi->updateProfile(std::move(request)),
                             {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_return;
    auto& defaults = UserDefaults::standard();
    defaults.setStringArray(appleLanguagesKey, {code});
    defaults.setString(preferredLanguageKey, code);
    // The app's texts change at once, on the next render.
    applyChosenInterfaceLanguage(defaults, Localizer::shared());
    savedAt = platform::mainLoop().wallNow();
    errorMessage = std::nullopt;
}


void LanguageSettingsView::scheduleSave(std::string code) {
    // Each new choice restarts the delay. With choices at 0 ms and 150 ms, the first task is
    // cancelled in its sleep and the second starts its request at about 350 ms.
    saveTask->cancel();
    // The task uses this after the call has returned, so it carries a handle that keeps the
    // component alive until it ends.
    auto keep = keepAlive();
    saveTask = spawn([this, keep, code]() -> Task<void> {
        try {
            co_await sleepFor(200ms);
        } catch (const CancellationError&) {
            co_return;  // a newer choice, or the screen went away
        }
        co_await save(code);
    });
}

View LanguageSettingsView::body() {
    std::vector<View> options;
    for (const auto& entry : LocaleCatalog::supported()) options.push_back(Text(entry.displayNative).tag(entry.regionalDefault));
    std::vector<View> sections{
        Section(Text(L("language_settings.app_language_section", "App language")),
                {Picker(L("language_settings.picker_label", "Language"),
                        Binding<std::string>([this] { return *selected; },
                                             [this](const std::string& code) {
                                                 // Marked only here, in the picker's setter, so a
                                                 // value coming from the profile does not count as
                                                 // the person's choice.
                                                 personChose = true;
                                                 selected = code;
                                             }),
                        std::move(options))
                     .pickerStyle(PickerStyle::inlined)
                     .labelsHidden()})};
    sections.push_back(when(*isSaving, [] { return Section({ProgressView()}); }));
    sections.push_back(when(savedAt->has_value(), [this] {
        return Section({Text(L("common.saved_at", "Saved %@", platform::formatDate(**savedAt, platform::DateStyle::none, platform::DateStyle::shortStyle))).font(Font::footnote).foregroundColor(tundoSuccess())});
    }));
    sections.push_back(when(errorMessage->has_value(), [this] { return Section({Text(**errorMessage).foregroundColor(tundoError())}); }));
    // No note that a restart is needed: a saved choice changes the texts,
    // numbers and dates of every screen on the next render, and nothing the
    // app shows waits for the next launch.
    View form = Form(std::move(sections))
                    .onChange(*selected, [this](const std::string&, const std::string& code) { scheduleSave(code); })
                    .task([this] { return firstAppearance(); }, TaskPriority::userInitiated)
                    .onDisappear([this] { saveTask->cancel(); });
    return tundoToolbar(form, L("language_settings.title", "Language"));
}

} // namespace tundo
