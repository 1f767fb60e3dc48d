#include "Platform/Payments/PaymentSheetPresentation.h"

#include "Platform/Runtime/Completion.h"

#include <algorithm>
#include <cctype>

namespace tundo::platform {

using namespace ui;

namespace {

bool hasText(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
}

// The card form. It hands the card to the SDK's confirmer and nothing else.
struct PaymentSheetForm : Component {
    PaymentSheet sheet;
    std::function<void(const PaymentSheetResult&)> finish;

    State<std::string> number;
    State<std::string> expiry;
    State<std::string> cvc;
    State<bool> isConfirming{false};
    // A card that can't be sent as typed; the sheet stays open to fix it.
    State<std::optional<std::string>> entryProblem;
    // While set, the bank waits for the cardholder's answer.
    State<std::optional<Completer<bool>>> bankQuestion;

    PaymentSheetForm(PaymentSheet sheet, std::function<void(const PaymentSheetResult&)> finish)
        : sheet(std::move(sheet)), finish(std::move(finish)) {}

    View body() override {
        const bool setup = sheet.intent == PaymentSheet::Intent::setup;
        const bool complete = hasText(*number) && hasText(*expiry) && hasText(*cvc);
        const bool busy = *isConfirming;
        auto done = finish;
        View confirmLabel = busy ? ProgressView()
                                 : Text(setup ? L("payment_sheet.save_card", "Save card") : L("payment_sheet.pay", "Pay"));
        return NavigationStack(
                   Form({Section({Text(sheet.configuration.merchantDisplayName).font(Font::headline),
                                  when(!setup && !sheet.amountText.empty(),
                                       [this] {
                                           return HStack({Text(L("payment_sheet.amount", "Amount")), Spacer(),
                                                          Text(sheet.amountText).monospacedDigit()
                                                              .accessibilityIdentifier("payment_sheet.amount_value")});
                                       })}),
                         Section(L("payment_sheet.card_section", "Card"),
                                 {TextField(L("payment_sheet.card_number", "Card number"), number.binding())
                                      .keyboardType(KeyboardType::numberPad)
                                      .textContentType(TextContentType::creditCardNumber),
                                  TextField(L("payment_sheet.expiry", "MM / YY"), expiry.binding())
                                      .keyboardType(KeyboardType::numberPad),
                                  // Return in the last field pays, as the button would.
                                  TextField(L("payment_sheet.cvc", "CVC"), cvc.binding())
                                      .keyboardType(KeyboardType::numberPad)
                                      .onSubmit([this, complete, busy] {
                                          if (complete && !busy) runTask([this] { return confirm(); });
                                      })})
                             .disabled(busy),
                         Section({Button(std::move(confirmLabel).frame({.maxWidth = infinity, .alignment = Alignment::center}),
                                         [this] { runTask([this] { return confirm(); }); })
                                      .buttonStyle(ButtonStyle::borderedProminent)
                                      .disabled(!complete || busy),
                                  when(entryProblem->has_value(), [this] {
                                      return Text(**entryProblem).font(Font::footnote).foregroundColor(Color::red)
                                          .accessibilityIdentifier("payment_sheet.entry_problem");
                                  })}),
                         when(bankQuestion->has_value(), [this] { return bankSection(); })})
                       .navigationTitle(L("payment_sheet.title", "Payment"))
                       .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                       .toolbar({{ToolbarPlacement::cancellationAction,
                                  Button(L("payment_sheet.cancel", "Cancel"),
                                         [done] { done(PaymentSheetResult::canceled()); })
                                      .disabled(busy)}}))
            .interactiveDismissDisabled(busy);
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

    Task<void> confirm() {
        PaymentCardDetails card{*number, *expiry, *cvc};
        entryProblem = cardEntryProblem(card);
        if (entryProblem->has_value()) co_return;
        isConfirming = true;
        auto confirmer = PaymentSDK::shared().confirmer();
        PaymentSheetResult result;
        try {
            result = co_await confirmer->confirm(sheet, std::move(card), PaymentSDK::shared().defaultPublishableKey(),
                                                 [this] { return askBank(); });
        } catch (const std::exception& e) {
            result = PaymentSheetResult::failed(e.what());
        }
        bankQuestion = std::nullopt;
        isConfirming = false;
        finish(result);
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
