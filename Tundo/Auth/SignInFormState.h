#pragma once

// The one value the sign-in forms keep their state in: idle, loading, sent
// (the password-reset form only) or an error with the message the form shows.

#include <optional>
#include <string>

#include "Tundo/Components/FailureMessage.h"

namespace tundo {

struct SignInFormState {
    enum class Kind { idle, loading, sent, error };
    Kind kind = Kind::idle;
    std::string message;  // the error's; empty otherwise

    static SignInFormState idle() { return {}; }
    static SignInFormState loading() { return {Kind::loading, {}}; }
    static SignInFormState sent() { return {Kind::sent, {}}; }
    static SignInFormState error(std::string message) { return {Kind::error, std::move(message)}; }
    // A failed call's state: its message; idle again when it was cancelled.
    static SignInFormState failed(std::optional<std::string> message) {
        return message ? error(std::move(*message)) : idle();
    }

    bool isLoading() const { return kind == Kind::loading; }
    bool isError() const { return kind == Kind::error; }

    friend bool operator==(const SignInFormState&, const SignInFormState&) = default;
};

} // namespace tundo
