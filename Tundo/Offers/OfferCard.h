#pragma once

// One row of the offers inbox: the task, the other party, the status chip,
// the terms and the note, and the answers the offer allows in its tab. It
// keeps nothing and calls nothing: every answer goes to the inbox.

#include "Platform/UI/View.h"
#include "Tundo/Offers/OffersViewModel.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

struct OfferCard {
    OfferDocument offer;
    OffersTab tab = OffersTab::incoming;
    bool isActing = false;
    std::function<void()> onAccept;
    std::function<void()> onDecline;
    std::function<void()> onCounter;
    std::function<void()> onRequestRevision;

    std::string displayTitle() const;
    // The first non-empty name of the other party, if any.
    std::optional<std::string> counterpartName() const;
    // Category and city joined by " • "; empty when neither is known.
    std::string placeLine() const;
    std::optional<std::string> termsText() const;
    platform::ui::Color statusForeground() const;
    // The terms as one line of text; nothing for terms it cannot describe.
    static std::optional<std::string> formatComp(const TaskComp& comp);

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
