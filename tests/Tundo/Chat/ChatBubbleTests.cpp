// Message rows, attachment URLs, time stamps, the stale banner, the upload
// answer and the draft store.

#include "Tundo/Chat/ChatBubble.h"

#include "Platform/Text/Formatting.h"
#include "Platform/UI/Accessibility.h"
#include "Tundo/Chat/ChatUploadResponse.h"
#include "Tundo/Chat/DraftStore.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// en_US separates the time from AM and PM by a narrow no-break space.
const std::string twoOhThree = "2:03\u202FPM";

// The harness is a member, so each test gets a new one, built before SetUp and destroyed after
// TearDown. The time strings expected below hold only under the locale and time zone that SetUp
// fixes.
class ChatBubbleTest : public ::testing::Test {
protected:
    // Its server answers the picture downloads (with 404s).
    tundo::testing::AppHarness app;

    // The stored 14:03Z reads as 2:03 PM only with en_US and UTC, so without both the result would
    // depend on the machine running the tests.
    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
    }
    // A nullopt takes the override away again, which keeps the setting out of tests that run later
    // in the same process.
    void TearDown() override {
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }

    // The ids are fixed: message m1 in conversation c1, written by u2. A nullopt stands for a
    // field the server left out, while createdAt defaults to a time that does parse, so a test of
    // a missing time must pass its own value.
    static MessageDocument message(std::optional<std::string> text, std::optional<std::string> type = std::nullopt,
                                   std::optional<bool> removed = std::nullopt,
                                   std::optional<std::vector<std::string>> attachments = std::nullopt,
                                   std::optional<std::string> createdAt = std::string("2024-05-01T14:03:00Z")) {
        // The fields are filled by position, in another order than the parameters: attachments and
        // createdAt come before type and removed. Text, createdAt and type are all optional
        // strings, so swapping two of them would still compile.
        return MessageDocument{std::string("m1"), std::string("c1"), std::string("u2"), std::move(text), std::move(attachments),
                               std::move(createdAt), std::move(type), removed};
    }
};

} // namespace

