#pragma once

// The sign-up screen of the signed-out stack: name, account, home area
// (looked up from a postal code or the device's position), operating
// currency, the offer to help with an hourly rate, and a referral code.
// Everything typed but the password is kept as the window's draft. A
// successful registration marks the session signed in; the app shell then
// replaces the signed-out screens.

#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "Platform/Scene/SceneStorage.h"
#include "Platform/UI/State.h"
#include "Platform/UI/View.h"
#include "Tundo/Auth/SignInFormState.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
class OneShotLocation;
struct LocationResolveRequest;

struct RegisterView : platform::ui::Component {
    using FormState = SignInFormState;

    platform::ui::View body() override;

    // Checks the form, sends the registration and marks the session. Never
    // throws; the outcome shows in `state` and the session's login flag.
    platform::Task<void> submit();

    // The home-area lookup. On every edit of the postal code: a lookup 600 ms
    // after the last edit of at least 3 characters, results cleared below that.
    void scheduleResolveByPostalCode(const std::string& text);
    // Asks the server for the neighbourhood and applies the answer; a failed
    // lookup clears the results silently.
    platform::Task<void> resolve(LocationResolveRequest request);
    // One position of the device, then the lookup; a failed position is the
    // form's error.
    platform::Task<void> resolveByCurrentLocation();

    static const std::vector<std::string>& supportedCurrencyCodes();
    // "EUR — Euro": the code, an em dash and the currency's name in the
    // current locale (the code again when the locale has none).
    static std::string currencyChoiceLabel(const std::string& code);
    // The e-mail hint's rule: an empty address counts as valid here.
    static bool emailValid(const std::string& email);

private:
    platform::ui::EnvironmentObject<AppServices> services;

    // Forgets the draft once its account exists: on a shared computer the
    // next person opening the form must not find this one's details.
    void clearDraft();

    // The draft, kept for the window.
    platform::ui::SceneStorage<std::string> email{"register.email", ""};
    platform::ui::SceneStorage<std::string> username{"register.username", ""};
    platform::ui::SceneStorage<std::string> firstName{"register.firstName", ""};
    platform::ui::SceneStorage<std::string> lastName{"register.lastName", ""};
    platform::ui::SceneStorage<std::string> city{"register.city", ""};
    platform::ui::SceneStorage<std::string> region{"register.region", ""};
    platform::ui::SceneStorage<std::string> country{"register.country", ""};
    platform::ui::SceneStorage<std::string> referralCode{"register.referralCode", ""};
    platform::ui::SceneStorage<std::string> preferredCurrency{"register.preferredCurrency", "CAD"};
    platform::ui::SceneStorage<bool> isHelper{"register.isHelper", false};
    platform::ui::SceneStorage<std::string> hourlyRateText{"register.hourlyRateText", ""};
    platform::ui::SceneStorage<std::string> postalCode{"register.postalCode", ""};

    // The screen's own, never stored.
    platform::ui::State<std::string> password{std::string()};
    platform::ui::State<bool> passwordVisible{false};
    platform::ui::State<FormState> state{FormState::idle()};
    platform::ui::State<std::optional<std::string>> resolvedNeighborhoodId{std::nullopt};
    platform::ui::State<std::optional<std::string>> locationStatus{std::nullopt};
    platform::ui::State<bool> isLocating{false};
    // Made on the first request, then kept with the screen.
    platform::ui::State<std::shared_ptr<OneShotLocation>> oneShotLocation;
    platform::ui::State<platform::TaskHandle> postalDebounceTask;

    platform::ui::View nameSection();
    platform::ui::View accountSection();
    platform::ui::View locationSection();
    platform::ui::View currencySection();
    platform::ui::View helperSection();
    platform::ui::View optionalSection();
};

} // namespace tundo
