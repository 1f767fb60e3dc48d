/*
 * Shows the invoice form, tidies the amount while the user types, and submits the result. Each
 * amount change goes through filteredAmount, and canSubmit decides whether the Create button is
 * enabled. The button runs submit, which converts the amount to cents, sends the request and
 * pushes the QR route on success. The call reports through isSaving and errorMessage, which in
 * turn drive the button and the error section.
 */
#include "Tundo/Earnings/CreateDirectInvoiceView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tundo {

using namespace platform;
using namespace platform::ui;

// Example: "$1,250.00 CAD" becomes "1,250.00".
std::string CreateDirectInvoiceView::filteredAmount(const std::string& typed) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(typed);
    icu::UnicodeString kept;
    // Steps by code point, because a numeral outside the Basic Multilingual Plane takes two UTF-16
    // units and must be tested and copied whole.
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        // The test accepts whatever has a numeric value, so "½" stays as well; parseAmount decides
        // later whether the text reads as an amount.
        if (c == '.' || c == ',' || u_getNumericValue(c) != U_NO_NUMERIC_VALUE) kept.append(c);
        i += U16_LENGTH(c);
    }
    std::string out;
    kept.toUTF8String(out);
    // Cut after filtering, so dropped characters use up none of the ten places: "CAD 1234567.50"
    // keeps all of "1234567.50".
    return std::string(firstCharacters(out, amountMaxLength));
}

// submit repeats only the parsing, so this condition on the button is what holds back blank
// descriptions and zero amounts.
bool CreateDirectInvoiceView::canSubmit(const std::string& description, const std::string& amountText) {
    if (trimmingWhitespaceAndNewlines(description).empty()) return false;
    const auto amount = parseAmount(amountText);
    return amount && *amount > 0;
}

Task<void> CreateDirectInvoiceView::submit() {
    const auto amount = parseAmount(*amountText);
    if (!amount) co_return;
    // The description goes as typed; only the check above trims it.
    CreateDirectInvoiceRequest request{*description, dollarsToCents(*amount), *currency};
    // Taken before the wait, so the push afterwards works on this local handle.
    auto path = pathHolder.shared();
    if (auto created = co_await screenCall(services->directInvoicesApi->createInvoice(std::move(request)),
                                           {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        path->push(Route::directInvoiceQr(created->invoice.id));
}


View CreateDirectInvoiceView::body() {
    // Each tag is the code itself, so the picker's choice is stored in `currency` in the form the
    // request needs.
    std::vector<View> options;
    for (const auto& code : supportedCurrencies) options.push_back(Text(code).tag(code));

    View invoiceSection = Section(
        L("direct_invoice.section_invoice", "Invoice"),
        {TextField(L("direct_invoice.description", "Description"), description.binding())
             .modifier(TundoCharacterLimit{.text = description.binding(), .max = descriptionMaxLength, .showCounter = false})
             .listRowBackground(Color::clear),
         TextField(L("direct_invoice.amount", "Amount"), amountText.binding())
             .keyboardType(KeyboardType::decimalPad)
             .onChange(*amountText,
                       [this] {
                           auto filtered = filteredAmount(*amountText);
                           // Written only when something was removed. Filtering the filtered text
                           // changes nothing, so the handler settles after one correction.
                           if (filtered != *amountText) amountText = std::move(filtered);
                       })
             .listRowBackground(Color::clear),
         Picker(L("direct_invoice.currency", "Currency"), currency.binding(), std::move(options))
             .pickerStyle(PickerStyle::menu)
             .listRowBackground(Color::clear)});

    // The first star reads the state, the second the optional inside it.
    View errorSection = when(errorMessage->has_value(), [&] {
        return Section({Text(**errorMessage).foregroundColor(tundoError()).listRowBackground(Color::clear)});
    });

    View form = Form({invoiceSection, errorSection})
                    .scrollContentBackground(Visibility::hidden)
                    .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter})
                    .background(tundoSurfaceVariant());

    // Disabled while a request is running, so a second press cannot create a second invoice.
    View create = Button(L("common.create", "Create"), [this] { runTask([this] { return submit(); }); })
                      .disabled(*isSaving || !canSubmit(*description, *amountText));
    return tundoToolbar(tundoDismissKeyboardOnScroll(form), L("direct_invoice.new_title", "New invoice"), {create});
}

} // namespace tundo
