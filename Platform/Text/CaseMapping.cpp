/*
 * Maps a whole text through ICU's UTF-8 case functions: both public functions pass theirs to
 * mapCase, which keeps one case map per thread, so concurrent calls need no lock. When ICU fails,
 * the text comes back unchanged.
 */
#include "Platform/Text/CaseMapping.h"

#include <unicode/ucasemap.h>

#include <memory>

namespace tundo::platform {

namespace {

struct CaseMapCloser {
    void operator()(UCaseMap* m) const { ucasemap_close(m); }
};

using CaseFunction = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

std::string mapCase(std::string_view text, CaseFunction convert) {
    if (text.empty()) return {};
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<UCaseMap, CaseMapCloser>(ucasemap_open("", 0, &status));
    }();
    if (!map) return std::string(text);
    std::string out(text.size() + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = convert(map.get(), out.data(), int32_t(out.size()), text.data(), int32_t(text.size()), &status);
    // A result more than 8 bytes longer than the text lands here. ICU has returned the length it
    // needs, so the second try fits exactly; status is reset first, as ICU functions do nothing
    // when handed a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(std::size_t(length), '\0');
        status = U_ZERO_ERROR;
        length = convert(map.get(), out.data(), int32_t(out.size()), text.data(), int32_t(text.size()), &status);
    }
    if (U_FAILURE(status)) return std::string(text);
    out.resize(std::size_t(length));
    return out;
}

} // namespace

std::string uppercasedText(std::string_view text) { return mapCase(text, ucasemap_utf8ToUpper); }
std::string lowercasedText(std::string_view text) { return mapCase(text, ucasemap_utf8ToLower); }

} // namespace tundo::platform
