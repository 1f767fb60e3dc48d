// The three small forms of the task detail screen: the review card's stars
// and submit rule, the tip card's send rule and the report dialog.

#include "Tundo/TaskDetail/ReportTaskDialog.h"
#include "Tundo/TaskDetail/ReviewSubmissionCard.h"
#include "Tundo/TaskDetail/TipComposerCard.h"
#include "Tundo/Theme/ThemeColors.h"

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/ModelHost.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::modelHost;
using tundo::testing::ThemeScope;

namespace {

// Holds the state the review card edits, so a tap on the screen can be read back from the model.
// The tests take a rating of 0 as not chosen yet, and all five ratings start there.
struct Review : ObservableObject {
    Published<int> rating{this, 0}, communication{this, 0}, punctuality{this, 0}, quality{this, 0}, value{this, 0};
    Published<std::string> comment{this, ""};
    Published<bool> isActing{this, false};
    // A plain int, not a Published, since the test alone reads it and counting a submit need not
    // announce a change.
    int submits = 0;
};

// The amount is kept as the typed text, not as a number, so a test can see whether the card
// rewrites it.
struct Tip : ObservableObject {
    Published<std::string> amount{this, ""};
    Published<bool> isActing{this, false};
    int sends = 0;
};

struct Report : ObservableObject {
    // Starts true because the dialog is already open when a test begins; Cancel is then seen as
    // the change to false.
    Published<bool> isPresented{this, true};
    Published<std::string> reason{this, ""};
    Published<std::string> details{this, ""};
    Published<bool> isActing{this, false};
    int submits = 0;
};

class SmallCardsTest : public ::testing::Test {
protected:
    // Members are built in this order and torn down in reverse. A driver made in a test body is
    // gone before either of them is destroyed.
    VirtualRuntime rt;
    ThemeScope theme;

    // Counts filled stars over the whole card, all rows together, so a test using it has to leave
    // the attribute rows untouched.
    static std::size_t filledStars(ScreenDriver& ui) { return ui.count(withSystemImage("star.fill")); }
};

// The bindings let the card write back to the model, but isActing is passed as its current value.
// A change of that flag reaches the card only when this function runs again.
View reviewCard(const std::shared_ptr<Review>& r) {
    // The order is rating, comment, then the four attributes. The five rating bindings come from
    // fields of the same type, so two swapped ones would still compile; the tests catch that by
    // tapping a labelled star and reading the field.
    return ReviewSubmissionCard(bind(r, &Review::rating), bind(r, &Review::comment), bind(r, &Review::communication),
                                bind(r, &Review::punctuality), bind(r, &Review::quality), bind(r, &Review::value),
                                *r->isActing, [r] { ++r->submits; });
}

} // namespace

TEST_F(SmallCardsTest, ReviewStarsFillUpToTheChosenOneAndNeverClear) {
    auto review = std::make_shared<Review>();
    ScreenDriver ui{modelHost(review, reviewCard)};
    // Five rows of five empty stars: the overall rating and the four attributes, 5 x 5 = 25.
    EXPECT_EQ(ui.count(withSystemImage("star")), 25u);
    EXPECT_FALSE(ui.find(withKey("review.submit")).isEnabled());

    ui.tap(withLabel("3 stars"));
    EXPECT_EQ(*review->rating, 3);
    EXPECT_EQ(filledStars(ui), 3u);
    // With a rating of 3 both kinds of star are on the card, so the colour of a filled one and of
    // an empty one can be checked together.
    EXPECT_EQ(ui.find(withSystemImage("star.fill").first()).foregroundStyle(), ShapeStyle(tundoWarning()));
    EXPECT_EQ(ui.find(withSystemImage("star").first()).foregroundStyle(), ShapeStyle(tundoInkMuted()));
    // A second tap on the chosen star keeps the 3 instead of switching it off. The rating can
    // still be lowered, as the tap on the first star shows.
    ui.tap(withLabel("3 stars"));
    EXPECT_EQ(*review->rating, 3);
    ui.tap(withLabel("1 star"));
    EXPECT_EQ(*review->rating, 1);

    // An overall rating alone enables Submit.
    EXPECT_TRUE(ui.find(withKey("review.submit")).isEnabled());
    ui.tap(withKey("review.submit"));
    EXPECT_EQ(review->submits, 1);
}

