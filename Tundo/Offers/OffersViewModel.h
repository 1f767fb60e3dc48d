#pragma once

// The state and the calls of the offers inbox: one load of up to 100 offers
// and the signed-in user, split on the device into incoming and outgoing;
// the four answers of a card; the counter-offer sent as a new offer.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/OfferRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

enum class OffersTab { incoming, outgoing };

class OffersViewModel : public platform::ObservableObject {
public:
    using Tab = OffersTab;
    static constexpr std::int64_t offersFetchLimit = 100;
    static constexpr Tab allTabs[] = {Tab::incoming, Tab::outgoing};

    OffersViewModel() = default;
    explicit OffersViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;
    // The one task whose offers a task's page asked for; none: every offer.
    std::optional<std::string> taskFilter;

    platform::Published<std::vector<OfferDocument>> offers{this};
    platform::Published<std::optional<std::string>> currentUserId{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<bool> identityFailed{this, false};
    platform::Published<std::optional<std::string>> actionMessage{this};
    platform::Published<bool> isActing{this, false};
    platform::Published<Tab> tab{this, Tab::incoming};
    platform::Published<std::optional<OfferDocument>> counterTarget{this};
    platform::Published<std::string> counterAmount{this, ""};
    platform::Published<std::string> counterMessage{this, ""};
    int loadGeneration = 0;

    // Offers addressed to, and sent by, the signed-in user (of the filtered
    // task only, when there is one), in the server's order.
    std::vector<OfferDocument> incoming() const;
    std::vector<OfferDocument> outgoing() const;
    std::vector<OfferDocument> displayed() const;
    std::string tabTitle(Tab tab) const;
    bool isShown(const OfferDocument& offer) const;

    platform::Task<void> load();
    platform::Task<void> accept(std::string offerId);
    platform::Task<void> decline(std::string offerId);
    platform::Task<void> requestRevision(std::string offerId);
    // Runs one answer under the acting flag: a reload on success, the alert on failure.
    platform::Task<void> performAction(std::function<platform::Task<MutationStatus>()> call);

    // Opens the counter-offer sheet for `offer`, prefilled with its proposed amount.
    void startCounter(const OfferDocument& offer);
    void cancelCounter();
    platform::Task<void> sendCounter(OfferDocument offer);
};

} // namespace tundo
