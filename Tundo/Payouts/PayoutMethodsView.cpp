// The payout destinations list: rows, swipe actions, the removal dialog and
// the add sheet. The automatic payout section is in PayoutAutoSettings.cpp.

#include "Tundo/Payouts/PayoutMethodsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/SavedMethodsList.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"


namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The icon and its spoken label for one kind of destination.
struct TypeLook {
    const char* systemImage;
    LocalizedString label;
};

// An absent or unknown type falls through to the bank look, so a row has an icon whatever the
// server sends.
TypeLook typeLook(const std::optional<std::string>& type) {
    if (type == "paypal") return {"p.circle.fill", L("payout_methods.paypal_label", "PayPal")};
    if (type == "etransfer") return {"envelope.circle.fill", L("payout_methods.etransfer_label", "E-Transfer")};
    return {"building.columns", L("payout_methods.bank_label", "Bank account")};
}

} // namespace

// Prefers the method's own name, then its type in capitalised words, then a dash, so the row's
// title line is present even for a record with neither.
std::string PayoutMethodsView::methodTitle(const PayoutMethod& method) {
    if (method.name) return *method.name;
    if (method.type) return capitalizedWords(*method.type);
    return "\u2014";
}

// Puts the settings and the list into one scroll, then adds the add sheet and the removal dialog.
// Both are driven by state: showAdd opens the sheet, and a method in pendingRemove opens the
// dialog.
View PayoutMethodsView::body() {
    std::vector<View> sections{settingsSection(), methodsSection()};
    if (auto line = savedMethodsMessageSection(*message)) sections.push_back(*line);

    View list = tundoDismissKeyboardOnScroll(List(std::move(sections))
                                                 .listStyle(ListStyle::plain)
                                                 .scrollContentBackground(Visibility::hidden)
                                                 .listRowInsets(savedMethodRowInsets()))
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([this]() -> Task<void> { return load(); }, TaskPriority::userInitiated)
                    .sheet(showAdd.binding(), [this] {
                        // The sheet reloads this screen through the callback once a method is
                        // added, and it is handed the services because its save() calls the users
                        // API.
                        return View(AddPayoutMethodSheet([this] { runTask([this] { return load(); }); }))
                            .environmentObject(services.shared());
                    });

    // The dialog acts on the method it was opened for.
    auto pending = pendingRemove.binding();
    std::vector<View> actions;
    // Delete is offered only while a method is pending; otherwise the dialog's actions hold just
    // Cancel.
    if (auto method = *pendingRemove) {
        // A copy of its own, because the button clears pendingRemove right after starting the
        // removal, while the task still needs the method.
        PayoutMethod target = *method;
        actions.push_back(Button(
            L("common_delete", "Delete"),
            [this, target, pending] {
                runTask([this, target] { return remove(target); });
                pending.set(std::nullopt);
            },
            ButtonRole::destructive).disabled(*isRemoving));
    }
    actions.push_back(Button(L("common.cancel", "Cancel"), [pending] { pending.set(std::nullopt); }, ButtonRole::cancel));
    list = list.confirmationDialog(
        Text(L("payout_methods.remove_confirm_title", "Remove payout method?")), whileSet(pending), Visibility::visible,
        std::move(actions),
        Text(L("payout_methods.remove_confirm_message",
               "You'll no longer be able to receive payouts to this destination until you add it again.")));

    // The toolbar gets the same showAdd binding that presents the sheet above, so its add button
    // needs no handler here.
    return savedMethodsToolbar(list, L("payout_methods_title", "Payout methods"),
                               L("payout_methods.add_label", "Add payout method"), showAdd.binding());
}

View PayoutMethodsView::methodsSection() {
    return savedMethodsSection(
        *isLoading, *methods, *message, L("payout_no_methods", "No payout methods yet."),
        [this] { runTask([this] { return load(); }); }, [this](const auto& method) { return methodRow(method); });
}

View PayoutMethodsView::methodRow(const PayoutMethod& m) {
    const TypeLook look = typeLook(m.type);
    std::vector<View> lines{Text(methodTitle(m)).font(Font::subheadline.bold())};
    if (m.detailsMasked) lines.push_back(Text(*m.detailsMasked).font(Font::caption).foregroundColor(tundoInkSoft()));
    // An absent flag means not the default, so such a row shows no badge and still offers the
    // Default swipe.
    const bool isDefault = m.isDefault == true;
    View row = HStack({.alignment = VerticalAlignment::center},
                      {SystemImage(look.systemImage).foregroundColor(tundoPrimary()).accessibilityLabel(look.label),
                       VStack({.alignment = HorizontalAlignment::leading, .spacing = 2}, std::move(lines)), Spacer(),
                       when(isDefault, [] { return savedMethodDefaultBadge(L("common_default", "Default")); })});
    auto pending = pendingRemove.binding();
    std::vector<View> swipes{
        Button(Label(L("common_delete", "Delete"), "trash"), [pending, m] { pending.set(m); }, ButtonRole::destructive)};
    if (!isDefault)
        swipes.push_back(Button(Label(L("common_default", "Default"), "star"),
                                [this, m] { runTask([this, m] { return setDefault(m); }); })
                             .tint(tundoWarning()));
    return row.swipeActions(std::move(swipes), HorizontalEdge::trailing, true);
}

Task<void> PayoutMethodsView::load() {
    // Loading lasts through the settings' load too, so not the call's busy flag.
    isLoading = true;
    // A load cut short by leaving the screen shows nothing.
    if (auto answer = co_await screenCall(services->usersApi->listPayoutMethods(), {.failure = message})) {
        // An answer without a list empties the screen's list, whereas a failed call leaves the
        // earlier rows in place and puts its text in message.
        methods = answer->payoutMethods.value_or(std::vector<PayoutMethod>{});
        message = std::nullopt;
    }
    // Runs even when the list call failed, as the settings have their own error and Retry row. It
    // also means that a reload after adding, removing or changing the default replaces unsaved
    // settings edits with the server's values.
    co_await loadSettings();
    isLoading = false;
}


Task<void> PayoutMethodsView::setDefault(PayoutMethod method) {
    // Without an id there is nothing to address on the server, so the action ends with no message.
    if (!method.id) co_return;
    // Reloads instead of changing the flags locally, so the badge and the missing-destination
    // warning both follow the server's answer.
    if (co_await screenCall(services->usersApi->setDefaultPayoutMethod(*method.id),
                            {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
}


// Started by the dialog's Delete button. The method comes by value because pendingRemove is
// cleared while this is still running.
Task<void> PayoutMethodsView::remove(PayoutMethod method) {
    if (!method.id) co_return;
    // One removal at a time, as on the payment methods screen.
    if (*isRemoving) co_return;
    isRemoving = true;
    if (co_await screenCall(services->usersApi->deletePayoutMethod(*method.id),
                            {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
    // Lowered only after the reload, so Delete stays disabled until the list no longer shows the
    // old rows. A failed call lowers it too, so the user can try again.
    isRemoving = false;
}


} // namespace tundo
