#include "Platform/Payments/PaymentSheetPresentation.h"

#include "Platform/Payments/CardEntry.h"
#include "Platform/Runtime/Completion.h"

#include <algorithm>
#include <cctype>

namespace tundo::platform {

using namespace ui;

namespace {

bool hasText(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
}

// A field whose every edit is written the way `format` writes it.
Binding<std::string> formatted(Binding<std::string> field, std::string (*format)(std::string_view)) {
    return Binding<std::string>([field] { return field.get(); }, [field, format](const std::string& typed) { field.set(format(typed)); });
}

std::string twoDigits(int n) {
    const int v = ((n % 100) + 100) % 100;
    return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
}

std::string cardTitle(const SavedPaymentCard& card) {
    std::string brand = cardBrandTitle(cardBrandNamed(card.brand));
    if (brand.empty()) brand = L("payment_sheet.card", "Card").resolve();
    return brand + " \u00b7\u00b7\u00b7\u00b7 " + card.last4;
}

// The card the payment already waits on first, then the customer's default,
// then the others as the service listed them.
std::vector<SavedPaymentCard> offeredCards(std::vector<SavedPaymentCard> saved, const std::optional<SavedPaymentCard>& onPayment) {
    std::stable_sort(saved.begin(), saved.end(), [](const auto& a, const auto& b) { return a.isDefault && !b.isDefault; });
    if (onPayment) {
        std::erase_if(saved, [&](const SavedPaymentCard& c) { return c.id == onPayment->id; });
        saved.insert(saved.begin(), *onPayment);
    }
    return saved;
}

// The sheet: what the intent charges and for what, the customer's saved
// cards and a card form. Cards go to the SDK's confirmer and nowhere else.
struct PaymentSheetForm : Component {
    PaymentSheet sheet;
    std::function<void(const PaymentSheetResult&)> finish;

    State<bool> isLoading{true};
    State<PaymentIntentDetails> details;
    State<std::vector<SavedPaymentCard>> cards;
    // The saved card chosen to pay with; none: a card typed in.
    State<std::optional<std::string>> chosenCard;
    State<std::string> number;
    State<std::string> expiry;
    State<std::string> cvc;
    State<bool> saveForLater{false};
    State<bool> isConfirming{false};
    // Why the card can't go as it stands, or why the service refused it; the
    // sheet stays open with what was typed.
    State<std::optional<std::string>> problem;
    // While set, the bank waits for the cardholder's answer.
    State<std::optional<Completer<bool>>> bankQuestion;

    PaymentSheetForm(PaymentSheet sheet, std::function<void(const PaymentSheetResult&)> finish)
        : sheet(std::move(sheet)), finish(std::move(finish)) {}

    bool isSetup() const { return sheet.intent == PaymentSheet::Intent::setup; }
    bool typesCard() const { return !chosenCard->has_value(); }
    // A card typed for a payment can be kept for the customer the sheet serves.
    bool offersSaving() const { return !isSetup() && sheet.configuration.customer.has_value(); }

    std::optional<std::string> amountText() const {
        if (isSetup() || !details->amount) return std::nullopt;
        return formatMinorUnits(*details->amount, details->currency);
    }

    View body() override {
        const bool loading = *isLoading;
        const bool busy = *isConfirming;
        const bool ready = !loading && (!typesCard() || (hasText(*number) && hasText(*expiry) && hasText(*cvc)));
        const auto amount = amountText();
        auto done = finish;
        View confirmLabel = busy || loading ? ProgressView()
                            : isSetup()     ? Text(L("payment_sheet.save_card", "Save card"))
                                            : Text(L("payment_sheet.pay", "Pay %@", amount.value_or(std::string())));
        return NavigationStack(
                   Form({Section({header(amount)}),
                         when(!loading && !cards->empty(), [this] { return savedCardsSection(); }),
                         when(!loading && typesCard(), [this, ready, busy] { return cardSection(ready, busy); }),
                         Section({Button(std::move(confirmLabel).frame({.maxWidth = infinity, .alignment = Alignment::center}),
                                         [this] { runTask([this] { return confirm(); }); })
                                      .buttonStyle(ButtonStyle::borderedProminent)
                                      .disabled(!ready || busy)
                                      .accessibilityIdentifier("payment_sheet.confirm"),
                                  when(problem->has_value(), [this] {
                                      return Text(**problem).font(Font::footnote).foregroundColor(Color::red)
                                          .accessibilityIdentifier("payment_sheet.message");
                                  })}),
                         when(bankQuestion->has_value(), [this] { return bankSection(); })})
                       .task([this] { return load(); })
                       .navigationTitle(L("payment_sheet.title", "Payment"))
                       .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                       .toolbar({{ToolbarPlacement::cancellationAction,
                                  Button(L("payment_sheet.cancel", "Cancel"),
                                         [done] { done(PaymentSheetResult::canceled()); })
                                      .disabled(busy)}}))
            .interactiveDismissDisabled(busy);
    }

