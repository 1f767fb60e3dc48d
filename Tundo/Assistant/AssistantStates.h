#pragma once

// The blocks that fill an assistant tab (or the thread pane) when there is
// nothing to list or the first load failed, and the banner above a tab's
// list when a later load failed and older records are shown. Plain values.

#include "Platform/UI/View.h"

#include <functional>
#include <string>

namespace tundo {

// All three texts come localised.
struct AssistantEmptyState {
    std::string systemImage;
    std::string title;
    std::string subtitle;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

struct AssistantErrorState {
    std::string message;
    std::function<void()> onRetry;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

struct AssistantStaleBanner {
    std::string message;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// A spinner in the middle of the whole tab.
platform::ui::View assistantCenteredProgress();

} // namespace tundo
