/*
 * Parses two JSON texts and walks both trees together, stopping at the first difference, so that
 * tests need not depend on key order or number spelling.
 */
#include "tests/TundoCoreNetwork/Support/JsonComparison.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

namespace tundo::testing {

namespace {

bool sameValue(const boost::json::value& a, const boost::json::value& b) {
    // Checked before the kinds, because the parser stores 1 and 1.0 as different kinds that should
    // still match.
    if (a.is_number() && b.is_number()) return a.to_number<double>() == b.to_number<double>();
    if (a.kind() != b.kind()) return false;
    if (a.is_object()) {
        const auto& x = a.get_object();
        const auto& y = b.get_object();
        // With equal sizes and unique keys, finding each member of one object in the other is
        // enough; no reverse pass is needed.
        if (x.size() != y.size()) return false;
        for (const auto& member : x) {
            const auto* other = y.if_contains(member.key());
            if (!other || !sameValue(member.value(), *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        const auto& x = a.get_array();
        const auto& y = b.get_array();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!sameValue(x[i], y[i])) return false;
        return true;
    }
    return a == b;
}

} // namespace

bool sameJson(std::string_view expected, std::string_view actual) {
    boost::system::error_code e1, e2;
    const auto a = boost::json::parse(expected, e1);
    const auto b = boost::json::parse(actual, e2);
    return !e1 && !e2 && sameValue(a, b);
}

} // namespace tundo::testing
