// The community post card with its avatar, event and poll blocks and report
// sheet: what it shows of a post, and the one call each action makes.

#include "Tundo/Community/CommunityPostCellView.h"

#include "Tundo/Community/AvatarView.h"
#include "Tundo/Community/CommunityMediaURL.h"
#include "Tundo/Community/EventCard.h"
#include "Tundo/Community/PollCard.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "tests/Tundo/Community/CommunityTestPosts.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Shows one CommunityPostCellView at a time on a scripted server and checks its text, the request
// each action sends and the callbacks it makes. The constructor registers an answer for each call
// the card can make on post p1, and show() decodes a post from extra JSON fields and replaces the
// screen. The changes and opens counters belong to the fixture, so they keep counting across
// several show() calls in one test. The card does not alter its own post: after an action it
// reports a change and keeps drawing the old one, so taps in a row all start from the same state.
// The plain tests beside the fixture cover the helpers for initials, capitals and poll choices.
class CommunityPostCellTest : public ::testing::Test {
protected:
    CommunityPostCellTest() {
        app.signIn();
        app.server->onData("PUT", "/api/community/reactions/post/p1", "{}");
        app.server->onData("DELETE", "/api/community/reactions/post/p1", "{}");
        app.server->onData("POST", "/api/community/posts/p1/save", R"({"saved": true})");
        app.server->onData("DELETE", "/api/community/posts/p1/save", R"({"saved": false})");
        app.server->onData("DELETE", "/api/community/posts/p1", "{}");
        app.server->onData("POST", "/api/reports", R"({"report_id": "r1"})");
        app.server->onData("PUT", "/api/community/posts/p1/rsvp", "{}");
        app.server->onData("DELETE", "/api/community/posts/p1/rsvp", "{}");
        app.server->onData("PUT", "/api/community/posts/p1/poll/vote", "{}");
    }

    // extra holds JSON fields without braces, and an empty string leaves the post at its defaults.
    // An empty userId stands for a user not known yet.
    void show(const std::string& extra, std::optional<std::string> userId = "me", bool withOpen = true) {
        auto post = TundoCoders::decode<CommunityPost>(communityPostJson("p1", extra));
        // With withOpen false the function stays empty, and the card then leaves out its comment
        // button.
        std::function<void()> open;
        if (withOpen) open = [this] { ++opens; };
        ui = app.show(CommunityPostCellView(post, std::move(userId), open, [this] { ++changes; }), {390, 2000});
        ui->settle();
    }
    // Reads the body without checking for one, so use it only for requests that carry a body.
    std::string lastBody(const std::string& method, const std::string& path) { return *app.server->last(method, path).body; }

    // Fixes language and time zone, since the tests compare formatted dates such as "Jul 1, 2026,
    // 6:30 PM" word for word.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
    int changes = 0;
    int opens = 0;
};

} // namespace

TEST(CommunityAvatar, TheLetterIsTheNamesFirstCharacterOrT) {
    // "T" stands in only when there is no display name; an empty name gives an empty letter. The
    // first character is a whole visible one, so the farmer emoji, three code points joined, stays
    // in one piece, and "é" is raised to "É".
    const std::pair<std::optional<CommunityAuthor>, std::string> cases[] = {
        {std::nullopt, "T"},
        {CommunityAuthor{std::nullopt, std::nullopt, "mia", std::nullopt, std::nullopt}, "T"},
        {CommunityAuthor{std::nullopt, "", std::nullopt, std::nullopt, std::nullopt}, ""},
        {CommunityAuthor{std::nullopt, "élodie", std::nullopt, std::nullopt, std::nullopt}, "É"},
        {CommunityAuthor{std::nullopt, "\U0001F469\u200D\U0001F33E Farm", std::nullopt, std::nullopt, std::nullopt},
         "\U0001F469\u200D\U0001F33E"},
    };
    for (const auto& [author, letter] : cases) EXPECT_EQ(AvatarView::initial(author), letter);
}

TEST(CommunityPostCell, CategoriesAreCapitalisedWordByWord) {
    // Only a space starts a new word, so the underscore in "lost_found" does not. The rest of each
    // word is lowered: "FOOD" becomes "Food".
    const std::pair<std::string, std::string> cases[] = {
        {"lost_found", "Lost_found"}, {"street FOOD night", "Street Food Night"}, {"ask", "Ask"}, {"", ""}};
    for (const auto& [text, shown] : cases) EXPECT_EQ(CommunityPostCellView::capitalizedWords(text), shown);
}

