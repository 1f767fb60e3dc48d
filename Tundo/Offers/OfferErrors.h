#pragma once

// The text a screen of offers, bookings or availability shows for a failed
// call: the server's or the client's message of an ApiException, else the
// error's own description.

#include <exception>
#include <string>

namespace tundo {

std::string offerErrorText(std::exception_ptr error);

} // namespace tundo
