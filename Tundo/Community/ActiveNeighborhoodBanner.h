#pragma once

// Two small pieces of the community feed: the strip naming the neighbourhood
// the feed belongs to (or saying none is chosen) with a link to pick one, and
// one pill of the category row. Neither keeps state or calls the server.

#include "Platform/UI/View.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <functional>
#include <optional>

namespace tundo {

struct ActiveNeighborhoodBanner {
    std::optional<NeighborhoodDocument> neighborhood;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// Runs its action on every tap, also when it is the chosen one; the feed
// decides which chip is on.
struct CategoryChip {
    platform::ui::LocalizedString label;
    bool isOn = false;
    std::function<void()> action;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