TEST_F(SmallCardsTest, AttributeStarsAreLabelledByTheirRowAndMarkedSelected) {
    auto review = std::make_shared<Review>();
    ScreenDriver ui{modelHost(review, reviewCard)};
    ui.tap(withLabel("Quality: 4 stars"));
    EXPECT_EQ(*review->quality, 4);
    // An attribute star writes to its own field alone. The overall rating stays 0, so Submit stays
    // disabled however many attributes are filled in.
    EXPECT_EQ(*review->rating, 0);
    EXPECT_FALSE(ui.find(withKey("review.submit")).isEnabled());
    // Selection runs up to the chosen star: with Quality at 4, stars 1 to 4 carry the trait and
    // star 5 does not.
    EXPECT_TRUE(ui.find(withLabel("Quality: 1 star")).isSelected());
    EXPECT_TRUE(ui.find(withLabel("Quality: 4 stars")).isSelected());
    EXPECT_FALSE(ui.find(withLabel("Quality: 5 stars")).isSelected());
    EXPECT_FALSE(ui.find(withLabel("Punctuality: 1 star")).isSelected());
    ui.tap(withLabel("Punctuality: 1 star"));
    EXPECT_TRUE(ui.find(withLabel("Punctuality: 1 star")).isSelected());
    // The overall row carries no selected trait.
    ui.tap(withLabel("2 stars"));
    EXPECT_FALSE(ui.find(withLabel("2 stars")).isSelected());
}

TEST_F(SmallCardsTest, ReviewWhileActingKeepsStarsAndCommentEditable) {
    auto review = std::make_shared<Review>();
    // A rating of 5 would enable Submit by itself, so the disabled button below can only come from
    // isActing.
    review->rating = 5;
    review->isActing = true;
    ScreenDriver ui{modelHost(review, reviewCard)};
    EXPECT_FALSE(ui.find(withKey("review.submit")).isEnabled());
    ui.tap(withLabel("Value: 2 stars"));
    EXPECT_EQ(*review->value, 2);
    ui.typeText(withKey("review.comment_section"), "Great\nwork");
    EXPECT_EQ(*review->comment, "Great\nwork");
    // Tapping the disabled button must not reach the action, so the count stays at 0.
    ui.tap(withKey("review.submit"));
    EXPECT_EQ(review->submits, 0);
}

TEST_F(SmallCardsTest, TipSendsOnlyAParsedAmountAboveZero) {
    // A comma works as the decimal sign and spaces around the number are ignored, so "2,50" and "
    // 10 " pass. Empty text, words, zero and negative amounts do not.
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"abc", false}, {"0", false}, {"-5", false}, {"5", true}, {"2,50", true}, {" 10 ", true},
    };
    for (const auto& [text, enabled] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TipComposerCard::canSend(text, false), enabled);
        // While an action runs the answer is false even for a good amount such as "5".
        EXPECT_FALSE(TipComposerCard::canSend(text, true));
    }
    auto tip = std::make_shared<Tip>();
    ScreenDriver ui{modelHost(tip, [](const std::shared_ptr<Tip>& t) {
        return View(TipComposerCard(bind(t, &Tip::amount), *t->isActing, [t] { ++t->sends; }));
    })};
    EXPECT_FALSE(ui.find(withKey("tip.send")).isEnabled());
    EXPECT_EQ(ui.find(withKey("tip.amount")).keyboardType(), KeyboardType::decimalPad);
    ui.typeText(withKey("tip.amount"), "7.5");
    ui.tap(withKey("tip.send"));
    EXPECT_EQ(tip->sends, 1);
    EXPECT_EQ(*tip->amount, "7.5");  // never reformatted or cleared by the card
    tip->isActing = true;
    // The flag was changed from outside the card, so the screen has to settle before its controls
    // show the new state. Send is then disabled while the amount can still be typed.
    ui.settle();
    EXPECT_FALSE(ui.find(withKey("tip.send")).isEnabled());
    EXPECT_TRUE(ui.find(withKey("tip.amount")).isEnabled());
}

