#pragma once

// The general pasteboard, plain text only: what "Copy" puts there and what a
// later paste reads. Kept in the process; main loop only.

#include <optional>
#include <string>

namespace tundo::platform {

class Pasteboard {
public:
    static Pasteboard& general();

    // Replaces whatever the pasteboard held.
    void setString(std::string text);
    // The text copied last; none before the first copy or after clear().
    const std::optional<std::string>& string() const { return text_; }
    void clear();

private:
    std::optional<std::string> text_;
};

} // namespace tundo::platform
