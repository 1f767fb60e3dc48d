#pragma once

// Pieces the agreement sheets share.

#include "Platform/UI/View.h"

#include <optional>
#include <string>

namespace tundo {

// The sheet's one message line in the error colour, in a section of its own;
// nothing without a message.
platform::ui::View agreementErrorSection(const std::optional<std::string>& message);

} // namespace tundo
