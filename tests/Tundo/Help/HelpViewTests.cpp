// The help centre: one load of the whole FAQ, then searching, chips, groups
// and answers on the device; its states and the ways on to the feedback form.

#include "Tundo/Help/HelpView.h"

#include "Tundo/Shell/Route.h"
#include "TundoCoreNetwork/TundoFaqApi.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* faqPath = "/api/help/faq";

// Each entry covers a case: 3 has no category, 4 names "general", 5 lacks an answer and 6 a
// question. "safety" is listed without entries, while "general" has entries but is not listed. Six
// entries in four groups make the ten lines that the tests expect of the full list.
constexpr const char* faq = R"({
  "categories": ["payments", "Account", "home-repair", "safety"],
  "items": [
    {"id": "1", "question": "How do refunds work?", "answer": "Refunds go back to your card.", "category": "payments"},
    {"id": "2", "question": "Can I change my email?", "answer": "Yes, from settings.", "category": "Account"},
    {"id": "3", "question": "Where is the map?", "answer": "The Map tab shows nearby tasks."},
    {"id": "4", "question": "What is a vouch?", "answer": "An endorsement.", "category": "general"},
    {"id": "5", "question": "Can I fix a fence?", "category": "home-repair"},
    {"id": "6", "answer": "No question here.", "category": "home-repair"}
  ]})";

// A signed-in app with the help page loaded and settled. The answer is registered before the page
// is shown, since showing it starts the load; a test can pass its own JSON instead of the full
// FAQ.
struct HelpScreen {
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    explicit HelpScreen(const std::string& answer = faq) {
        app.signIn();
        app.server->onData("GET", faqPath, answer);
        ui = app.showInStack(HelpView{}, {390, 4000});
        ui->settle();
    }
    // Group headers (headline) and questions (bold subheadline), in drawing order.
    std::vector<std::string> listed() {
        // Lines are told apart by font alone, so a change to the page's text styles has to be
        // followed here.
        std::vector<std::string> out;
        for (auto& e : ui->findAll(ofKind(ViewKind::text))) {
            const Font f = e.font();
            // The contact section's title is a headline too and has to be left out by its text.
            const bool header = f.style == TextStyle::headline && e.text() != "Still need help?";
            // Questions come from the server and carry no text key, which separates them from the
            // page's own bold lines.
            const bool question = f.style == TextStyle::subheadline && f.weight == FontWeight::bold &&
                                  e.key() == std::nullopt;
            if (header || question) out.push_back(e.text());
        }
        return out;
    }
    // The chips sit above the list, so theirs is the first of equal texts.
    void chip(const std::string& title) { ui->tap(withText(title).first()); }
    std::size_t chipCount() {
        // The chips' row is the second scroll view on the page; at() throws if it is not there.
        // The query then compares record addresses, so only buttons inside this very row are
        // counted.
        auto row = ui->findAll(ofKind(ViewKind::scrollView)).at(1);
        const auto* record = &row.record();
        platform::ui::testing::Query inRow("the chips", [record](const tundo::platform::ui::detail::Record& r) { return &r == record; });
        return ui->count(ofKind(ViewKind::button).inside(inRow));
    }
};

} // namespace

TEST(HelpView, LoadsTheWholeFaqOnceAndGroupsItByKeyInCodePointOrder) {
    AppHarness app;
    app.signIn();
    // Held before the page appears, so that the first load can be seen in progress.
    app.server->hold("GET", faqPath);
    app.server->onData("GET", faqPath, faq);
    auto ui = app.showInStack(HelpView{}, {390, 4000});
    ui->settle();
    EXPECT_EQ(ui->navigation().title, "Help & FAQ");
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    ASSERT_EQ(app.server->count("GET", faqPath), 1);
    // No search text or category goes to the server; all filtering is done on the loaded list.
    EXPECT_TRUE(app.server->last("GET", faqPath).query.empty());
    app.server->release("GET", faqPath);
    ui->settle();

    // A second, separate app, already loaded, for the checks on grouping.
    HelpScreen s;
    // Upper-case keys come first; entries without a category join "general".
    EXPECT_EQ(s.listed(), (std::vector<std::string>{"Account", "Can I change my email?", "General", "Where is the map?",
                                                    "What is a vouch?", "Home Repair", "Can I fix a fence?", "—", "Payments",
                                                    "How do refunds work?"}));
    // One chip per server category, "All" first, "safety" although no entry has it.
    for (auto title : {"All", "Payments", "Account", "Home Repair", "Safety"}) EXPECT_TRUE(s.ui->exists(withText(title))) << title;
    // Four server categories plus "All". "General" is a group in the list but gets no chip,
    // because the server does not name it as a category.
    EXPECT_EQ(s.chipCount(), 5u);
}

