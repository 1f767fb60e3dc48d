#pragma once

// How the money screens write one transaction: the type filter of the
// transactions list, the type label, the amount with its sign and colour,
// the title and the date. The list, the detail and the wallet's recent
// activity all use these, so one transaction reads the same everywhere.

#include "Platform/UI/Localization.h"
#include "Platform/UI/Style.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct TransactionDoc;

// The filter chips of the transactions list, in the order they are shown.
class TransactionTypeFilter {
public:
    enum class Case : std::uint8_t { all, earning, payout, payment, credit, refund };

    static const TransactionTypeFilter all, earning, payout, payment, credit, refund;

    constexpr explicit TransactionTypeFilter(Case c) : case_(c) {}

    static const std::array<TransactionTypeFilter, 6>& allCases();
    // Only the six exact raw values give a filter.
    static std::optional<TransactionTypeFilter> fromRawValue(std::string_view raw);

    Case kind() const { return case_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    platform::ui::LocalizedString label() const;
    // Whether the transaction belongs under this chip (by its type, in any
    // case, blanks around it ignored).
    bool matches(const TransactionDoc& txn) const;

    friend constexpr bool operator==(TransactionTypeFilter, TransactionTypeFilter) = default;

private:
    Case case_;
};

inline constexpr TransactionTypeFilter TransactionTypeFilter::all{Case::all};
inline constexpr TransactionTypeFilter TransactionTypeFilter::earning{Case::earning};
inline constexpr TransactionTypeFilter TransactionTypeFilter::payout{Case::payout};
inline constexpr TransactionTypeFilter TransactionTypeFilter::payment{Case::payment};
inline constexpr TransactionTypeFilter TransactionTypeFilter::credit{Case::credit};
inline constexpr TransactionTypeFilter TransactionTypeFilter::refund{Case::refund};

// The one date formatter of a money screen: medium date, short time, in the
// current locale and time zone. Made once, on first use.
class TransactionDisplayDateFormatter {
public:
    std::string string(std::chrono::system_clock::time_point when) const;
};

struct TransactionTypeFormatting {
    TransactionTypeFormatting() = delete;
    // The known types' localised labels, "—" for no type, else the type
    // itself humanised ("cash_back" -> "Cash back").
    static std::string label(const std::optional<std::string>& type);
};

struct TransactionAmountFormatting {
    TransactionAmountFormatting() = delete;
    // The amount as given (sign included) in the currency, "CAD" when none:
    // credits as a whole number ("13 cr"), else the money text.
    static std::string magnitude(double amount, const std::optional<std::string>& currency);
};

struct TransactionDateFormatting {
    TransactionDateFormatting() = delete;
    static const TransactionDisplayDateFormatter& display();
};

// The same rules under the names the wallet screen uses.
struct WalletActivityFormatting {
    WalletActivityFormatting() = delete;
    static std::string typeLabel(const std::optional<std::string>& type) { return TransactionTypeFormatting::label(type); }
    // "-" below zero, else "+", then the magnitude of the absolute amount.
    static std::string signedAmount(const TransactionDoc& txn);
    static const TransactionDisplayDateFormatter& display();
};

// The description when there is one (even empty), else the type label.
std::string transactionTitle(const TransactionDoc& txn);
// No date line without a createdAt (or an empty one); an unreadable one as it came.
std::optional<std::string> transactionDateText(const TransactionDoc& txn, const TransactionDisplayDateFormatter& formatter);
// Money out (an amount below zero) in the error colour, anything else in the success colour.
platform::ui::Color transactionAmountColor(const TransactionDoc& txn);

} // namespace tundo
