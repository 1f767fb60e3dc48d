// URL parsing and building: the absolute URLs of the client's configuration
// and the request URLs built from paths, arguments and query values.
// Input: NUL-separated fields (URL, path, path argument, query name, query
// value). Oracles: nothing throws; a parsed URL writes back as the text it
// came from (scheme in lower case) and parses again to the same parts; path
// encoding is idempotent and keeps what the text decodes to; a component
// encodes to unreserved characters and escapes only and decodes back; a path
// argument stays one segment that is never a dot segment; no path or query
// text changes the host of a built URL; the realtime endpoint of a URL has a
// host and a port.

#include "fuzz/FuzzSupport.h"
#include "Platform/Http/Url.h"
#include "Platform/SocketIO/SocketIOProtocol.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using tundo::platform::UrlParts;

bool sameParts(const UrlParts& a, const UrlParts& b) {
    return a.scheme == b.scheme && a.authority == b.authority && a.host == b.host && a.path == b.path &&
           a.query == b.query && a.fragment == b.fragment;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes every well-formed "%XX"; anything else stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Only unreserved characters and complete escapes.
bool isComponentText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isUnreserved(static_cast<unsigned char>(text[i]))) continue;
        if (text[i] != '%' || i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            return false;
        i += 2;
    }
    return true;
}

bool isPathText(std::string_view text) {
    for (unsigned char c : text)
        if (!isUnreserved(c) && std::string_view("!$&'()*+,;=:@/%").find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    return true;
}

std::vector<std::string_view> segmentsOf(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        out.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) return out;
        start = slash + 1;
    }
}

void checkParse(std::string_view text) {
    const auto parts = tundo::platform::parseAbsoluteUrl(text);
    if (!parts) return;
    FUZZ_REQUIRE(!parts->host.empty());
    const auto colon = text.find(':');
    std::string lowered(text);
    for (std::size_t i = 0; i < colon; ++i) lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[i])));
    const std::string written = parts->toString();
    FUZZ_REQUIRE_MSG(written == lowered, written);
    const auto again = tundo::platform::parseAbsoluteUrl(written);
    FUZZ_REQUIRE(again && sameParts(*again, *parts));

    const auto endpoint = tundo::platform::socketio::endpointFor(text);
    if (endpoint) {
        FUZZ_REQUIRE(!endpoint->host.empty());
        FUZZ_REQUIRE(endpoint->port != 0);
        FUZZ_REQUIRE(endpoint->target.rfind("/socket.io/?", 0) == 0);
    }
}

void checkEncoders(std::string_view path, std::string_view argument, std::string_view name, std::string_view value) {
    using namespace tundo::platform;
    const std::string encodedPath = percentEncodePath(path);
    FUZZ_REQUIRE(isPathText(encodedPath));
    FUZZ_REQUIRE(percentEncodePath(encodedPath) == encodedPath);
    FUZZ_REQUIRE(percentDecoded(encodedPath) == percentDecoded(path));

    for (std::string_view text : {argument, name, value}) {
        const std::string component = percentEncodeComponent(text);
        FUZZ_REQUIRE(isComponentText(component));
        FUZZ_REQUIRE(percentDecoded(component) == text);
    }

    const std::string segment = tundo::pathSegment(argument);
    FUZZ_REQUIRE(segment != "." && segment != "..");
    FUZZ_REQUIRE(segment.find('/') == std::string::npos);
    FUZZ_REQUIRE(percentDecoded(segment) == argument);

    const std::string apiPath = tundo::apiPath("/api/tasks/{}/offers/{}", argument, name);
    const auto segments = segmentsOf(apiPath);
    FUZZ_REQUIRE_MSG(segments.size() == 6 && segments[1] == "api" && segments[4] == "offers", apiPath);
    FUZZ_REQUIRE(percentDecoded(segments[3]) == argument && percentDecoded(segments[5]) == name);

    // A request URL as the client builds one under its base.
    const std::string built = "https://api.tundo.ca/v1/" + encodedPath + "?" + percentEncodeComponent(name) + "=" +
                              percentEncodeComponent(value);
    const auto parts = parseAbsoluteUrl(built);
    FUZZ_REQUIRE_MSG(parts.has_value(), built);
    FUZZ_REQUIRE(parts->host == "api.tundo.ca" && parts->authority == "api.tundo.ca");
    FUZZ_REQUIRE(parts->path == "/v1/" + encodedPath && !parts->fragment);
    FUZZ_REQUIRE(parts->query == percentEncodeComponent(name) + "=" + percentEncodeComponent(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto f = tundo::fuzz::fields(tundo::fuzz::asText(data, size), 5);
    try {
        checkParse(f[0]);
        checkEncoders(f[1], f[2], f[3], f[4]);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("URL parsing and building never throw", __FILE__, __LINE__, e.what());
    }
    return 0;
}
