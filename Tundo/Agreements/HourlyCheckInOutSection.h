#pragma once

// The hourly part of the task detail screen: owns the hourly model, loads
// the billing view when it appears, and shows the card with the model's
// message under it. Empty until a billing view of hourly work billed after
// completion has arrived, and then it takes no room.

#include "Platform/UI/UI.h"

#include <memory>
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
