// The saved helpers and the preferred helpers over the scripted server:
// loading, the cards, notes, removal after a confirmation, promotion, and
// the preferred list beside its suggestions.

#include "Tundo/Helpers/PreferredHelpersView.h"
#include "Tundo/Helpers/SavedHelpersView.h"

#include "Tundo/Shell/NavigationPathHolder.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LazyRowsProbe.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

const char* savedPath = "/api/users/me/saved-helpers";
const char* preferredPath = "/api/helpers/preferred";
const char* suggestionsPath = "/api/helpers/preferred/suggestions";

// Wraps the records in the envelope that the saved, preferred and suggestion routes share. No
// records give a valid empty list.
std::string list(const std::vector<std::string>& helpers) {
    std::string out;
    for (const auto& h : helpers) out += (out.empty() ? "" : ", ") + h;
    return R"({"helpers": [)" + out + "]}";
}

// extra is raw JSON for further members, without a leading comma. Nothing is escaped, so id and
// name must not contain quotation marks.
std::string helper(const std::string& id, const std::string& name, const std::string& extra = "") {
    return R"({"id": ")" + id + R"(", "display_name": ")" + name + R"(")" + (extra.empty() ? "" : ", " + extra) + "}";
}

// SetUp answers the changes but not the reading of the list, so each test has to register that
// before show().
class SavedHelpersViewTest : public ::testing::Test {
protected:
    AppHarness app;
    LocaleScope locale{"en_US", "UTC"};
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        // The wildcard stands for whichever helper is removed, and it also answers when the id is
        // empty.
        app.server->onData("DELETE", "/api/users/me/saved-helpers/*", R"({"success": true})");
        app.server->onData("PUT", "/api/users/me/saved-helpers/*/note", R"({"success": true})");
        app.server->onData("PUT", "/api/helpers/preferred/*", R"({"success": true})");
        app.server->onData("DELETE", "/api/helpers/preferred/*", R"({"success": true})");
    }
    void serve(const std::vector<std::string>& helpers) { app.server->onData("GET", savedPath, list(helpers)); }
    void show() {
        ui = app.showInStack(View(SavedHelpersView{}), {390, 1600});
        ui->settle();
    }
    // Cards are counted from 0 in the order shown. After a removal the same number means the next
    // helper.
    void choose(int card, const std::string& item) { ui->chooseMenuItem(withLabel("Helper options").nth(card), item); }
};

// Takes over the harness and the scripted changes of the saved list. Its serve() and show() hide
// the inherited ones, so the tests below work with two lists and the other screen.
class PreferredHelpersViewTest : public SavedHelpersViewTest {
protected:
    void serve(const std::vector<std::string>& mine, const std::vector<std::string>& suggested) {
        app.server->onData("GET", preferredPath, list(mine));
        app.server->onData("GET", suggestionsPath, list(suggested));
    }
    void show() {
        ui = app.showInStack(View(PreferredHelpersView{}), {390, 1600});
        ui->settle();
    }
};

} // namespace

// ---- saved helpers ---------------------------------------------------------------------