TEST(HelpView, TheSearchIsTrimmedAndCaseBlindOverQuestionsAndAnswers) {
    HelpScreen s;
    // Lower-cased and stripped of its outer spaces this is "map", which only entry 3 contains.
    s.ui->typeText(withKey("help_search_placeholder"), "  MAP  ");
    EXPECT_EQ(s.listed(), (std::vector<std::string>{"General", "Where is the map?"}));
    // "card" occurs in an answer only, yet the entry is found although that answer is closed.
    s.ui->replaceText(withKey("help_search_placeholder"), "card");
    EXPECT_EQ(s.listed(), (std::vector<std::string>{"Payments", "How do refunds work?"}));
    // Blank text counts as no search, so all four headers and six questions are back.
    s.ui->replaceText(withKey("help_search_placeholder"), "   ");
    EXPECT_EQ(s.listed().size(), 10u);
    s.ui->replaceText(withKey("help_search_placeholder"), "nothing like this");
    EXPECT_TRUE(s.ui->exists(withText("No results found")));
    s.ui->tap(withText("Clear search"));
    EXPECT_EQ(s.ui->find(withKey("help_search_placeholder")).value(), "");
    EXPECT_EQ(s.listed().size(), 10u);
    // Still the first load: none of the searches caused a request.
    EXPECT_EQ(s.app.server->count("GET", faqPath), 1);
}

TEST(HelpView, AChipShowsOnlyItsOwnCategory) {
    HelpScreen s;
    s.chip("Account");
    EXPECT_EQ(s.listed(), (std::vector<std::string>{"Account", "Can I change my email?"}));
    // Tapping the selected chip again does not unselect it; "All" is the way back to the full
    // list.
    s.chip("Account");
    EXPECT_EQ(s.listed(), (std::vector<std::string>{"Account", "Can I change my email?"}));
    // A category no entry has.
    s.chip("Safety");
    EXPECT_TRUE(s.ui->exists(withText("No results found")));
    // The list is empty because of the chip, with no search text to clear, so the button is not
    // offered. Typing "map" below brings it up.
    EXPECT_FALSE(s.ui->exists(withText("Clear search")));
    s.ui->typeText(withKey("help_search_placeholder"), "map");
    s.ui->tap(withText("Clear search"));
    EXPECT_TRUE(s.ui->exists(withText("No results found")));  // the chip stays
    s.chip("All");
    EXPECT_EQ(s.listed().size(), 10u);
    EXPECT_EQ(s.app.server->count("GET", faqPath), 1);
}

TEST(HelpView, AnswersOpenInPlaceAndStayOpenAcrossAReload) {
    HelpScreen s;
    EXPECT_FALSE(s.ui->exists(withText("Refunds go back to your card.")));
    s.ui->tap(withText("How do refunds work?"));
    EXPECT_TRUE(s.ui->exists(withText("Refunds go back to your card.")));
    EXPECT_TRUE(s.ui->exists(withSystemImage("chevron.up")));
    // Without an answer only the question shows.
    s.ui->tap(withText("Can I fix a fence?"));
    // The entry without an answer opens as well: its chevron turns although no text appears below
    // it.
    EXPECT_EQ(s.ui->count(withSystemImage("chevron.up")), 2u);
    // The reload replaces the entries, yet the open ones are recognised again in the new list.
    s.ui->pullToRefresh();
    EXPECT_EQ(s.app.server->count("GET", faqPath), 2);
    EXPECT_TRUE(s.ui->exists(withText("Refunds go back to your card.")));
    s.ui->tap(withText("How do refunds work?"));
    EXPECT_FALSE(s.ui->exists(withText("Refunds go back to your card.")));
}

