#pragma once

// The one value the sign-in forms keep their state in: idle, loading, sent
// (the password-reset form only) or an error with the message the form shows.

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

    bool isLoading() const { return kind == Kind::loading; }
    bool isError() const { return kind == Kind::error; }

    friend bool operator==(const SignInFormState&, const SignInFormState&) = default;
};

} // namespace tundo
