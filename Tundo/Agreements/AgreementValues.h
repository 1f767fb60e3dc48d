#pragma once

// Small readings of agreement records and typed numbers that several of the
// agreement screens share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct AgreementDocument;

// The compensation's currency, else its budget's, else "CAD".
std::string agreementCurrency(const AgreementDocument& agreement);

// The agreement's status, the empty text when it has none.
std::string agreementStatus(const AgreementDocument& agreement);

} // namespace tundo