    // Whom the payment goes to, what for, and what it charges.
    View header(const std::optional<std::string>& amount) {
        const std::string& about = details->description;
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                      {Text(sheet.configuration.merchantDisplayName).font(Font::headline),
                       when(!about.empty(), [&] { return Text(about).font(Font::subheadline).foregroundColor(Color::secondary); }),
                       when(*isLoading, [] { return ProgressView(); }),
                       when(amount.has_value(), [&] {
                           return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                                         {Text(L("payment_sheet.amount", "Amount")).font(Font::caption).foregroundColor(Color::secondary),
                                          Text(*amount).font(Font::largeTitle.bold()).monospacedDigit()
                                              .accessibilityIdentifier("payment_sheet.amount_value")});
                       })})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    }

    View savedCardsSection() {
        auto chosen = chosenCard.binding();
        auto row = [chosen](std::optional<std::string> id, View label) {
            const bool selected = chosen.get() == id;
            // A list to choose from: the labels read as text, the choice is ticked.
            return Button(HStack({std::move(label).foregroundColor(Color::primary), Spacer(),
                                  when(selected, [] { return SystemImage("checkmark"); })}),
                          [chosen, id] { chosen.set(id); })
                .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
        };
        std::vector<View> rows;
        for (const auto& card : *cards) {
            View label = VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                {HStack({.spacing = 8},
                                        {Text(cardTitle(card)),
                                         when(card.isDefault, [] {
                                             return Text(L("payment_sheet.default_card", "Default")).font(Font::caption)
                                                 .foregroundColor(Color::secondary);
                                         })}),
                                 Text(L("payment_sheet.card_expires", "Expires %@", twoDigits(card.expMonth) + "/" + twoDigits(card.expYear)))
                                     .font(Font::footnote)
                                     .foregroundColor(Color::secondary)});
            rows.push_back(row(card.id, std::move(label)).accessibilityIdentifier("payment_sheet.saved_card." + card.id));
        }
        rows.push_back(row(std::nullopt, Text(L("payment_sheet.new_card", "New card"))).accessibilityIdentifier("payment_sheet.new_card"));
        return Section(L("payment_sheet.saved_cards", "Saved cards"), std::move(rows)).disabled(*isConfirming);
    }

    View cardSection(bool ready, bool busy) {
        const CardBrand brand = cardBrandOf(*number);
        return Section(L("payment_sheet.card_section", "Card"),
                       {HStack({TextField(L("payment_sheet.card_number", "Card number"), formatted(number.binding(), groupCardNumber))
                                    .keyboardType(KeyboardType::numberPad)
                                    .textContentType(TextContentType::creditCardNumber),
                                when(brand != CardBrand::unknown, [brand] {
                                    return Text(cardBrandTitle(brand)).font(Font::footnote).foregroundColor(Color::secondary)
                                        .accessibilityIdentifier("payment_sheet.brand");
                                })}),
                        TextField(L("payment_sheet.expiry", "MM / YY"), formatted(expiry.binding(), formatCardExpiry))
                            .keyboardType(KeyboardType::numberPad),
                        // Return in the last field pays, as the button would.
                        SecureField(L("payment_sheet.cvc", "CVC"), formatted(cvc.binding(), formatCardSecurityCode))
                            .keyboardType(KeyboardType::numberPad)
                            .onSubmit([this, ready, busy] {
                                if (ready && !busy) runTask([this] { return confirm(); });
                            }),
                        when(offersSaving(), [this] {
                            return Toggle(L("payment_sheet.save_for_later", "Save this card for future payments"), saveForLater.binding());
                        })})
            .disabled(busy);
    }

    // The bank's question, answered in the sheet itself.
    View bankSection() {
        auto answer = [this](bool confirmed) {
            return [this, confirmed] {
                auto question = *bankQuestion;
                bankQuestion = std::nullopt;
                if (question) question->resolve(confirmed);
            };
        };
        return Section(L("payment_sheet.bank_title", "Confirm with your bank"),
                       {Text(L("payment_sheet.bank_prompt", "Your bank asks you to confirm this payment.")),
                        Button(L("payment_sheet.bank_confirm", "Confirm payment"), answer(true))
                            .buttonStyle(ButtonStyle::borderedProminent),
                        Button(L("payment_sheet.bank_decline", "Don't confirm"), answer(false), ButtonRole::destructive)});
    }

    Task<bool> askBank() {
        co_return co_await awaitCompletion<bool>([this](Completer<bool> answer) { bankQuestion = answer; });
    }

    // The intent and the customer's cards, from the payment service. An
    // intent it can't show ends the sheet; cards it can't list leave the
    // card form.
    Task<void> load() {
        auto confirmer = PaymentSDK::shared().confirmer();
        PaymentIntentDetails intent;
        try {
            intent = co_await confirmer->retrieveIntent(sheet, PaymentSDK::shared().defaultPublishableKey());
        } catch (const std::exception& e) {
            finish(PaymentSheetResult::failed(e.what()));
            co_return;
        }
        std::vector<SavedPaymentCard> saved;
        if (sheet.configuration.customer) {
            try {
                saved = co_await confirmer->savedCards(*sheet.configuration.customer);
            } catch (const std::exception&) {
            }
        }
        cards = offeredCards(std::move(saved), intent.paymentMethod);
        if (!cards->empty()) chosenCard = cards->front().id;
        details = std::move(intent);
        isLoading = false;
    }

    Task<void> confirm() {
        PaymentMethodChoice method;
        if (auto chosen = *chosenCard) {
            method.savedCardId = std::move(chosen);
        } else {
            method.card = {*number, *expiry, *cvc};
            method.saveForLater = offersSaving() && *saveForLater;
            problem = cardEntryProblem(method.card);
            if (problem->has_value()) co_return;
        }
        problem = std::nullopt;
        isConfirming = true;
        auto confirmer = PaymentSDK::shared().confirmer();
        PaymentConfirmation result;
        try {
            result = co_await confirmer->confirm(sheet, std::move(method), PaymentSDK::shared().defaultPublishableKey(),
                                                 [this] { return askBank(); });
        } catch (const std::exception& e) {
            result = PaymentConfirmation::failed(e.what());
        }
        bankQuestion = std::nullopt;
        isConfirming = false;
        switch (result.kind) {
        case PaymentConfirmation::Kind::succeeded: finish(PaymentSheetResult::completed()); break;
        case PaymentConfirmation::Kind::failed: finish(PaymentSheetResult::failed(result.message)); break;
        case PaymentConfirmation::Kind::refused:
            problem = result.message;
            if (result.numberRejected) number = std::string();
            break;
        }
    }
};

