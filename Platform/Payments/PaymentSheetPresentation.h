#pragma once

// The payment sheet as a presentation: while `isPresented` is true the
// sheet's card form is shown over `content`; when it ends, `isPresented`
// turns false and `onCompletion` is called exactly once with completed,
// canceled (the form's Cancel, a swipe, the content going away) or failed.
// Main loop only.

#include "Platform/Payments/PaymentSDK.h"
#include "Platform/UI/UI.h"

#include <functional>

namespace tundo::platform {

ui::View paymentSheet(const ui::View& content, ui::Binding<bool> isPresented, PaymentSheet sheet,
                      std::function<void(const PaymentSheetResult&)> onCompletion);

} // namespace tundo::platform
