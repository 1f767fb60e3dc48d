#pragma once

// The state and the calls of a helper's public profile: resolving the id it
// was opened with (a user id or a username) to the helper's own id, the
// profile loads run one after another, the friend and preferred-helper
// actions, the hour chosen in the bookable week, and the direct offer on one
// of the viewer's open tasks.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/Offers/HelperProfileText.h"
#include "TundoCoreModel/HelperProfileRecords.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class HelperProfileViewModel : public platform::ObservableObject {
public:
    static const std::vector<std::string> offerCurrencies;
    static constexpr std::size_t offerMessageLimit = 2000;

    explicit HelperProfileViewModel(std::string helperId) : helperId(std::move(helperId)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;
    const std::string helperId;

    platform::Published<std::optional<HelperDocument>> helper{this};
    platform::Published<std::optional<HelperEnhancedProfile>> enhanced{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<bool> showReport{this, false};
    platform::Published<bool> showVouch{this, false};
    platform::Published<bool> showBook{this, false};
    platform::Published<bool> showRebook{this, false};
    platform::Published<std::string> friendStatus{this, "none"};
    platform::Published<std::optional<std::string>> friendRequestId{this};
    platform::Published<std::optional<std::string>> resolvedHelperId{this};
    platform::Published<bool> isPreferred{this, false};
    platform::Published<bool> savingPreferred{this, false};
    platform::Published<std::optional<UserDocument>> helperUser{this};
    platform::Published<std::optional<BookingSlotSelection>> bookingSlot{this};
    platform::Published<std::optional<std::string>> scheduleNotice{this};
    // Raised after a booking, and when the booking screen closes: the
    // schedule card's week loads again for each new value.
    platform::Published<std::int64_t> weekReloads{this, 0};
    platform::Published<std::vector<TaskDocument>> offerableTasks{this};
    platform::Published<std::string> offerTaskId{this, ""};
    platform::Published<std::string> offerAmount{this, ""};
    platform::Published<std::string> offerCurrency{this, "CAD"};
    platform::Published<std::string> offerDescription{this, ""};
    platform::Published<std::optional<std::string>> offerMessage{this};
    platform::Published<bool> offerMessageIsError{this, false};
    platform::Published<bool> sendingOffer{this, false};

    // The resolved id once known, else the one the screen was opened with.
    std::string targetId() const;

    // Every appearance: the profile, the friendship, the preferred state,
    // the helper's user record and the open tasks, strictly in turn.
    platform::Task<void> startUp();
    platform::Task<void> load();
    platform::Task<void> loadBaseProfile();
    platform::Task<void> loadBaseProfileByUsername(std::string fallbackMessage);
    platform::Task<void> loadEnhancedProfile();
    platform::Task<void> loadHelperUser();

    platform::Task<void> loadFriendStatus();
    platform::Task<void> sendFriendRequest();
    platform::Task<void> acceptFriendRequest();
    platform::Task<void> loadPreferredState();
    platform::Task<void> togglePreferred();

    platform::Task<void> loadOfferableTasks();
    platform::Task<void> sendOffer();

    // The booking sheet's outcome.
    void bookingSucceeded(const std::string& status);
    // "1.5" or "2": one decimal, dropped when whole.
    static std::string minimumHoursText(double hours);
};

} // namespace tundo
