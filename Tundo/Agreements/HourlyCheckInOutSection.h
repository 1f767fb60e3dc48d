#pragma once

// The hourly part of the task detail screen: owns the hourly model, loads
// the billing view when it appears, and shows the card with the model's
// message under it. Empty until a billing view of hourly work billed after
// completion has arrived, and then it takes no room.
//
// A check-in starts the work and a final check-out ends it: the answer's
// billing view then carries another agreement status than the host shows,
// and the section tells the host so that it can bring the rest of its
// screen up to date.

#include "Platform/UI/UI.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;
class HourlyCheckInOutModel;

struct HourlyCheckInOutSection : platform::ui::Component {
    // The system settings page of the app, as the platform opens it.
    static constexpr const char* appSettingsURL = "app-settings:";

    // `services` stands in for the environment's container when given.
    HourlyCheckInOutSection(std::string agreementId, bool isHelper, bool isBuyer, std::shared_ptr<AppServices> services = nullptr);

    std::string agreementId;
    bool isHelper = false;
    bool isBuyer = false;
    std::shared_ptr<AppServices> givenServices;
    // The agreement's status as the host shows it. Another value loads the
    // billing view again (the completion paid, say), keeping the card on
    // screen meanwhile.
    std::optional<std::string> agreementStatus;
    // Called when a billing view arrives whose status differs from
    // `agreementStatus`.
    std::function<void()> onStatusChange;
    // Raised by the host when the billing may have changed without the
    // agreement's status (a completion payment left unpaid, the card
    // refused): another value loads the billing view again.
    int billingRevision = 0;
    // Horizontal padding of what it shows. It sits on the content, not around
    // the section, so an empty section takes no room in the stack it is in.
    double horizontalInset = 0;
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::OpenURLKey> openURL;
    platform::ui::StateObject<HourlyCheckInOutModel> model;

    platform::ui::View body() override;

private:
    std::shared_ptr<AppServices> container() const;
};

} // namespace tundo