TEST_F(SavedHelpersViewTest, TheCardsSummariseEachSavedHelper) {
    // The two vouch counts differ so that the card shows which one it reads: the 5 inside trust,
    // not the 99 beside it. The last record has nothing but a user_id.
    serve({helper("h1", "Mary Ann Smith", R"("trust": {"avg_rating": 4.8, "review_count": 12, "vouch_count": 5}, "jobs_completed": 30,)"
                                          R"( "vouch_count": 99, "skills": ["A", "B", "C", "D", "E"], "note": " call first ")"),
           helper("h2", "Cher", R"("trust": {"avg_rating": 4}, "skills": ["A", "B", "C"])"), R"({"user_id": "u3"})"});
    // Held before show(), so the progress view can be seen while the list is outstanding.
    app.server->hold("GET", savedPath);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", savedPath);
    ui->settle();
    EXPECT_EQ(ui->navigation().titleKey, "saved_helpers.title");
    EXPECT_TRUE(ui->exists(withText("Mary A.")));
    EXPECT_TRUE(ui->exists(withText("4.8 (12 reviews) \u00B7 30 jobs \u00B7 5 vouches")));
    // Three skills are named and the rest counted, so five give +2. Exactly three give no suffix.
    EXPECT_TRUE(ui->exists(withText("A, B, C +2")));
    EXPECT_TRUE(ui->exists(withText(" call first ")));  // as the server sent it
    EXPECT_TRUE(ui->exists(withText("Cher")));
    // Counts missing from the record are shown as zero, not left out as in the directory's row.
    EXPECT_TRUE(ui->exists(withText("4.0 (0 reviews) \u00B7 0 jobs \u00B7 0 vouches")));
    EXPECT_TRUE(ui->exists(withText("A, B, C")));
    EXPECT_TRUE(ui->exists(withText("Helper")));
    EXPECT_TRUE(ui->exists(withText("0.0 (0 reviews) \u00B7 0 jobs \u00B7 0 vouches")));

    ui->tap(withText("Mary A."));
    EXPECT_EQ(app.navigationPath->path->back(), Route::helperProfile("h1"));
    // The list must be in front again before the next card can be tapped.
    ui->back();
    ui->tap(withText("Helper"));
    // The record has no id, so the route is built from its user_id.
    EXPECT_EQ(app.navigationPath->path->back(), Route::helperProfile("u3"));
    ui->back();
    ui->tap(withKey("saved_helpers.preferred"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::preferredHelpers());
}

TEST_F(SavedHelpersViewTest, EmptyAndFailedLoads) {
    // An answer without a helpers key is read as an empty list, not as a failure.
    app.server->onData("GET", savedPath, R"({})");
    show();
    EXPECT_TRUE(ui->exists(withKey("saved_helpers.empty_title")));

    EXPECT_FALSE(ui->exists(withKey("common.retry")));
    serve({helper("h1", "Ada")});
    show();
    EXPECT_TRUE(ui->exists(withText("Ada")));
    app.server->onError("GET", savedPath, 500, "server_error", "Saved list unavailable", 1);
    ui->pullToRefresh();
    // A failed reload clears the saved list and leaves the message with a retry button. The
    // preferred screen further down keeps its lists instead.
    EXPECT_FALSE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("Saved list unavailable")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Ada")));
}

TEST_F(SavedHelpersViewTest, RemovingAsksFirstAndKeepsTheNotice) {
    serve({helper("h1", "Ada"), helper("h2", "Bo")});
    show();
    choose(0, "Remove");
    ASSERT_TRUE(ui->alert().has_value());
    EXPECT_EQ(ui->alert()->title, "Remove helper?");
    ui->chooseAlertAction("Keep");
    // Neither opening the question nor answering Keep may send anything.
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/saved-helpers/h1"), 0);

    choose(0, "Remove");
    ui->chooseAlertAction("Remove");
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/saved-helpers/h1"), 1);
    // The card goes as soon as the removal succeeds, without loading the list again.
    EXPECT_FALSE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("Helper removed")));
    // The server's list must lose the helper too, or the reload would bring the card back and hide
    // what is tested here, the notice.
    serve({helper("h2", "Bo")});
    ui->pullToRefresh();  // a load keeps the notice
    EXPECT_TRUE(ui->exists(withText("Helper removed")));

    // Fails once, so the first try keeps the card and the second one removes it.
    app.server->onError("DELETE", "/api/users/me/saved-helpers/h2", 500, "server_error", "Could not remove", 1);
    choose(0, "Remove");
    ui->chooseAlertAction("Remove");
    EXPECT_TRUE(ui->exists(withText("Bo")));
    EXPECT_TRUE(ui->exists(withText("Could not remove")));
    choose(0, "Remove");
    ui->chooseAlertAction("Remove");
    // The last card gone while an earlier failure is still set: the error column.
    EXPECT_TRUE(ui->exists(withKey("common.retry")));
    EXPECT_TRUE(ui->exists(withText("Could not remove")));
}

TEST_F(SavedHelpersViewTest, ARecordWithoutIdsCallsWithAnEmptyKeyAndStays) {
    // With neither id nor user_id the key is empty, and the request path ends with the slash.
    serve({R"({"display_name": "Nobody"})"});
    show();
    choose(0, "Remove");
    ui->chooseAlertAction("Remove");
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/saved-helpers/"), 1);
    // The server's answer is a success, so the notice appears, but no card is matched by the empty
    // key and the list stays as it was.
    EXPECT_TRUE(ui->exists(withText("Nobody")));
    EXPECT_TRUE(ui->exists(withText("Helper removed")));
}

