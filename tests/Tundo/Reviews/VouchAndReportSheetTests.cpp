// The vouch sheet and the report sheet: their bodies, their checks, the
// confirmation that replaces the form, and the error line.

#include "Tundo/Reviews/CreateVouchSheet.h"
#include "Tundo/Reviews/ReportSheet.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/SheetHost.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Checks the vouch and report sheets from typing to the confirmation that replaces the form. Each
// fixture signs in, registers a success for its POST and shows the sheet through SheetHost, whose
// presenter lets a test see the sheet close itself. Tests that need a failure register a one-time
// bad answer over the success, so the first tap fails and the next one goes through. Both sheets
// keep the typed text after a failure and close from the confirmation.
class VouchSheetTest : public ::testing::Test {
protected:
    VouchSheetTest() {
        app.signIn();
        app.server->onData("POST", "/api/vouches", R"({"success": true})");
    }

    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(SheetHost([] { return View(CreateVouchSheet("u 7", "Sam Lee")); }));
        ui->settle();
        return ui;
    }

    AppHarness app;
};

class ReportSheetTest : public ::testing::Test {
protected:
    // The answer has to carry report_id: an empty object does not decode, and the sheet then
    // treats the call as failed.
    ReportSheetTest() {
        app.signIn();
        app.server->onData("POST", "/api/reports", R"({"report_id": "rep1"})");
    }

    // The slash in the target id checks that the id reaches the JSON body unchanged, as "h/1".
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(SheetHost([] { return View(ReportSheet("user", "h/1")); }));
        ui->settle();
        return ui;
    }

    // Limits the search to the presented sheet. It returns a query, not a found view, so each
    // ui->find(submit()) reads the button's present state.
    platform::ui::testing::Query submit() { return withKey("common.submit").inTopLayer(); }

    AppHarness app;
};

} // namespace

