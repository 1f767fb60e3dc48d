#pragma once

// Reads a text/event-stream as it arrives, in chunks of any size: one event
// per blank line; comments (": ping") and fields we do not use are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace tundo::platform {

struct ServerSentEvent {
    std::string event = "message";
    std::string data;
    friend bool operator==(const ServerSentEvent&, const ServerSentEvent&) = default;
};

class ServerSentEventParser {
public:
    // An event (or line) longer than this is dropped whole: a channel that
    // never ends its line must not grow without bound.
    static constexpr std::size_t maxEventSize = 1 << 20;

    // The events the chunk completed, oldest first.
    std::vector<ServerSentEvent> feed(std::string_view chunk);
    // A connection starts over (no half-read event carries into the next).
    void reset();

private:
    void line(std::string_view text, std::vector<ServerSentEvent>& out);

    std::string pending_;
    bool afterCR_ = false;
    std::string event_;
    std::string data_;
    bool hasData_ = false;
    bool overlong_ = false;
    bool overlongLineHasText_ = false;
};

} // namespace tundo::platform
