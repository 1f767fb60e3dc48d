/*
 * Adds an expense or edits an existing one in the same form, depending on whether `initial` is
 * set. On first appearance fill copies the starting values into the form state, and canSave then
 * controls the confirm button. submit passes the caller's callback either a full create request or
 * an update with only the changed fields. The callback answers with an optional error text: a text
 * keeps the sheet open and appears at the top of the form, none closes it.
 */
#include "Tundo/Earnings/CreateExpenseSheet.h"

#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cstdio>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// 12.5 becomes "12.50". snprintf never writes past the buffer; a longer number would be cut.
std::string twoDecimals(double amount) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    return buffer;
}

// The root locale keeps the result independent of the user's language: Turkish rules would turn
// "inr" into "İNR" instead of "INR".
std::string upperCased(const std::string& text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    unicode.toUpper(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace

// Returns a reference to one of the two lists, not a copy, so it must not be kept across a change
// to `categories`.
const std::vector<std::string>& CreateExpenseSheet::categoryOptions() const {
    return categories.empty() ? defaultCategories : categories;
}

// A field left unset means unchanged. If a 12.50 CAD expense only has its currency switched to
// USD, the body holds just the currency.
ExpenseUpdateRequest CreateExpenseSheet::updateBody(const Expense& initial, const std::string& category, double amount,
                                                    const std::string& currency, const std::string& description,
                                                    const std::string& date, bool isTaxDeductible) {
    ExpenseUpdateRequest body{};
    // A stored expense without a category differs from every choice, so the chosen one is sent.
    if (!(initial.category && *initial.category == category)) body.category = category;
    if (amount != initial.amount) body.amount = amount;
    if (currency != initial.currency) body.currency = currency;
    // An absent description equals an empty one here, so leaving the field blank sends nothing.
    if (description != initial.description.value_or("")) body.description = description;
    // Compared as text, so a stored date written in another form than the plain day counts as
    // changed.
    if (!(initial.date && *initial.date == date)) body.date = date;
    if (isTaxDeductible != initial.isTaxDeductible) body.isTaxDeductible = isTaxDeductible;
    return body;
}

void CreateExpenseSheet::fill() {
    // The sheet can appear more than once; filling again would overwrite what the user has typed.
    if (*filled) return;
    filled = true;
    const auto& options = categoryOptions();
    if (!initial) {
        // front() needs a non-empty list, so defaultCategories must hold at least one entry for
        // when the caller passes none.
        category = options.front();
        return;
    }
    description = initial->description.value_or("");
    amountText = twoDecimals(initial->amount);
    currency = initial->currency;
    category = initial->category ? *initial->category : options.empty() ? std::string("other") : options.front();
    isTaxDeductible = initial->isTaxDeductible;
    // With no stored date, or one that does not parse, the picker keeps the value it already has.
    if (initial->date)
        if (auto day = parsePlainDay(*initial->date)) date = *day;
}

// Only an empty description is refused here; spaces count as text, as they do in submit.
bool CreateExpenseSheet::canSave() const {
    if (*isSubmitting || description->empty()) return false;
    const auto amount = parseAmount(*amountText);
    return amount && *amount > 0;
}

Task<void> CreateExpenseSheet::submit() {
    // Checked again because the button's state dates from the last time the body was built.
    const auto amount = parseAmount(*amountText);
    if (!amount || *amount <= 0) co_return;
    if (description->empty()) co_return;
    isSubmitting = true;
    submitError = std::nullopt;
    // Upper-cased before the comparison in updateBody, so typing "usd" over a stored "USD" does
    // not count as a change.
    const std::string code = currency->empty() ? std::string("CAD") : upperCased(*currency);
    const std::string day = plainDayText(*date);

    std::optional<std::string> failure;
    try {
        if (initial && onUpdate) {
            failure = co_await onUpdate(
                updateBody(*initial, *category, *amount, code, *description, day, *isTaxDeductible));
        } else {
            failure = co_await onCreate(ExpenseCreateRequest{*category, *amount, code, *description, day, std::nullopt,
                                                             std::nullopt, *isTaxDeductible, false, std::nullopt});
        }
    } catch (const CancellationError&) {
        // Cancellation is no failure to show: the button is released, the sheet stays open without
        // an error, and the exception travels on to the task's owner.
        isSubmitting = false;
        throw;
    }
    // Cleared on success and failure alike, so that after an error the user can correct the form
    // and try again.
    isSubmitting = false;
    if (failure) submitError = std::move(failure);
    else dismiss();
}

View CreateExpenseSheet::body() {
    std::vector<View> options;
    for (const auto& option : categoryOptions()) options.push_back(Text(option).tag(option));

    // Gives the rows their surface colour in one place, since the form's own background is hidden
    // below.
    auto row = [](View v) { return v.listRowBackground(tundoSurface()); };
    View errorSection = when(submitError->has_value(), [&] {
        return Section({row(Text(**submitError).font(Font::callout).foregroundColor(tundoError()))});
    });
    View required = Section(
        L("expenses.required_section", "Required"),
        {row(TextField(L("direct_invoice.description", "Description"), description.binding())),
         row(HStack({TextField(L("direct_invoice.amount", "Amount"), amountText.binding()).keyboardType(KeyboardType::decimalPad),
                     TextField(L("direct_invoice.currency", "Currency"), currency.binding())
                         .textInputAutocapitalization(TextInputAutocapitalization::characters)
                         .frame({.maxWidth = 80})})),
         row(DatePicker(L("transactions.date", "Date"), date.binding(), {.displayedComponents = DatePickerComponents::date})),
         row(Picker(L("expenses.category", "Category"), category.binding(), std::move(options)))});
    View taxSection = Section({row(Toggle(L("expenses.tax_deductible", "Tax deductible"), isTaxDeductible.binding()))});

    View form = Form({errorSection, required, taxSection})
                    .scrollContentBackground(Visibility::hidden)
                    .background(tundoSurfaceVariant());
    const bool editing = initial.has_value();
    View content =
        tundoDismissKeyboardOnScroll(form)
            .navigationTitle(editing ? L("expenses.edit_title", "Edit expense") : L("expenses.add_title", "Add expense"))
            .toolbar({ToolbarItem{ToolbarPlacement::cancellationAction, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::confirmationAction,
                                  Button(editing ? L("common.save", "Save") : L("common.add", "Add"),
                                         [this] { runTask([this] { return submit(); }); })
                                      .disabled(!canSave())}})
            .onAppear([this] { fill(); });
    // The sheet brings its own navigation stack, which gives the title and the two toolbar buttons
    // a bar to appear in.
    return NavigationStack(content);
}

} // namespace tundo