// Emptiness alone decides whether the note key is sent: "" leaves it out, while three spaces count
// as a note and are sent untrimmed.
TEST_F(VouchSheetTest, ANoteIsSentOnlyWhenThereIsOne) {
    struct Case {
        const char* note;
        const char* body;
    };
    const Case cases[] = {{"", R"({"user_id":"u 7"})"}, {"   ", R"({"user_id":"u 7","note":"   "})"},
                          {"Neighbour for years", R"({"user_id":"u 7","note":"Neighbour for years"})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // Each case needs its own server, so that last() returns the request of this case, and its
        // own sheet, because a recorded vouch replaces the form.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("POST", "/api/vouches", R"({"success": true})");
        auto ui = fresh.show(SheetHost([] { return View(CreateVouchSheet("u 7", "Sam Lee")); }));
        ui->settle();
        EXPECT_TRUE(ui->exists(withText("Vouch for Sam Lee")));
        if (*c.note) ui->typeText(withKey("vouch.note_placeholder"), c.note);
        ui->tap(withKey("vouch.submit").inTopLayer());
        EXPECT_EQ(fresh.server->last("POST", "/api/vouches").body, c.body);
    }
}

// The limit cuts the text and keeps its start: 600 characters become the first 500.
TEST_F(VouchSheetTest, TheNoteIsCutAtFiveHundredCharacters) {
    auto ui = show();
    ui->replaceText(withKey("vouch.note_placeholder"), std::string(600, 'n'));
    EXPECT_EQ(ui->find(withKey("vouch.note_placeholder")).value(), std::string(500, 'n'));
}

// The old error is not cleared when the second call begins; it goes once the vouch is recorded.
TEST_F(VouchSheetTest, AFailureShowsTheLineUntilTheVouchIsRecorded) {
    app.server->onError("POST", "/api/vouches", 409, "conflict", "Already vouched", 1);
    auto ui = show();
    ui->typeText(withKey("vouch.note_placeholder"), "Known her");
    ui->tap(withKey("vouch.submit").inTopLayer());
    EXPECT_EQ(ui->find(withText("Already vouched")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_EQ(ui->find(withKey("vouch.note_placeholder")).value(), "Known her");

    // Holding the answer keeps the second call running, which is when the button has to be
    // disabled and the old line still visible.
    app.server->hold("POST", "/api/vouches");
    ui->tap(withKey("vouch.submit").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("Already vouched")));  // still shown while the second call runs
    EXPECT_FALSE(ui->find(withKey("vouch.submit").inTopLayer()).isEnabled());
    app.server->release("POST", "/api/vouches");
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("vouch.recorded")));
    EXPECT_FALSE(ui->exists(withText("Already vouched")));
    EXPECT_FALSE(ui->exists(withKey("vouch.submit")));
    EXPECT_FALSE(ui->exists(withKey("vouch.note_placeholder")));
    ui->tap(withKey("common.close").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
}

// Submit needs at least five characters, and blanks count. "abcd" is one short; typing adds to the
// text, so one space makes "abcd ", which is sent with its space. The reason is the one
// preselected in the picker.
TEST_F(ReportSheetTest, SendsTheFourKeysAsHeld) {
    auto ui = show();
    EXPECT_FALSE(ui->find(submit()).isEnabled());
    ui->typeText(withKey("report.details_placeholder"), "abcd");
    EXPECT_FALSE(ui->find(submit()).isEnabled());
    ui->typeText(withKey("report.details_placeholder"), " ");
    EXPECT_TRUE(ui->find(submit()).isEnabled());
    ui->tap(submit());
    EXPECT_EQ(app.server->last("POST", "/api/reports").body,
              R"({"details":"abcd ","reason":"inappropriate","target_id":"h/1","target_type":"user"})");
    EXPECT_TRUE(ui->exists(withKey("report.thanks")));
    EXPECT_FALSE(ui->exists(withKey("common.submit")));
}

// Nothing is trimmed before the length check, so five spaces are enough. The picker shows a
// readable name, while the body carries the raw value off_platform.
TEST_F(ReportSheetTest, FiveSpacesAndAChosenReason) {
    auto ui = show();
    ui->pick(ofKind(ViewKind::picker).inTopLayer(), "Off-platform payment");
    ui->typeText(withKey("report.details_placeholder"), "     ");
    ui->tap(submit());
    EXPECT_EQ(app.server->last("POST", "/api/reports").body,
              R"({"details":"     ","reason":"off_platform","target_id":"h/1","target_type":"user"})");
}

// One flag is two code points and eight bytes in UTF-8, but counts as one character. Four flags
// would pass a minimum of five under either of those measures; here they read 4/2000 and Submit
// stays disabled until the fifth.
TEST_F(ReportSheetTest, CountsUserPerceivedCharacters) {
    auto ui = show();
    ui->typeText(withKey("report.details_placeholder"), "🇨🇦🇨🇦🇨🇦🇨🇦");
    EXPECT_FALSE(ui->find(submit()).isEnabled());
    EXPECT_EQ(ui->count(withText("4/2000")), 2u);  // the limit's counter and the sheet's own line
    ui->typeText(withKey("report.details_placeholder"), "🇨🇦");
    EXPECT_TRUE(ui->find(submit()).isEnabled());
}

TEST_F(ReportSheetTest, PastingTooMuchKeepsTheFirstTwoThousand) {
    auto ui = show();
    ui->replaceText(withKey("report.details_placeholder"), std::string(2500, 'd'));
    EXPECT_EQ(ui->find(withKey("report.details_placeholder")).value(), std::string(2000, 'd'));
    // Takes the second of the two counters. Being exactly at the limit is no error, so its colour
    // stays muted.
    EXPECT_EQ(ui->find(withText("2000/2000").nth(1)).foregroundStyle(), ShapeStyle(tundoInkMuted()));
    EXPECT_TRUE(ui->find(submit()).isEnabled());
}

TEST_F(ReportSheetTest, AFailureKeepsTheFormAndItsLine) {
    app.server->onData("POST", "/api/reports", R"({})", 1);  // no report id: the answer does not decode
    auto ui = show();
    ui->typeText(withKey("report.details_placeholder"), "They asked for cash");
    ui->tap(submit());
    EXPECT_FALSE(ui->exists(withKey("report.thanks")));
    auto lines = ui->findAll(ofKind(ViewKind::text).inTopLayer());
    // The wording of a decoding error is not fixed here, so the line is recognised by its error
    // colour among the sheet's texts.
    bool errorLine = false;
    for (auto& line : lines)
        if (line.foregroundStyle() == ShapeStyle(tundoError())) errorLine = true;
    EXPECT_TRUE(errorLine);
    EXPECT_EQ(ui->find(withKey("report.details_placeholder")).value(), "They asked for cash");
    // The bad answer was good for one request, so the same form now succeeds without being typed
    // again.
    ui->tap(submit());
    EXPECT_TRUE(ui->exists(withKey("report.thanks")));
    ui->tap(withKey("common.close").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
}
