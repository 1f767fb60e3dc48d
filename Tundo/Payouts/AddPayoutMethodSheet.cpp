// The add payout method sheet: one kind of destination at a time, the
// account number kept to numbers only, one request, then a reload of the
// presenter and the sheet closes.

#include "Tundo/Payouts/PayoutMethodsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/SavedMethodsList.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The upper limit is applied by the filter while typing, the lower one by canAdd(). Both count
// code points, not bytes.
constexpr int maxAccountNumberLength = 34;
constexpr int minAccountNumberLength = 4;

// Code points, counted as the filter keeps them.
int codePointCount(const std::string& text) {
    int count = 0;
    // Skips UTF-8 continuation bytes, which have the form 10xxxxxx, so each character counts once
    // by its lead byte. A two-byte Arabic-Indic digit adds 1, not 2.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

// Turns an empty field into an absent one, so the request carries no empty strings.
std::optional<std::string> nonEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace

// Walks the text one code point at a time and copies the bytes of those that are numbers: "12-34
// 5" becomes "12345". Filtering a result again leaves it unchanged, which the change handler in
// body() relies on.
std::string AddPayoutMethodSheet::filteredAccountNumber(const std::string& typed) {
    std::string out;
    int kept = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(typed.data());
    const int32_t length = static_cast<int32_t>(typed.size());
    int32_t i = 0;
    // The limit is on kept characters, so separators in a pasted number do not use it up; whatever
    // follows the 34th kept one is cut.
    while (i < length && kept < maxAccountNumberLength) {
        const int32_t start = i;
        UChar32 c = 0;
        // Moves i past the whole sequence, so the bytes from start to i are exactly this code
        // point. It gives a negative value for malformed input and still advances, so the loop
        // ends.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) continue;  // malformed bytes are dropped
        // The mask covers the whole Unicode number category: digits of other scripts pass, and so
        // do signs such as ½.
        if ((U_GET_GC_MASK(c) & U_GC_N_MASK) == 0) continue;
        out.append(typed, std::size_t(start), std::size_t(i - start));
        ++kept;
    }
    return out;
}

// Decides whether Add is enabled, looking only at the fields of the chosen type. A save in
// progress turns it off, which keeps a second tap from sending the method twice.
bool AddPayoutMethodSheet::canAdd() const {
    if (*isSaving) return false;
    if (*type == "paypal") return isValidEmailFormat(*paypalEmail);
    if (*type == "etransfer") return isValidEmailFormat(*etransferEmail);
    if (*type == "bank")
        return !bankName->empty() && !accountHolderName->empty() && codePointCount(*accountNumber) >= minAccountNumberLength;
    return false;
}

// Fills only the fields of the chosen type. Text typed under another type stays in its own state
// but is not sent: after a switch from bank to paypal the body holds the type and paypalEmail
// alone.
AddPayoutMethodRequest AddPayoutMethodSheet::request() const {
    AddPayoutMethodRequest body{*type, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    if (*type == "bank") {
        body.bankName = nonEmpty(*bankName);
        body.accountNumber = nonEmpty(*accountNumber);
        body.accountHolderName = nonEmpty(*accountHolderName);
    } else if (*type == "etransfer") {
        // E-Transfer uses the general email field, while PayPal has a field of its own in the
        // request.
        body.email = nonEmpty(*etransferEmail);
    } else if (*type == "paypal") {
        body.paypalEmail = nonEmpty(*paypalEmail);
    }
    return body;
}

View AddPayoutMethodSheet::body() {
    std::vector<View> rows{Picker(L("payout_methods.type", "Type"), type.binding(),
                                  {Text(L("payout_methods.type_bank", "Bank account")).tag(std::string("bank")),
                                   Text(L("payout_methods.type_etransfer", "E-Transfer")).tag(std::string("etransfer")),
                                   Text(L("payout_methods.type_paypal", "PayPal")).tag(std::string("paypal"))})};
    const auto emailField = [](const LocalizedString& title, Binding<std::string> text) {
        return TextField(title, std::move(text))
            .keyboardType(KeyboardType::emailAddress)
            .autocorrectionDisabled()
            .textInputAutocapitalization(TextInputAutocapitalization::never);
    };
    if (*type == "bank") {
        rows.push_back(TextField(L("payout_methods.bank_name", "Bank name"), bankName.binding()));
        rows.push_back(TextField(L("payout_methods.account_holder", "Account holder name"), accountHolderName.binding()));
        // The handler keeps its own copy of the binding, so it reads and writes the current text
        // rather than the text from when the row was built.
        auto number = accountNumber.binding();
        rows.push_back(TextField(L("payouts.account_number", "Account number"), number)
                           .keyboardType(KeyboardType::numberPad)
                           .onChange(*accountNumber, [number] {
                               const std::string kept = filteredAccountNumber(number.get());
                               // Writes back only when the filter removed something. The corrected
                               // text passes the filter unchanged, so the change that this write
                               // causes ends here.
                               if (kept != number.get()) number.set(kept);
                           }));
    } else if (*type == "etransfer") {
        rows.push_back(emailField(L("payout_methods.etransfer_email", "E-Transfer email"), etransferEmail.binding()));
    } else if (*type == "paypal") {
        rows.push_back(emailField(L("payout_methods.paypal_email", "PayPal email"), paypalEmail.binding()));
    }
    if (*errorMessage) rows.push_back(Text(**errorMessage).foregroundColor(tundoError()));

    auto close = dismiss.get();
    View form = tundoDismissKeyboardOnScroll(Form({Section(std::move(rows))}));
    return NavigationStack(form.navigationTitle(L("payout_methods.add_title", "Add payout method"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({{ToolbarPlacement::cancellationAction,
                                          Button(L("common_cancel", "Cancel"), [close] { close(); })},
                                         {ToolbarPlacement::confirmationAction,
                                          Button(L("common_add", "Add"), [this] { runTask([this] { return save(); }); })
                                              .disabled(!canAdd())}}));
}

// Builds the request from the fields as they are now and hands over the same isSaving and
// errorMessage that canAdd() and body() read, so the button and the error row follow the call.
Task<void> AddPayoutMethodSheet::save() {
    co_await saveNewMethod(services->usersApi->addPayoutMethod(request()), isSaving, errorMessage, onAdded, dismiss.get());
}


} // namespace tundo
