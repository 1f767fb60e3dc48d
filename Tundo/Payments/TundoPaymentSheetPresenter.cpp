/*
 * Carries one payment request from a screen's optional configuration to an outcome. A new value
 * goes either through the fee breakdown or straight to prepareAndPresent(), which waits for the
 * payment SDK, builds the sheet and raises isPresenting; sheetCompleted() then takes that state
 * down again. The breakdown can end by confirm, by cancel or by plain dismissal, and
 * breakdownAnswered tells the last from the other two. Ending a request sets the screen's field to
 * none, a change that configChanged() ignores.
 */
#include "Tundo/Payments/TundoPaymentSheetPresenter.h"

#include "Platform/Http/Url.h"
#include "Platform/Payments/PaymentSheetPresentation.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Payments/PaymentBreakdownSheet.h"
#include "Tundo/Payments/StripeBootstrap.h"

namespace tundo {

using namespace platform::ui;
using platform::PaymentSheet;
using platform::PaymentSheetConfiguration;
using platform::PaymentSheetResult;
using platform::Task;

namespace {

using Config = TundoPaymentIntentConfig;

// The sheet modifier needs a sheet at all times; this one is never shown.
PaymentSheet standBySheet() {
    PaymentSheetConfiguration configuration;
    configuration.merchantDisplayName = "Tundo";
    return PaymentSheet::forPaymentIntent("pi_placeholder_secret_placeholder", std::move(configuration));
}

struct TundoPaymentSheetPresenter : Component {
    View content;
    Binding<std::optional<Config>> config;
    std::function<void(const TundoPaymentOutcome&)> onOutcome;

    EnvironmentObject<AppServices> services;
    State<std::optional<PaymentSheet>> sheet;
    State<bool> isPresenting{false};
    State<std::optional<Config>> confirmationIntent;
    // Kept beside the sheet because the result carries no intent id; sheetCompleted() reads the id
    // from here.
    State<std::optional<Config>> presentedConfig;
    // Confirm or Cancel answered the breakdown; any other dismissal of it
    // is the user's cancellation.
    State<bool> breakdownAnswered{false};

    TundoPaymentSheetPresenter(View content, Binding<std::optional<Config>> config,
                               std::function<void(const TundoPaymentOutcome&)> onOutcome)
        : content(std::move(content)), config(std::move(config)), onOutcome(std::move(onOutcome)) {}

    View body() override {
        View observed = content.onChange(config.get(), [this](const std::optional<Config>&, const std::optional<Config>& now) {
            configChanged(now);
        });
        View withBreakdown = observed.sheet(
            confirmationIntent.binding(), [](const Config& c) { return c.id(); },
            [this](const Config& intent) {
                return View(PaymentBreakdownSheet(
                                intent, [this, intent] { confirmBreakdown(intent); }, [this] { cancelBreakdown(); }))
                    .presentationDetents({PresentationDetent::medium(), PresentationDetent::large()});
            },
            [this] { breakdownDismissed(); });
        const auto& shown = sheet.get();
        // Until prepareAndPresent() has stored a real sheet, the stand-by fills the argument while
        // isPresenting is false.
        return platform::paymentSheet(withBreakdown, isPresenting.binding(), shown ? *shown : standBySheet(),
                                      [this](const PaymentSheetResult& result) { sheetCompleted(result); });
    }

    void report(const TundoPaymentOutcome& outcome) const {
        if (onOutcome) onOutcome(outcome);
    }

    // Runs on each change of the screen's field, including the presenter's own clearing of it,
    // hence the early return on none. With a platform fee of 150 cents the request waits in
    // confirmationIntent; with no fee or tax it goes straight on to the payment sheet.
    void configChanged(const std::optional<Config>& now) {
        if (!now) return;
        if (now->hasFeeLines()) {
            confirmationIntent = *now;
            return;
        }
        Config c = *now;
        runTask([this, c] { return prepareAndPresent(c); });
    }

