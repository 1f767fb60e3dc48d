/*
 * Turns a link into a screen route, or into nothing when the link is malformed or unknown. The
 * text is first split into decoded parts, the agreement id is picked out of the query, and the
 * scheme then decides how the host is treated: a web link must name a known host, while in an app
 * link the host is the first path segment. Both kinds end in the same table, routeFromSegments.
 * Nothing is stored between calls.
 */
#include "Tundo/Shell/DeepLink.h"

#include "Platform/Text/Utf8.h"
#include "Tundo/Components/TextRules.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tundo {

namespace {

// What a link is made of once split: the parts the routing reads, decoded.
struct LinkParts {
    std::string scheme;             // as written
    std::optional<std::string> host;  // present only with an authority
    std::vector<std::string> segments;  // the path's non-empty segments
    std::optional<std::string> query;   // raw, without the "?"
};

// The cast is needed because isalpha is undefined for negative values, which a plain char can
// hold.
bool isSchemeStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// Characters a URL cannot hold as they are: controls, spaces, non-ASCII bytes
// and the few printable ones that must always be escaped.
bool isForbidden(char c) {
    // Compared as unsigned, so bytes from 0x80 up land in the upper range instead of turning
    // negative. The percent sign is not listed, since split checks escapes separately.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return true;
    return std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos;
}

// Returns -1 for anything but a hex digit, which callers test before combining two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding; none for a broken escape or text that is not UTF-8.
std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must exist: in "%4" the index 0 + 2 equals the size 2, so it is refused,
        // while "%41" has size 3 and gives 4 * 16 + 1 = 65, the letter A.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // Checked on the whole result, because one character may be spread over several escapes. A
    // plus sign is left as it is and does not become a space.
    if (!platform::isValidUtf8(out)) return std::nullopt;
    return out;
}

// Works from the outside in: scheme, fragment, query, authority, then path. Each step cuts its
// part off, so the order decides which delimiter counts.
std::optional<LinkParts> split(std::string_view url) {
    if (url.empty() || std::any_of(url.begin(), url.end(), isForbidden)) return std::nullopt;
    // Covers the whole link, including the fragment that is dropped later, so a broken escape
    // anywhere rejects it.
    for (std::size_t i = url.find('%'); i != std::string_view::npos; i = url.find('%', i + 1))
        if (i + 2 >= url.size() || hexValue(url[i + 1]) < 0 || hexValue(url[i + 2]) < 0) return std::nullopt;

    LinkParts parts;
    // A scheme is letters, digits and "+-." before the first ":" that comes
    // ahead of any "/", "?" or "#"; without one there is nothing to route.
    std::size_t colon = url.find(':');
    // A colon after one of these belongs to a path, query or fragment: "/a:b" has no scheme.
    std::size_t delimiter = url.find_first_of("/?#");
    if (colon == std::string_view::npos || colon == 0 || (delimiter != std::string_view::npos && delimiter < colon))
        return std::nullopt;
    std::string_view scheme = url.substr(0, colon);
    if (!isSchemeStart(scheme.front()) || !std::all_of(scheme.begin(), scheme.end(), isSchemeChar)) return std::nullopt;
    parts.scheme = std::string(scheme);
    std::string_view rest = url.substr(colon + 1);

    // The fragment goes before the query is looked for, so a "?" behind the "#" does not start a
    // query. A second "#" makes the link invalid.
    if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        if (rest.find('#', hash + 1) != std::string_view::npos) return std::nullopt;
        rest = rest.substr(0, hash);
    }
    if (std::size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }

    // Without "//" the rest is all path and host stays absent, which is different from the empty
    // host of a link with three slashes.
    std::string_view path = rest;
    if (rest.substr(0, 2) == "//") {
        std::string_view afterSlashes = rest.substr(2);
        std::size_t slash = afterSlashes.find('/');
        std::string_view authority = afterSlashes.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : afterSlashes.substr(slash);

        // Whatever precedes the last "@" is user information; the host compared later is the part
        // after it.
        if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
        std::string_view host = authority;
        std::string_view port;
        // A bracketed host contains colons of its own, so the port is looked for only behind the
        // closing bracket. The brackets stay part of the host.
        if (authority.substr(0, 1) == "[") {
            std::size_t close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                port = after.substr(1);
            }
        } else if (std::size_t portColon = authority.find(':'); portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
        // The port is checked and then dropped. An empty one passes, and "host:1:2" fails because
        // "1:2" is not all digits.
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
        auto decodedHost = decode(host);
        if (!decodedHost) return std::nullopt;
        parts.host = std::move(*decodedHost);
    }

    std::size_t start = 0;
    // Segments are decoded after the split, so "%2F" stays inside its segment as a slash. Empty
    // pieces are skipped: "/tasks//42/" gives "tasks" and "42". At the last piece end equals the
    // size, so start moves past it and the loop stops.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view raw = path.substr(start, end - start);
        if (!raw.empty()) {
            auto segment = decode(raw);
            if (!segment) return std::nullopt;
            parts.segments.push_back(std::move(*segment));
        }
        start = end + 1;
    }
    return parts;
}

// The value of the first query item named exactly "agreementId"; an item
// without "=" has no value. A query that does not decode gives none.
std::optional<std::string> agreementIdFrom(const std::optional<std::string>& query) {
    if (!query || query->empty()) return std::nullopt;
    std::string_view rest = *query;
    while (true) {
        std::size_t amp = rest.find('&');
        std::string_view item = rest.substr(0, amp);
        std::size_t equals = item.find('=');
        // A name that does not decode is passed over and the search goes on. The first matching
        // name ends it, whether or not its value is usable.
        auto name = decode(item.substr(0, equals));
        if (name && *name == DeepLink::agreementIdQueryKey) {
            if (equals == std::string_view::npos) return std::nullopt;
            // Cut at the first "=", so later ones belong to the value. An empty value comes back
            // as an empty string, which routeFromSegments treats as no id.
            return decode(item.substr(equals + 1));
        }
        if (amp == std::string_view::npos) return std::nullopt;
        rest = rest.substr(amp + 1);
    }
}

