#pragma once

// The first line a child program writes to `fd` (its address, its display
// number) once it is ready; empty when it ends or says nothing for
// `timeoutMs`. Closes `fd`.

#include <cerrno>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace tundo::testing {

inline std::string readChildLine(int fd, int timeoutMs = 10000) {
    std::string line;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) break;
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        line.push_back(c);
    }
    ::close(fd);
    return line;
}

} // namespace tundo::testing