TEST_F(SavedHelpersViewTest, PromotingLeavesTheCard) {
    serve({helper("h1", "Ada")});
    show();
    // Promotion adds to the preferred list and takes nothing away here. The two lists are
    // independent, so the card stays.
    choose(0, "Promote to preferred");
    EXPECT_EQ(app.server->count("PUT", "/api/helpers/preferred/h1"), 1);
    EXPECT_TRUE(ui->exists(withText("Added to preferred list")));
    EXPECT_TRUE(ui->exists(withText("Ada")));
}

TEST_F(SavedHelpersViewTest, NotesAreTypedInPlaceAndSavedAsTyped) {
    serve({helper("h1", "Ada"), helper("h2", "Bo", R"("note": "Old")")});
    show();
    // The menu says Add note while the helper has none, and Edit note as soon as there is text,
    // even text that was never saved.
    choose(0, "Add note");
    ui->typeText(withKey("saved_helpers.note_placeholder"), "Great with dogs");
    // Cancel closes the editor but does not undo the typing. The text stays on the card without a
    // request to the server.
    ui->tap(withKey("common.cancel"));
    EXPECT_FALSE(ui->exists(withKey("saved_helpers.note_placeholder")));
    EXPECT_TRUE(ui->exists(withText("Great with dogs")));
    EXPECT_EQ(app.server->count("PUT", "/api/users/me/saved-helpers/h1/note"), 0);

    choose(0, "Edit note");
    ui->replaceText(withKey("saved_helpers.note_placeholder"), "  Calls back  ");
    // Opening another card's editor closes this one; its text stays.
    choose(1, "Edit note");
    // One editor is open at a time, so from here the placeholder key means the field of the second
    // card.
    EXPECT_EQ(ui->count(withKey("saved_helpers.note_placeholder")), 1u);
    EXPECT_TRUE(ui->exists(withText("  Calls back  ")));
    // A note of blanks alone is sent unchanged, and the card then shows no note.
    ui->replaceText(withKey("saved_helpers.note_placeholder"), "   ");
    ui->tap(withKey("saved_helpers.save_note"));
    EXPECT_EQ(app.server->last("PUT", "/api/users/me/saved-helpers/h2/note").body, R"({"note":"   "})");
    EXPECT_FALSE(ui->exists(withText("Old")));
    EXPECT_TRUE(ui->exists(withText("Note saved")));

    choose(0, "Edit note");
    ui->tap(withKey("saved_helpers.save_note"));
    // The text left behind when the other editor opened is still there and is sent with its
    // blanks. After the save the card shows it trimmed.
    EXPECT_EQ(app.server->last("PUT", "/api/users/me/saved-helpers/h1/note").body, R"({"note":"  Calls back  "})");
    EXPECT_TRUE(ui->exists(withText("Calls back")));

    // A failed save keeps the typed text; a later load brings the server's notes.
    app.server->onError("PUT", "/api/users/me/saved-helpers/h1/note", 500, "server_error", "Not saved", 1);
    // The editor is filled and saved as before, but this request meets the single error above.
    choose(0, "Edit note");
    ui->replaceText(withKey("saved_helpers.note_placeholder"), "Draft");
    ui->tap(withKey("saved_helpers.save_note"));
    EXPECT_TRUE(ui->exists(withText("Draft")));
    EXPECT_TRUE(ui->exists(withText("Not saved")));
    // The scripted list was never changed, so the reload returns Ada without a note and Bo with
    // Old. Unsaved and saved texts alike give way to it.
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Draft")));
    EXPECT_TRUE(ui->exists(withText("Old")));
}

