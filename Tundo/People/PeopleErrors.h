#pragma once

// The text the people and neighbourhood screens show for a failed call: the
// server's or the client's message of an ApiException, else the error's own
// description.

#include <exception>
#include <string>

namespace tundo {

std::string peopleErrorText(std::exception_ptr error);

} // namespace tundo
