#pragma once

// How the payment sheet writes what is typed into its card fields and what
// it shows of a card and an amount: the brand a number's first digits name,
// the number grouped as the brand prints it, the expiry as MM/YY, and an
// amount in a currency's smallest unit as the user's locale writes it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

enum class CardBrand { unknown, visa, mastercard, amex, discover, diners, jcb, unionpay };

// The brand the digits of a number begin with; unknown until enough of them
// are typed to tell.
CardBrand cardBrandOf(std::string_view number);
// A brand as the payment service names it ("visa", "amex", "american_express").
CardBrand cardBrandNamed(std::string_view name);
// The brand as its cards print it ("American Express"); empty when unknown.
std::string cardBrandTitle(CardBrand brand);
// How many digits the brand's numbers have at most.
std::size_t cardNumberLength(CardBrand brand);

// A card number as typed, its digits grouped the brand's way (4-4-4-4, 4-6-5
// for American Express, 4-6-4 for Diners Club), without the digits past the
// brand's length.
std::string groupCardNumber(std::string_view typed);
// An expiry as typed, written "MM/YY": a month typed as one digit before a
// slash, or as a digit above 1, gains its leading zero; the slash comes once
// the year begins (or is typed after a whole month); a four-digit year is
// written by its last two.
std::string formatCardExpiry(std::string_view typed);
// A security code as typed: its digits, four at most.
std::string formatCardSecurityCode(std::string_view typed);
// The number passes the card numbers' check digit.
bool passesCheckDigit(std::string_view digits);

// An amount in the currency's smallest unit (cents; yen are whole) in the
// user's locale and that currency ("$127.70", "127,70 $"); none when the
// currency code is not one.
std::optional<std::string> formatMinorUnits(std::int64_t amount, std::string_view currency);

} // namespace tundo::platform
