#pragma once

// What the active jobs, active requests and buyer's in-progress lists share:
// one load into the screen's isLoading and error line, and the page around
// the content.

#include "Platform/UI/UI.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Tasks/TaskListText.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

// Runs one load: isLoading while it runs, then the failure's text (or none)
// in the error line. Gives the answer on success; an answer for a screen
// that has been left is dropped (a cancellation is thrown).
template <class Answer>
platform::Task<std::optional<Answer>> activeListLoad(platform::Task<Answer> fetch, platform::ui::State<bool>& isLoading,
                                                     platform::ui::State<std::optional<std::string>>& errorMessage) {
    const auto context = co_await platform::currentContext();
    isLoading = true;
    std::optional<Answer> answer;
    std::exception_ptr failure;
    try {
        answer = co_await std::move(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await platform::checkCancellation();
    if (failure) errorMessage = failureMessage(failure, context);
    else errorMessage = std::nullopt;
    isLoading = false;
    co_return answer;
}

// The scrolling page: the stale-data banner (when a reload failed while rows
// are shown) over the content, pull to refresh, the first load, and the bar
// with the title. `keep` holds the screen while a refresh runs.
platform::ui::View activeListPage(platform::ui::View content, double spacing, std::optional<std::string> staleError,
                                  std::function<platform::Task<void>()> load, std::shared_ptr<void> keep,
                                  const platform::ui::LocalizedString& title);

} // namespace tundo
