/*
 * Splits a byte stream into lines and gathers their fields until a blank line completes an event.
 * Unfinished lines and events stay in the members between feed() calls, so chunk borders do not
 * matter.
 */
#include "Platform/Push/ServerSentEvents.h"

namespace tundo::platform {

std::vector<ServerSentEvent> ServerSentEventParser::feed(std::string_view chunk) {
    std::vector<ServerSentEvent> out;
    for (char c : chunk) {
        // Kept across chunks: "data: a\r" followed by "\n\r\n" is one line end and one blank line,
        // so one event "a".
        if (afterCR_) {
            afterCR_ = false;
            if (c == '\n') continue; // the second half of a CR LF
        }
        if (c == '\r' || c == '\n') {
            afterCR_ = c == '\r';
            if (!overlong_) line(pending_, out);
            else if (!overlongLineHasText_) overlong_ = false; // the blank line ends the dropped event
            overlongLineHasText_ = false;
            pending_.clear();
            continue;
        }
        if (overlong_) {
            overlongLineHasText_ = true;
            continue;
        }
        pending_ += c;
        // The unfinished line and the data gathered so far count together; beyond the limit, input
        // is skipped up to the next blank line.
        if (pending_.size() + data_.size() > maxEventSize) {
            overlong_ = true;
            // The line being dropped has text, so its own end is not taken for that blank line.
            overlongLineHasText_ = true;
            pending_.clear();
            event_.clear();
            data_.clear();
            hasData_ = false;
        }
    }
    return out;
}

void ServerSentEventParser::line(std::string_view text, std::vector<ServerSentEvent>& out) {
    if (text.empty()) {
        // A name without data yields no event, but is still cleared.
        if (hasData_) {
            ServerSentEvent event;
            if (!event_.empty()) event.event = event_;
            event.data = std::move(data_);
            // Each data line added a '\n'; dropping the last turns lines "a" and "b" into "a\nb".
            if (!event.data.empty() && event.data.back() == '\n') event.data.pop_back();
            out.push_back(std::move(event));
        }
        event_.clear();
        data_.clear();
        hasData_ = false;
        return;
    }
    if (text.front() == ':') return;
    std::string_view field = text, value;
    if (auto colon = text.find(':'); colon != std::string_view::npos) {
        field = text.substr(0, colon);
        value = text.substr(colon + 1);
        // One space at most is removed: "data:  x" gives " x".
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    }
    if (field == "event") {
        event_ = value;
    } else if (field == "data") {
        data_ += value;
        data_ += '\n';
        hasData_ = true;
    }
}

void ServerSentEventParser::reset() {
    pending_.clear();
    afterCR_ = false;
    event_.clear();
    data_.clear();
    hasData_ = false;
    overlong_ = false;
    overlongLineHasText_ = false;
}

} // namespace tundo::platform
