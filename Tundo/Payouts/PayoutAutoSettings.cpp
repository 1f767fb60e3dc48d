// The automatic payout section of the payout methods screen: the cadence at
// which the server queues a payout by itself and the minimum balance for it,
// read from the user record and written back as a map of texts.

#include "Tundo/Payouts/PayoutMethodsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Both bounds are inclusive and are in dollars: 10 and 100000 are accepted, 9.99 is not. The error
// text in saveSettings() spells out the same limits, so change them together.
constexpr double minimumFloor = 10;
constexpr double minimumCeiling = 100000;

// Formats with a point whatever the locale, so 50 gives "50.00", a form that parseMinimum() reads
// back. A value too long for the buffer gives an empty string.
std::string twoDecimals(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

// The first of each pair is both the picker's tag and the value sent as auto_payout; the label is
// only for display. "off" is also compared by name in settingsSection() and saveSettings(), so it
// can't be renamed here alone.
const std::vector<std::pair<std::string, LocalizedString>>& PayoutMethodsView::cadenceOptions() {
    static const std::vector<std::pair<std::string, LocalizedString>> options{
        {"off", L("payout_cadence_off", "Off")},
        {"weekly", L("payout_cadence_weekly", "Weekly")},
        {"biweekly", L("payout_cadence_biweekly", "Every two weeks")},
        {"monthly", L("payout_cadence_monthly", "Monthly")},
    };
    return options;
}

// Reads the whole text as one number or gives none; the range is checked by the caller. " 12,50 "
// is trimmed, its comma becomes a point, and the result is 12.5.
std::optional<double> PayoutMethodsView::parseMinimum(const std::string& text) {
    std::string s(trimmingWhitespaceAndNewlines(text));
    std::replace(s.begin(), s.end(), ',', '.');
    std::string_view digits = s;
    // std::from_chars does not accept a leading plus, so it is taken off first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    // Parsing stops at the first character that does not fit, so the end has to be checked too:
    // "50 CAD" would otherwise pass as 50.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // "inf" and "nan" would pass the bounds check below; they are no amount.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Builds the section from three states: loading, load failed with Retry, and loaded. The picker
// and the save button are present in each, but disabled until the settings have arrived.
View PayoutMethodsView::settingsSection() {
    std::vector<View> rows;
    if (!*settingsLoaded) {
        if (*settingsError) {
            rows.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                                  {Text(**settingsError).foregroundColor(tundoError()),
                                   Button(L("common.retry", "Retry"), [this] { runTask([this] { return loadSettings(); }); })}));
        } else {
            rows.push_back(ProgressView().frame({.maxWidth = infinity}));
        }
    }

    // Before a load succeeds the fields do not hold the server's values, and saving them could
    // overwrite the real settings.
    const bool controlsDisabled = !*settingsLoaded || *isSavingSettings;
    std::vector<View> options;
    for (const auto& [id, label] : cadenceOptions()) options.push_back(Text(label).tag(id));
    rows.push_back(Picker(L("payout_cadence", "Cadence"), autoPayoutCadence.binding(), std::move(options)).disabled(controlsDisabled));

    // Follows the picker as it stands, not what was last saved, so the amount row and the warning
    // below react before Save is pressed.
    const bool on = *autoPayoutCadence != "off";
    if (on)
        rows.push_back(HStack({.alignment = VerticalAlignment::center},
                              {Text(L("payout_minimum_amount", "Minimum amount")), Spacer(),
                               TextField(LKey("50.00"), autoPayoutMinText.binding())
                                   .keyboardType(KeyboardType::decimalPad)
                                   .multilineTextAlignment(TextAlignment::trailing)
                                   .frame({.maxWidth = 120})
                                   .disabled(controlsDisabled)}));

    View saveLabel = *isSavingSettings ? ProgressView() : Text(L("payout_save_settings", "Save auto-payout settings"));
    rows.push_back(Button(saveLabel, [this] { runTask([this] { return saveSettings(); }); })
                       .disabled(controlsDisabled)
                       .accessibilityIdentifier("payout.save_settings"));

    if (*settingsMessage)
        rows.push_back(Text(**settingsMessage)
                           .font(Font::caption)
                           .foregroundColor(*settingsMessageIsError ? tundoError() : tundoSuccess()));

    // isDefault is optional, and a method without it does not count as the default.
    const bool hasDefault =
        std::any_of(methods->begin(), methods->end(), [](const PayoutMethod& m) { return m.isDefault == true; });
    // Waits for the settings to load, so that a cadence left from before a reload does not raise
    // the warning.
    if (*settingsLoaded && on && !hasDefault)
        rows.push_back(Label(L("payout_auto_payout_no_destination",
                               "Auto-payout is on but you have no default payout destination, so it can't run. Add a "
                               "payout method to receive automatic payouts."),
                             "exclamationmark.triangle.fill")
                           .font(Font::caption)
                           .foregroundColor(tundoWarning()));

    rows.push_back(Text(L("payout_auto_payout_info",
                          "Auto-payout queues a payout request once your available balance reaches the minimum and the "
                          "cadence interval has elapsed. Admin-side disbursement is still manual."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft()));
    return Section(L("payout_auto_payout", "Auto-payout"), std::move(rows));
}

Task<void> PayoutMethodsView::loadSettings() {
    // Lowered first, which disables the controls and makes saveSettings() return at once while the
    // answer is awaited. It goes up again only after both fields are filled.
    settingsLoaded = false;
    settingsError = std::nullopt;
    auto answer = co_await screenCall(services->usersApi->getMe(), {.failure = settingsError});
    // The section stays locked after a failed call; settingsError brings up the row whose Retry
    // button runs this method again.
    if (!answer) co_return;
    const auto& settings = answer->user.payoutSettings;
    // Missing settings read as "off" with an empty amount. Turning the cadence on then needs an
    // amount typed in, as empty text does not parse.
    autoPayoutCadence = settings && settings->autoPayout ? *settings->autoPayout : std::string("off");
    autoPayoutMinText = settings && settings->autoPayoutMin ? twoDecimals(*settings->autoPayoutMin) : std::string();
    settingsLoaded = true;
}


Task<void> PayoutMethodsView::saveSettings() {
    // Checked here as well as on the button, since the task may start after the state has changed.
    if (!*settingsLoaded || *isSavingSettings) co_return;
    const std::string cadence = *autoPayoutCadence;
    const bool on = cadence != "off";
    const auto minimum = parseMinimum(*autoPayoutMinText);
    // The amount matters only when a cadence is on. With "off" its row is hidden, so leftover text
    // there must not block saving.
    if (on && (!minimum || *minimum < minimumFloor || *minimum > minimumCeiling)) {
        settingsMessage = L("payout.invalid_minimum", "Enter a payout minimum between $10 and $100,000.").resolve();
        settingsMessageIsError = true;
        co_return;
    }
    StringMapBody body{{"auto_payout", cadence}};
    // Sent as text with two decimals: weekly with "50" typed gives auto_payout "weekly" and
    // auto_payout_min "50.00". With "off" the key is left out.
    if (on && minimum) body["auto_payout_min"] = twoDecimals(*minimum);
    const bool saved = (co_await screenCall(services->usersApi->updatePayoutSettings(std::move(body)),
                                            {.busy = isSavingSettings,
                                             .failure = settingsMessage,
                                             .whenCancelled = WhenCancelled::carryOn}))
                           .has_value();
    if (saved) settingsMessage = L("payout_settings_saved", "Auto-payout settings saved.").resolve();
    // The failed call and the success text share settingsMessage, so this flag is what picks the
    // error or success colour.
    settingsMessageIsError = !saved;
}


} // namespace tundo