TEST(CommunityPollCard, ATapVotesForTheWholeNewChoice) {
    using V = std::vector<std::string>;
    struct Case {
        V mine;
        bool multiple;
        std::string tapped;
        V sent;
    };
    // With a single choice the tapped option is the whole answer, even when it was chosen already.
    // With several the tap toggles: a and b with a tapped leaves b, and a alone leaves an empty
    // vote. An id that is no longer an option, "gone", is still sent along.
    const Case cases[] = {
        {{}, false, "a", {"a"}},           {{"a"}, false, "a", {"a"}},         {{"a"}, false, "b", {"b"}},
        {{"a", "b"}, true, "a", {"b"}},    {{"a", "b"}, true, "c", {"a", "b", "c"}}, {{"a"}, true, "a", {}},
        {{"gone"}, true, "a", {"a", "gone"}},
    };
    for (const auto& c : cases) {
        auto sent = PollCard::votedOptions(c.mine, c.multiple, c.tapped);
        // The order of the ids carries no meaning, so it is levelled here. The expected lists in
        // the table must be written sorted.
        std::sort(sent.begin(), sent.end());
        EXPECT_EQ(sent, c.sent) << c.tapped;
    }
}

TEST_F(CommunityPostCellTest, ShowsTheAuthorCategoryDatePinTitleAndBody) {
    // The creation time is 09:00 UTC and the card says three hours ago, so this relies on the
    // harness's clock standing around noon UTC on that day.
    show(R"("author": {"display_name": "mia chen"}, "category": "lost_found", "created_at": "2026-06-15T09:00:00Z",
         "pinned_by_admin_at": "2026-06-01T00:00:00Z", "title": "Lost cat", "body_text": "Grey, answers to Miso")");
    EXPECT_TRUE(ui->exists(withText("mia chen")));
    EXPECT_TRUE(ui->exists(withText("M")));
    EXPECT_TRUE(ui->exists(withText("Lost_found")));
    EXPECT_TRUE(ui->exists(withText("3 hr. ago")));
    EXPECT_TRUE(ui->exists(withText("\U0001F4CC")));
    EXPECT_TRUE(ui->exists(withText("Lost cat")));
    EXPECT_TRUE(ui->exists(withText("Grey, answers to Miso")));

    // The fallbacks: no author gives "Tundoer" and the letter "T", category_label is capitalised
    // like a category, and a date that cannot be parsed is shown as it came.
    show(R"("category_label": "street food", "created_at": "last week", "title": "")");
    EXPECT_TRUE(ui->exists(withText("Tundoer")));
    EXPECT_TRUE(ui->exists(withText("T")));
    EXPECT_TRUE(ui->exists(withText("Street Food")));
    EXPECT_TRUE(ui->exists(withText("last week")));
    EXPECT_FALSE(ui->exists(withText("\U0001F4CC")));
    EXPECT_EQ(ui->count(withKey("community.post_image")), 0u);
}

TEST_F(CommunityPostCellTest, SixReactionChipsAndATapSetsOrClearsTheOneReaction) {
    // "wow" is not one of the six chips, so its count of 9 must not turn up anywhere.
    show(R"("reaction_counts": {"love": 3, "fire": 1, "wow": 9}, "my_reaction": "love")");
    for (const char* chip : {"\u2764\uFE0F 3", "\U0001F602 0", "\U0001F389 0", "\U0001F44F 0", "\U0001F525 1", "\U0001F91D 0"})
        EXPECT_TRUE(ui->exists(withText(chip))) << chip;
    EXPECT_FALSE(ui->exists(containingText("9")));

    // "love" is the user's own reaction, so tapping its chip takes it back with a DELETE.
    ui->tap(withText("\u2764\uFE0F 3"));
    EXPECT_EQ(app.server->count("DELETE", "/api/community/reactions/post/p1"), 1);
    ui->tap(withText("\U0001F525 1"));
    EXPECT_EQ(lastBody("PUT", "/api/community/reactions/post/p1"), R"({"emoji":"fire"})");
    // Still one: moving from love to fire is a single PUT, with no DELETE of the old reaction
    // first.
    EXPECT_EQ(app.server->count("DELETE", "/api/community/reactions/post/p1"), 1);
    // One call for each request that succeeded; the owner uses it to fetch the post again.
    EXPECT_EQ(changes, 2);
    // Nothing changes on the card until its owner hands in the reloaded post.
    EXPECT_TRUE(ui->exists(withText("\U0001F525 1")));
}

