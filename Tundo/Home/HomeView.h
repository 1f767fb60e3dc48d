#pragma once

// The first screen of the signed-in stack. One load fetches everything it
// shows (the profile, then in parallel its local context, the open tasks,
// the user's own active tasks, helpers, community posts and events, the
// mailbox summary and the nearby tasks); loads are numbered so that an
// overtaken one changes nothing. Loads start on appearance, pull to refresh,
// every 45 seconds and on a change of neighbourhood. The sections only draw
// that state and navigate by route.

#include "Platform/Runtime/Task.h"
#include "Platform/UI/State.h"
#include "Platform/UI/View.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/ShellFirstLooks.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"
#include "TundoCoreNetwork/TundoEmailApi.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tundo {

class AppServices;
class NavigationPathHolder;

struct HomeView : platform::ui::Component {
    // A loader's result: the value, or the failure's message.
    template <class T>
    using Outcome = std::variant<T, std::string>;

    enum class SectionAccent { primary, accent, reward };

    struct CategoryShortcut {
        platform::ui::LocalizedString label;
        std::string key;
        std::string icon;
    };

    static constexpr auto autoRefreshInterval = std::chrono::seconds(45);

    HomeView();

    platform::ui::View body() override;

    // Fetches everything the screen shows; never fails.
    platform::Task<void> load();
    platform::Task<std::optional<std::string>> resolveLocalContext(UserDocument user);

    // ---- rules the sections share, also used elsewhere in the app
    // The helper's location line (the helper directory's rows use it too).
    static std::string helperLocation(const UserDocument& helper);
    // A task's price text for home cards and rows ("" without terms).
    static std::string budgetLabel(const std::optional<TaskComp>& comp);
    static std::string categoryEmoji(const std::optional<std::string>& category);
    static std::string localizedCategory(const std::string& category);
    // The local context's first comma-separated piece, trimmed of spaces and tabs.
    static std::optional<std::string> compactLocationLabel(const std::optional<std::string>& label);
    static std::string initials(const UserDocument& helper);
    static std::int64_t stableHelperSeed(const std::string& value);

private:
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<NavigationPathHolder> pathHolder;
    // The pictures' scale, which their loads are started at.
    platform::ui::Environment<platform::ui::DisplayScaleKey> displayScale;

    platform::ui::State<std::string> userName{std::string()};
    platform::ui::State<std::optional<std::string>> userCity{std::nullopt};
    platform::ui::State<std::optional<double>> userLat{std::nullopt};
    platform::ui::State<std::optional<double>> userLng{std::nullopt};
    platform::ui::State<std::optional<std::string>> userNeighborhoodId{std::nullopt};
    platform::ui::State<std::optional<std::string>> localContextLabel{std::nullopt};
    platform::ui::State<std::vector<TaskDocument>> recentTasks;
    platform::ui::State<std::vector<TaskDocument>> nearbyTasks;
    platform::ui::State<std::vector<TaskDocument>> activeItems;
    platform::ui::State<std::vector<UserDocument>> topHelpers;
    platform::ui::State<std::vector<CommunityPost>> communityPreview;
    platform::ui::State<std::vector<CommunityPost>> communityEvents;
    platform::ui::State<bool> communityShouldShow{false};
    platform::ui::State<std::int64_t> emailUnreadCount{0};
    platform::ui::State<std::vector<EmailMessage>> emailMessages;
    platform::ui::State<std::string> quickDescription{std::string()};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage{std::nullopt};
    // The newest load's number: kept with the screen, but shown nowhere, so
    // counting a load asks for no render.
    platform::ui::StateObject<std::int64_t> refreshGeneration;
    platform::ui::State<bool> nudgeDismissed{false};
    // The first load's profile and neighbourhood are one request each with
    // the side drawer's.
    platform::ui::Environment<ShellFirstLooksKey> firstLooks;

    std::vector<CategoryShortcut> categories;
    double gutter;
    platform::ui::Color categoryChipInk;

    // Loading. The place the profile gives, which the lists are filtered by.
    struct Place {
        std::optional<std::string> city;
        std::optional<double> lat, lng;
        std::optional<std::string> neighborhoodId;
    };
    static Place placeOf(const UserDocument& user);
    // The local context's label, then the place, into the screen's state;
    // nothing once the load is stale.
    platform::Task<void> applyLocalContext(UserDocument user, Place place, std::function<bool()> stale);
    platform::Task<Outcome<std::vector<TaskDocument>>> loadRecentTasks(Place place);
    platform::Task<Outcome<std::vector<TaskDocument>>> loadActiveItems();
    platform::Task<Outcome<std::vector<TaskDocument>>> loadRegionalTasks();
    platform::Task<Outcome<std::vector<UserDocument>>> loadTopHelpers(Place place);
    platform::Task<Outcome<std::int64_t>> loadEmailUnreadCount();
    platform::Task<Outcome<std::vector<EmailMessage>>> loadEmailInbox();
    // `shown`: the community block shows, so its authors' pictures load
    // with the answer.
    platform::Task<Outcome<std::vector<CommunityPost>>> loadCommunityPosts(bool upcomingEvents, bool shown);
    // The community block shows for a user with a neighbourhood.
    static bool showsCommunity(const UserDocument& user);
    void startLoad();

    // Frame.
    platform::ui::View homeContent();
    platform::ui::View fullScreenError();
    platform::ui::View scrollingContent();
    std::vector<platform::ui::View> homeToolbarTrailing();

    // Hero, pill and nudge.
    platform::ui::View heroCard();
    platform::ui::View locationToolbarPill();
    platform::ui::View neighborhoodNudgeBanner();
    void postQuickTask();

    // Task cards and rows.
    platform::ui::View sectionHeader(const platform::ui::LocalizedString& title, const std::optional<Route>& destination,
                                     const platform::ui::LocalizedString& actionLabel,
                                     const std::optional<std::string>& subtitle, SectionAccent accent);
    platform::ui::View availableTasksCarousel();
    platform::ui::View availableTaskCard(const TaskDocument& task);
    platform::ui::View activeSection();
    platform::ui::View taskListRow(const TaskDocument& task, bool showComp);
    platform::ui::View errorCard(const std::string& message);

    // Community.
    std::vector<platform::ui::View> communityPreviewSection();
    platform::ui::View communityPreviewCell(const CommunityPost& post);

    // Categories, helper tools, helpers and nearby tasks.
    std::vector<platform::ui::View> categoriesSection();
    std::vector<platform::ui::View> helperToolsSection();
    std::vector<platform::ui::View> topHelpersSection();
    std::vector<platform::ui::View> nearbyTasksSection();
    platform::ui::View categoryChip(const platform::ui::LocalizedString& label, const std::string& key, const std::string& icon);
    platform::ui::View toolButton(const platform::ui::LocalizedString& label, const Route& route);
    platform::ui::View helperRow(const UserDocument& helper);
};

} // namespace tundo
