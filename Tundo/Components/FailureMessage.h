#pragma once

#include <exception>
#include <string>

namespace tundo {

// What a failed call shows: an ApiException's message, else the error's own
// description. Rethrows cancellation, which is no outcome to show.
std::string failureMessage(std::exception_ptr error);

} // namespace tundo
