#include "Tundo/Settings/AccountSignOut.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Tundo/App/AppServices.h"
#include "TundoCoreNetwork/TundoPushApi.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tundo {

namespace {
constexpr const char* lastTokenKey = "tundo.push.lastToken";
} // namespace

platform::Task<void> unregisterPushDeviceForSignOut(std::shared_ptr<AppServices> services) {
    auto& defaults = platform::UserDefaults::standard();
    auto token = defaults.string(lastTokenKey);
    if (!token || token->empty()) co_return;
    try {
        co_await services->pushApi->unregisterToken(*token);
    } catch (const std::exception&) {
        // The token is forgotten all the same: the device is leaving the account.
    }
    defaults.remove(lastTokenKey);
}

std::string accountMoneyText(double amount, const std::string& currency) {
    std::string upper;
    for (char c : currency) upper.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    std::string symbol = "$";
    if (upper == "EUR") symbol = "€";
    else if (upper == "SEK") symbol = "kr";
    else if (upper == "BRL") symbol = "R$";
    else if (upper == "MXN") symbol = "MX$";
    else if (upper == "CHF") symbol = "CHF";
    else if (upper == "GBP") symbol = "£";
    else if (upper == "JPY") symbol = "¥";

    const bool whole = std::floor(amount) == amount;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, whole ? "%.0f" : "%.2f", amount);
    std::string plain = buffer;
    // Grouping separators in the integer part (the English locale's).
    std::string sign;
    if (!plain.empty() && plain[0] == '-') {
        sign = "-";
        plain.erase(0, 1);
    }
    auto dot = plain.find('.');
    std::string integer = plain.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : plain.substr(dot);
    std::string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(integer[i]);
    }
    return symbol + sign + grouped + fraction + " " + currency;
}

} // namespace tundo
