/*
 * Loads the billing address of the current user into six text fields and writes it back as one
 * request. load runs when the form appears and on retry, and isLoaded, which it sets last, decides
 * whether body shows the fields and enables Save. save checks trimmed copies of the fields, sends
 * them and closes the screen on success. Both methods report through errorMessage, which body
 * places under the fields or beside the retry button, depending on isLoaded.
 */
#include "Tundo/Payments/BillingAddressView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/AccountRecords.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Returns a string of its own, so the result does not depend on the lifetime of the argument.
std::string trimmed(const std::string& text) { return std::string(trimmingWhitespaceAndNewlines(text)); }

} // namespace

View BillingAddressView::body() {
    std::vector<View> sections;
    if (*isLoading) {
        sections.push_back(Section({ProgressView().frame({.maxWidth = infinity}).listRowBackground(Color::clear)}));
    } else if (*isLoaded) {
        // Ties a text field to its state through a binding, so typing changes the very values that
        // save reads.
        auto field = [](const char* key, const char* english, const State<std::string>& value, TextContentType type) {
            return TextField(L(key, english), value.binding()).textContentType(type).listRowBackground(Color::clear);
        };
        sections.push_back(Section(L("billing.address_section", "Address"),
                                   {field("billing.line1", "Line 1", line1, TextContentType::streetAddressLine1),
                                    field("billing.line2", "Line 2", line2, TextContentType::streetAddressLine2),
                                    field("billing.city", "City", city, TextContentType::addressCity),
                                    field("billing.state", "State / Province", state, TextContentType::addressState),
                                    field("billing.postal_code", "Postal code", postalCode, TextContentType::postalCode),
                                    field("billing.country", "Country", country, TextContentType::countryName)})
                               .disabled(*isSaving));
        // With the address loaded, a message here comes from save: a missing field or a failed
        // request.
        if (*errorMessage)
            sections.push_back(Section({Text(**errorMessage).foregroundColor(tundoError()).listRowBackground(Color::clear)}));
    } else {
        // The fixed text stands in when the load ended without a message of its own.
        View failure = errorMessage->has_value() ? Text(**errorMessage)
                                                 : Text(L("billing.load_error", "Couldn't load your saved billing address."));
        sections.push_back(Section({failure.foregroundColor(tundoError())
                                        .listRowBackground(Color::clear),
                                    Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                                        .listRowBackground(Color::clear)}));
    }

    View form = Form(std::move(sections))
                    .scrollContentBackground(Visibility::hidden)
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([this]() -> Task<void> { return load(); });
    return tundoToolbar(form, L("billing.title", "Billing address"),
                        {Button(L("common.save", "Save"), [this] { runTask([this] { return save(); }); })
                             .disabled(*isSaving || !*isLoaded)});
}

Task<void> BillingAddressView::load() {
    // Reset first, so that Save is disabled while the fields may not match the stored address.
    isLoaded = false;
    errorMessage = std::nullopt;
    auto me = co_await screenCall(services->usersApi->getMe(), {.busy = isLoading, .failure = errorMessage});
    // Leaves isLoaded false, which leads body to the retry section.
    if (!me) co_return;
    // A user without a stored address still counts as loaded: the fields are blank and a first
    // address can be entered.
    const BillingAddress address = me->user.billingAddress.value_or(BillingAddress{});
    line1 = address.line1.value_or("");
    line2 = address.line2.value_or("");
    city = address.city.value_or("");
    state = address.state.value_or("");
    postalCode = address.postalCode.value_or("");
    country = address.country.value_or("");
    isLoaded = true;
}


Task<void> BillingAddressView::save() {
    // Works on trimmed copies and leaves the fields as typed, so a refused or failed save loses
    // none of the input.
    const std::string l1 = trimmed(*line1), l2 = trimmed(*line2), c = trimmed(*city), s = trimmed(*state),
                      p = trimmed(*postalCode), k = trimmed(*country);
    // Because of the trimming, a city of three blanks becomes "" and is refused. The second line
    // is left out of the check.
    if (l1.empty() || c.empty() || s.empty() || p.empty() || k.empty()) {
        errorMessage = L("settings.billing.error_required", "All fields except Line 2 are required.").resolve();
        co_return;
    }
    isSaving = true;
    // The values must follow the member order of the request. An empty second line is sent as
    // absent, not as an empty string.
    BillingAddressRequest request{l1, l2.empty() ? std::nullopt : std::optional<std::string>(l2), c, s, p, k};
    // The dismiss action is fetched before the request suspends, so nothing has to be read from
    // the environment afterwards.
    auto close = dismiss.get();
    if (!co_await screenCall(services->usersApi->saveBillingAddress(std::move(request)),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        // Makes the fields and Save usable again for another attempt.
        isSaving = false;
        co_return;
    }
    // Closing comes before the flag is cleared, so Save is not enabled again ahead of the
    // dismissal.
    close();
    isSaving = false;
}


} // namespace tundo
