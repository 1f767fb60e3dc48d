#pragma once

// The oracles of the record decoders, for any decodable type T:
// - only DecodingError escapes a decode;
// - the copying decode (a text with no readable room after it), the in-place
//   decode (room after it, filled with bytes that look like more JSON) and
//   the public entry point over a std::string with spare capacity agree on
//   the value or on the error (kind, path and text), and so do the general
//   walk without the typed one and the plain walk without any shortcut;
// - where T encodes: a decoded value encodes, decode(encode(x)) == x, the
//   encoding is stable (encode(decode(encode(x))) == encode(x)) and equal
//   values hash alike.

#include "fuzz/FuzzSupport.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/DecoderChecks.h"

#include <simdjson.h>

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::fuzz {

template <class T> struct Outcome {
    std::optional<T> value;
    std::string error;  // "<kind> <what()>" of the DecodingError
};

template <class T, class Decode> Outcome<T> outcomeOf(Decode&& decode) {
    Outcome<T> outcome;
    try {
        outcome.value.emplace(decode());
    } catch (const DecodingError& e) {
        outcome.error = std::string(toString(e.kind())) + " " + e.what();
        FUZZ_REQUIRE_MSG(!outcome.error.empty(), e.what());
    } catch (const std::exception& e) {
        fail("only DecodingError escapes a decode", __FILE__, __LINE__, e.what());
    } catch (...) {
        fail("only DecodingError escapes a decode", __FILE__, __LINE__, "a non-standard exception");
    }
    return outcome;
}

template <class T> void requireSameOutcome(const Outcome<T>& a, const Outcome<T>& b, const char* which) {
    if (a.value.has_value() != b.value.has_value()) fail("decodes agree on success", __FILE__, __LINE__, which);
    if (a.value) {
        if (!(*a.value == *b.value)) fail("decodes agree on the value", __FILE__, __LINE__, which);
    } else if (a.error != b.error) {
        fail("decodes agree on the error", __FILE__, __LINE__, a.error + " <> " + b.error);
    }
}

template <class T> void checkRoundTrip(const T& value) {
    if constexpr (coding::Directions<T>::encodes) {
        std::string first;
        try {
            first = TundoCoders::encode(value);
        } catch (const std::exception& e) {
            fail("a decoded value encodes", __FILE__, __LINE__, e.what());
        }
        std::optional<T> again;
        try {
            again.emplace(TundoCoders::decode<T>(std::string_view(first)));
        } catch (const std::exception& e) {
            fail("an encoded value decodes", __FILE__, __LINE__, std::string(e.what()) + " in " + first);
        }
        FUZZ_REQUIRE_MSG(*again == value, first);
        FUZZ_REQUIRE_MSG(TundoCoders::encode(*again) == first, first);
        FUZZ_REQUIRE(hashValue(*again) == hashValue(value));
    }
}

// Fills the readable room after the text with more of the text, so that a
// parser reading past the end sees plausible JSON rather than zeros.
inline void fillRoom(char* room, std::size_t size, std::string_view text) {
    for (std::size_t i = 0; i < size; ++i) room[i] = text.empty() ? '"' : text[i % text.size()];
}

template <class T> std::optional<T> checkDecoders(std::string_view json) {
    constexpr std::size_t padding = simdjson::SIMDJSON_PADDING;

    // libFuzzer's buffer ends exactly after the input: nothing past it is read.
    auto copied = outcomeOf<T>([&] {
        T value{};
        coding::decodeJson(json, 0, &value, coding::codecOf<T>);
        return value;
    });

    // Room for the parser's padding: read in place.
    auto buffer = std::make_unique<char[]>(json.size() + padding);
    if (!json.empty()) std::memcpy(buffer.get(), json.data(), json.size());
    fillRoom(buffer.get() + json.size(), padding, json);
    auto inPlace = outcomeOf<T>([&] {
        T value{};
        coding::decodeJson(std::string_view(buffer.get(), json.size()), padding, &value, coding::codecOf<T>);
        return value;
    });
    requireSameOutcome(copied, inPlace, "copying and in-place decodes");

    // One byte too little room (exactly that much allocated, so reading the
    // padding in place would be caught): copied again.
    auto tight = std::make_unique<char[]>(json.size() + padding - 1);
    if (!json.empty()) std::memcpy(tight.get(), json.data(), json.size());
    fillRoom(tight.get() + json.size(), padding - 1, json);
    auto shortRoom = outcomeOf<T>([&] {
        T value{};
        coding::decodeJson(std::string_view(tight.get(), json.size()), padding - 1, &value, coding::codecOf<T>);
        return value;
    });
    requireSameOutcome(copied, shortRoom, "copying decodes with and without room");

    // The public entry point, as the network client hands an answer over.
    std::string answer;
    answer.reserve(json.size() + padding);
    answer.assign(json);
    auto fromString = outcomeOf<T>([&] { return TundoCoders::decode<T>(answer); });
    requireSameOutcome(copied, fromString, "decodes of a view and of a std::string with spare capacity");

    // The general walk with its shortcuts but without the typed walk.
    coding::decodeWithoutTypedWalk(true);
    auto general = outcomeOf<T>([&] { return TundoCoders::decode<T>(answer); });
    coding::decodeWithoutTypedWalk(false);
    requireSameOutcome(copied, general, "decodes with and without the typed walk");

    // The decoder's shortcuts against its plain walk over every field.
    coding::decodeWithoutShortcuts(true);
    auto plain = outcomeOf<T>([&] { return TundoCoders::decode<T>(answer); });
    coding::decodeWithoutShortcuts(false);
    requireSameOutcome(copied, plain, "decodes with and without the decoder's shortcuts");

    if (copied.value) checkRoundTrip(*copied.value);
    return std::move(copied.value);
}

} // namespace tundo::fuzz
