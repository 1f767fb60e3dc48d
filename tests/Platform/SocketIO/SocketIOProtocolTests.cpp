/*
 * Checks the text protocol beneath the socket without opening a connection: reading Engine.IO
 * packets and the handshake, reading Socket.IO packets, writing frames and turning a base URL into
 * an endpoint. The two layers nest: an Engine.IO message carries a Socket.IO packet as its data,
 * which is why parsePacket is given text such as 2["hello"] while eventFrame writes 42["hello"].
 * Input that cannot be read gives an empty result, so the tests assert that there is one before
 * looking inside it.
 */
#include "Platform/SocketIO/SocketIOProtocol.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::socketio;
using namespace std::chrono_literals;

TEST(EnginePacket, ReadsTypeAndData) {
    // The first character is the type and the rest is handed on as it came; the JSON is not read
    // at this step.
    auto open = parseEnginePacket(R"(0{"sid":"a"})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->type, EnginePacketType::open);
    EXPECT_EQ(open->data, R"({"sid":"a"})");

    auto ping = parseEnginePacket("2");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->type, EnginePacketType::ping);
    EXPECT_EQ(ping->data, "");

    // A type digit is required, and 7 is the first digit past the Engine.IO types, which run from
    // 0 to 6.
    EXPECT_FALSE(parseEnginePacket(""));
    EXPECT_FALSE(parseEnginePacket("7"));
    EXPECT_FALSE(parseEnginePacket("x"));
}

TEST(EngineHandshake, ReadsSessionAndPingTimes) {
    // The ping times are in milliseconds. Keys that are not checked here, such as upgrades and
    // maxPayload, do not keep the packet from being read.
    auto handshake = parseEngineHandshake(
        R"({"sid":"lv_VI97HAXpY6yYWAAAC","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->sid, "lv_VI97HAXpY6yYWAAAC");
    EXPECT_EQ(handshake->pingInterval, 25000ms);
    EXPECT_EQ(handshake->pingTimeout, 20000ms);
}

TEST(EngineHandshake, RejectsIncompleteOrMistypedOpenPackets) {
    // After the texts that are no JSON object come a missing or numeric sid, then a pingInterval
    // that is missing, a string, negative or fractional.
    for (const char* text : {
             "",
             "[]",
             "not json",
             R"({"pingInterval":1,"pingTimeout":1})",
             R"({"sid":1,"pingInterval":1,"pingTimeout":1})",
             R"({"sid":"a","pingTimeout":1})",
             R"({"sid":"a","pingInterval":"1","pingTimeout":1})",
             R"({"sid":"a","pingInterval":-5,"pingTimeout":1})",
             R"({"sid":"a","pingInterval":1.5,"pingTimeout":1})",
         }) {
        EXPECT_FALSE(parseEngineHandshake(text)) << text;
    }
}

// What a packet text should be read as. The items are raw JSON text without the event name; name
// and items stay empty for anything but a plain event.
struct PacketCase {
    const char* text;
    PacketType type;
    const char* nsp;
    // Optional, so that a packet without an acknowledgement id differs from one with id 0.
    std::optional<std::uint64_t> ackId;
    // The count written before the "-" of a binary packet; 0 for the other types.
    std::size_t attachments;
    const char* eventName;
    std::vector<std::string> items;
};

class PacketParsing : public ::testing::TestWithParam<PacketCase> {};

TEST_P(PacketParsing, ReadsHeaderAndItems) {
    const auto& expected = GetParam();
    auto packet = parsePacket(expected.text);
    ASSERT_TRUE(packet) << expected.text;
    EXPECT_EQ(packet->type, expected.type);
    EXPECT_EQ(packet->nsp, expected.nsp);
    EXPECT_EQ(packet->ackId, expected.ackId);
    EXPECT_EQ(packet->attachments, expected.attachments);
    EXPECT_EQ(packet->eventName, expected.eventName);
    EXPECT_EQ(packet->eventItems, expected.items);
}

