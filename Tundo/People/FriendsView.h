#pragma once

// The People screen (Route::friends(initialTab)): the friends, the friend
// requests and the search for people to befriend, as three tabs. Outcomes
// show in a message bar at the bottom. State and calls live in
// FriendsViewModel; the tabs' bodies are in FriendsLists.cpp and
// FindPeopleTab.cpp.

#include "Platform/UI/State.h"
#include "Tundo/People/FriendsViewModel.h"
#include "Tundo/Shell/Route.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct FriendsView : platform::ui::Component {
    using Model = std::shared_ptr<FriendsViewModel>;
    using SearchUser = FriendsViewModel::SearchUser;

    platform::ui::EnvironmentObject<AppServices> services;
    FriendsTab initialTab = FriendsTab::friends;
    platform::ui::StateObject<FriendsViewModel> model;

    explicit FriendsView(FriendsTab initialTab = FriendsTab::friends);

    platform::ui::View body() override;

    // The 40-point circle: the picture, else the first character of
    // `fallback` upper-cased on the primary colour.
    static platform::ui::View avatar(const std::optional<std::string>& photoUrl, const std::string& fallback);

private:
    platform::ui::View tabContent(const Model& m);
    platform::ui::View loadGated(const Model& m, bool isEmpty, platform::ui::View content);
    platform::ui::View snackbarView(const Model& m);

    // FriendsLists.cpp
    platform::ui::View friendsList(const Model& m);
    platform::ui::View friendRow(const Model& m, const FriendRow& row);
    platform::ui::View requestsList(const Model& m);
    platform::ui::View requestRow(const Model& m, const FriendRequestRow& request, bool incoming);
    static platform::ui::View filterChip(const platform::ui::LocalizedString& title, bool selected, std::function<void()> action);

    // FindPeopleTab.cpp
    platform::ui::View findPeople(const Model& m);
    platform::ui::View searchRow(const Model& m, const SearchUser& hit);
    platform::ui::View statusButton(const Model& m, const SearchUser& hit);
};

} // namespace tundo