TEST_F(ChatBubbleTest, WhatARowShows) {
    // A text of nullopt means that the text is not checked at all. The tombstone and the time are
    // compared in both directions, so false demands that they are absent.
    struct Case {
        const char* name;
        MessageDocument message;
        bool tombstone;
        std::optional<std::string> text;  // the text drawn, if any
        bool time;
    };
    // The removed flag is tested before the type, so a removed system notice shows the tombstone
    // and neither its text nor its time. A time that cannot be read, such as "yesterday" or a date
    // without a time of day, costs the row only its time; the text still shows.
    const std::vector<Case> cases = {
        {"removed wins over a notice", message("Rules changed", "system", true), true, std::nullopt, false},
        {"not removed", message("Hello", std::nullopt, false), false, "Hello", true},
        {"system notice", message("Offer accepted", "system"), false, "Offer accepted", true},
        {"offer notice", message("New offer", "offer"), false, "New offer", true},
        {"System is an ordinary message", message("Hi", "System"), false, "Hi", true},
        {"a notice whose time does not parse", message("Note", "system", std::nullopt, std::nullopt, "yesterday"), false, "Note",
         false},
        {"text of blanks still makes a bubble", message("   "), false, "   ", true},
        {"a bare date gives no time", message("Hi", std::nullopt, std::nullopt, std::nullopt, "2024-05-01"), false, "Hi", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui(ChatBubble{c.message, false, "Hector H."});
        ui.settle();
        EXPECT_EQ(ui.exists(withKey("chat.message_removed")), c.tombstone);
        if (c.text) EXPECT_TRUE(ui.exists(withText(*c.text)));
        EXPECT_EQ(ui.exists(withText(twoOhThree)), c.time);
    }
}

TEST_F(ChatBubbleTest, MineSitsTrailingOnThePrimaryFillOthersLeadingOnTheSurface) {
    // The same text is drawn once for each side, so only the ownership flag can account for a
    // difference in colour or position.
    for (bool mine : {true, false}) {
        SCOPED_TRACE(mine);
        ScreenDriver ui(ChatBubble{message("Short"), mine, mine ? "You" : "Hector H."}, {390, 200});
        ui.settle();
        auto text = ui.find(withText("Short"));
        EXPECT_EQ(text.foregroundStyle(), ShapeStyle(mine ? tundoOnPrimary() : tundoInk()));
        // The text must start right of 330 minus its own width: a text 50 points wide has to begin
        // beyond 280 on the 390-point screen, while the one from another user begins before 40.
        // The text is short because one filling the row would leave no side to tell.
        if (mine) EXPECT_GT(text.frame().x, 390 - 40 - text.frame().width - 20);
        else EXPECT_LT(text.frame().x, 40);
    }
}

TEST_F(ChatBubbleTest, TheFullScreenRowKeepsTo480PointsThePaneRowDoesNot) {
    // A run of 400 letters without a blank is far wider than either row, so the frame shows the
    // limit of the row and not the length of the text. On 1000 points that is at most 480 for
    // ChatBubble and more than 900 for Bubble.
    const std::string longText(400, 'w');
    ScreenDriver full(ChatBubble{message(longText), false, "Hector H."}, {1000, 800});
    full.settle();
    EXPECT_LE(full.find(withText(longText)).frame().width, 480);
    ScreenDriver pane(Bubble{message(longText), false, "Hector H."}, {1000, 800});
    pane.settle();
    EXPECT_GT(pane.find(withText(longText)).frame().width, 900);
}

TEST_F(ChatBubbleTest, PicturesWithoutTextShowEachAttachmentThenTheTime) {
    // Five pictures of 200 points take 1000 points before any spacing, hence the viewport of 2000
    // points in height. The text is empty rather than missing.
    ScreenDriver ui(ChatBubble{message("", std::nullopt, std::nullopt,
                                       std::vector<std::string>{"https://cdn.test/1.png", "https://cdn.test/2.png",
                                                                "https://cdn.test/3.png", "https://cdn.test/4.png",
                                                                "https://cdn.test/5.png"}),
                               false, "Hector H."},
                    {390, 2000});
    ui.settle();
    // No image loader here, so every picture shows its placeholder (read
    // as part of the message, which is one element).
    std::vector<Element> failed;
    for (auto& e : ui.findAll(withKey("chat.image_failed")))
        if (e.frame().width == 200) failed.push_back(e);  // the placeholder, not its picture
    // This has to be an ASSERT: with an empty list, the call to back() further down would be
    // undefined.
    ASSERT_EQ(failed.size(), 5u);
    for (std::size_t i = 0; i < failed.size(); ++i) {
        EXPECT_EQ(failed[i].frame().width, 200);
        EXPECT_EQ(failed[i].frame().height, 200);
        // Growing y values show that the pictures are stacked in one column and do not share a
        // row.
        if (i > 0) EXPECT_GT(failed[i].frame().y, failed[i - 1].frame().y);
    }
    EXPECT_TRUE(ui.exists(withSystemImage("photo.badge.exclamationmark")));
    EXPECT_TRUE(ui.exists(withText(twoOhThree)));
    EXPECT_GT(ui.find(withText(twoOhThree)).frame().y, failed.back().frame().y);
}

TEST_F(ChatBubbleTest, AttachmentsResolveAgainstTheBaseURL) {
    const std::string base = "https://api.tundo.test/v1/";
    // Eight entries give five URLs. The empty one, the blank one and the one with a blank inside
    // are dropped, while blanks around an entry are trimmed. The file a.jpg is listed twice and
    // comes out twice, so the order and the duplicates of the message are kept.
    MessageDocument m = message("x", std::nullopt, std::nullopt,
                                std::vector<std::string>{"", "  ", " /uploads/a.jpg ", "https://cdn.example.com/b.png",
                                                         "img/c.png", "../d.png", "has space.png", "/uploads/a.jpg"});
    // A leading slash replaces the whole base path, so v1 disappears. "img/c.png" is put behind
    // v1, and "../d.png" climbs out of it.
    EXPECT_EQ(ChatBubble::attachmentURLs(m, base),
              (std::vector<std::string>{"https://api.tundo.test/uploads/a.jpg", "https://cdn.example.com/b.png",
                                        "https://api.tundo.test/v1/img/c.png", "https://api.tundo.test/d.png",
                                        "https://api.tundo.test/uploads/a.jpg"}));
    // Attachments that are missing altogether give an empty list, just like a list with nothing
    // usable in it.
    EXPECT_TRUE(ChatBubble::attachmentURLs(message("x"), base).empty());
    // A reference that is only a query keeps the full base path, one starting with two slashes
    // takes over just the scheme, and a mailto reference yields nullopt.
    EXPECT_EQ(resolveURLReference("?q=1", "https://h.test/a/b"), "https://h.test/a/b?q=1");
    EXPECT_EQ(resolveURLReference("//other.test/p", "https://h.test/a"), "https://other.test/p");
    EXPECT_EQ(resolveURLReference("mailto:someone@h.test", "https://h.test/"), std::nullopt);
}

TEST_F(ChatBubbleTest, TheTimeIsTheShortTimeOfDayWhateverTheDay) {
    // Fractions of a second are accepted and do not show. The date never becomes part of the
    // result, even for a message from another year.
    EXPECT_EQ(ChatBubble::formatTime("2024-05-01T14:03:00.123Z"), twoOhThree);
    EXPECT_EQ(ChatBubble::formatTime("2024-05-01T14:03:00Z"), twoOhThree);
    EXPECT_EQ(ChatBubble::formatTime("2019-12-31T23:59:00Z"), "11:59\u202FPM");
    // A missing time, an empty one and a bare date all give nullopt, which is how a row comes to
    // have no time.
    for (auto text : {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("2024-05-01")})
        EXPECT_EQ(ChatBubble::formatTime(text), std::nullopt);
}

TEST_F(ChatBubbleTest, TheStaleBannerCallsItsRetryOncePerTap) {
    int retries = 0;
    ScreenDriver ui(StaleThreadBanner{[&] { ++retries; }});
    // The banner is still there after two taps, so it does not hide itself or block a second
    // retry; taking it away is left to whoever shows it.
    ui.tap(withKey("common.retry"));
    ui.tap(withKey("common.retry"));
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(ui.exists(withKey("chat.stale_banner")));
    EXPECT_TRUE(ui.exists(withSystemImage("wifi.slash")));
}

TEST(ChatUploadResponse, AMissingOrNullURLIsNoURL) {
    EXPECT_EQ(TundoCoders::decode<ChatUploadResponse>(R"({"url":"https://cdn.test/p.jpg"})").url, "https://cdn.test/p.jpg");
    // An explicit null and an absent key decode to the same nullopt, and a key the type does not
    // know is ignored instead of failing the decoding.
    EXPECT_EQ(TundoCoders::decode<ChatUploadResponse>(R"({"url":null})").url, std::nullopt);
    EXPECT_EQ(TundoCoders::decode<ChatUploadResponse>(R"({"other":1})").url, std::nullopt);
}

TEST(DraftStore, KeepsTextsAsTypedAndForgetsEmptyOnes) {
    DraftStore store;
    // An id that was never stored reads as an empty string, so callers cannot tell "no draft" from
    // "empty draft".
    EXPECT_EQ(store.get("c1"), "");
    // Blanks count as a draft and are not trimmed, since the composer has to get back exactly what
    // was typed.
    store.set("c1", "   ");
    EXPECT_EQ(store.get("c1"), "   ");
    store.set("c2", "see you");
    store.set("c1", "");
    EXPECT_EQ(store.get("c1"), "");
    // Clearing an id without a draft does nothing, and the draft of c2 survives it.
    store.clear("c3");
    EXPECT_EQ(store.get("c2"), "see you");
    store.clear("c2");
    EXPECT_EQ(store.get("c2"), "");
    store.set("c1", "a");
    store.set("c2", "b");
    store.clearAll();
    // The joined string is empty only if both drafts are gone.
    EXPECT_EQ(store.get("c1") + store.get("c2"), "");
}

// A screen reader reads a message as who wrote it, what it says and when,
// the day with the time: the thread's times alone do not order its days.
TEST_F(ChatBubbleTest, AMessageIsReadWithItsAuthorAndItsDayAndTime) {
    const std::string when = "May 1, 2024, " + twoOhThree;
    // A message without text is read as "Image attachment" when it has a picture. If the time does
    // not parse, the last part is left out together with its comma.
    const std::pair<MessageDocument, std::string> cases[] = {
        {message("On my way"), "Hector H., On my way, " + when},
        {message("", std::nullopt, std::nullopt, std::vector<std::string>{"https://cdn.test/1.png"}), "Hector H., Image attachment, " + when},
        {message("Hi", std::nullopt, std::nullopt, std::nullopt, std::string("yesterday")), "Hector H., Hi"},
    };
    for (const auto& [m, read] : cases) {
        EXPECT_EQ(ChatBubble::spokenName(m, "Hector H."), read);
        ScreenDriver ui(ChatBubble{m, false, "Hector H."});
        ui.settle();
        bool found = false;
        // The name must equal the whole sentence, so the row has to reach the screen reader as one
        // element; separate nodes for author, text and time would not match.
        for (const auto& n : platform::ui::accessibilitySnapshot(ui.host()).nodes) found = found || n.name == read;
        EXPECT_TRUE(found) << read;
    }
}
