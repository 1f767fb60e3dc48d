/*
 * Shows a sheet's failure text, or an empty view, so callers can pass the optional unchecked.
 */
#include "Tundo/Agreements/AgreementSheetParts.h"

#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View agreementErrorSection(const std::optional<std::string>& message) {
    if (!message) return View();
    return Section({Text(*message).foregroundStyle(tundoError())});
}

} // namespace tundo
