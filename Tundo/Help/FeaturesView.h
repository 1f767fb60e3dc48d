#pragma once

// The features page: what the marketplace offers to both of its sides, with
// a switch between the two audiences and questions that open in place.
// Fixed content; nothing is loaded.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct FeaturesView : platform::ui::Component {
    enum class Tab { need, offer };

    static std::string_view rawValue(Tab tab);
    // Exactly "need" or "offer"; nothing for any other text.
    static std::optional<Tab> tabFromRawValue(std::string_view raw);

    platform::ui::State<Tab> tab{Tab::need};

    platform::ui::View body() override;

private:
    platform::ui::View tabsSection();
    platform::ui::View tabButton(const platform::ui::LocalizedString& title, Tab value);
};

} // namespace tundo
