#pragma once

// Small readings of agreement records and typed numbers that several of the
// agreement screens share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct AgreementDocument;

// A base-10 integer: an optional single "+" or "-" and one or more ASCII
// digits, nothing else, within the signed 64-bit range.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

// The compensation's currency, else its budget's, else "CAD".
std::string agreementCurrency(const AgreementDocument& agreement);

// The agreement's status, the empty text when it has none.
std::string agreementStatus(const AgreementDocument& agreement);

} // namespace tundo
