#pragma once

// The payment sheet as a presentation: while `isPresented` is true the sheet
// is shown over `content`. It reads its intent from the payment service and
// shows what it charges, lists the configured customer's saved cards (the
// one the payment waits on, else the default, chosen), and takes a typed card
// otherwise. A card the service refuses keeps the sheet open with the
// service's message and what was typed. When it ends, `isPresented` turns
// false and `onCompletion` is called exactly once with completed, canceled
// (the form's Cancel, a swipe, the content going away) or failed (an intent
// it can't show, a failure that ends the payment). Main loop only.

#include "Platform/Payments/PaymentSDK.h"
#include "Platform/UI/UI.h"

#include <functional>

namespace tundo::platform {

ui::View paymentSheet(const ui::View& content, ui::Binding<bool> isPresented, PaymentSheet sheet,
                      std::function<void(const PaymentSheetResult&)> onCompletion);

} // namespace tundo::platform