TEST(SavedHelpersRules, NamesAndSkillLines) {
    // The rules are checked on one record that gains fields step by step: no name, then a
    // username, then a display name, which takes precedence.
    UserDocument h;
    EXPECT_EQ(SavedHelpersViewModel::shownName(h), "Helper");
    h.username = "mia_k";
    EXPECT_EQ(SavedHelpersViewModel::shownName(h), "mia_k");
    h.displayName = "Mary Ann Smith";
    EXPECT_EQ(SavedHelpersViewModel::shownName(h), "Mary A.");
    // Without skills the line is empty, which differs from the zeros shown for missing counts.
    EXPECT_EQ(SavedHelpersViewModel::skillsLine(h), "");
    h.skills = std::vector<std::string>{"Moving"};
    EXPECT_EQ(SavedHelpersViewModel::skillsLine(h), "Moving");
    h.skills = std::vector<std::string>{"A", "B", "C", "D"};
    EXPECT_EQ(SavedHelpersViewModel::skillsLine(h), "A, B, C +1");
}

// ---- preferred helpers -----------------------------------------------------------------------

TEST_F(PreferredHelpersViewTest, ShowsBothListsAndTheirCards) {
    // Two suggestions lack a display name: one falls back to its username, the other has no name
    // at all and shows the fallback text.
    serve({helper("p1", "Ada Lovelace", R"("trust": {"avg_rating": 4}, "jobs_completed": 0, "skills": ["A", "B", "C", "D", "E"])")},
          {R"({"user_id": "s1", "username": "bo"})", R"({"skills": ["Solo"]})"});
    app.server->hold("GET", preferredPath);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", preferredPath);
    ui->settle();
    EXPECT_EQ(ui->navigation().titleKey, "preferred_helpers.title");
    EXPECT_TRUE(ui->exists(withText("Ada Lovelace")));  // not shortened here
    EXPECT_TRUE(ui->exists(withText("A, B, C")));
    EXPECT_TRUE(ui->exists(withLabel("Rating 4.0 out of 5")));
    // A job count of zero is shown because the record contains it.
    EXPECT_TRUE(ui->exists(withText("0 jobs")));
    EXPECT_TRUE(ui->exists(withKey("preferred_helpers.suggested")));
    EXPECT_TRUE(ui->exists(withText("bo")));
    EXPECT_TRUE(ui->exists(withKey("home.helper_fallback_name")));
    EXPECT_TRUE(ui->exists(withText("Solo")));
    // The button tells the lists apart: one preferred card can be removed, and the two suggestions
    // can be added.
    EXPECT_EQ(ui->count(withLabel("Remove from preferred")), 1u);
    EXPECT_EQ(ui->count(withKey("common.add")), 2u);
    ui->tap(withText("bo"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::helperProfile("s1"));
}

TEST_F(PreferredHelpersViewTest, EmptyListsAndFailedReads) {
    // With both lists empty the preferred section keeps its heading and explains itself, while the
    // section for suggestions is left out.
    serve({}, {});
    show();
    EXPECT_TRUE(ui->exists(withKey("preferred_helpers.my_preferred")));
    EXPECT_TRUE(ui->exists(withKey("preferred_helpers.empty")));
    EXPECT_FALSE(ui->exists(withKey("preferred_helpers.suggested")));

    // The suggestions fail after the preferred list arrived: neither list changes.
    serve({helper("p1", "Ada")}, {helper("s1", "Bo")});
    app.server->onError("GET", suggestionsPath, 500, "server_error", "No suggestions", 1);
    ui->pullToRefresh();
    // Ada's list did arrive, but the two answers are taken over together or not at all.
    EXPECT_FALSE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("No suggestions")));
    // Nothing is on the screen to keep, so the failure takes the whole view and offers a retry.
    EXPECT_TRUE(ui->exists(withKey("common.retry")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_FALSE(ui->exists(withText("No suggestions")));

    // A failed reload with lists on screen keeps them, with the error under them.
    app.server->onError("GET", preferredPath, 500, "server_error", "Preferred unavailable", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("Preferred unavailable")));
    // With cards on the screen the message is added beneath them and there is no retry button.
    // Pulling again does the same.
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
}

TEST_F(PreferredHelpersViewTest, AFailedPreferredReadDropsTheSuggestionsUnanswered) {
    // The two reads run side by side. When the preferred one fails the load is over, and what the
    // other brings later must not appear.
    serve({helper("p1", "Ada")}, {helper("s1", "Bo")});
    app.server->onError("GET", preferredPath, 500, "server_error", "Preferred unavailable", 1);
    app.server->hold("GET", suggestionsPath);
    show();
    EXPECT_TRUE(ui->exists(withText("Preferred unavailable")));  // shown without waiting for the suggestions
    // The suggestions were asked for although the preferred read failed, so they did not wait for
    // it.
    EXPECT_EQ(app.server->count("GET", suggestionsPath), 1);
    app.server->release("GET", suggestionsPath);
    ui->settle();
    // The late answer is a valid one, so its absence shows that it was discarded and not merely
    // outstanding.
    EXPECT_FALSE(ui->exists(withText("Bo")));
}

