/*
 * Draws the theme picker and carries a choice through to the profile and the device. A change of
 * `selected` reaches selectionChanged, which starts a delayed task; that task calls save, and save
 * hands the key to the theme manager after the server accepts it. Opening the screen runs
 * loadFromProfile, which moves `selected` the other way, from the profile or the manager to the
 * picker. Since both directions go through the same state, isProgrammaticChange marks the screen's
 * own writes so that they are not sent back.
 */
#include "Tundo/Theme/ThemeSettingsView.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Theme/ThemeManager.h"
#include "TundoCoreNetwork/TundoUsersApi.h"


#include <memory>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The time alone, short style, in the language texts are shown in.
std::string shortTime(std::chrono::system_clock::time_point at) {
    return platform::formatDate(at, platform::DateStyle::none, platform::DateStyle::shortStyle, Localizer::shared().currentLanguage(),
                                platform::currentTimeZone());
}

// The tag is the palette's key, the same text that `selected` holds; this is how the picker
// matches a row to the state.
View paletteRow(const TundoThemePalette& palette) {
    return HStack({.alignment = VerticalAlignment::center, .spacing = 10},
                  {Circle()
                       .fill(palette.primary)
                       .frame({.width = 20, .height = 20})
                       .overlay(Circle().strokeBorder(Color::primary.opacity(0.2), 1)),
                   Text(palette.displayName)})
        .tag(palette.key);
}

} // namespace

ThemeSettingsView::ThemeSettingsView() : selected(std::string(ThemeCatalog::defaultKey)) {}

View ThemeSettingsView::body() {
    std::vector<View> rows;
    for (const auto& palette : ThemeCatalog::all()) rows.push_back(paletteRow(palette));

    std::vector<View> sections;
    sections.push_back(Section(L("theme_settings.app_theme_section", "App theme"),
                               {Picker(L("theme_settings.picker_label", "Theme"), selected.binding(), std::move(rows))
                                    .pickerStyle(PickerStyle::inlined)
                                    .labelsHidden()}));
    sections.push_back(when(*isSaving, Section({ProgressView()})));
    // The lambda puts off the double dereference (state, then optional) until there is a time to
    // show.
    sections.push_back(when(savedAt->has_value(), [&] {
        return Section({Text(L("common.saved_at", "Saved %@", shortTime(**savedAt)))
                            .font(Font::footnote)
                            .foregroundColor(tundoSuccess())});
    }));
    sections.push_back(when(errorMessage->has_value(),
                            [&] { return Section({Text(**errorMessage).foregroundColor(tundoError())}); }));

    // The handlers below work through `this`, so each one also holds `keep`. Leaving the screen
    // cancels the save task, so a choice still in its pause is not sent.
    auto keep = keepAlive();
    View form = Form(std::move(sections))
                    .onChange(*selected, [this, keep](const std::string&, const std::string& key) { selectionChanged(key); })
                    .task([this, keep] { return loadFromProfile(); })
                    .onDisappear([this, keep] { saveTask->cancel(); });
    return tundoToolbar(form, L("theme_settings.title", "Theme"));
}

void ThemeSettingsView::selectionChanged(const std::string& key) {
    // The mark is used up by one change. It must be set only when `selected` really changes: left
    // standing, it would swallow the user's next choice.
    if (*isProgrammaticChange) {
        isProgrammaticChange = false;
        return;
    }
    // Cancelling the previous task before starting the next makes the pause a debounce: picks at
    // 0, 100 and 150 ms cancel the first two tasks, and the third saves at about 350 ms.
    saveTask->cancel();
    saveTask = runTask([this, key]() -> Task<void> {
        try {
            co_await platform::sleepFor(saveDelay);
        } catch (const platform::CancellationError&) {
        }
        // A cancelled sleep is swallowed above, so this test is what stops a replaced task from
        // going on to save its old key.
        auto context = co_await platform::currentContext();
        if (context.cancellation && context.cancellation->isCancelled()) co_return;
        co_await save(key);
    });
}

Task<void> ThemeSettingsView::loadFromProfile() {
    auto manager = themeManager.shared();
    std::optional<std::string> profileTheme;
    if (auto answer = co_await screenCall(services->usersApi->getMe())) profileTheme = answer->user.preferredTheme;
    if (profileTheme && !profileTheme->empty() && ThemeCatalog::catalog().contains(*profileTheme)) {
        // The choice shown already needs no render.
        if (*profileTheme != *selected) {
            isProgrammaticChange = true;
            selected = *profileTheme;
        }
        // Applied even when the picker already shows this key, because the manager may still hold
        // another one.
        manager->apply(*profileTheme);
        co_return;
    }
    // Reached when the call failed or the profile names no theme of the catalogue: the picker then
    // follows the theme in force.
    std::string current = manager->currentTheme();
    if (current != *selected) {
        isProgrammaticChange = true;
        selected = current;
    }
}

Task<void> ThemeSettingsView::save(std::string key) {
    auto manager = themeManager.shared();
    auto container = services.shared();
    ProfileUpdateRequest request{};
    request.preferredTheme = key;
    // A failed update returns here, before the theme, the stored key or savedAt is touched.
    if (!co_await screenCall(container->usersApi->updateProfile(std::move(request)), {.busy = isSaving, .failure = errorMessage}))
        co_return;
    manager->apply(key);
    savedAt = platform::mainLoop().wallNow();
    errorMessage = std::nullopt;
}

} // namespace tundo
