#pragma once

// The signed-in user's conversations ("Messages"), fifty a page, loaded
// again each time the screen appears (so coming back from a thread shows
// fresh previews and counts). A card opens its thread: Route::chat(id).
// Opened for Route::conversations().

#include "Platform/UI/UI.h"
#include "TundoCoreModel/ChatRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

// The inline error strip above the cards.
struct ConversationsErrorBanner {
    std::string message;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

struct ConversationsView : platform::ui::Component {
    static constexpr std::int64_t pageSize = 50;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<ConversationDocument>> conversations;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isLoadingMore{false};
    platform::ui::State<std::int64_t> page{1};
    platform::ui::State<bool> hasMore{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

private:
    platform::Task<void> load();
    platform::Task<void> loadMore();
    platform::ui::View list();
};

} // namespace tundo
