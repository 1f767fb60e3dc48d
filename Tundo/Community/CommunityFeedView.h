#pragma once

// The neighbourhood's community feed: four tabs (all, upcoming events,
// saved, drafts), a category row on "All", the trending tags, the active
// neighbourhood, and pages of 20 posts with "Load more". It reloads on pull
// to refresh, when the active neighbourhood changes anywhere in the app, and
// when the realtime connection says a post was created, pinned or removed.
// First-page loads are numbered so that an overtaken answer is dropped.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

struct CommunityFeedView : platform::ui::Component {
    enum class FeedTab { all, events, saved, drafts };

    static constexpr std::int64_t pageSize = 20;
    static constexpr std::int64_t trendingWindowHours = 24;
    static constexpr std::int64_t trendingLimit = 8;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<CommunityPost>> posts;
    platform::ui::State<std::vector<CommunityTagsTrending>> trending;
    platform::ui::State<std::optional<std::string>> nextCursor;
    platform::ui::State<bool> isLoading{false};
    platform::ui::State<bool> isLoadingMore{false};
    platform::ui::State<std::optional<std::string>> error;
    platform::ui::State<FeedTab> activeTab{FeedTab::all};
    platform::ui::State<std::optional<std::string>> category;
    platform::ui::State<std::optional<NeighborhoodDocument>> activeNeighborhood;
    platform::ui::State<bool> activeNeighborhoodLoaded{false};
    platform::ui::State<std::optional<std::string>> currentUserId;
    platform::ui::State<bool> canModerate{false};
    platform::ui::State<std::int64_t> loadGeneration{0};

    // The category chips: the slug the server receives and the chip's label.
    static const std::vector<std::pair<std::string, std::string>>& categorySlugs();

    platform::ui::View body() override;

private:
    platform::Task<void> load(bool reset);
    platform::Task<void> loadMore();
    platform::Task<void> refreshOne(std::string postId);
    platform::Task<void> loadTrending();
    platform::Task<void> loadActiveNeighborhood();
    platform::Task<void> reloadAll();
    platform::Task<void> appear();
    platform::Task<CommunityFeedResponse> page(std::optional<std::string> cursor);
    // A post cell's onChanged: reloads that post while this screen lives.
    std::function<void()> refreshAction(const std::string& postId);

    platform::ui::View chipRow();
    platform::ui::View trendingRow();
    platform::ui::View content();
    platform::ui::View postList();
    platform::ui::View emptyBlock();
};

} // namespace tundo
