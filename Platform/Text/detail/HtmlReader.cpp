/*
 * Loads the parser's table on the first call and keeps the result, null included, for later ones.
 */
#include "Platform/Text/detail/HtmlReader.h"

#include "Platform/Config/ModuleTable.h"

namespace tundo::platform::detail {

const HtmlReader* htmlReader() {
    static const HtmlReader* const reader = loadModuleTable<HtmlReader>(htmlReaderModule, htmlReaderEntry, "HTML cannot be read");
    return reader;
}

} // namespace tundo::platform::detail