TEST_F(CommunityPostCellTest, AReactionOutsideTheSixHighlightsNothingAndEveryTapSets) {
    // The user's reaction has no chip, so no tap can count as tapping it again. Each tap is
    // therefore a PUT, never a DELETE.
    show(R"("my_reaction": "wow")");
    ui->tap(withText("\U0001F602 0"));
    EXPECT_EQ(lastBody("PUT", "/api/community/reactions/post/p1"), R"({"emoji":"laugh"})");
    EXPECT_EQ(app.server->count("DELETE", "/api/community/reactions/post/p1"), 0);
}

TEST_F(CommunityPostCellTest, AFailedActionShowsTheServersMessageInAnAlert) {
    show("");
    app.server->onError("PUT", "/api/community/reactions/post/p1", 429, "rate_limited", "Slow down a little");
    ui->tap(withText("\U0001F389 0"));
    auto alert = ui->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Error");
    EXPECT_EQ(alert->message, "Slow down a little");
    // A failed action must not report a change, or the owner would reload for nothing.
    EXPECT_EQ(changes, 0);
    ui->chooseAlertAction("OK");
    EXPECT_FALSE(ui->alert());

    // Offline there is no message from the server, so the test asks only that the alert says
    // something.
    app.server->onFailure("POST", "/api/community/posts/p1/save", tundo::platform::TransportError::Kind::offline);
    ui->tap(withText("Save"));
    ASSERT_TRUE(ui->alert());
    EXPECT_FALSE(ui->alert()->message.empty());
}

TEST_F(CommunityPostCellTest, SaveCommentsAndShare) {
    show(R"("comment_count": 4)");
    ui->tap(withText("Save"));
    EXPECT_EQ(app.server->count("POST", "/api/community/posts/p1/save"), 1);
    // The comment button shows nothing but the count, so it is found by its number. It calls the
    // open callback and sends no request.
    ui->tap(withText("4"));
    EXPECT_EQ(opens, 1);
    ui->tap(withText("Share"));
    // The path is appended directly, which relies on webBaseURL ending in a slash.
    EXPECT_EQ(ui->sharedItems(), std::vector<std::string>{ApiConfig::webBaseURL() + "community/posts/p1"});
    EXPECT_EQ(ui->shares().back().subject, std::optional<std::string>("Tundo community post"));

    // There are four comments, but without an open callback the button is left out. On a saved
    // post the other button reads "Saved" and undoes the save.
    show(R"("is_saved": true, "comment_count": 4)", "me", false);
    EXPECT_FALSE(ui->exists(withText("4")));
    ui->tap(withText("Saved"));
    EXPECT_EQ(app.server->count("DELETE", "/api/community/posts/p1/save"), 1);
    // One for the save and one for taking it back. Opening the comments and sharing change nothing
    // on the post and are not counted.
    EXPECT_EQ(changes, 2);
}

TEST_F(CommunityPostCellTest, APostIsSharedUnderItsTitleElseTheDefaultSubject) {
    // Only an empty or absent title falls back to the default subject. A title of two spaces
    // counts as a title and is passed on untouched.
    const std::pair<std::string, std::string> cases[] = {
        {R"("title": "Lost cat")", "Lost cat"},
        {R"("title": "  ")", "  "},
        // A title is the user's text, never a key of the tables.
        {R"("title": "community.share")", "community.share"},
        {R"("title": "")", "Tundo community post"},
        {"", "Tundo community post"},
    };
    for (const auto& [extra, subject] : cases) {
        show(extra);
        ui->tap(withText("Share"));
        EXPECT_EQ(ui->shares().back().subject, std::optional<std::string>(subject)) << extra;
    }
}

