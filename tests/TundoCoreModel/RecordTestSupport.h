#pragma once
// Helpers shared by the record tests.

// The app passes every field to a record's initialiser; the tests name only
// the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <fstream>
#include <sstream>
#include <string>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo::testing_support {

// "ok", or the kind and coding path of the fault.
template <class T> std::string faultOf(std::string_view json) {
    try {
        (void)TundoCoders::decode<T>(json);
        return "ok";
    } catch (const DecodingError& e) {
        return std::string(toString(e.kind())) + " at " + e.path();
    }
}

// Decodes, encodes and decodes again; the two records must be equal and hash alike.
template <class T> bool roundTrips(std::string_view json) {
    T first = TundoCoders::decode<T>(json);
    T second = TundoCoders::decode<T>(TundoCoders::encode(first));
    return first == second && hashValue(first) == hashValue(second);
}

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TUNDO_TEST_DATA_DIR) + "/TundoCoreModel/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct JsonCase {
    std::string_view json;
    std::string_view outcome;
};

inline std::ostream& operator<<(std::ostream& out, const JsonCase& c) { return out << c.json; }

}  // namespace tundo::testing_support
