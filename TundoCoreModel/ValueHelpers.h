#pragma once
// The form helpers the screens share: typed money amounts, whole numbers and
// e-mail checks. All are pure and may be called from any thread.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tundo {

// Reads an amount typed by the user, in currency units: either "." or "," may
// be the decimal separator, grouping separators, currency signs, letters and
// spaces are tolerated. Absent when the text is not an amount.
std::optional<double> parseAmount(std::string_view text);

// An amount in currency units as whole cents, rounded half away from zero
// from the product as computed. Non-finite amounts give 0; amounts beyond the
// 64-bit range give its nearest end.
std::int64_t dollarsToCents(double amount);

// A whole number typed by the user: an optional "+" or "-" and ASCII digits,
// nothing else, within 64 bits. "+30" is 30; " 30", "30 min", "1.5" and
// "+-3" are nothing.
std::optional<std::int64_t> strictInteger(std::string_view text);

// An e-mail address typed into a form.
bool isValidEmailFormat(std::string_view text);

// A recipient typed into the in-app mail client: a user name without white
// space, or (when it holds "@") an e-mail address.
bool isValidEmailRecipient(std::string_view text);

}  // namespace tundo
