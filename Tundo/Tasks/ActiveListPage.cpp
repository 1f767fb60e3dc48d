/*
 * Wraps a list's content in a common scrolling page where the one `load` passed in serves the
 * banner's retry, pull to refresh and the first load, so all three reach the caller's state by the
 * same path.
 */
#include "Tundo/Tasks/ActiveListPage.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Tasks/TaskListNavRow.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View activeListPage(View content, double spacing, std::optional<std::string> staleError,
                    std::function<platform::Task<void>()> load, std::shared_ptr<void> keep, const LocalizedString& title) {
    // The banner's place stays in the column when it is not shown, so the
    // content keeps its place.
    View banner = when(staleError.has_value(), [&] {
        // The action copies `load` and `keep`, because a tap comes after this function has
        // returned and its parameters are gone.
        return View(StaleDataBanner(*staleError, [load, keep] {
            platform::spawn([load, keep]() -> platform::Task<void> { co_await load(); });
        }));
    });
    View page = ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = spacing}, {banner, std::move(content)})
                               .padding(Edges::vertical, 12)
                               .frame({.maxWidth = infinity, .alignment = Alignment::leading}))
                    .refreshable([load, keep] { return load(); })
                    .task([load] { return load(); })
                    .background(tundoSurfaceVariant());
    return tundoToolbar(page, title);
}

} // namespace tundo
