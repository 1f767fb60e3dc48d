#include "Platform/Pasteboard/Pasteboard.h"

namespace tundo::platform {

Pasteboard& Pasteboard::general() {
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(std::string text) { text_ = std::move(text); }

void Pasteboard::clear() { text_.reset(); }

} // namespace tundo::platform
