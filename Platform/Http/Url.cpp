/*
 * Splits absolute URLs into parts, joins them again and percent-encodes text at three levels of
 * strictness. parseAbsoluteUrl() works from the left through scheme, authority and host, then cuts
 * the fragment and the query off what remains. It decodes nothing, so the parts keep their escapes
 * as written. The encoders share the character tests and appendEscaped(), and differ in which
 * characters they keep.
 */
#include "Platform/Http/Url.h"

#include <algorithm>
#include <cctype>

namespace tundo::platform {

namespace {

// Takes unsigned char because the cctype functions are undefined for the negative values a plain
// char can hold.
bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool isSubDelim(unsigned char c) {
    return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' ||
           c == ',' || c == ';' || c == '=';
}

bool isHex(unsigned char c) { return std::isxdigit(c) != 0; }

void appendEscaped(std::string& out, unsigned char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '%';
    // The high four bits come first: a space, 0x20, becomes "%20".
    out += digits[c >> 4];
    out += digits[c & 0x0F];
}

bool isUrlCharacter(unsigned char c) { return c > 0x20 && c < 0x7F && c != '<' && c != '>' && c != '"' && c != '\\'; }

} // namespace

std::string UrlParts::toString() const {
    // The authority is written, not the host, so user info and port survive and a change to `host`
    // alone does not show.
    std::string out = scheme + "://" + authority + path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

std::optional<UrlParts> parseAbsoluteUrl(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return isUrlCharacter(c); }))
        return std::nullopt;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    UrlParts parts;
    for (char c : text.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return std::nullopt;
        parts.scheme += static_cast<char>(std::tolower(u));
    }
    std::string_view rest = text.substr(colon + 1);
    // "localhost:80/x" reads as scheme "localhost" and stops here.
    if (!rest.starts_with("//")) return std::nullopt;
    rest.remove_prefix(2);
    const auto authorityEnd = rest.find_first_of("/?#");
    parts.authority = std::string(rest.substr(0, authorityEnd));
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    std::string_view hostPort = parts.authority;
    // User info goes first, or the colon in "user:pw@host" would be taken for the port's.
    if (auto at = hostPort.rfind('@'); at != std::string_view::npos) hostPort.remove_prefix(at + 1);
    if (hostPort.starts_with("[")) {
        const auto close = hostPort.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // The brackets stay in the host, and colons inside them are not port separators:
        // "[::1]:80" gives "[::1]" and leaves ":80".
        parts.host = std::string(hostPort.substr(0, close + 1));
        hostPort.remove_prefix(close + 1);
        if (!hostPort.empty() && hostPort.front() != ':') return std::nullopt;
    } else {
        const auto portColon = hostPort.find(':');
        parts.host = std::string(hostPort.substr(0, portColon));
        hostPort = portColon == std::string_view::npos ? std::string_view() : hostPort.substr(portColon);
    }
    // Both branches leave either nothing or a colon and the port. An empty port, as in "host:",
    // passes.
    if (!hostPort.empty()) {
        const auto port = hostPort.substr(1);
        if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) || port.size() > 5)
            return std::nullopt;
    }
    if (parts.host.empty()) return std::nullopt;
    // The fragment is cut before the query because it may hold a "?" itself: "/a#b?c" has the
    // fragment "b?c" and no query.
    const auto fragmentStart = rest.find('#');
    if (fragmentStart != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(fragmentStart + 1));
        rest = rest.substr(0, fragmentStart);
    }
    const auto queryStart = rest.find('?');
    if (queryStart != std::string_view::npos) {
        parts.query = std::string(rest.substr(queryStart + 1));
        rest = rest.substr(0, queryStart);
    }
    parts.path = std::string(rest);
    return parts;
}

std::string percentEncodePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        // Only a "%" followed by two hex digits is an escape: "a%2Fb" stays, while "100%" becomes
        // "100%25".
        if (c == '%' && i + 2 < path.size() && isHex(static_cast<unsigned char>(path[i + 1])) &&
            isHex(static_cast<unsigned char>(path[i + 2]))) {
            out += path.substr(i, 3);
            i += 2;
        } else if (isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || c == '/') {
            out += static_cast<char>(c);
        } else {
            // "?" and "#" also end up here, so a path cannot start a query or a fragment by
            // accident.
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string percentEncodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // "%" is escaped too, so this must run once only: a second pass turns "%20" into "%2520".
        if (isUnreserved(c)) out += ch;
        else appendEscaped(out, c);
    }
    return out;
}

std::string percentEncodeUnsafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // "%" stays whatever follows it, unlike in percentEncodePath().
        const bool kept = isUnreserved(c) || isSubDelim(c) || c == '%' || c == ':' || c == '/' || c == '?' ||
                          c == '#' || c == '[' || c == ']' || c == '@';
        if (kept) out += ch;
        else appendEscaped(out, c);
    }
    return out;
}

} // namespace tundo::platform
