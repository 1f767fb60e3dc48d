#include "Platform/Desktop/DesktopClipboard.h"

#include <SDL.h>

namespace tundo::platform::desktop {

void DesktopClipboard::setString(const std::string& text) {
    // SDL's text is a C string: it ends at the first NUL.
    SDL_SetClipboardText(text.c_str());
}

std::optional<std::string> DesktopClipboard::string() const {
    // One request to the selection's owner (asking whether there is text
    // first would be a second).
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out = text;
    SDL_free(text);
    if (out.empty()) return std::nullopt;
    return out;
}

void DesktopClipboard::clear() { SDL_SetClipboardText(""); }

DesktopClipboard::Installation::Installation()
    : previous_(Pasteboard::general().setStore(std::make_shared<DesktopClipboard>())) {}

DesktopClipboard::Installation::~Installation() { Pasteboard::general().setStore(std::move(previous_)); }

} // namespace tundo::platform::desktop
