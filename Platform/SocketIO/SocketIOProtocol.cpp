/*
 * Turns the texts of a Socket.IO connection into packets and back, and works out where to connect.
 * A received text goes through parseEnginePacket first; its data then goes to parseEngineHandshake
 * for an open packet or to parsePacket for a message. Boost.JSON checks the data, after which a
 * small scanner cuts an event's arguments out of the same text without rewriting them. The parsers
 * report bad input as an empty optional.
 */
#include "Platform/SocketIO/SocketIOProtocol.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tundo::platform::socketio {

namespace {

// The four characters JSON allows between tokens; std::isspace would also take vertical tab and
// form feed.
bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skipSpace(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isJsonSpace(text[pos])) ++pos;
    return pos;
}

// Past the string literal starting at `pos` (which holds the opening quote).
std::size_t skipString(std::string_view text, std::size_t pos) {
    ++pos;
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '\\') ++pos;
        else if (c == '"') break;
    }
    return pos;
}

// Past the JSON value starting at `pos`. The text is known to be valid JSON.
std::size_t skipValue(std::string_view text, std::size_t pos) {
    if (text[pos] == '"') return skipString(text, pos);
    if (text[pos] == '{' || text[pos] == '[') {
        // One count serves both kinds of bracket, because valid JSON already pairs them. Strings
        // are skipped whole, so the brace inside {"a":"}"} is not counted.
        int depth = 0;
        while (pos < text.size()) {
            char c = text[pos];
            if (c == '"') {
                pos = skipString(text, pos);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            else if (c == '}' || c == ']') --depth;
            ++pos;
            if (depth == 0) break;
        }
        return pos;
    }
    // A number, true, false or null has no closing mark, so it runs up to the next separator,
    // bracket or space.
    while (pos < text.size() && text[pos] != ',' && text[pos] != ']' && text[pos] != '}' && !isJsonSpace(text[pos]))
        ++pos;
    return pos;
}

// The texts of the elements of a valid top-level JSON array, as they stand.
std::vector<std::string_view> arrayElements(std::string_view text) {
    // ["msg", {"a":[1,2]}, 7] gives the texts "msg" (quotes included), {"a":[1,2]} and 7. They are
    // views into `text` and last only as long as it does.
    std::vector<std::string_view> elements;
    std::size_t pos = skipSpace(text, 0) + 1;
    for (;;) {
        pos = skipSpace(text, pos);
        if (pos >= text.size() || text[pos] == ']') break;
        std::size_t end = skipValue(text, pos);
        elements.push_back(text.substr(pos, end - pos));
        pos = skipSpace(text, end);
        if (pos < text.size() && text[pos] == ',') ++pos;
    }
    return elements;
}

// Moves `pos` past the digits. Gives nothing, with `pos` unmoved, when there are none; a number
// too large for 64 bits also gives nothing, but `pos` has then moved.
std::optional<std::uint64_t> parseDigits(std::string_view text, std::size_t& pos) {
    std::size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos == start) return std::nullopt;
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + pos, value);
    if (ec != std::errc() || ptr != text.data() + pos) return std::nullopt;
    return value;
}

// Takes integers only: 25000 is accepted, while 25000.0, -1, a text or a missing key gives
// nothing.
std::optional<std::chrono::milliseconds> milliseconds(const boost::json::object& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    const auto& value = it->value();
    if (value.is_int64() && value.get_int64() >= 0) return std::chrono::milliseconds(value.get_int64());
    if (value.is_uint64() && value.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return std::chrono::milliseconds(static_cast<std::int64_t>(value.get_uint64()));
    return std::nullopt;
}

std::string lowercased(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

} // namespace

std::optional<EnginePacket> parseEnginePacket(std::string_view text) {
    if (text.empty() || text[0] < '0' || text[0] > '6') return std::nullopt;
    // The enum's values are the digit characters themselves, so the cast needs no table. The data
    // is a view, so the caller must keep `text` alive while using it.
    return EnginePacket{static_cast<EnginePacketType>(text[0]), text.substr(1)};
}

std::optional<EngineHandshake> parseEngineHandshake(std::string_view json) {
    boost::system::error_code ec;
    auto value = boost::json::parse(json, ec);
    if (ec || !value.is_object()) return std::nullopt;
    const auto& object = value.get_object();
    auto sid = object.find("sid");
    if (sid == object.end() || !sid->value().is_string()) return std::nullopt;
    auto interval = milliseconds(object, "pingInterval");
    auto timeout = milliseconds(object, "pingTimeout");
    // Both are required because the socket adds them up to know how long it may wait for a ping.
    if (!interval || !timeout) return std::nullopt;
    return EngineHandshake{std::string(sid->value().get_string()), *interval, *timeout};
}

// Reads the header strictly in wire order: type, attachment count and "-", namespace and ",", ack
// id, then JSON. For 51-/chat,12["file"] that is a binary event with 1 attachment, namespace
// /chat, ack id 12 and data ["file"].
std::optional<Packet> parsePacket(std::string_view text) {
    if (text.empty() || text[0] < '0' || text[0] > '6') return std::nullopt;
    Packet packet;
    packet.type = static_cast<PacketType>(text[0] - '0');
    std::size_t pos = 1;
    const bool binary = packet.type == PacketType::binaryEvent || packet.type == PacketType::binaryAck;
    if (binary) {
        auto count = parseDigits(text, pos);
        if (!count || pos >= text.size() || text[pos] != '-') return std::nullopt;
        packet.attachments = static_cast<std::size_t>(*count);
        ++pos;
    }
    // Without a leading slash the packet keeps the default namespace "/". Without a comma the rest
    // of the text is the namespace, as in 1/chat, and no data is left.
    if (pos < text.size() && text[pos] == '/') {
        std::size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) {
            packet.nsp = std::string(text.substr(pos));
            pos = text.size();
        } else {
            packet.nsp = std::string(text.substr(pos, comma - pos));
            pos = comma + 1;
        }
    }
    if (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        auto id = parseDigits(text, pos);
        if (!id) return std::nullopt;
        packet.ackId = *id;
    }
    std::string_view data = text.substr(pos);
    packet.data = std::string(data);
    // An event cannot do without data, since its name is in there; the other types may come bare.
    if (binary || data.empty()) {
        if (packet.type == PacketType::event) return std::nullopt;
        return packet;
    }

    boost::system::error_code ec;
    auto value = boost::json::parse(data, ec);
    if (ec) return std::nullopt;
    if (packet.type == PacketType::event) {
        if (!value.is_array() || value.get_array().empty() || !value.get_array()[0].is_string()) return std::nullopt;
        packet.eventName = std::string(value.get_array()[0].get_string());
        // The name above is decoded, but the items stay as the server wrote them, number spelling
        // included. Counting from 1 passes over the name.
        auto elements = arrayElements(data);
        for (std::size_t i = 1; i < elements.size(); ++i) packet.eventItems.emplace_back(elements[i]);
    }
    return packet;
}