TEST_F(CommunityPostCellTest, TheOwnPostOffersDeleteAndAnyOtherReport) {
    // author_id alone decides whose post it is: in the second row author.id is the user's own, yet
    // the menu offers Report. An unknown user or a post without author_id gets Report too.
    const std::tuple<std::optional<std::string>, std::string, const char*> cases[] = {
        {"me", R"("author_id": "me", "author": {"id": "other"})", "Delete"},
        {"me", R"("author_id": "you", "author": {"id": "me"})", "Report"},
        {std::nullopt, R"("author_id": "me")", "Report"},
        {"me", "", "Report"},
    };
    for (const auto& [user, extra, item] : cases) {
        SCOPED_TRACE(extra);
        show(extra, user);
        const std::string other = std::string(item) == "Delete" ? "Report" : "Delete";
        // Choosing an item the menu does not have throws, which is how its absence is checked. It
        // comes first, since the real choice on the next line acts on the post or opens the sheet.
        EXPECT_THROW(ui->chooseMenuItem(withLabel("Post actions"), other), UITestError);
        EXPECT_TRUE(ui->chooseMenuItem(withLabel("Post actions"), item));
    }
    // Deleted at once, without a confirmation.
    EXPECT_EQ(app.server->count("DELETE", "/api/community/posts/p1"), 1);
    // Only the row with Delete reports a change. Choosing Report merely opens the sheet.
    EXPECT_EQ(changes, 1);
}

TEST_F(CommunityPostCellTest, AReportSendsTheReasonAndOnlyDetailsThatAreNotBlank) {
    show(R"("author_id": "you")");
    ui->chooseMenuItem(withLabel("Post actions"), "Report");
    EXPECT_EQ(ui->navigation().title, "Report");
    // Submitted untouched, so the sheet's preset reason, spam, is sent. inTopLayer() keeps the
    // search to the sheet lying over the card.
    ui->tap(withText("Submit").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_EQ(lastBody("POST", "/api/reports"),
              R"({"reason":"spam","surface":"community_post_card","target_id":"p1","target_type":"community_post"})");

    ui->chooseMenuItem(withLabel("Post actions"), "Report");
    ui->pick(ofKind(ViewKind::picker).inTopLayer(), "Hate speech");
    // Details of nothing but white space are dropped, and the body has no details key rather than
    // an empty one.
    ui->typeText(withKey("report.details_placeholder").inTopLayer(), "  \n ");
    ui->tap(withText("Submit").inTopLayer());
    EXPECT_EQ(lastBody("POST", "/api/reports"),
              R"({"reason":"hate","surface":"community_post_card","target_id":"p1","target_type":"community_post"})");

    // A newly opened sheet starts afresh: the body below says spam again, although the last report
    // picked "Hate speech".
    ui->chooseMenuItem(withLabel("Post actions"), "Report");
    ui->typeText(withKey("report.details_placeholder").inTopLayer(), "  Selling fake tickets ");
    app.server->onError("POST", "/api/reports", 409, "duplicate", "You already reported this");
    ui->tap(withText("Submit").inTopLayer());
    EXPECT_EQ(lastBody("POST", "/api/reports"),
              R"({"details":"Selling fake tickets","reason":"spam","surface":"community_post_card","target_id":"p1","target_type":"community_post"})");
    // The sheet closes on a failure too, and the server's message appears in the card's own alert.
    EXPECT_FALSE(ui->exists(withText("Submit")));
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->message, "You already reported this");
    // Three reports, two of them accepted, and still no change: a report does not alter the post,
    // so the owner has nothing to reload.
    EXPECT_EQ(changes, 0);
}

TEST_F(CommunityPostCellTest, CancellingAReportWhileItIsSentStillSendsIt) {
    show(R"("author_id": "you")");
    ui->chooseMenuItem(withLabel("Post actions"), "Report");
    app.server->hold("POST", "/api/reports");
    ui->tap(withText("Submit").inTopLayer());
    // Disabled while the report is on its way, so a second tap cannot send it twice.
    EXPECT_FALSE(ui->find(withText("Submit").inTopLayer()).isEnabled());
    // Cancel closes the sheet but does not call back the request already sent.
    ui->tap(withText("Cancel").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
    // Registered after the tap and still used, because a held request gets the answer that is in
    // place when it is released.
    app.server->onError("POST", "/api/reports", 500, "server_error", "Reports are down");
    app.server->release("POST", "/api/reports");
    ui->settle();
    // The card handles the outcome, so the failure is shown although the sheet is long gone.
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->message, "Reports are down");
}

