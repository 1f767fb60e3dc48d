#include "Tundo/Payments/PaymentMethodsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/SavedMethodsList.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <cstdio>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

bool isKnownCardBrand(const std::optional<std::string>& brand) {
    if (!brand) return false;
    const std::string b = lowercased(*brand);
    return b == "visa" || b == "mastercard" || b == "mc" || b == "amex" || b == "american express";
}

} // namespace

std::string PaymentMethodsView::cardTitle(const PaymentMethod& m) {
    std::string base = m.brand  ? capitalizedWords(*m.brand)
                       : m.type ? capitalizedWords(*m.type)
                                : L("payment_methods.card_default", "Card").resolve();
    if (m.last4) return base + " \u00B7\u00B7\u00B7\u00B7 " + *m.last4;
    if (m.email) return base + " \u2014 " + *m.email;
    return base;
}

std::optional<std::string> PaymentMethodsView::expiryText(const PaymentMethod& m) {
    if (!m.expMonth || !m.expYear) return std::nullopt;
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%02lld/%lld", static_cast<long long>(*m.expMonth),
                  static_cast<long long>(*m.expYear));
    return L("payment_methods.expires", "Expires").resolve() + " " + numbers;
}

View PaymentMethodsView::body() {
    std::vector<View> sections{listBody()};
    if (auto line = savedMethodsMessageSection(*message)) sections.push_back(*line);

    auto removal = pendingRemoval.binding();
    View list = List(std::move(sections))
                    .listStyle(ListStyle::plain)
                    .scrollContentBackground(Visibility::hidden)
                    .listRowInsets(savedMethodRowInsets())
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([this]() -> Task<void> { return load(); }, TaskPriority::userInitiated)
                    .sheet(showAdd.binding(), [this] {
                        return View(AddPaymentMethodSheet([this] { runTask([this] { return load(); }); }))
                            .environmentObject(services.shared());
                    });

    std::vector<View> actions;
    std::optional<View> dialogMessage;
    if (auto pending = *pendingRemoval) {
        PaymentMethod method = *pending;
        actions.push_back(Button(L("payment_methods.remove_confirm_action", "Remove card"),
                                 [this, method] { runTask([this, method] { return remove(method); }); },
                                 ButtonRole::destructive)
                              .disabled(*isRemoving));
        dialogMessage = Text(L("payment_methods.remove_confirm_message",
                               "Removing %@ will require reauthorization for any active agreements that use it.",
                               cardTitle(method)));
    }
    actions.push_back(Button(L("common_cancel", "Cancel"), [removal] { removal.set(std::nullopt); }, ButtonRole::cancel));
    list = list.confirmationDialog(Text(L("payment_methods.remove_confirm_title", "Remove payment method?")), whileSet(removal),
                                   Visibility::visible, std::move(actions), std::move(dialogMessage));

    return savedMethodsToolbar(list, L("payment_methods.title", "Payment methods"),
                               L("payment_methods.add_title", "Add payment method"), showAdd.binding());
}

View PaymentMethodsView::listBody() {
    return savedMethodsSection(
        *isLoading, *methods, *message, L("payment_methods.empty", "No payment methods saved."),
        [this] { runTask([this] { return load(); }); }, [this](const auto& method) { return methodRow(method); });
}

View PaymentMethodsView::methodRow(const PaymentMethod& m) {
    const std::string iconName = isKnownCardBrand(m.brand) ? "creditcard.fill" : "creditcard";
    const std::string iconBrand = m.brand ? *m.brand : L("payment_methods.card_default", "Card").resolve();
    std::vector<View> lines{Text(cardTitle(m)).font(Font::subheadline.bold())};
    if (auto expiry = expiryText(m)) lines.push_back(Text(*expiry).font(Font::caption).foregroundColor(tundoInkSoft()));
    if (m.unverified == true || m.chargeable == false)
        lines.push_back(Text(L("payment_methods.unverified", "Unverified \u2014 can\u2019t be charged"))
                            .font(Font::caption)
                            .foregroundColor(tundoError()));
    const bool isDefault = m.isDefault == true;
    View row = HStack({SystemImage(iconName)
                           .foregroundColor(tundoPrimary())
                           .accessibilityLabel(L("payment_methods.card_icon_label", "%@ icon", iconBrand)),
                       VStack({.alignment = HorizontalAlignment::leading, .spacing = 2}, std::move(lines)), Spacer(),
                       when(isDefault, [] { return savedMethodDefaultBadge(L("payment_methods.default", "Default")); })});
    auto removal = pendingRemoval.binding();
    std::vector<View> swipes{Button(Label(L("common_delete", "Delete"), "trash"), [removal, m] { removal.set(m); },
                                    ButtonRole::destructive)};
    if (!isDefault)
        swipes.push_back(Button(Label(L("payment_methods.default", "Default"), "star"),
                                [this, m] { runTask([this, m] { return setDefault(m); }); })
                             .tint(tundoWarning()));
    return row.swipeActions(std::move(swipes), HorizontalEdge::trailing, true);
}

