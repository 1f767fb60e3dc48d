#pragma once

// A QR code as the screens show one: the pay link of an invoice, the
// authenticator set-up of two-factor sign-in.

#include "Platform/UI/UI.h"

#include <optional>
#include <string_view>

namespace tundo {

// The code of `text` at level M, 8 pixels a module, described as "QR code";
// none when the text does not fit a code. Made afresh on every drawing.
std::optional<platform::ui::Bitmap> qrCodeBitmap(std::string_view text);

} // namespace tundo