std::string lowercased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Matches names exactly, case included, and mostly ignores surplus segments, so "wallet/x" still
// opens the wallet. An unknown first segment gives no route.
std::optional<Route> routeFromSegments(const std::vector<std::string>& segments,
                                       const std::optional<std::string>& agreementId) {
    if (segments.empty()) return std::nullopt;
    const std::string& first = segments[0];
    const std::size_t n = segments.size();
    // These give an empty view for a missing segment, so comparing them needs no length check.
    auto s1 = [&]() -> std::string_view { return n >= 2 ? std::string_view(segments[1]) : std::string_view(); };
    auto s2 = [&]() -> std::string_view { return n >= 3 ? std::string_view(segments[2]) : std::string_view(); };

    if (first == "home") return Route::home();
    if (first == "tasks") {
        if (n == 1) return Route::tasks(0, std::nullopt);
        // The agreement wins over the task, but only when a task segment is there:
        // "tasks/42?agreementId=7" opens agreement 7, while "tasks?agreementId=7" opens the list.
        if (agreementId && !agreementId->empty()) return Route::agreementDetail(*agreementId);
        return Route::taskDetail(segments[1]);
    }
    if (first == "agreements") return n == 1 ? Route::agreements() : Route::agreementDetail(segments[1]);
    // Where a direct offer and its counter-offers are answered.
    if (first == "offers") return Route::offers();
    if (first == "helper") return n == 1 ? Route::helpers() : Route::helperProfile(segments[1]);
    if (first == "find-helpers") return Route::helpers();
    if (first == "inbox") return n == 1 ? Route::conversations() : Route::chat(segments[1]);
    if (first == "wallet") return Route::wallet();
    if (first == "earnings") return Route::earnings();
    if (first == "profile" || first == "me") return Route::profile();
    // The password has its own screen beside the security screen's section,
    // which the settings hub leads to; a link can open it directly.
    if (first == "settings") return n >= 2 && s1() == "password" ? Route::changePassword() : Route::settings();
    if (first == "account") return n >= 2 && s1() == "subscription" ? Route::subscription() : Route::settings();
    if (first == "email") return Route::email();
    if (first == "badges") return Route::badges();
    if (first == "reviews") return Route::reviews();
    if (first == "vouches") return Route::vouches();
    if (first == "emergency") return Route::emergency();
    if (first == "support")
        return n >= 3 && s1() == "tickets" ? Route::supportTicketDetail(segments[2]) : Route::supportTickets();
    if (first == "search") return n >= 2 && s1() == "saved" ? Route::savedSearches() : Route::search();
    if (first == "invoices" || first == "direct-invoices") {
        if (n == 1) return Route::directInvoices();
        // Must precede the detail route, which would otherwise take "invoices/9/qr" as plain
        // invoice 9.
        if (n >= 3 && s2() == "qr") return Route::directInvoiceQr(segments[1]);
        return Route::directInvoiceDetail(segments[1]);
    }
    if (first == "community") {
        // The longer match comes first, since the "people" test below would also accept it. Posts
        // or tags without an id fall through to the feed.
        if (n >= 3 && s1() == "people" && s2() == "requests") return Route::friends(FriendsTab::requests);
        if (n == 1) return Route::communityFeed();
        if (s1() == "people") return Route::friends(FriendsTab::friends);
        if (n >= 3 && s1() == "posts") return Route::communityPostDetail(segments[2]);
        if (n >= 3 && s1() == "tags") return Route::communityTagFeed(segments[2]);
        return Route::communityFeed();
    }
    return std::nullopt;
}

} // namespace

std::optional<Route> DeepLink::route(std::string_view url) {
    auto parts = split(url);
    if (!parts) return std::nullopt;
    std::optional<std::string> agreementId = agreementIdFrom(parts->query);

    if (parts->scheme == "https") {
        if (!parts->host) return std::nullopt;
        // Host names do not depend on case, so the host is lowered before the comparison. The path
        // keeps its case.
        std::string host = lowercased(*parts->host);
        if (host != webHost && host != wwwWebHost) return std::nullopt;
        if (parts->segments.empty()) return Route::home();
        const std::string& first = parts->segments.front();
        if (first == "me") return Route::profile();
        // At least one character must follow the "@"; a lone "@" goes on to the table and finds no
        // route there.
        if (first.size() >= 2 && first.front() == '@') return Route::helperProfile(first.substr(1));
        return routeFromSegments(parts->segments, agreementId);
    }
    if (parts->scheme == appScheme) {
        // In an app link the first word sits where a host would be: with "//tasks/42" after the
        // scheme, "tasks" is the host and is put back in front of "42". An empty host adds
        // nothing.
        if (parts->host && !parts->host->empty()) parts->segments.insert(parts->segments.begin(), *parts->host);
        return routeFromSegments(parts->segments, agreementId);
    }
    return std::nullopt;
}

// Accepts a full link or a path. A leading slash gets the web origin put in front, so paths go
// through the same checks as web links; absent or blank text gives no route.
std::optional<Route> DeepLink::routeFromActionURL(const std::optional<std::string>& actionURL) {
    if (!actionURL) return std::nullopt;
    std::string_view text = trimmingWhitespaceAndNewlines(*actionURL);
    if (text.empty()) return std::nullopt;
    if (text.front() == '/') return route(std::string(webOrigin) + std::string(text));
    return route(text);
}

} // namespace tundo
