#pragma once

// The fixed measurer, counting what it is asked: by text, and by text,
// width and line limit, for the tests of what layout measures again.

#include "Platform/UI/Layout.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace tundo::platform::ui::testing {

class CountingMeasurer final : public TextMeasurer {
public:
    mutable std::map<std::string, int> counts;
    // Width -1: measured unwrapped; line limit 0: none.
    mutable std::map<std::tuple<std::string, double, int>, int> byWidth;
    Result measure(const std::string& text, const Font& font, std::optional<double> width,
                   std::optional<int> lineLimit) const override {
        ++counts[text];
        ++byWidth[{text, width.value_or(-1), lineLimit.value_or(0)}];
        return fixed_.measure(text, font, width, lineLimit);
    }
    void clear() const {
        counts.clear();
        byWidth.clear();
    }

private:
    FixedTextMeasurer fixed_;
};

} // namespace tundo::platform::ui::testing
