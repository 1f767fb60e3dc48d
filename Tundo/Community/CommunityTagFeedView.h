#pragma once

// The community posts carrying one tag (Route::communityTagFeed(tag)), page
// by page as the shared post cells, each opening the post; titled "#" and
// the tag as the route carries it. State and calls live in
// CommunityTagFeedViewModel.

#include "Platform/UI/State.h"
#include "Tundo/Community/CommunityTagFeedViewModel.h"

#include <memory>
#include <string>

namespace tundo {

class AppServices;

struct CommunityTagFeedView : platform::ui::Component {
    using Model = std::shared_ptr<CommunityTagFeedViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    std::string tag;
    platform::ui::StateObject<CommunityTagFeedViewModel> model;

    explicit CommunityTagFeedView(std::string tag);

    platform::ui::View body() override;

private:
    platform::ui::View block(const Model& m);
};

} // namespace tundo