    void confirmBreakdown(const Config& intent) {
        // Must be set before confirmationIntent is cleared: clearing closes the breakdown, and
        // breakdownDismissed() would otherwise take that for a swipe and report a cancellation
        // while the payment goes on. The screen's field stays set until the payment sheet has
        // finished.
        breakdownAnswered = true;
        confirmationIntent = std::nullopt;
        runTask([this, intent] { return prepareAndPresent(intent); });
    }

    void cancelBreakdown() {
        // Set first for the same reason as in confirmBreakdown(): without it the closing sheet
        // would report the cancellation a second time.
        breakdownAnswered = true;
        confirmationIntent = std::nullopt;
        config.set(std::nullopt);
        report(TundoPaymentOutcome::canceled());
    }

    void breakdownDismissed() {
        // Reads the flag and then resets it, so that an answer given to this breakdown does not
        // hide a swipe on the next one.
        const bool answered = *breakdownAnswered;
        breakdownAnswered = false;
        if (answered) return;
        // A swipe: end the request as Cancel would, so the screen hears of it
        // and can start the next payment with any value.
        config.set(std::nullopt);
        report(TundoPaymentOutcome::canceled());
    }

    // Takes the configuration by value, because the coroutine still uses it after the wait below,
    // when a reference to the caller's copy might no longer hold.
    Task<void> prepareAndPresent(Config configuration) {
        const bool ready = co_await services->stripeBootstrap->ensureInitialized();
        if (!ready) {
            config.set(std::nullopt);
            report(TundoPaymentOutcome::failed(L("payment.unavailable", "Payments are not available").resolve()));
            co_return;
        }
        PaymentSheetConfiguration settings;
        settings.merchantDisplayName = configuration.merchantDisplayName;
        settings.allowsDelayedPaymentMethods = true;
        // The customer is set only when both the id and its key are there; with one of them empty
        // the sheet is built without a customer.
        if (!configuration.customerId.empty() && !configuration.ephemeralKey.empty())
            settings.customer = PaymentSheetConfiguration::Customer{configuration.customerId, configuration.ephemeralKey};
        // A return URL that does not parse as absolute is left out and the payment goes on without
        // it.
        if (auto url = platform::parseAbsoluteUrl(configuration.returnUrl)) settings.returnURL = url->toString();
        auto prepared = configuration.isSetupIntent
                            ? PaymentSheet::forSetupIntent(configuration.clientSecret, std::move(settings))
                            : PaymentSheet::forPaymentIntent(configuration.clientSecret, std::move(settings));
        // The sheet and its configuration are stored before isPresenting goes up; in the other
        // order body() could present the stand-by sheet.
        sheet = std::move(prepared);
        presentedConfig = configuration;
        isPresenting = true;
    }

    void sheetCompleted(const PaymentSheetResult& result) {
        if (!sheet->has_value()) {
            report(TundoPaymentOutcome::canceled());
            isPresenting = false;
            presentedConfig = std::nullopt;
            config.set(std::nullopt);
            return;
        }
        isPresenting = false;
        sheet = std::nullopt;
        // Copied out before presentedConfig is cleared on the next line, since the completed
        // outcome below needs it.
        std::optional<std::string> intentId = presentedConfig->has_value() ? (*presentedConfig)->paymentIntentId : std::nullopt;
        presentedConfig = std::nullopt;
        config.set(std::nullopt);
        // Reported last, after the state and the screen's field are cleared, so a handler that
        // sets the field for another payment does not have its value wiped here.
        switch (result.kind) {
        case PaymentSheetResult::Kind::completed: report(TundoPaymentOutcome::completed(intentId)); break;
        case PaymentSheetResult::Kind::canceled: report(TundoPaymentOutcome::canceled()); break;
        case PaymentSheetResult::Kind::failed: report(TundoPaymentOutcome::failed(result.errorDescription)); break;
        }
    }
};

} // namespace

View tundoPaymentSheet(const View& content, Binding<std::optional<Config>> config,
                       std::function<void(const TundoPaymentOutcome&)> onOutcome) {
    return View(TundoPaymentSheetPresenter(content, std::move(config), std::move(onOutcome)));
}

} // namespace tundo