// The header is read left to right: type, attachment count with "-", namespace up to the comma,
// acknowledgement id. So 52-/chat,3[...] is type 5 with 2 attachments in /chat and id 3, while
// 212[...] is type 2 with id 12. Without a namespace it is "/". Binary packets give their header
// only: the name "file" is not reported.
INSTANTIATE_TEST_SUITE_P(
    Packets, PacketParsing,
    ::testing::Values(
        PacketCase{"0", PacketType::connect, "/", {}, 0, "", {}},
        PacketCase{R"(0{"sid":"x"})", PacketType::connect, "/", {}, 0, "", {}},
        PacketCase{"0/admin,", PacketType::connect, "/admin", {}, 0, "", {}},
        PacketCase{"1", PacketType::disconnect, "/", {}, 0, "", {}},
        PacketCase{"1/admin,", PacketType::disconnect, "/admin", {}, 0, "", {}},
        PacketCase{R"(4{"message":"Not authorized"})", PacketType::connectError, "/", {}, 0, "", {}},
        PacketCase{R"(2["hello"])", PacketType::event, "/", {}, 0, "hello", {}},
        PacketCase{R"(2["hello",{"a":1},[2,3],"x",4.5,true,null])", PacketType::event, "/", {}, 0, "hello",
                   {R"({"a":1})", "[2,3]", R"("x")", "4.5", "true", "null"}},
        // Items are kept as the server wrote them, nested brackets in strings included.
        PacketCase{R"(2[ "n" , {"s":"a]b}\"c","n":{"d":[1,{}]}} , [] ])", PacketType::event, "/", {}, 0, "n",
                   {R"({"s":"a]b}\"c","n":{"d":[1,{}]}})", "[]"}},
        PacketCase{R"(212["ask",{"q":1}])", PacketType::event, "/", 12, 0, "ask", {R"({"q":1})"}},
        PacketCase{R"(2/chat,["hi",1])", PacketType::event, "/chat", {}, 0, "hi", {"1"}},
        PacketCase{R"(2/chat,7["hi"])", PacketType::event, "/chat", 7, 0, "hi", {}},
        PacketCase{"3/chat,7[]", PacketType::ack, "/chat", 7, 0, "", {}},
        PacketCase{R"(51-["file",{"_placeholder":true,"num":0}])", PacketType::binaryEvent, "/", {}, 1, "", {}},
        PacketCase{R"(52-/chat,3["file",{"_placeholder":true,"num":0},{"_placeholder":true,"num":1}])",
                   PacketType::binaryEvent, "/chat", 3, 2, "", {}},
        PacketCase{"61-5[{\"_placeholder\":true,\"num\":0}]", PacketType::binaryAck, "/", 5, 1, "", {}}));

TEST(PacketParsing, RejectsMalformedPackets) {
    // The last three are binary packets with no count, with a count that is not a number, and with
    // a count that lacks its "-".
    for (const char* text : {
             "",
             "9",
             "x[]",
             "2",                  // an event needs data
             "2{}",                // ... an array
             "2[]",                // ... with a name
             "2[1]",               // ... that is text
             R"(2["a",)",          // ... and well-formed JSON
             R"(2["a"] trailing)",
             "5[\"a\"]",           // a binary packet needs its count
             "5x-[\"a\"]",
             "51[\"a\"]",
         }) {
        EXPECT_FALSE(parsePacket(text)) << text;
    }
}

TEST(Frames, WriteEventsWithQuotedNameAndItemsAsGiven) {
    // The leading 42 is an Engine.IO message (4) holding a Socket.IO event (2). Only the name is
    // quoted; the items go in unchanged, so a caller has to pass each one as finished JSON, quotes
    // included.
    EXPECT_EQ(eventFrame("switch_neighborhood", {}), R"(42["switch_neighborhood"])");
    EXPECT_EQ(eventFrame("join", {R"({"id":"7"})"}), R"(42["join",{"id":"7"}])");
    EXPECT_EQ(eventFrame("two", {"1", "[true]"}), R"(42["two",1,[true]])");
    EXPECT_EQ(eventFrame("quo\"te", {}), R"(42["quo\"te"])");
    // A pong is the digit 3 followed by whatever data the ping carried.
    EXPECT_EQ(pongFrame(""), "3");
    EXPECT_EQ(pongFrame("probe"), "3probe");
    EXPECT_EQ(connectFrame, "40");
    EXPECT_EQ(disconnectFrame, "41");
}

