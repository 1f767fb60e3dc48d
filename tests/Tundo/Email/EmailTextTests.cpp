// The mailbox's texts: the time label of a message, the reply subject, HTML
// as plain text and the quoted reply body.

#include "Tundo/Email/EmailTimeFormat.h"
#include "Tundo/Email/EmailViewModel.h"

#include "Platform/Runtime/EventLoops.h"
#include "Tundo/Components/ISO8601DateParsing.h"

#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using tundo::testing::LocaleScope;

namespace {

// ICU writes a narrow no-break space before AM/PM; compare with a plain one.
std::string plain(std::string text) {
    // The narrow space takes three bytes in UTF-8, hence the length 3. Each pass removes one, so
    // the search ends when none is left.
    for (std::size_t at; (at = text.find("\u202F")) != std::string::npos;) text.replace(at, 3, " ");
    return text;
}

// The virtual clock's wall time is 2026-06-15T12:00:00Z, 08:00 in Toronto.
class EmailTextTest : public ::testing::Test {
protected:
    // Toronto is four hours behind UTC in June, so its day runs from 04:00Z to 04:00Z. The cases
    // on either side of midnight depend on this zone.
    LocaleScope locale{"en_US", "America/Toronto"};

    platform::VirtualRuntime runtime;
};

EmailMessage message(std::function<void(EmailMessage&)> fill) {
    EmailMessage m;
    fill(m);
    return m;
}

} // namespace

