#pragma once

// The wire format of Engine.IO v4 (over WebSocket only) and Socket.IO v5:
// parsing what the server sends and writing what the client sends. Pure
// functions; data items are carried as JSON texts.

#include "Platform/SocketIO/WebSocketConnection.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo::platform::socketio {

enum class EnginePacketType : char {
    open = '0',
    close = '1',
    ping = '2',
    pong = '3',
    message = '4',
    upgrade = '5',
    noop = '6',
};

struct EnginePacket {
    EnginePacketType type;
    // What follows the type character.
    std::string_view data;
};

// Nothing for an empty text or an unknown type.
std::optional<EnginePacket> parseEnginePacket(std::string_view text);

// The server's open packet: {"sid", "pingInterval", "pingTimeout", ...}.
struct EngineHandshake {
    std::string sid;
    std::chrono::milliseconds pingInterval{0};
    std::chrono::milliseconds pingTimeout{0};
};

// Nothing unless the text is an object with a text "sid" and two
// non-negative integer intervals.
std::optional<EngineHandshake> parseEngineHandshake(std::string_view json);

enum class PacketType {
    connect = 0,
    disconnect = 1,
    event = 2,
    ack = 3,
    connectError = 4,
    binaryEvent = 5,
    binaryAck = 6,
};

// One Socket.IO packet (the data of an Engine.IO message).
struct Packet {
    PacketType type = PacketType::event;
    std::string nsp = "/";
    std::optional<std::uint64_t> ackId;
    // Binary frames that follow a binary packet.
    std::size_t attachments = 0;
    // The JSON text after the header, empty when there is none.
    std::string data;
    // Events only: the name and the JSON text of each data item after it.
    std::string eventName;
    std::vector<std::string> eventItems;
};

// Nothing when the header is malformed, the data is not JSON, or an event's
// data is not an array starting with a text name. Binary packets are parsed
// only as far as their header (their data refers to the attachments).
std::optional<Packet> parsePacket(std::string_view text);

// Engine.IO texts the client sends.
inline constexpr std::string_view connectFrame = "40";
inline constexpr std::string_view disconnectFrame = "41";
std::string pongFrame(std::string_view pingData);
// 42["name",item,...]; each item must be JSON text.
std::string eventFrame(std::string_view name, const std::vector<std::string>& items);

// `text` as a JSON string literal, quotes included.
std::string jsonQuoted(std::string_view text);

// The WebSocket endpoint of a Socket.IO server whose base URL is `baseURL`
// (http, https, ws or wss): the base URL's path is replaced by `path`, and the
// Engine.IO query is appended. Nothing when the URL cannot be used.
std::optional<WebSocketEndpoint> endpointFor(std::string_view baseURL, std::string_view path = "/socket.io/");

} // namespace tundo::platform::socketio