TEST_F(PreferredHelpersViewTest, AddingMovesASuggestionAndRemovingDropsAPreferredHelper) {
    // s1 is suggested twice under different names, to show that adding it clears each suggestion
    // with that id.
    serve({helper("p1", "Ada")}, {helper("s1", "Bo"), helper("s2", "Cy"), helper("s1", "Bo again")});
    show();
    ui->tap(withKey("common.add").first());
    EXPECT_EQ(app.server->count("PUT", "/api/helpers/preferred/s1"), 1);
    EXPECT_TRUE(ui->exists(withText("Added to preferred")));
    EXPECT_FALSE(ui->exists(withText("Bo again")));
    // The added helper joins the preferred list at once, without a reload.
    EXPECT_EQ(ui->count(withLabel("Remove from preferred")), 2u);
    // The new card goes to the end: a smaller y is higher on the screen.
    EXPECT_LT(ui->find(withText("Ada")).frame().y, ui->find(withText("Bo")).frame().y);

    ui->tap(withKey("common.add"));  // the last suggestion
    EXPECT_FALSE(ui->exists(withKey("preferred_helpers.suggested")));

    ui->tap(withLabel("Remove from preferred").first());
    EXPECT_EQ(app.server->count("DELETE", "/api/helpers/preferred/p1"), 1);
    EXPECT_FALSE(ui->exists(withText("Ada")));
    EXPECT_FALSE(ui->exists(withKey("preferred_helpers.suggested")));  // not put back among the suggestions
    EXPECT_TRUE(ui->exists(withText("Removed from preferred")));

    // p1 is gone, so the first remove button now belongs to s1.
    app.server->onError("DELETE", "/api/helpers/preferred/s1", 500, "server_error", "Could not remove", 1);
    ui->tap(withLabel("Remove from preferred").first());
    EXPECT_TRUE(ui->exists(withText("Bo")));
    EXPECT_TRUE(ui->exists(withText("Could not remove")));
    EXPECT_TRUE(ui->exists(withText("Removed from preferred")));  // the notice stays beside the error
}

TEST_F(PreferredHelpersViewTest, AddingAHelperNoLongerSuggestedOnlyShowsTheNotice) {
    serve({}, {helper("s1", "Bo")});
    show();
    app.server->hold("PUT", "/api/helpers/preferred/s1");
    ui->tap(withKey("common.add"));
    // The add button stays usable while the first request is held, so both taps are sent.
    ui->tap(withKey("common.add"));
    app.server->release("PUT", "/api/helpers/preferred/s1");
    ui->settle();
    EXPECT_EQ(app.server->count("PUT", "/api/helpers/preferred/s1"), 2);
    // The first success moves Bo to the preferred list. The second finds no such suggestion and
    // adds nothing, so there is still one card.
    EXPECT_EQ(ui->count(withText("Bo")), 1u);
    EXPECT_TRUE(ui->exists(withText("Added to preferred")));
}

TEST_F(PreferredHelpersViewTest, ALongListMakesOnlyTheCardsNearTheView) {
    std::vector<std::string> many;
    for (int i = 0; i < 200; ++i) many.push_back(helper("p" + std::to_string(i), "Helper " + std::to_string(i)));
    serve(many, {helper("s1", "Suggested One")});
    // The window has the height of a phone, not the taller one used by show(), so that most of the
    // 200 cards lie outside it.
    ui = app.showInStack(View(PreferredHelpersView{}), {390, 844});
    ui->settle();
    // Cards far from the view must not be built. Building all of them would still show the right
    // screen but make long lists slow.
    expectOnlyRowsNearTheView(*ui, 200);
    // The suggestions after them are there, and the driver still finds every card.
    EXPECT_TRUE(ui->exists(withText("Suggested One")));
    EXPECT_TRUE(ui->exists(withText("Helper 199")));
}