TEST_F(SmallCardsTest, ReportSubmitNeedsAReasonAndDetailsBeyondSpacesAndTabs) {
    struct Case {
        const char* name;
        const char* reason;
        const char* details;
        bool acting, enabled;
    };
    // Three things are needed: a reason, details holding something besides spaces and tabs, and no
    // action running. Line breaks count as details, so "\n\n" passes where " \t " fails, and the
    // reason is not compared with the listed ones.
    const Case cases[] = {
        {"nothing", "", "", false, false},
        {"reason only", "no_show", "", false, false},
        {"details of spaces and tabs", "spam", " \t ", false, false},
        {"details of line breaks", "spam", "\n\n", false, true},
        {"both", "other", "He never came", false, true},
        {"a reason outside the list", "weird", "text", false, true},
        {"while acting", "spam", "text", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReportTaskDialog::canSubmit(c.reason, c.details, c.acting), c.enabled);
    }
}

TEST_F(SmallCardsTest, ReportRowsChooseOneReasonAndCancelKeepsWhatWasTyped) {
    auto report = std::make_shared<Report>();
    ScreenDriver ui{modelHost(report, [](const std::shared_ptr<Report>& r) {
        return View(ReportTaskDialog(bind(r, &Report::isPresented), bind(r, &Report::reason), bind(r, &Report::details),
                                     *r->isActing, [r] { ++r->submits; }));
    })};
    EXPECT_EQ(ui.navigation().titleKey, "task.report_task");
    // One empty circle for each of the six reasons, as none is chosen at first.
    EXPECT_EQ(ui.count(withSystemImage("circle")), 6u);
    // Finds the button by its toolbar placement and looks it up afresh on each call, so the
    // enabled state is the present one. With no such item it throws, which fails the test.
    auto submit = [&ui] {
        for (auto& item : ui.toolbarItems())
            if (item.placement == ToolbarPlacement::confirmationAction) return item.element;
        throw std::logic_error("no submit item");
    };
    EXPECT_FALSE(submit().isEnabled());

    ui.tap(withLabel("No-show"));
    EXPECT_EQ(*report->reason, "no_show");
    EXPECT_EQ(ui.count(withSystemImage("largecircle.fill.circle")), 1u);
    EXPECT_TRUE(ui.exists(withLabel("No-show, selected")));
    // The choice is spoken through the row's label; the symbol's own name must not appear as a
    // label beside it.
    EXPECT_FALSE(ui.exists(withLabel("largecircle.fill.circle")));
    EXPECT_FALSE(submit().isEnabled());

    ui.typeText(withKey("task_report.explain"), "Nobody showed up");
    // Stops the test here if the button is disabled, since the submit counts further down rest on
    // this tap working.
    ASSERT_TRUE(submit().isEnabled());
    ui.tap(withText("Submit"));
    EXPECT_EQ(report->submits, 1);

    report->isActing = true;
    ui.settle();
    EXPECT_FALSE(submit().isEnabled());
    // The rows still work while acting: the reason changes from no_show to spam although Submit is
    // disabled.
    ui.tap(withLabel("Spam"));
    EXPECT_EQ(*report->reason, "spam");
    ui.tap(withText("Cancel"));
    // Cancel writes false to isPresented and nothing else: both texts stay and the submit count is
    // still 1.
    EXPECT_FALSE(*report->isPresented);
    EXPECT_EQ(*report->reason, "spam");
    EXPECT_EQ(*report->details, "Nobody showed up");
    EXPECT_EQ(report->submits, 1);
}