TEST(HelpView, AnEntryWithoutIdOrQuestionCannotStayOpen) {
    // The entry is still listed, under the default group and with a dash for its question, but
    // tapping it does not reveal the answer.
    HelpScreen s(R"({"items": [{"answer": "Hidden answer"}]})");
    EXPECT_EQ(s.listed(), (std::vector<std::string>{"General", "—"}));
    s.ui->tap(withText("—"));
    EXPECT_FALSE(s.ui->exists(withText("Hidden answer")));
}

TEST(HelpView, AnEmptyFaqShowsTheSearchTheAllChipAndTheWayOn) {
    // Missing lists count as empty ones, not as a failed load, so the page appears without an
    // error.
    HelpScreen s("{}");
    EXPECT_TRUE(s.ui->exists(withKey("help_search_placeholder")));
    EXPECT_TRUE(s.ui->exists(withText("All")));
    EXPECT_EQ(s.chipCount(), 1u);
    EXPECT_TRUE(s.ui->exists(withText("No results found")));
    EXPECT_FALSE(s.ui->exists(withText("Clear search")));
    EXPECT_TRUE(s.ui->exists(withText("Still need help?")));
}

TEST(HelpView, AFailedFirstLoadOffersRetryAndALaterFailureKeepsTheList) {
    AppHarness app;
    app.signIn();
    app.server->onError("GET", faqPath, 503, "server_error", "Help is down");
    auto ui = app.showInStack(HelpView{}, {390, 4000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Help is down")));
    // With nothing loaded yet, the error takes the place of the page, search field included.
    EXPECT_FALSE(ui->exists(withKey("help_search_placeholder")));

    app.server->onData("GET", faqPath, faq);
    // The good answer is held back so that the state between Retry and the result can be checked:
    // progress is shown and the old error is already gone.
    app.server->hold("GET", faqPath);
    ui->tap(withText("Retry"));
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    EXPECT_FALSE(ui->exists(withText("Help is down")));
    app.server->release("GET", faqPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("How do refunds work?")));

    // Once a list is there, a failed refresh is silent: the old entries stay and no message
    // appears.
    app.server->onError("GET", faqPath, 503, "server_error", "Help is down");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("How do refunds work?")));
    EXPECT_FALSE(ui->exists(withText("Help is down")));
}

TEST(HelpView, TheFeedbackLinksOpenTheFormAsSuggestionOrBug) {
    HelpScreen s;
    s.ui->tap(withText("Send Feedback"));
    EXPECT_EQ(*s.app.navigationPath->path, std::vector<Route>{Route::feedback()});
    // Back to the help page first, as the second link is tapped there too.
    s.app.navigationPath->popToRoot();
    s.ui->settle();

    s.ui->tap(withText("Report an Issue"));
    // This link is followed into the form itself, where the picker shows that it was opened for a
    // bug.
    EXPECT_EQ(s.ui->navigation().depth, 1u);
    EXPECT_EQ(s.ui->navigation().title, "Feedback");
    EXPECT_EQ(s.ui->find(ofKind(ViewKind::picker)).value(), "Bug report");
    EXPECT_TRUE(s.ui->back());
    EXPECT_TRUE(s.ui->exists(withText("Still need help?")));
}

TEST(HelpView, CategoryKeysAreShownAsCapitalisedWords) {
    // Hyphens become spaces, and each word gets a capital first letter and lower-case rest:
    // "PET-care" gives "Pet Care". The capital also works beyond ASCII, as in "Élan". An empty
    // word between two hyphens is kept, so "a--b" has two spaces.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"general", "General"}, {"home-repair", "Home Repair"}, {"PET-care", "Pet Care"}, {"élan-vital", "Élan Vital"},
        {"a--b", "A  B"},
    };
    for (const auto& [key, shown] : cases) EXPECT_EQ(HelpView::displayName(key), shown) << key;
}
