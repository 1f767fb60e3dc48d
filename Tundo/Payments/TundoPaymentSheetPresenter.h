#pragma once

// How every screen takes a card payment: attach the presenter once to the
// screen's content with a binding to an optional configuration of its own,
// then set that field to pay. The presenter shows the fee breakdown first
// when there are fees or tax, makes sure the payment SDK is ready, presents
// the payment sheet, clears the field and reports one outcome.
// (A free function in place of a view extension.)

#include "Platform/UI/UI.h"
#include "Tundo/Payments/TundoPaymentIntentConfig.h"

#include <functional>
#include <optional>

namespace tundo {

platform::ui::View tundoPaymentSheet(const platform::ui::View& content,
                                     platform::ui::Binding<std::optional<TundoPaymentIntentConfig>> config,
                                     std::function<void(const TundoPaymentOutcome&)> onOutcome);

} // namespace tundo
