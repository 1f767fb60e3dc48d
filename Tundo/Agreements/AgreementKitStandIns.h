#pragma once

// Two small pieces that other areas of the app own and that the agreement
// screens show: the assistant hub's status chip and the task detail cards'
// label-and-value row. Until those reach the app, these draw the same.

#include "Platform/UI/View.h"

#include <optional>
#include <string>

namespace tundo {

// The label, else the status with "_" as spaces, in capitals, on a capsule of
// the status's colour.
platform::ui::View agreementStatusPill(const std::string& status, const std::optional<std::string>& label = std::nullopt);
// The caption label (already localised) over the value.
platform::ui::View agreementKeyValueRow(const platform::ui::LocalizedString& label, const std::string& value);

} // namespace tundo