TEST_F(EmailTextTest, TodayShowsTheTimeAndEveryOtherDayTheDate) {
    struct Case {
        const char* stamp;
        const char* label;
    };
    // What counts is the calendar day in the device's zone and not the distance in time: 03:59Z on
    // the 15th is 23:59 on the 14th in Toronto and gets a date, while 8:05 PM lies eight hours
    // ahead and gets a time. A text that cannot be read as a date comes back unchanged.
    const Case cases[] = {
        {"2026-06-15T10:30:00Z", "6:30 AM"},
        {"2026-06-15T10:30:00.250Z", "6:30 AM"},
        {"2026-06-15T20:05:00-04:00", "8:05 PM"},    // later today
        {"2026-06-15T03:59:00Z", "Jun 14, 2026"},    // last evening, under 24 hours ago
        {"2026-06-16T04:00:00Z", "Jun 16, 2026"},    // tomorrow
        {"2020-10-17T20:29:00Z", "Oct 17, 2020"},
        {"yesterday", "yesterday"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(plain(formatEmailTime(c.stamp)), c.label) << c.stamp;
}

TEST_F(EmailTextTest, TheLabelFollowsTheDevicesZoneAndLocale) {
    // Replaces the fixture's locale and zone before a label is made, so the label has to read both
    // at the time of the call.
    LocaleScope::set("en_GB", "Asia/Tokyo");
    // 19:30 in Tokyo on the 15th, which is today there too.
    EXPECT_EQ(plain(formatEmailTime("2026-06-15T10:30:00Z")), "19:30");
    // 19:30 on the 14th in Tokyo, where the clock now stands at 21:00 on the 15th: less than two
    // days back, but another day, so the date is written in British order.
    EXPECT_EQ(plain(formatEmailTime("2026-06-14T10:30:00Z")), "14 Jun 2026");
}

TEST(EmailReply, SubjectsGainOnePrefix) {
    struct Case {
        std::optional<std::string> subject;
        std::string reply;
    };
    // An existing prefix is recognised in any case, but only at the very start: " re: late" begins
    // with a space and gains a second prefix, with two spaces between them. At the end spaces are
    // dropped and line breaks kept, so "Meeting " loses its space and "Line\n" stays whole.
    // Without a subject the result is "Re:" with no space after it.
    const Case cases[] = {
        {"RE: Meeting", "RE: Meeting"},
        {"re:x", "re:x"},
        {"Re:", "Re:"},
        {std::nullopt, "Re:"},
        {"", "Re:"},
        {"Meeting ", "Re: Meeting"},
        {" re: late", "Re:  re: late"},
        {"Line\n", "Re: Line\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(EmailViewModel::replySubject(c.subject), c.reply) << c.subject.value_or("<none>");
}

TEST(EmailReply, HtmlBecomesPlainText) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Break tags count in any case and with blanks before the slash, but <brx> is another tag and
    // just disappears. A closing </p > ends the line after an opened <p>; in the row without one
    // it adds nothing. Brackets that form no tag stay as text, as in "a <> b". Entity names are
    // case-sensitive, so &NBSP; is left alone, and blanks around the whole result are trimmed.
    const Case cases[] = {
        {"<p>Hello&nbsp;there</p><p>Second</p>", "Hello there\nSecond"},
        {"a<br>b<BR/>c<br />d<bR\t/>e", "a\nb\nc\nd\ne"},
        {"<div class=\"x\">Tea &amp; cake</div>", "Tea & cake"},
        // Each entity is decoded once: an escaped one stays readable as written.
        {"&amp;lt;b&amp;gt; &quot;q&quot; &lt;i&gt;", "&lt;b&gt; \"q\" <i>"},
        {"&#39;kept&#39; &eacute; &NBSP;", "'kept' \u00e9 &NBSP;"},
        {"unclosed <", "unclosed <"},
        {"a <> b", "a <> b"},
        {"<brx>y</p >z", "yz"},
        {"<p>One</p >two", "One\ntwo"},
        {"  <p> padded </p>  ", "padded"},
    };
    for (const auto& c : cases) EXPECT_EQ(EmailViewModel::htmlToPlainText(c.html), c.text) << c.html;
}

TEST(EmailReply, ABodyOfManyOpenBracketsIsReadAsText) {
    // Each "<" once searched the rest of the body for a ">": a few megabytes
    // of them took minutes.
    const std::string body = "x" + std::string(4'000'000, '<') + "y";
    // "<y" at the end is a tag left unfinished.
    EXPECT_EQ(EmailViewModel::htmlToPlainText(body), "x" + std::string(3'999'999, '<'));
    // The first < is followed by another one and stays as text. The second is followed by x, so it
    // opens a tag that runs to the first >, the one ending <b>, and takes all the brackets between
    // with it. That leaves a, < and c.
    EXPECT_EQ(EmailViewModel::htmlToPlainText("a<<" + body + "<b>c"), "a<c");
}

TEST_F(EmailTextTest, TheQuoteHasAHeaderAndTheQuotedLines) {
    auto m = message([](EmailMessage& e) {
        e.fromName = "Mia Chen";
        e.from = "mia";
        e.bodyText = "   ";
        e.body = "First line\r\n\r\nSecond line\n\n";
        e.receivedAt = "2020-10-17T20:29:00Z";
    });
    // A bodyText of spaces gives way to body. The blank lines and carriage returns of body are
    // dropped, and each remaining line gets its own "> ". 20:29Z is 4:29 PM in Toronto.
    EXPECT_EQ(plain(EmailViewModel::quote(m)), "\n\nOn Oct 17, 2020, 4:29 PM, Mia Chen wrote:\n> First line\n> Second line");

    auto draft = EmailViewModel::replyDraftFor(m);
    // The header names the sender by fromName, but the reply is addressed to from.
    EXPECT_EQ(draft.to, "mia");
    EXPECT_EQ(draft.subject, "Re:");
}

TEST_F(EmailTextTest, QuoteFallbacks) {
    struct Case {
        const char* name;
        EmailMessage email;
        const char* quoted;
    };
    // A message without text gives the header line alone. An empty name is used as it is, which
    // leaves two spaces before "wrote". The date comes from the first timestamp that is set:
    // "soon" cannot be read, so the quote says "an earlier date" although sentAt would be
    // readable.
    const Case cases[] = {
        {"no sender, no text", message([](EmailMessage&) {}), "\n\nOn an earlier date, Unknown sender wrote:\n"},
        {"an empty name still counts", message([](EmailMessage& e) {
             e.fromName = "";
             e.fromEmail = "x@y.z";
             e.bodyText = "Hi";
         }),
         "\n\nOn an earlier date,  wrote:\n> Hi"},
        {"html only, empty paragraph dropped", message([](EmailMessage& e) {
             e.fromEmail = "x@y.z";
             e.bodyHtml = "<p>One</p><p></p><p>Two</p>";
         }),
         "\n\nOn an earlier date, x@y.z wrote:\n> One\n> Two"},
        {"an unreadable date does not try the next", message([](EmailMessage& e) {
             e.from = "mia";
             e.receivedAt = "soon";
             e.sentAt = "2020-10-17T20:29:00Z";
         }),
         "\n\nOn an earlier date, mia wrote:\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(plain(EmailViewModel::quote(c.email)), c.quoted) << c.name;

    // Without from the reply goes to the address, and with neither the recipient is left empty for
    // the user to fill in.
    auto noSender = EmailViewModel::replyDraftFor(message([](EmailMessage& e) { e.fromEmail = "x@y.z"; }));
    EXPECT_EQ(noSender.to, "x@y.z");
    EXPECT_EQ(EmailViewModel::replyDraftFor(EmailMessage{}).to, "");
}
