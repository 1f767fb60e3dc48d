#pragma once

// The quick offers inbox: quick offers received (accept, decline) and sent
// (withdraw), each list fetched by its own call. Opened for Route::quickOffers().

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/State.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/OfferRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class QuickOffersViewModel : public platform::ObservableObject {
public:
    struct Fetched {
        std::vector<OfferDocument> offers;
        bool failed = false;
    };

    QuickOffersViewModel() = default;
    explicit QuickOffersViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    std::shared_ptr<AppServices> services;

    // 0: incoming, anything else: outgoing.
    platform::Published<int> tab{this, 0};
    platform::Published<std::vector<OfferDocument>> incoming{this};
    platform::Published<std::vector<OfferDocument>> outgoing{this};
    platform::Published<bool> incomingLoadFailed{this, false};
    platform::Published<bool> outgoingLoadFailed{this, false};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<std::optional<std::string>> pendingActionId{this};
    platform::Published<std::optional<OfferDocument>> pendingCancel{this};
    int loadGeneration = 0;

    const std::vector<OfferDocument>& selectedList() const { return *tab == 0 ? *incoming : *outgoing; }
    bool selectedFailed() const { return *tab == 0 ? *incomingLoadFailed : *outgoingLoadFailed; }

    platform::Task<void> load();
    platform::Task<Fetched> fetchIncoming();
    platform::Task<Fetched> fetchOutgoing();
    platform::Task<void> accept(OfferDocument offer);
    platform::Task<void> decline(OfferDocument offer);
    platform::Task<void> cancel(OfferDocument offer);

private:
    platform::Task<void> act(OfferDocument offer, std::function<platform::Task<MutationStatus>(std::string)> call);
};

struct QuickOffersView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<QuickOffersViewModel> model;

    QuickOffersView() = default;

    platform::ui::View body() override;
    platform::ui::View row(const OfferDocument& offer);

    // The amount of the header line: the money text, "/hr" and the cap of
    // hourly terms; nothing when the terms carry no amount.
    static std::optional<std::string> amountText(const OfferDocument& offer);

private:
    platform::ui::View listContent(const std::shared_ptr<QuickOffersViewModel>& m);
};

} // namespace tundo