struct PaymentSheetPresentation : Component {
    View content;
    Binding<bool> isPresented;
    PaymentSheet sheet;
    std::function<void(const PaymentSheetResult&)> onCompletion;

    // The form has reported the current presentation's outcome.
    State<bool> reported{false};

    PaymentSheetPresentation(View content, Binding<bool> isPresented, PaymentSheet sheet,
                             std::function<void(const PaymentSheetResult&)> onCompletion)
        : content(std::move(content)), isPresented(std::move(isPresented)), sheet(std::move(sheet)),
          onCompletion(std::move(onCompletion)) {}

    View body() override {
        auto reportedFlag = reported.binding();
        auto presented = isPresented;
        auto done = onCompletion;
        auto finish = [reportedFlag, presented, done](const PaymentSheetResult& result) {
            if (reportedFlag.get()) return;
            reportedFlag.set(true);
            presented.set(false);
            if (done) done(result);
        };
        auto shown = sheet;
        // Every dismissal ends here, ours too: one without a reported outcome
        // is the user's cancellation.
        auto onDismiss = [reportedFlag, done] {
            const bool wasReported = reportedFlag.get();
            reportedFlag.set(false);
            if (!wasReported && done) done(PaymentSheetResult::canceled());
        };
        return content.sheet(isPresented, [shown, finish] { return View(PaymentSheetForm(shown, finish)); }, onDismiss);
    }
};

} // namespace

View paymentSheet(const View& content, Binding<bool> isPresented, PaymentSheet sheet,
                  std::function<void(const PaymentSheetResult&)> onCompletion) {
    return View(PaymentSheetPresentation(content, std::move(isPresented), std::move(sheet), std::move(onCompletion)));
}

} // namespace tundo::platform
