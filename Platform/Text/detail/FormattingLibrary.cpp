/*
 * Loads the formatting module's table once and hands out a reference to it.
 */
#include "Platform/Text/detail/FormattingLibrary.h"

#include "Platform/Config/ModuleTable.h"

#include <stdexcept>

namespace tundo::platform::detail {

const FormattingLibrary& formattingLibrary() {
    // A null result is kept as well, so each later call throws without another load.
    static const FormattingLibrary* const library =
        loadModuleTable<FormattingLibrary>(formattingLibraryModule, formattingLibraryEntry, "numbers and dates cannot be formatted");
    if (!library) throw std::runtime_error("the formatting module (" + std::string(formattingLibraryModule) + ") is not there");
    return *library;
}

} // namespace tundo::platform::detail
