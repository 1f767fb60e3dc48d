#pragma once

// The HTML parser (libxml2) is a module of its own, tundo-html.so among the
// program's modules (AppResources::modulesDirectory), loaded with the first
// document read (an e-mail's quote): the program starts without it.

#include <string>
#include <string_view>

namespace tundo::platform::detail {

struct HtmlReader {
    // The layout of this table: a module built from other sources is refused.
    static constexpr unsigned currentLayout = 1;
    unsigned layout = currentLayout;
    // plainTextOfHtml (HtmlText.h) of a document of some bytes and at most INT_MAX.
    std::string (*plainTextOfHtml)(std::string_view html) = nullptr;
};

inline constexpr const char* htmlReaderEntry = "tundo_html_reader";
inline constexpr const char* htmlReaderModule = "tundo-html.so";

// The module's table, loaded once (from any thread); null when it cannot be
// loaded, which is said once on standard error: documents then read as empty.
const HtmlReader* htmlReader();

} // namespace tundo::platform::detail
