#pragma once

// Other tasks the server suggests doing together with this one, under
// "Similar nearby tasks"; a tap opens the suggested task's own detail.
// Shows nothing without suggestions.

#include "Platform/UI/View.h"
#include "TundoCoreModel/HelperRecords.h"

#include <vector>

namespace tundo {

struct TaskBundleSection {
    std::vector<BundleSuggestionItem> suggestions;

    explicit TaskBundleSection(std::vector<BundleSuggestionItem> suggestions) : suggestions(std::move(suggestions)) {}
    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

private:
    static platform::ui::View row(const BundleSuggestionItem& item);
};

} // namespace tundo
