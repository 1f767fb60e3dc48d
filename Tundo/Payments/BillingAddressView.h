#pragma once

// The one billing address the server keeps on the user record: read it,
// edit it, save it whole (every part but the second line is required), then
// leave. Nothing can be saved before the stored address was read.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct BillingAddressView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> line1;
    platform::ui::State<std::string> line2;
    platform::ui::State<std::string> city;
    platform::ui::State<std::string> state;
    platform::ui::State<std::string> postalCode;
    platform::ui::State<std::string> country;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isLoaded{false};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> save();
};

} // namespace tundo
