// The reply text made from an e-mail: the HTML body as plain text, the quoted
// body and the reply subject. Input: NUL-separated fields (HTML body, plain
// body, subject, sender name, received-at timestamp; an empty field is
// absent). Oracles: nothing throws; a text written into HTML with its "&",
// "<" and ">" escaped reads back as that text (each reference decoded once);
// the quote is exactly the header and one "> " line per non-empty body line,
// and a sender or subject holding placeholders is shown as written.

#include "fuzz/FuzzSupport.h"
#include "Platform/Text/Formatting.h"
#include "Platform/Text/Utf8.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Email/EmailViewModel.h"

#include <optional>
#include <string>

namespace {

using tundo::EmailViewModel;

std::string escapedAsHtml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Text the parser takes as it is: UTF-8 without control characters but tab
// and line feed, and without no-break spaces (read as plain ones).
bool isPlainText(std::string_view text) {
    if (!tundo::platform::isValidUtf8(text) || text.find("\xC2\xA0") != std::string_view::npos) return false;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F) return false;
    return true;
}

std::optional<std::string> present(std::string_view field) {
    if (field.empty()) return std::nullopt;
    return std::string(field);
}

std::string expectedQuote(const tundo::EmailMessage& email) {
    const std::string sender = email.fromName ? *email.fromName : "Unknown sender";
    std::string text;
    if (email.bodyText && !tundo::trimmingWhitespaceAndNewlines(*email.bodyText).empty()) text = *email.bodyText;
    else text = EmailViewModel::htmlToPlainText(email.bodyHtml.value_or(""));
    std::string block;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) block += (block.empty() ? "> " : "\n> ") + line;
        start = end + 1;
    }
    const auto date = email.receivedAt ? tundo::parseISO8601Date(*email.receivedAt) : std::nullopt;
    const std::string dateText =
        date ? tundo::platform::formatDate(*date, tundo::platform::DateStyle::medium,
                                           tundo::platform::DateStyle::shortStyle)
             : "an earlier date";
    return "\n\nOn " + dateText + ", " + sender + " wrote:\n" + block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto f = tundo::fuzz::fields(tundo::fuzz::asText(data, size), 5);
    try {
        const std::string html(f[0]);
        if (isPlainText(html)) {
            const std::string plain = EmailViewModel::htmlToPlainText(escapedAsHtml(html));
            FUZZ_REQUIRE_MSG(plain == tundo::trimmingWhitespaceAndNewlines(html), plain);
        }

        tundo::EmailMessage email{};
        email.bodyHtml = html;
        email.bodyText = present(f[1]);
        email.subject = present(f[2]);
        email.fromName = present(f[3]);
        email.receivedAt = present(f[4]);
        const std::string quoted = EmailViewModel::quote(email);
        FUZZ_REQUIRE_MSG(quoted == expectedQuote(email), quoted);

        const std::string subject(f[2]);
        const std::string reply = EmailViewModel::replySubject(email.subject);
        if (tundo::lowercased(subject).rfind("re:", 0) == 0) FUZZ_REQUIRE(reply == subject);
        else FUZZ_REQUIRE_MSG(reply == tundo::trimmingSpacesAndTabs("Re: " + subject), reply);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("reply drafting never throws", __FILE__, __LINE__, e.what());
    }
    return 0;
}
