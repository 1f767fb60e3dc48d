#pragma once

namespace tundo {

// What the sign-in screens need of the session: to be told that a sign-in
// succeeded.
class LoginSessionMarking {
public:
    virtual ~LoginSessionMarking() = default;
    virtual void markLoggedIn() = 0;
};

} // namespace tundo