Task<void> PaymentMethodsView::load() {
    auto answer = co_await screenCall(services->usersApi->listPaymentMethods(), {.busy = isLoading, .failure = message});
    if (!answer) co_return;
    methods = answer->paymentMethods.value_or(std::vector<PaymentMethod>{});
    message = std::nullopt;
}


Task<void> PaymentMethodsView::setDefault(PaymentMethod method) {
    if (!method.id) co_return;
    if (co_await screenCall(services->usersApi->setDefaultPaymentMethod(*method.id),
                            {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
}


Task<void> PaymentMethodsView::remove(PaymentMethod method) {
    if (!method.id) co_return;
    if (*isRemoving) co_return;
    isRemoving = true;
    if (co_await screenCall(services->usersApi->deletePaymentMethod(*method.id),
                            {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
    isRemoving = false;
    pendingRemoval = std::nullopt;
}


// ---- the add sheet -------------------------------------------------------------

bool AddPaymentMethodSheet::canSubmit() const {
    if (*type == "bank")
        return !trimmingSpacesAndTabs(*brand).empty() && characterCount(trimmingSpacesAndTabs(*last4)) > 3;
    if (*type == "etransfer") return isValidEmailFormat(*email);
    return false;
}

View AddPaymentMethodSheet::body() {
    std::vector<View> sections;
    sections.push_back(Section({Text(L("payment_methods.card_at_checkout_note",
                                       "Credit and debit cards are added securely at checkout when you book a task, so "
                                       "they can be charged. Bank and e-Transfer entries here are contact details only."))
                                    .font(Font::footnote)
                                    .foregroundColor(tundoInkSoft())}));
    std::vector<View> fields{Picker(L("payment_methods.type", "Type"), type.binding(),
                                    {Text(L("payment_methods.type_bank", "Bank")).tag(std::string("bank")),
                                     Text(L("payment_methods.type_etransfer", "e-Transfer")).tag(std::string("etransfer"))})};
    if (*type == "bank") {
        fields.push_back(TextField(L("payment_methods.bank_name", "Bank name"), brand.binding()));
        fields.push_back(TextField(L("payment_methods.last4", "Last 4 digits"), last4.binding()).keyboardType(KeyboardType::numberPad));
    } else if (*type == "etransfer") {
        fields.push_back(TextField(L("payment_methods.etransfer_email", "Interac e-Transfer email"), email.binding())
                             .keyboardType(KeyboardType::emailAddress)
                             .autocorrectionDisabled()
                             .textInputAutocapitalization(TextInputAutocapitalization::never));
    }
    sections.push_back(Section(std::move(fields)));
    if (*errorMessage) sections.push_back(Section({Text(**errorMessage).foregroundColor(tundoError())}));

    auto close = dismiss.get();
    const bool addDisabled = *isSaving || !canSubmit();
    View form = tundoDismissKeyboardOnScroll(Form(std::move(sections)));
    return NavigationStack(form.navigationTitle(L("payment_methods.add_title", "Add payment method"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({{ToolbarPlacement::cancellationAction,
                                          Button(L("common_cancel", "Cancel"), [close] { close(); })},
                                         {ToolbarPlacement::confirmationAction,
                                          Button(L("common_add", "Add"), [this] { runTask([this] { return save(); }); })
                                              .disabled(addDisabled)}}));
}

Task<void> AddPaymentMethodSheet::save() {
    AddPaymentMethodRequest request{*type, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    if (*type == "bank") {
        if (!last4->empty()) request.last4 = *last4;
        if (!brand->empty()) request.bankName = *brand;
    } else if (*type == "etransfer") {
        if (!email->empty()) request.email = *email;
    }
    co_await saveNewMethod(services->usersApi->addPaymentMethod(std::move(request)), isSaving, errorMessage, onAdded,
                           dismiss.get());
}


} // namespace tundo
