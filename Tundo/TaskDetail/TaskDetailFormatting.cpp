/*
 * Turns task fields and amounts into display text. Amounts go through formatMoney, which joins a
 * symbol, a number and the code; the compensation labels build on it, with one overload unpacking
 * a task record and the other choosing the wording. Times and places work by fallback: the most
 * specific value that is present wins, and a localized phrase closes the chain. Absent optionals
 * are therefore ordinary input throughout.
 */
#include "Tundo/TaskDetail/TaskDetailFormatting.h"

#include "Platform/Text/Formatting.h"
#include "Platform/UI/Localization.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreModel/TaskRecords.h"

#include <cmath>
#include <cstdio>

namespace tundo {

namespace {

using platform::ui::L;

// The helpers are defined for finite amounts below 2^63; anything else is
// shown as the formatter's fallback would show it, without undefined casts.
bool isWhole(double amount) { return std::isfinite(amount) && amount == std::trunc(amount); }

// The bound sits just under 2^63, about 9.22e18, so the cast cannot overflow; larger values are
// printed from the double itself. The cast drops any fraction, which is why callers pass whole or
// truncated amounts.
std::string integerText(double amount) {
    if (std::fabs(amount) < 9.2e18) return std::to_string(std::int64_t(amount));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", amount);
    return buffer;
}

std::string twoDecimals(double amount) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    return buffer;
}

std::string tbd() { return L("task.comp.tbd", "Compensation TBD").resolve(); }

// Changes only the bytes a to z, so the result does not depend on the process locale and
// multi-byte characters pass through intact.
std::string upperASCII(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

} // namespace

// Credits, trade, free and a missing mode all count as unpaid.
bool TaskDetailFormatting::isPaidMode(const std::optional<std::string>& mode) {
    return mode && (*mode == "fixed" || *mode == "budget" || *mode == "paid");
}

std::string TaskDetailFormatting::personName(const std::optional<TaskPersonSummary>& person) {
    if (person && person->displayName && !person->displayName->empty()) return *person->displayName;
    if (person && person->username && !person->username->empty()) return *person->username;
    return L("task.person.unknown", "Unknown user").resolve();
}

std::string TaskDetailFormatting::statusLabel(const std::optional<std::string>& status) {
    if (!status) return StatusFormatting::label(std::nullopt);
    return StatusFormatting::label(std::string_view(*status));
}

// Several currencies can share "$", USD and CAD among them; the code that formatMoney appends is
// what tells them apart.
std::string TaskDetailFormatting::currencySymbol(std::string_view currencyCode) {
    const std::string code = upperASCII(currencyCode);
    if (code == "EUR") return "€";
    if (code == "SEK") return "kr";
    if (code == "BRL") return "R$";
    if (code == "MXN") return "MX$";
    if (code == "CHF") return "CHF";
    if (code == "GBP") return "£";
    if (code == "JPY") return "¥";
    return "$";
}

// Wholeness is tested before any rounding: 45 gives "$45 CAD", but 45.999 is not whole, gets two
// decimals and reads "$46.00 CAD". If the formatter returns nothing, the fallback keeps the same
// number of decimals but has no grouping.
std::string TaskDetailFormatting::formatMoney(double amount, std::string_view currency) {
    const bool whole = isWhole(amount);
    const int digits = whole ? 0 : 2;
    auto number = platform::formatNumber(amount, {.minFractionDigits = digits, .maxFractionDigits = digits});
    std::string text = number ? *number : (whole ? integerText(amount) : twoDecimals(amount));
    return currencySymbol(currency) + text + " " + std::string(currency);
}

// Percent style multiplies by 100, so the points are divided first: 12.5 becomes 0.125 and prints
// as "12.5%".
std::string TaskDetailFormatting::formatPercent(double value, int fractionDigits) {
    auto text = platform::formatNumber(
        value / 100.0,
        {.style = platform::NumberFormat::Style::percent, .minFractionDigits = fractionDigits,
         .maxFractionDigits = fractionDigits});
    // The fallback ignores fractionDigits and cuts to whole points, so 12.5 gives "12%"; a value
    // that is not finite gives "0%".
    if (text) return *text;
    return (std::isfinite(value) ? integerText(std::trunc(value)) : std::string("0")) + "%";
}

// Unlike formatMoney this adds no symbol, code or grouping, which suits text that will be edited
// as a number.
std::string TaskDetailFormatting::formatAmountInput(double amount) {
    return isWhole(amount) ? integerText(amount) : twoDecimals(amount);
}

std::string TaskDetailFormatting::compensationLabel(const TaskDocument& task) {
    // With no compensation record the mode is absent too, so the longer overload ends at
    // "Compensation TBD".
    if (!task.comp) return compensationLabel(std::nullopt, std::nullopt, std::nullopt, std::nullopt, defaultCurrency,
                                             std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const TaskComp& comp = *task.comp;
    std::optional<std::string> currency;
    // The budget's own currency wins over the one on the compensation record, whatever the mode;
    // the default applies when neither is set.
    if (comp.budget && comp.budget->currency) currency = comp.budget->currency;
    else if (comp.currency) currency = comp.currency;
    else currency = std::string(defaultCurrency);
    return compensationLabel(comp.mode, comp.amount, comp.budget ? comp.budget->min : std::nullopt,
                             comp.budget ? comp.budget->max : std::nullopt, currency, comp.credits, comp.trade,
                             comp.pricingType, comp.maxSpend);
}

std::string TaskDetailFormatting::hourlyLabel(const std::string& rate, const std::optional<std::string>& cap) {
    if (!cap) return L("task.comp.hourly", "%@/hr", rate).resolve();
    return L("task.comp.hourly_capped", "%@/hr \u00B7 max %@", rate, *cap).resolve();
}

std::string TaskDetailFormatting::compensationLabel(const std::optional<std::string>& mode, std::optional<double> amount,
                                                    std::optional<double> budgetMin, std::optional<double> budgetMax,
                                                    const std::optional<std::string>& currencyArgument,
                                                    std::optional<std::int64_t> credits,
                                                    const std::optional<std::string>& trade,
                                                    const std::optional<std::string>& pricingType,
                                                    std::optional<double> maxSpend) {
    const std::string currency = currencyArgument.value_or(defaultCurrency);
    // Hourly pricing is tested before the mode, so a "fixed" task at 45 an hour with a cap of 300
    // reads "$45 CAD/hr · max $300 CAD". Without an amount, an hourly task falls through to the
    // wording for its mode.
    if (pricingType == "hourly" && amount) {
        return hourlyLabel(formatMoney(*amount, currency), maxSpend ? std::optional(formatMoney(*maxSpend, currency)) : std::nullopt);
    }
    if (!mode) return tbd();
    if (*mode == "fixed" || *mode == "paid") return amount ? formatMoney(*amount, currency) : tbd();
    if (*mode == "budget") {
        // A range needs two different ends: 50 and 80 give "$50 CAD - $80 CAD", while 50 and 50,
        // or a single end, give one amount.
        if (budgetMin && budgetMax && *budgetMin != *budgetMax)
            return formatMoney(*budgetMin, currency) + " - " + formatMoney(*budgetMax, currency);
        if (budgetMin) return formatMoney(*budgetMin, currency);
        if (budgetMax) return formatMoney(*budgetMax, currency);
        return tbd();
    }
    if (*mode == "credits") return L("task.comp.credits", "%lld credits", credits.value_or(0)).resolve();
    if (*mode == "trade") {
        if (trade && !trade->empty()) return L("task.comp.trade_with", "Trade: %@", *trade).resolve();
        return L("task.comp.trade", "Trade").resolve();
    }
    if (*mode == "free" || *mode == "payitforward") return L("task.comp.pay_it_forward", "Pay it forward").resolve();
    return tbd();
}

std::string TaskDetailFormatting::slotRange(const std::optional<std::string>& startAt, const std::optional<std::string>& endAt) {
    // Gives an end's text and, when it could be parsed, its time. The time is kept because the
    // same-day test below needs the moment itself, not the text.
    const auto moment = [](const std::optional<std::string>& value) -> std::pair<std::string, std::optional<platform::TimePoint>> {
        if (!value || value->empty()) return {};
        if (const auto when = parseISO8601Date(*value))
            return {platform::formatDate(*when, platform::DateStyle::medium, platform::DateStyle::shortStyle), when};
        // Sixteen characters of an ISO-shaped text reach as far as the minutes, as in
        // "2024-05-01T14:30".
        return {std::string(firstCharacters(*value, 16)), std::nullopt};
    };
    auto [start, startTime] = moment(startAt);
    auto [end, endTime] = moment(endAt);
    // Runs only when both ends were parsed, and then rewrites the end as a time alone. Days are
    // compared in the local zone, so the same slot may show one date or two depending on where it
    // is read.
    if (startTime && endTime && platform::startOfLocalDay(*startTime) == platform::startOfLocalDay(*endTime))
        end = platform::formatDate(*endTime, platform::DateStyle::none, platform::DateStyle::shortStyle);
    // At most one part has text here, so joining them drops the dash; with both ends absent the
    // result is empty.
    if (start.empty() || end.empty()) return start + end;
    return start + " \u2013 " + end;
}

std::string TaskDetailFormatting::timingLabel(const TaskDocument& task) {
    // Times the poster set say more than a window.
    if (task.schedulePool && task.schedulePool->slots && !task.schedulePool->slots->empty()) {
        const auto& slots = *task.schedulePool->slots;
        if (slots.size() == 1) return slotRange(slots.front().startAt, slots.front().endAt);
        return L("task.timing.slots", platform::ui::Plural{"%lld time slot", "%lld time slots"}, std::int64_t(slots.size())).resolve();
    }
    if (task.time && task.time->window && !task.time->window->empty()) {
        // A copy, because the underscores are replaced in place further down.
        std::string window = *task.time->window;
        // The windows the posting screen offers, in the reader's language.
        if (window == "today") return L("task_edit.time_today", "Today").resolve();
        if (window == "this_week") return L("task_edit.time_this_week", "This week").resolve();
        if (window == "flexible") return L("task_edit.time_flexible", "Flexible").resolve();
        for (char& c : window)
            if (c == '_') c = ' ';
        // A window outside the three known ones is tidied rather than translated: "next_week"
        // becomes "Next week".
        return capitalizingFirstCharacter(window);
    }
    return L("task.timing.flexible", "Flexible").resolve();
}

std::string TaskDetailFormatting::locationLabel(const TaskDocument& task) {
    if (task.location && task.location->approxArea && !task.location->approxArea->empty())
        return *task.location->approxArea;
    if (task.city && !task.city->empty()) return *task.city;
    return L("task.location.flexible", "Location flexible").resolve();
}

} // namespace tundo
