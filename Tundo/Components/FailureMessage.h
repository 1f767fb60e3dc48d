#pragma once

#include <exception>
#include <string>

namespace tundo {

namespace platform {
struct TaskContext;
namespace ui {
struct LocalizedString;
}
} // namespace platform

// The one rule for the text a person reads about a failed call:
// - an ApiException: its message (the server's own, or the client's text for
//   offline, time-out, status and decoding failures);
// - the network client's own errors, which reach a screen unwrapped from the
//   e-mail calls and the data export: a refusal's own text or its status's
//   text, the offline and time-out texts, and "Something went wrong. Please
//   try again." for an answer that could not be read;
// - any other error: its own description; one without: "An unknown error
//   occurred.".
// Cancellation is rethrown: a cancelled task has no outcome to show.
std::string failureMessage(std::exception_ptr error);

// The same inside a task: once the task was cancelled (the screen went
// away), any failure of its call is the cancellation, and is rethrown as one.
std::string failureMessage(std::exception_ptr error, const platform::TaskContext& context);

// The same for the screens whose own rule words every failure but an
// ApiException with a text of their own (`otherwise`).
std::string failureMessage(std::exception_ptr error, const platform::ui::LocalizedString& otherwise);
std::string failureMessage(std::exception_ptr error, const platform::TaskContext& context,
                           const platform::ui::LocalizedString& otherwise);

} // namespace tundo
