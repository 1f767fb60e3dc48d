/*
 * Reads a timestamp strictly from left to right and gives a UTC time point, or nothing at the
 * first piece that does not fit. A cursor over the text hands out fixed-width numbers and single
 * separators, and the parser asks for them in field order. Only then are the date and time fields
 * checked for range and joined into whole seconds. Those seconds are held against the clock's span
 * before the fraction is added.
 */
#include "Tundo/Components/ISO8601DateParsing.h"

namespace tundo {

namespace {

// Keeps a view, so the text must outlive it. The position moves forward only and never passes the
// end.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool take(char c) {
        if (!peek(c)) return false;
        ++pos_;
        return true;
    }
    // Exactly `n` decimal digits.
    std::optional<int> digits(int n) {
        // The position is at most the size, so this unsigned difference cannot wrap.
        if (text_.size() - pos_ < std::size_t(n)) return std::nullopt;
        int value = 0;
        for (int i = 0; i < n; ++i) {
            char c = text_[pos_ + std::size_t(i)];
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        // Moved once all the digits have proved good, so a failed read leaves the position where
        // it was.
        pos_ += std::size_t(n);
        return value;
    }
    // One or more digits as nanoseconds (digits past the ninth are dropped).
    std::optional<std::chrono::nanoseconds> fraction() {
        std::int64_t nanos = 0;
        int count = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            if (count < 9) nanos = nanos * 10 + (text_[pos_] - '0');
            ++count;
            ++pos_;
        }
        if (count == 0) return std::nullopt;
        // Scales to nine digits: ".25" reads as 25 with a count of 2, and seven more tens make
        // 250000000 ns.
        for (int i = count; i < 9; ++i) nanos *= 10;
        return std::chrono::nanoseconds(nanos);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<std::chrono::system_clock::time_point> parseISO8601Date(std::optional<std::string_view> text) {
    using namespace std::chrono;
    if (!text || text->empty()) return std::nullopt;
    Reader r(*text);

    auto y = r.digits(4);
    if (!y || !r.take('-')) return std::nullopt;
    auto mo = r.digits(2);
    if (!mo || !r.take('-')) return std::nullopt;
    auto d = r.digits(2);
    if (!d || !r.take('T')) return std::nullopt;
    auto h = r.digits(2);
    if (!h || !r.take(':')) return std::nullopt;
    auto mi = r.digits(2);
    if (!mi || !r.take(':')) return std::nullopt;
    auto s = r.digits(2);
    if (!s) return std::nullopt;
    nanoseconds fraction{0};
    if (r.take('.')) {
        auto f = r.fraction();
        if (!f) return std::nullopt;
        fraction = *f;
    }
    minutes offset{0};
    if (!r.take('Z')) {
        int sign = r.take('+') ? 1 : r.take('-') ? -1 : 0;
        if (sign == 0) return std::nullopt;
        auto oh = r.digits(2);
        if (!oh || !r.take(':')) return std::nullopt;
        auto om = r.digits(2);
        if (!om || *oh > 23 || *om > 59) return std::nullopt;
        // "+02:00" gives 120 minutes. The offset is subtracted below, so 11:30 at +02:00 becomes
        // 09:30 UTC.
        offset = minutes(sign * (*oh * 60 + *om));
    }
    // Anything left after the zone, even one space, rejects the whole text.
    if (!r.atEnd()) return std::nullopt;

    const year_month_day date{year(*y), month(unsigned(*mo)), day(unsigned(*d))};
    // ok() refuses month 13 or 30 February, which two digits alone let through. A leap second
    // written as 60 is refused too.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    const sys_seconds instant = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s) - offset;
    // The clock counts nanoseconds: years before 1678 or after 2261 ("9999-12-31",
    // a common "never") are beyond it and would wrap around into another date.
    constexpr auto earliest = ceil<seconds>(system_clock::time_point::min()) + seconds(1);
    // The second held back at this end leaves room for the fraction, which is always under one
    // second.
    constexpr auto latest = floor<seconds>(system_clock::time_point::max()) - seconds(1);
    if (instant.time_since_epoch() < earliest.time_since_epoch() || instant.time_since_epoch() > latest.time_since_epoch())
        return std::nullopt;
    return time_point_cast<system_clock::duration>(instant) + duration_cast<system_clock::duration>(fraction);
}

} // namespace tundo