TEST_F(CommunityPostCellTest, AnEventCardOnlyForEventsWithAStartAndBeforeThePoll) {
    const std::string poll = R"("poll": {"question": "Bring snacks?", "options": [{"id": "y", "text": "Yes", "votes": 0}, {"id": "n", "text": "No"}], "allow_multiple": false})";
    // An event without a start gets no event block, while its poll is still shown.
    show(R"("category": "event", )" + poll);
    EXPECT_FALSE(ui->exists(withKey("community.add_to_calendar")));
    EXPECT_TRUE(ui->exists(withText("\U0001F4CA Bring snacks?")));
    // The category is compared letter for letter, so "Event" with a capital is not an event even
    // with a start.
    show(R"("category": "Event", "event_start_at": "2026-07-01T18:30:00Z")");
    EXPECT_FALSE(ui->exists(withKey("community.add_to_calendar")));

    // comment_count is 5 so that the comment button adds no "0" of its own to the count at the
    // end.
    show(R"("category": "event", "event_start_at": "2026-07-01T18:30:00Z", "event_location_name": "", "rsvp_going_count": 3, "comment_count": 5, )" + poll);
    // Some locale data puts a narrow no-break space before PM and some a plain one, so both
    // spellings pass.
    EXPECT_TRUE(ui->exists(withText("\U0001F4C5 Jul 1, 2026, 6:30\u202FPM")) || ui->exists(withText("\U0001F4C5 Jul 1, 2026, 6:30 PM")));
    // An empty place name still counts as given: the line is drawn with the pin and nothing after
    // it.
    EXPECT_TRUE(ui->exists(withText("\U0001F4CD ")));
    EXPECT_TRUE(ui->exists(withText("Going (3)")));
    EXPECT_TRUE(ui->exists(withText("Interested (0)")));
    // A smaller y is higher up, so the event block stands above the poll.
    EXPECT_LT(ui->find(withText("Going (3)")).frame().y, ui->find(withText("\U0001F4CA Bring snacks?")).frame().y);
    // An option without votes shows no number; one with 0 shows it.
    EXPECT_EQ(ui->count(withText("0")), 1u);
}

TEST_F(CommunityPostCellTest, TheRsvpRowKeepsEachLabelOnOneWholeLineInANarrowCard) {
    // Once without an answer and once with "Interested" chosen, since a chosen button may be drawn
    // differently and must fit just the same.
    for (const char* mine : {"", R"("my_rsvp": "interested", )"}) {
        SCOPED_TRACE(mine);
        show(std::string(mine) + R"("category": "event", "event_start_at": "soon", "rsvp_going_count": 1, "rsvp_interested_count": 12)");
        const auto list = ui->drawList();
        for (const char* label : {"Going (1)", "Interested (12)", "Add to calendar"}) {
            const Rect frame = ui->find(withText(label)).frame();
            // The frame tells the room a label got, and the draw command tells the font size
            // really used after any shrinking. The checks below need both.
            const auto drawn = std::find_if(list.begin(), list.end(), [&](const DrawCommand& d) {
                return d.kind == DrawCommand::Kind::text && d.text == label;
            });
            // Stops here when the label was not drawn as one whole text, since the next lines
            // dereference the iterator.
            ASSERT_NE(drawn, list.end()) << label << "\n" << ui->dump();
            // One line high, and the whole text fits that line at the size drawn.
            EXPECT_LE(frame.height, 1.2 * drawn->font.size + 0.01) << label << "\n" << ui->dump();
            // Measures the full label again at the drawn size with no width limit. Text that had
            // been cut or wrapped to fit would come out wider than its frame.
            EXPECT_LE(FixedTextMeasurer().measure(label, drawn->font, std::nullopt, 1).size.width, frame.width + 0.01) << label;
            // Shrinking may go down to 0.7 of the normal size and no further; the calendar label
            // starts from the caption size, the two answers from the body size.
            EXPECT_GE(drawn->font.size, 0.7 * (std::string(label) == "Add to calendar" ? Font::caption.size : Font::body.size)) << label;
        }
        // The two answers read at one size, whichever of them needed to shrink.
        const auto sizeOf = [&](const char* label) {
            // The loop above has already found each of these labels in the list, so the result can
            // be dereferenced unchecked.
            return std::find_if(list.begin(), list.end(), [&](const DrawCommand& d) {
                       return d.kind == DrawCommand::Kind::text && d.text == label;
                   })->font.size;
        };
        EXPECT_EQ(sizeOf("Going (1)"), sizeOf("Interested (12)"));
    }
}

