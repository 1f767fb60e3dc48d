#pragma once

// The offers inbox: the direct offers sent to and by the signed-in user, in
// two tabs, with the answers each offer allows and the counter-offer sheet.
// Opened for Route::offers().

#include "Platform/UI/State.h"
#include "Tundo/Offers/OffersViewModel.h"

namespace tundo {

class AppServices;

struct OffersView : platform::ui::Component {
    using Tab = OffersTab;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<OffersViewModel> model;

    OffersView() = default;

    platform::ui::View body() override;

private:
    platform::ui::View content(const std::shared_ptr<OffersViewModel>& m);
    platform::ui::View card(const std::shared_ptr<OffersViewModel>& m, const OfferDocument& offer);
    platform::ui::View counterSheet(const std::shared_ptr<OffersViewModel>& m, const OfferDocument& offer);
};

} // namespace tundo
