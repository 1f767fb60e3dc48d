#pragma once
// Table rows that mix record types: a decoding outcome, a request body's exact
// JSON, or an answer's round trip, each bound to its record type. Plain
// function pointers rather than std::function: these tables are long and the
// test files should stay quick to compile.

#include <memory>
#include <ostream>
#include <string>

#include "RecordTestSupport.h"

namespace tundo::testing_support {

// Decoding `json` as the row's type gives "ok" or "<kind> at <path>".
struct DecodeCase {
    std::string_view type;
    std::string json;
    std::string_view outcome;
    std::string (*decode)(std::string_view);
};

template <class T>
DecodeCase decodes(std::string_view type, std::string json, std::string_view outcome) {
    return {type, std::move(json), outcome, &faultOf<T>};
}

inline std::ostream& operator<<(std::ostream& out, const DecodeCase& c) { return out << c.type << " " << c.json; }

// A body encodes to exactly `json`, and `json` decodes back to an equal body.
struct BodyCase {
    std::string_view name;
    std::string_view json;
    std::shared_ptr<const void> value;
    std::string (*encodeValue)(const void*);
    bool (*readsBackValue)(const void*, std::string_view);

    std::string encode() const { return encodeValue(value.get()); }
    bool readsBack(std::string_view text) const { return readsBackValue(value.get(), text); }
};

template <class T>
std::string encodeBody(const void* value) {
    return TundoCoders::encode(*static_cast<const T*>(value));
}

template <class T>
bool readsBackBody(const void* value, std::string_view text) {
    const T& body = *static_cast<const T*>(value);
    T back = TundoCoders::decode<T>(text);
    return back == body && hashValue(back) == hashValue(body);
}

template <class T>
BodyCase body(std::string_view name, T value, std::string_view json) {
    return {name, json, std::make_shared<const T>(std::move(value)), &encodeBody<T>,
            &readsBackBody<T>};
}

inline std::ostream& operator<<(std::ostream& out, const BodyCase& c) { return out << c.name; }

// An answer decoded, encoded and decoded again is the same record.
struct RoundTripCase {
    std::string_view type;
    std::string json;
    bool (*roundTrips)(std::string_view);
};

template <class T>
RoundTripCase roundTrip(std::string_view type, std::string json) {
    return {type, std::move(json), &testing_support::roundTrips<T>};
}

inline std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) { return out << c.type; }

}  // namespace tundo::testing_support
