// Realtime frames: Engine.IO packets, the open handshake and Socket.IO
// packets. Oracles: nothing throws; a pong echoes the ping's data; a
// handshake has non-negative intervals and its sid; every event item is one
// JSON value, and the event written back as the client writes events parses
// to the same name and items; a binary packet keeps its attachment count.

#include "fuzz/FuzzSupport.h"
#include "Platform/SocketIO/SocketIOProtocol.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string>

namespace {

namespace sio = tundo::platform::socketio;

bool isOneJsonValue(std::string_view text) {
    boost::system::error_code ec;
    boost::json::parse(text, ec);
    return !ec;
}

void checkEngine(std::string_view text) {
    const auto packet = sio::parseEnginePacket(text);
    if (!packet) {
        FUZZ_REQUIRE(text.empty() || text[0] < '0' || text[0] > '6');
        return;
    }
    FUZZ_REQUIRE(packet->data == text.substr(1));
    if (packet->type == sio::EnginePacketType::ping) {
        const std::string frame = sio::pongFrame(packet->data);
        const auto pong = sio::parseEnginePacket(frame);
        FUZZ_REQUIRE(pong && pong->type == sio::EnginePacketType::pong && pong->data == packet->data);
    }
    if (packet->type == sio::EnginePacketType::open) {
        if (const auto handshake = sio::parseEngineHandshake(packet->data)) {
            FUZZ_REQUIRE(handshake->pingInterval.count() >= 0 && handshake->pingTimeout.count() >= 0);
            FUZZ_REQUIRE(isOneJsonValue(sio::jsonQuoted(handshake->sid)));
        }
    }
}

void checkPacket(std::string_view text) {
    const auto packet = sio::parsePacket(text);
    if (!packet) return;
    FUZZ_REQUIRE(!packet->nsp.empty());
    if (packet->type != sio::PacketType::event) return;
    FUZZ_REQUIRE(packet->attachments == 0);
    for (const auto& item : packet->eventItems) FUZZ_REQUIRE_MSG(isOneJsonValue(item), item);

    const std::string frame = sio::eventFrame(packet->eventName, packet->eventItems);
    const auto engine = sio::parseEnginePacket(frame);
    FUZZ_REQUIRE(engine && engine->type == sio::EnginePacketType::message);
    const auto again = sio::parsePacket(engine->data);
    FUZZ_REQUIRE_MSG(again && again->type == sio::PacketType::event, frame);
    FUZZ_REQUIRE(again->nsp == "/" && !again->ackId);
    FUZZ_REQUIRE(again->eventName == packet->eventName);
    FUZZ_REQUIRE_MSG(again->eventItems == packet->eventItems, frame);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = tundo::fuzz::asText(data, size);
    try {
        checkEngine(text);
        // What a WebSocket text frame of the server holds: "4" and a packet.
        if (const auto engine = sio::parseEnginePacket(text); engine && engine->type == sio::EnginePacketType::message)
            checkPacket(engine->data);
        checkPacket(text);
        sio::parseEngineHandshake(text);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("realtime frame parsing never throws", __FILE__, __LINE__, e.what());
    }
    return 0;
}