TEST_F(CommunityPostCellTest, RsvpSetsSwitchesAndWithdrawsTheAnswer) {
    struct Case {
        std::string myRsvp;
        const char* tapped;
        std::optional<std::string> putBody;  // absent: a DELETE
    };
    // Tapping the answer already given withdraws it with a DELETE, and tapping the other one
    // switches with a single PUT. "maybe" matches neither button, so the tap simply sets the new
    // answer.
    const Case cases[] = {
        {"", "Going (0)", R"({"status":"going"})"},
        {R"("my_rsvp": "going", )", "Going (0)", std::nullopt},
        {R"("my_rsvp": "going", )", "Interested (0)", R"({"status":"interested"})"},
        {R"("my_rsvp": "maybe", )", "Interested (0)", R"({"status":"interested"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.myRsvp + c.tapped);
        // Clears the log so that the count of one DELETE below belongs to this row alone.
        app.server->clearRequests();
        // "soon" is no date, yet it is a start: the event block appears and shows the text as it
        // came.
        show(c.myRsvp + R"("category": "event", "event_start_at": "soon")");
        EXPECT_TRUE(ui->exists(withText("\U0001F4C5 soon")));
        ui->tap(withText(c.tapped));
        if (c.putBody) EXPECT_EQ(lastBody("PUT", "/api/community/posts/p1/rsvp"), *c.putBody);
        else EXPECT_EQ(app.server->count("DELETE", "/api/community/posts/p1/rsvp"), 1);
    }
    EXPECT_EQ(changes, 4);

    app.server->onError("PUT", "/api/community/posts/p1/rsvp", 410, "event_over", "This event has ended");
    // The last row's card is still on the screen with "maybe" as its answer, so this tap is a PUT
    // and meets the error.
    ui->tap(withText("Interested (0)"));
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->message, "This event has ended");
    EXPECT_EQ(changes, 4);

    ui->chooseAlertAction("OK");
    ui->tap(withText("Add to calendar"));
    // The calendar file is handed over as an address to open instead of being fetched by the app.
    // The path is appended directly, so baseURL must end in a slash.
    EXPECT_EQ(ui->openedURLs(), std::vector<std::string>{ApiConfig::baseURL() + "api/community/posts/p1/event.ics"});
}

TEST_F(CommunityPostCellTest, APollVoteIsSentWholeAndARefusalShowsInTheAlert) {
    // The poll is marked closed, but its options can still be tapped and the vote is sent. The
    // refusal comes from the server, as the end of this test shows.
    show(R"("my_poll_vote": ["a"], "poll": {"question": "Best day?", "closed": true, "allow_multiple": true,
           "options": [{"id": "a", "text": "Saturday", "votes": 4}, {"id": "b", "text": "Sunday"}]})");
    EXPECT_TRUE(ui->exists(withText("4")));
    ui->tap(withText("Sunday"));
    auto body = lastBody("PUT", "/api/community/posts/p1/poll/vote");
    EXPECT_TRUE(body == R"({"option_ids":["a","b"]})" || body == R"({"option_ids":["b","a"]})") << body;
    ui->tap(withText("Saturday"));
    // The card still holds the post it was given, with a as the vote. Taking a away leaves an
    // empty list, not b, although b was sent just before.
    EXPECT_EQ(lastBody("PUT", "/api/community/posts/p1/poll/vote"), R"({"option_ids":[]})");
    EXPECT_EQ(changes, 2);

    app.server->onError("PUT", "/api/community/posts/p1/poll/vote", 409, "poll_closed", "This poll is closed");
    ui->tap(withText("Sunday"));
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->message, "This poll is closed");
}

TEST_F(CommunityPostCellTest, PhotosLoadAtThumbnailSizeFromTheApiHost) {
    // The second picture's address is blank, so no URL can be formed for it. It still takes its
    // place on the card, which is why two images are counted but only one of them is fetched.
    show(R"("images": [{"url": "/uploads/a.png"}, {"url": "   "}], "author": {"display_name": "Mia", "photo_url": "/uploads/mia.png"})");
    EXPECT_EQ(ui->count(withLabel("Post image")), 2u);
    // The whole resolved address is matched, so this also shows that the path was put on the API
    // host.
    EXPECT_EQ(app.server->count("GET", *tundoMediaURL(std::string("/uploads/a.png"))), 1);
    EXPECT_EQ(app.server->count("GET", *tundoMediaURL(std::string("/uploads/mia.png"))), 1);
    // A photo address was formed, so no letter, also when the picture fails.
    EXPECT_FALSE(ui->exists(withText("M")));
}
