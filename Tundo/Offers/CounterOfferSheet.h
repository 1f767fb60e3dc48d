#pragma once

// The form in which the user answers an incoming offer with an amount of
// their own and a note. It only edits and validates: the texts live in the
// inbox, which sends the counter-offer and closes the sheet.

#include "Platform/UI/State.h"
#include "TundoCoreModel/OfferRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

struct CounterOfferSheet : platform::ui::Component {
    OfferDocument offer;
    platform::ui::Binding<std::string> amount;
    platform::ui::Binding<std::string> message;
    bool isActing = false;
    std::function<void()> onSend;
    std::function<void()> onCancel;

    CounterOfferSheet(OfferDocument offer, platform::ui::Binding<std::string> amount, platform::ui::Binding<std::string> message,
                      bool isActing, std::function<void()> onSend, std::function<void()> onCancel)
        : offer(std::move(offer)), amount(std::move(amount)), message(std::move(message)), isActing(isActing),
          onSend(std::move(onSend)), onCancel(std::move(onCancel)) {}

    // The proposal's currency, else the task's; no default.
    std::optional<std::string> currency() const;
    // A positive amount and nothing in flight.
    bool canSend() const;

    platform::ui::View body() override;
};

} // namespace tundo
