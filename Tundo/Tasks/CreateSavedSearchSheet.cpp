/*
 * Holds the form's fields as text and flags and turns them into one request when the user saves.
 * `save` checks the budget range first, then sends what `request` builds, and only after success
 * tells the caller and closes the sheet. After a failure the sheet stays open with the fields as
 * typed and the message in the form's last section.
 */
#include "Tundo/Tasks/CreateSavedSearchSheet.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoSavedSearchesApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

CreateSavedSearchRequest CreateSavedSearchSheet::request(const std::string& name, const std::string& query,
                                                         const std::string& minBudget, const std::string& maxBudget,
                                                         bool urgentOnly, bool alertEnabled, const std::string& alertFrequency) {
    // An empty query is sent as no value and not as an empty string. The two values after it are
    // left unset, as the form has no fields for them.
    SavedSearchParams params{query.empty() ? std::nullopt : std::optional<std::string>(query),
                             std::nullopt,
                             std::nullopt,
                             parseAmount(minBudget),
                             parseAmount(maxBudget),
                             urgentOnly};
    // The frequency goes along only with alerts on. With alerts off and "daily" still chosen, the
    // request carries no frequency.
    return CreateSavedSearchRequest{name, "tasks", std::move(params), alertEnabled,
                                    alertEnabled ? std::optional<std::string>(alertFrequency) : std::nullopt};
}

Task<void> CreateSavedSearchSheet::save() {
    // The range is checked only when both amounts can be read, so one bound alone passes. 50 and
    // 20 stop here with a message and nothing is sent, while 50 and 50 go through, since only a
    // greater minimum is refused.
    auto low = parseAmount(*minBudget);
    auto high = parseAmount(*maxBudget);
    if (low && high && *low > *high) {
        errorMessage = L("saved_searches.budget_range_invalid", "Min budget can't be greater than max budget.").resolve();
        co_return;
    }
    errorMessage = std::nullopt;
    // Disables the Save button while the call runs, so a second tap does not create the search
    // twice. The failure path must reset it, or the form could not be sent again.
    isSaving = true;
    if (!co_await screenCall(services->savedSearchesApi->saveSearch(
                                 request(*name, *query, *minBudget, *maxBudget, *urgentOnly, *alertEnabled, *alertFrequency)),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    // The callback is optional. It runs before the sheet closes and only once the server has
    // accepted the search.
    if (onSaved) onSaved();
    dismiss();
    isSaving = false;
}


View CreateSavedSearchSheet::body() {
    auto keep = keepAlive();
    View form = Form(
        {Section(L("saved_searches.name_section", "Name"),
                 {TextField(L("saved_searches.name_placeholder", "What are you looking for?"), name.binding())}),
         Section(L("saved_searches.filters_section", "Filters"),
                 {TextField(L("saved_searches.keywords", "Keywords"), query.binding()).autocorrectionDisabled(),
                  HStack({TextField(L("saved_searches.min_budget", "Min $"), minBudget.binding()).keyboardType(KeyboardType::decimalPad),
                          TextField(L("saved_searches.max_budget", "Max $"), maxBudget.binding()).keyboardType(KeyboardType::decimalPad)}),
                  Toggle(L("saved_searches.urgent_only", "Urgent only"), urgentOnly.binding())}),
         Section(L("saved_searches.alerts_section", "Alerts"),
                 {Toggle(L("saved_searches.notify_on_new", "Notify on new matches"), alertEnabled.binding()),
                  when(*alertEnabled,
                       [this] {
                           // The tags are `std::string` like the bound state, and the chosen one
                           // is the text that is sent. Hiding the picker does not change the
                           // choice, so it returns when alerts are switched on again.
                           return Picker(L("saved_searches.frequency", "Frequency"), alertFrequency.binding(),
                                         {Text(L("saved_searches.freq_instant", "Instant")).tag(std::string("instant")),
                                          Text(L("saved_searches.freq_daily", "Daily")).tag(std::string("daily")),
                                          Text(L("saved_searches.freq_weekly", "Weekly")).tag(std::string("weekly"))});
                       })}),
         when(errorMessage->has_value(), [this] { return Section({Text(**errorMessage).foregroundStyle(tundoError())}); })});
    return NavigationStack(
        tundoDismissKeyboardOnScroll(form)
            .navigationTitle(L("saved_searches.save_title", "Save search"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(L("common.save", "Save"), [this, keep] { runTask([this] { return save(); }); })
                                      .disabled(*isSaving || name->empty())}}));
}

} // namespace tundo
