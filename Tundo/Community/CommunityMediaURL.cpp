/*
 * Turns the picture text a server sends into an absolute web address. The text is trimmed and
 * percent-encoded, then kept if it carries a scheme, or else joined to the base in one of five
 * ways chosen by how it starts. Either way the outcome is parsed once more and given up unless it
 * is http or https. Nothing is stored between calls.
 */
#include "Tundo/Community/CommunityMediaURL.h"

#include "Platform/Http/Url.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreNetwork/ApiConfig.h"

#include <vector>

namespace tundo {

namespace {

// A scheme must open with a letter, so "1x:" is no scheme while "x1:" is.
bool isSchemeChar(char c, bool first) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return !first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
}

// The scheme's length when the text starts with one ("https:"), else 0.
std::size_t schemeLength(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':') return i;
        // A slash, "?" or "#" met before a colon ends the search, so "img/a:b.png" counts as a
        // relative path.
        if (!isSchemeChar(text[i], i == 0)) return 0;
    }
    return 0;
}

// RFC 3986, 5.2.4.
std::string removeDotSegments(std::string_view path) {
    std::vector<std::string_view> out;
    bool absolute = !path.empty() && path.front() == '/';
    bool trailingSlash = false;
    std::size_t at = absolute ? 1 : 0;
    // The bound includes path.size() so that a final slash yields one empty segment: "/a/b/"
    // splits into "a", "b" and "", which join back with the slash kept.
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(at, end - at);
        const bool last = end == path.size();
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            if (!out.empty()) out.pop_back();
            trailingSlash = last;
        } else {
            out.push_back(segment);
            trailingSlash = false;
        }
        at = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i) result += '/';
        result += out[i];
    }
    // A final dot segment names a directory: "/a/b/.." leaves only "a" and must read "/a/".
    if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
    return result;
}

struct Reference {
    std::string_view beforeQuery;  // the path, or authority and path
    std::string_view rest;         // "?query#fragment" as written
};

Reference splitQuery(std::string_view text) {
    std::size_t cut = text.find_first_of("?#");
    if (cut == std::string_view::npos) return {text, {}};
    return {text.substr(0, cut), text.substr(cut)};
}

} // namespace

std::optional<std::string> resolveMediaURL(std::string_view raw, std::string_view baseURL) {
    std::string text = platform::percentEncodeUnsafe(trimmingWhitespaceAndNewlines(raw));
    if (text.empty()) return std::nullopt;
    std::string resolved;
    if (schemeLength(text) > 0) {
        resolved = text;
    } else {
        auto base = platform::parseAbsoluteUrl(baseURL);
        if (!base) return std::nullopt;
        const std::string origin = base->scheme + "://" + base->authority;
        if (text.rfind("//", 0) == 0) {
            resolved = base->scheme + ":" + text;
        } else if (text.front() == '/') {
            // Only the part before the query has its dots removed: "/a/../b?x=../c" becomes
            // "/b?x=../c".
            auto ref = splitQuery(text);
            resolved = origin + removeDotSegments(ref.beforeQuery) + std::string(ref.rest);
        } else if (text.front() == '?') {
            resolved = origin + base->path + text;
        } else if (text.front() == '#') {
            resolved = origin + base->path + (base->query ? "?" + *base->query : "") + text;
        } else {
            auto ref = splitQuery(text);
            std::string basePath = base->path.empty() ? "/" : base->path;
            // Everything after the base's last slash gives way: base path "/v1/api" with
            // "../a.png" merges to "/v1/../a.png" and ends as "/a.png".
            std::string merged = basePath.substr(0, basePath.rfind('/') + 1) + std::string(ref.beforeQuery);
            resolved = origin + removeDotSegments(merged) + std::string(ref.rest);
        }
    }
    auto parts = platform::parseAbsoluteUrl(resolved);
    if (!parts || (parts->scheme != "https" && parts->scheme != "http")) return std::nullopt;
    return resolved;
}

std::optional<std::string> tundoMediaURL(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return resolveMediaURL(*text, ApiConfig::baseURL());
}

} // namespace tundo
