#pragma once

// The other party's last reported position for one agreement, fetched when
// the sheet opens and on each refresh, with a link that opens it in the
// system maps app. It neither polls nor sends the device's own position.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementActionRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct LiveLocationSheet : platform::ui::Component {
    explicit LiveLocationSheet(std::string agreementId);

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::string agreementId;
    platform::ui::State<std::optional<LiveLocationEnvelope>> location;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::string> refresh;

    platform::ui::View body() override;

    // The maps app's web link for the point, "ll" the latitude and longitude
    // at full precision (45 is written 45.0); none when no link can be built.
    static std::optional<std::string> mapsLink(double lat, double lng);

private:
    platform::Task<void> load();
    platform::ui::View positionSection(const LiveLocationEnvelope& position) const;
};

} // namespace tundo
