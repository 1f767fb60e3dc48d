#pragma once

// The text of an HTML document as a reader sees it, for plain-text uses (the
// quote of a reply): tags and comments dropped, the contents of scripts and
// style sheets left out, every character reference decoded once, a line feed
// for each <br> and after each paragraph (text outside any element is a
// paragraph of its own). White space is kept as the source has it. The HTML
// parser (libxml2) is a module, loaded with the first document read
// (detail/HtmlReader.h).

#include <string>
#include <string_view>

namespace tundo::platform {

// Malformed markup is read as an HTML parser reads it: a "<" that opens no
// tag is text, a tag left unfinished at the end is dropped.
std::string plainTextOfHtml(std::string_view html);

} // namespace tundo::platform
