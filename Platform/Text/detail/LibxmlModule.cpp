// tundo-html.so: the HTML parser (libxml2) reading a document's text
// (HtmlReader.h), for the program to load with the first document it reads.

#include "Platform/Text/detail/HtmlReader.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <cstring>
#include <memory>

namespace tundo::platform::detail {

namespace {

// The state of one parse, which the callbacks below reach through the parser's userData.
struct Reading {
    std::string text;
    // Inside <script> or <style>, whose contents are no text.
    int hidden = 0;
};

Reading& readingOf(void* context) { return *static_cast<Reading*>(context); }

bool isNamed(const xmlChar* name, const char* expected) { return xmlStrcasecmp(name, BAD_CAST expected) == 0; }

bool hidesItsContents(const xmlChar* name) { return isNamed(name, "script") || isNamed(name, "style"); }

void startElement(void* context, const xmlChar* name, const xmlChar**) {
    auto& reading = readingOf(context);
    if (hidesItsContents(name)) ++reading.hidden;
    else if (isNamed(name, "br") && !reading.hidden) reading.text += '\n';
}

void endElement(void* context, const xmlChar* name) {
    auto& reading = readingOf(context);
    if (hidesItsContents(name)) {
        // A stray closing tag must not take the count below zero: any value but 0 hides the text
        // that follows.
        if (reading.hidden > 0) --reading.hidden;
    } else if (isNamed(name, "p") && !reading.hidden) {
        reading.text += '\n';
    }
}

void characters(void* context, const xmlChar* text, int length) {
    auto& reading = readingOf(context);
    if (reading.hidden || length <= 0) return;
    // A no-break space (U+00A0, "&nbsp;") reads as a plain one.
    for (int i = 0; i < length; ++i) {
        // U+00A0 is C2 A0 in UTF-8. The length is tested before looking ahead, so the last byte of
        // a run does not lead past it.
        if (text[i] == 0xC2 && i + 1 < length && text[i + 1] == 0xA0) {
            reading.text += ' ';
            ++i;
        } else {
            reading.text += char(text[i]);
        }
    }
}

// Script and style contents arrive from libxml2 as CDATA blocks, and are dropped here.
void ignoreContents(void*, const xmlChar*, int) {}

void quiet(void*, const char*, ...) {}

std::string libxmlPlainText(std::string_view html) {
    xmlInitParser();
    std::unique_ptr<htmlParserCtxt, void (*)(htmlParserCtxtPtr)> parser(
        htmlCreateMemoryParserCtxt(html.data(), int(html.size())), htmlFreeParserCtxt);
    if (!parser) return {};
    htmlSAXHandler handler;
    // Events left null are skipped: comments go unreported and no document tree is built.
    std::memset(&handler, 0, sizeof handler);
    handler.startElement = startElement;
    handler.endElement = endElement;
    handler.characters = characters;
    // White space the parser deems ignorable is kept like other text.
    handler.ignorableWhitespace = characters;
    handler.cdataBlock = ignoreContents;
    handler.warning = quiet;
    handler.error = quiet;
    // Copied into the parser's own handler, which htmlFreeParserCtxt frees with the rest.
    std::memcpy(parser->sax, &handler, sizeof handler);
    Reading reading;
    // Must be set before parsing, as the callbacks cast this pointer to a Reading.
    parser->userData = &reading;
    // The text is UTF-8, whatever a <meta> in it says; nothing is fetched.
    htmlCtxtUseOptions(parser.get(),
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC);
    xmlSwitchEncoding(parser.get(), XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(parser.get());
    // A member is not moved on return by itself; without std::move the text would be copied.
    return std::move(reading.text);
}

const HtmlReader reader{
    .layout = HtmlReader::currentLayout,
    .plainTextOfHtml = &libxmlPlainText,
};

} // namespace

} // namespace tundo::platform::detail

// The unmangled name must match htmlReaderEntry.
extern "C" __attribute__((visibility("default"))) const tundo::platform::detail::HtmlReader* tundo_html_reader() {
    return &tundo::platform::detail::reader;
}
