#pragma once

// A fixed pair of soft colours per task category (card and row gradients, the
// home screen's chips), and five accent gradients for helpers without a photo.
// The same in every theme. Categories match in any case and with spaces or
// tabs around them; anything unknown is a neutral slate.

#include "Platform/UI/Style.h"

#include <optional>
#include <string_view>

namespace tundo {

struct CategoryColor {
    platform::ui::Color start;   // the light tone
    platform::ui::Color end;     // the deeper tone
    platform::ui::Color border;  // the deeper tone again
    friend bool operator==(const CategoryColor&, const CategoryColor&) = default;
};

class CategoryPalette {
public:
    CategoryPalette() = delete;

    // From the light tone at the top-leading corner to the deeper one at the
    // bottom-trailing corner.
    static platform::ui::LinearGradient gradient(std::optional<std::string_view> category);
    static platform::ui::Color background(std::optional<std::string_view> category);
    static platform::ui::Color border(std::optional<std::string_view> category);
    // The pair at seed modulo 5 (negative seeds wrap), top-leading to
    // bottom-trailing.
    static platform::ui::LinearGradient helperAccent(int seed);

private:
    static const CategoryColor& lookup(std::optional<std::string_view> category);
};

} // namespace tundo