TEST(Frames, QuoteEscapesWhatJsonRequires) {
    EXPECT_EQ(jsonQuoted("plain"), R"("plain")");
    EXPECT_EQ(jsonQuoted("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(jsonQuoted("line\nbreak\ttab\r"), R"("line\nbreak\ttab\r")");
    EXPECT_EQ(jsonQuoted(std::string("\x01\x1f", 2)), R"("\u0001\u001f")");
    // UTF-8 passes through byte for byte; JSON asks for escapes only for quotes, backslashes and
    // characters below 0x20.
    EXPECT_EQ(jsonQuoted("caf\xC3\xA9 \xE2\x9C\x93"), "\"caf\xC3\xA9 \xE2\x9C\x93\"");
}

// host is the bare name to connect to, while hostHeader is what the request says: it keeps IPv6
// brackets and adds the port unless that is the scheme's default.
struct EndpointCase {
    const char* url;
    bool secure;
    const char* host;
    std::uint16_t port;
    const char* hostHeader;
};

class EndpointFromBaseURL : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(EndpointFromBaseURL, ReplacesThePathAndAddsTheEngineQuery) {
    const auto& expected = GetParam();
    auto endpoint = endpointFor(expected.url);
    ASSERT_TRUE(endpoint) << expected.url;
    EXPECT_EQ(endpoint->secure, expected.secure);
    EXPECT_EQ(endpoint->host, expected.host);
    EXPECT_EQ(endpoint->port, expected.port);
    EXPECT_EQ(endpoint->hostHeader, expected.hostHeader);
    // The same target for every case: the path, query and fragment of the base URL are dropped.
    EXPECT_EQ(endpoint->target, "/socket.io/?EIO=4&transport=websocket");
}

// A missing port comes from the scheme, 443 for https and wss. So localhost:80 over http gives the
// header "localhost", while host:8443 over https keeps its port. Scheme and host are matched in
// any case and the host is lowered, [::1] loses its brackets for connecting, and user:pw@ is left
// out of both.
INSTANTIATE_TEST_SUITE_P(
    URLs, EndpointFromBaseURL,
    ::testing::Values(EndpointCase{"https://api.tundo.ca/", true, "api.tundo.ca", 443, "api.tundo.ca"},
                      EndpointCase{"https://api.tundo.ca", true, "api.tundo.ca", 443, "api.tundo.ca"},
                      EndpointCase{"HTTPS://API.Tundo.ca/v2/?x=1#f", true, "api.tundo.ca", 443, "api.tundo.ca"},
                      EndpointCase{"http://127.0.0.1:15079/", false, "127.0.0.1", 15079, "127.0.0.1:15079"},
                      EndpointCase{"http://localhost:80/", false, "localhost", 80, "localhost"},
                      EndpointCase{"https://host:8443/base", true, "host", 8443, "host:8443"},
                      EndpointCase{"ws://[::1]:3000/", false, "::1", 3000, "[::1]:3000"},
                      EndpointCase{"wss://[2001:db8::1]/", true, "2001:db8::1", 443, "[2001:db8::1]"},
                      EndpointCase{"http://user:pw@host:81/", false, "host", 81, "host:81"}));

TEST(EndpointFromBaseURL, UsesTheGivenPath) {
    // A given path replaces the default one. A missing leading slash is added, but a missing
    // trailing one is not: "rt" becomes "/rt".
    EXPECT_EQ(endpointFor("http://h/", "/rt/")->target, "/rt/?EIO=4&transport=websocket");
    EXPECT_EQ(endpointFor("http://h/", "rt")->target, "/rt?EIO=4&transport=websocket");
}

TEST(EndpointFromBaseURL, RejectsUnusableURLs) {
    // Ports must lie in 1 to 65535: 65536 would wrap to 0 in the 16-bit field, and 0 itself is
    // refused. The others lack a usable scheme or host, or have a stray letter, an unclosed
    // bracket, text after a bracket or a space.
    for (const char* url : {"", "api.tundo.ca", "ftp://host/", "https:///path", "http://:80/", "http://host:0/",
                            "http://host:65536/", "http://host:8o/", "http://[::1/", "http://[::1]x/",
                            "http://ho st/"}) {
        EXPECT_FALSE(endpointFor(url)) << url;
    }
}
