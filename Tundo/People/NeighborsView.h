#pragma once

// The directory of the people around the user (Route::neighbors()): a
// debounced search, three filters and four sort orders applied on the
// device, and one card per person that opens their public profile. State and
// calls live in NeighborsViewModel.

#include "Platform/UI/State.h"
#include "Tundo/People/NeighborsViewModel.h"

#include <functional>
#include <memory>

namespace tundo {

class AppServices;

struct NeighborsView : platform::ui::Component {
    using Model = std::shared_ptr<NeighborsViewModel>;
    using Filter = NeighborsViewModel::Filter;
    using Sort = NeighborsViewModel::Sort;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<NeighborsViewModel> model;

    NeighborsView() = default;

    platform::ui::View body() override;

    // One filter or sort chip: a capsule filled with the primary colour when selected.
    static platform::ui::View chip(const platform::ui::LocalizedString& label, bool isSelected, std::function<void()> action);

private:
    platform::ui::View searchAndFilters(const Model& m);
    platform::ui::View content(const Model& m);
};

// One person of the directory: a card that opens their public profile.
struct NeighborRow {
    UserDocument user;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    platform::ui::View avatar() const;
    static platform::ui::View roleChip(const platform::ui::LocalizedString& text, const platform::ui::Color& color);
    // The rating with one decimal and a full stop, in every language ("4.0").
    static std::string ratingText(double rating);
};

} // namespace tundo
