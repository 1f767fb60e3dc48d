#pragma once

// Types a tip for an agreement and sends it through the caller's action; the
// card only decides whether the typed amount may be sent.

#include "Platform/UI/Binding.h"
#include "Platform/UI/View.h"

#include <functional>
#include <string>

namespace tundo {

struct TipComposerCard {
    platform::ui::Binding<std::string> amount;
    bool isActing = false;
    std::function<void()> onSend;

    TipComposerCard(platform::ui::Binding<std::string> amount, bool isActing, std::function<void()> onSend)
        : amount(std::move(amount)), isActing(isActing), onSend(std::move(onSend)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    // Not while acting; otherwise only for a text the money parser reads as above 0.
    static bool canSend(const std::string& amount, bool isActing);
};

} // namespace tundo
