#pragma once

// The offers inbox: the direct offers sent to and by the signed-in user, in
// two tabs, with the answers each offer allows and the counter-offer sheet.
// Opened for Route::offers(), or by a task's page for that task's offers.

#include "Platform/UI/State.h"
#include "Tundo/Offers/OffersViewModel.h"

namespace tundo {

class AppServices;

struct OffersView : platform::ui::Component {
    using Tab = OffersTab;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<OffersViewModel> model;

    OffersView() = default;
    // The offers of one task, as its page's "View offers" opens them.
    explicit OffersView(std::optional<std::string> taskId) : taskId(std::move(taskId)) {}
    std::optional<std::string> taskId;

    platform::ui::View body() override;

private:
    platform::ui::View content(const std::shared_ptr<OffersViewModel>& m);
    platform::ui::View card(const std::shared_ptr<OffersViewModel>& m, const OfferDocument& offer);
    platform::ui::View counterSheet(const std::shared_ptr<OffersViewModel>& m, const OfferDocument& offer);
};

} // namespace tundo
