/*
 * Draws the tip form and keeps its send button disabled until canSend() accepts the typed text.
 * The text lives in the caller's binding, which is why onSend takes no argument: the caller
 * already holds the amount.
 */
#include "Tundo/TaskDetail/TipComposerCard.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/TaskDetail/TaskPersonCard.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// "5" passes while idle; "0", unreadable text and any amount during a running action are refused.
bool TipComposerCard::canSend(const std::string& amount, bool isActing) {
    if (isActing) return false;
    auto parsed = parseAmount(amount);
    return parsed && *parsed > 0;
}

View TipComposerCard::body() const {
    // Copied so that the button's closure holds the callback itself rather than a pointer to this
    // card.
    auto send = onSend;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {Text(L("tip.title", "Leave a tip")).font(Font::headline),
                   Text(L("tip.body", "Share a little extra if they went above and beyond."))
                       .font(Font::caption)
                       .foregroundStyle(tundoInkSoft()),
                   TextField(L("tip.amount", "Tip amount"), amount)
                       .keyboardType(KeyboardType::decimalPad)
                       .textFieldStyle(TextFieldStyle::roundedBorder),
                   Button(taskCardActionLabel(L("tip.send", "Send tip")),
                          [send] {
                              if (send) send();
                          })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .disabled(!canSend(amount.get(), isActing))})
        .modifier(TundoCardStyle{});
}

} // namespace tundo
