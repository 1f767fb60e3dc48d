#pragma once
// Tables of cases for the record tests: one table may mix record types, since
// each row carries the function that decodes, compares or encodes its record.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "RecordTestSupport.h"
#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo::record_cases {

using testing_support::faultOf;

// "equal", "different", or "equal but hashed apart" (a fault) for two texts of one record.
template <class T> std::string comparisonOf(std::string_view a, std::string_view b) {
    T first = TundoCoders::decode<T>(a);
    T second = TundoCoders::decode<T>(b);
    if (first != second) return "different";
    return hashValue(first) == hashValue(second) ? "equal" : "equal but hashed apart";
}

// Encodes, checks that the text decodes to an equal record that hashes
// alike, and returns the text.
template <class T> std::string encodedRoundTrip(const T& value) {
    std::string json = TundoCoders::encode(value);
    T back = TundoCoders::decode<T>(json);
    EXPECT_TRUE(back == value) << "does not decode back: " << json;
    EXPECT_EQ(hashValue(back), hashValue(value)) << json;
    return json;
}

struct DecodeCase {
    std::string (*decode)(std::string_view json);
    std::string_view json;
    std::string_view outcome;
};

struct CompareCase {
    std::string (*compare)(std::string_view a, std::string_view b);
    std::string_view a;
    std::string_view b;
    std::string_view outcome;
};

struct EncodeCase {
    std::string_view name;
    std::function<std::string()> encode;
    std::string_view json;
};

inline std::ostream& operator<<(std::ostream& out, const DecodeCase& c) { return out << c.json; }
inline std::ostream& operator<<(std::ostream& out, const CompareCase& c) { return out << c.a << " vs " << c.b; }
inline std::ostream& operator<<(std::ostream& out, const EncodeCase& c) { return out << c.name; }

// "ok" when a decoded answer, encoded and decoded again, is the same record
// and hashes alike; for DecodeCase rows of answers.
template <class T> std::string roundTripOf(std::string_view json) {
    return testing_support::roundTrips<T>(json) ? "ok" : "changed by a round trip";
}

// An encoding row built from a record value.
template <class T> EncodeCase encodes(std::string_view name, T value, std::string_view json) {
    return {name, [value = std::move(value)] { return encodedRoundTrip(value); }, json};
}

// Keeps a table's composed JSON text alive for the whole run (rows hold views).
inline std::string_view keep(std::string text) {
    static std::deque<std::string> texts;
    return texts.emplace_back(std::move(text));
}

}  // namespace tundo::record_cases