// The reply repeats the ping's data: a ping carrying "probe" is answered with 3probe.
std::string pongFrame(std::string_view pingData) {
    std::string frame = "3";
    frame += pingData;
    return frame;
}

std::string eventFrame(std::string_view name, const std::vector<std::string>& items) {
    // 4 is the Engine.IO message type and 2 the Socket.IO event type. Name msg with items {"id":1}
    // and 5 gives 42["msg",{"id":1},5]; the items go in unchecked.
    std::string frame = "42[";
    frame += jsonQuoted(name);
    for (const auto& item : items) {
        frame += ',';
        frame += item;
    }
    frame += ']';
    return frame;
}

std::string jsonQuoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        case '\b': quoted += "\\b"; break;
        case '\f': quoted += "\\f"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                quoted += "\\u00";
                quoted += hex[(c >> 4) & 0xf];
                quoted += hex[c & 0xf];
            } else {
                quoted += c;
            }
        }
    }
    quoted += '"';
    return quoted;
}

std::optional<WebSocketEndpoint> endpointFor(std::string_view baseURL, std::string_view path) {
    auto schemeEnd = baseURL.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::string scheme = lowercased(baseURL.substr(0, schemeEnd));
    WebSocketEndpoint endpoint;
    if (scheme == "https" || scheme == "wss") endpoint.secure = true;
    else if (scheme != "http" && scheme != "ws") return std::nullopt;

    std::string_view rest = baseURL.substr(schemeEnd + 3);
    // The authority ends at the first slash, question mark or hash; without one, it is the whole
    // rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Drops any user information, up to the last "@".
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);

    std::string_view host;
    std::string_view port;
    bool ipv6 = false;
    // An IPv6 host has colons of its own, so its port is looked for only after the closing
    // bracket. The brackets are left out of `host` and put back for the header.
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            port = after.substr(1);
        }
        ipv6 = true;
    } else {
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    for (char c : host)
        if (std::isspace(static_cast<unsigned char>(c))) return std::nullopt;

    const std::uint16_t defaultPort = endpoint.secure ? 443 : 80;
    endpoint.port = defaultPort;
    // A colon with nothing after it keeps the default port. Otherwise all of the text must be a
    // number from 1 to 65535, so 80a, 0 and 70000 are refused before the cast could cut them
    // short.
    if (!port.empty()) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc() || ptr != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
        endpoint.port = static_cast<std::uint16_t>(value);
    }
    endpoint.host = lowercased(host);
    endpoint.hostHeader = ipv6 ? "[" + endpoint.host + "]" : endpoint.host;
    // The header names the port only when it differs from the scheme's default: 8443 is added
    // under https, 443 is not.
    if (endpoint.port != defaultPort) endpoint.hostHeader += ":" + std::to_string(endpoint.port);

    std::string target(path);
    // "socket.io/" becomes "/socket.io/" here. The query added next starts with "?", so `path`
    // must not bring a query of its own.
    if (target.empty() || target[0] != '/') target.insert(target.begin(), '/');
    target += "?EIO=4&transport=websocket";
    endpoint.target = std::move(target);
    return endpoint;
}

} // namespace tundo::platform::socketio
