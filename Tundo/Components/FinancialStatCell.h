#pragma once

// The tile of one figure with its caption (earnings, wallet, analytics,
// vouches). Leading cells fill their row; centred and trailing ones keep their
// content's width inside the card.

#include "Platform/UI/View.h"

#include <optional>
#include <string>

namespace tundo {

struct FinancialStatCell {
    std::string title;
    // Already formatted by the caller.
    std::string value;
    platform::ui::HorizontalAlignment alignment = platform::ui::HorizontalAlignment::center;
    // The theme's ink unless given.
    platform::ui::Color valueColor;

    FinancialStatCell(std::string title, std::string value,
                      platform::ui::HorizontalAlignment alignment = platform::ui::HorizontalAlignment::center,
                      std::optional<platform::ui::Color> valueColor = std::nullopt);

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
