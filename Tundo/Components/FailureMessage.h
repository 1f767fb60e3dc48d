#pragma once

#include <exception>
#include <optional>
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
// A cancelled call has no outcome to show, and no text: its catch takes it
// like any failure, and what follows the call (a spinner ending, a guard
// reset) runs.
std::optional<std::string> failureMessage(std::exception_ptr error);

// The same inside a task, the form a task's calls use: once the task was
// cancelled (its screen went away, its model dropped the load), any failure
// of its call is the cancellation, however the network client worded it, and
// has no text.
std::optional<std::string> failureMessage(std::exception_ptr error, const platform::TaskContext& context);

// The same for the screens whose own rule words every failure but an
// ApiException with a text of their own (`otherwise`).
std::optional<std::string> failureMessage(std::exception_ptr error, const platform::ui::LocalizedString& otherwise);
std::optional<std::string> failureMessage(std::exception_ptr error, const platform::TaskContext& context,
                                          const platform::ui::LocalizedString& otherwise);

} // namespace tundo
