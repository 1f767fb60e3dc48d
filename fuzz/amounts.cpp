// Amounts typed by users, and their cents. Oracles: nothing throws; an amount
// is finite; the amount written back in plain decimal reads as the same
// number; surrounding spaces and a currency sign change nothing; cents are
// the product rounded half away from zero, clamped to the 64-bit range.

#include "fuzz/FuzzSupport.h"
#include "TundoCoreModel/ValueHelpers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

std::optional<double> amountOf(std::string_view text) {
    try {
        return tundo::parseAmount(text);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("amount parsing never throws", __FILE__, __LINE__, e.what());
    }
}

bool sameAmount(std::optional<double> a, std::optional<double> b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (*a == *b && std::signbit(*a) == std::signbit(*b));
}

void checkCents(double amount) {
    const std::int64_t cents = tundo::dollarsToCents(amount);
    const double rounded = std::round(amount * 100);
    constexpr double twoTo63 = 9223372036854775808.0;
    if (rounded >= twoTo63) FUZZ_REQUIRE(cents == std::numeric_limits<std::int64_t>::max());
    else if (rounded < -twoTo63) FUZZ_REQUIRE(cents == std::numeric_limits<std::int64_t>::min());
    else FUZZ_REQUIRE(cents == static_cast<std::int64_t>(rounded));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(tundo::fuzz::asText(data, size));
    const auto amount = amountOf(text);
    FUZZ_REQUIRE(sameAmount(amountOf(" $" + text + " \u00A0"), amount));
    if (!amount) return 0;
    FUZZ_REQUIRE(std::isfinite(*amount));
    checkCents(*amount);

    // The shortest plain decimal that reads back as the same double; a
    // single "." is always the decimal separator.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, *amount, std::chars_format::fixed);
    FUZZ_REQUIRE(written.ec == std::errc());
    const std::string plain(buffer, written.ptr);
    FUZZ_REQUIRE_MSG(sameAmount(amountOf(plain), amount), plain);
    return 0;
}
