#pragma once

// Texts: runs of text, each with its own styling.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct TextRun {
    TextValue text;
    std::shared_ptr<const ModLink> mods;  // the run's own styling
};
struct TextData {
    std::vector<TextRun> runs;
};

} // namespace tundo::platform::ui::detail
