#pragma once

// Whether a screen's long list makes only the rows near the view: its
// ForEach, as the host keeps it, built by a kept row builder and windowed.

#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/detail/HostImpl.h"

#include <gtest/gtest.h>

namespace tundo::testing {

// The ForEach holding `count` rows.
inline const platform::ui::detail::Record* forEachOfRows(const platform::ui::detail::Record& r, std::size_t count) {
    if (r.kind() == platform::ui::detail::NodeKind::forEach && r.node().ids.size() == count) return &r;
    for (auto& c : r.children)
        if (auto* found = forEachOfRows(*c, count)) return found;
    return nullptr;
}

// Call before any look-up that builds every row (count, findAll, a miss).
inline void expectOnlyRowsNearTheView(platform::ui::testing::ScreenDriver& ui, std::size_t count) {
    auto& im = platform::ui::detail::HostAccess::impl(ui.host());
    ASSERT_TRUE(im.root);
    const auto* rows = forEachOfRows(*im.root, count);
    ASSERT_NE(rows, nullptr);
    // Made by the kept builder when built, only those near the view.
    EXPECT_TRUE(rows->node().children.empty());
    EXPECT_TRUE(lazyRows(*rows).lazyWindowed);
    EXPECT_LE(rows->children.size(), 30u);
    EXPECT_GE(rows->children.size(), 3u);
}

} // namespace tundo::testing
