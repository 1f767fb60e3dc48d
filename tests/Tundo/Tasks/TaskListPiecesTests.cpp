// The pieces the task lists share: the shortened name, the row key, the
// category label, the completion line of a row and the stale-data banner.

#include "Tundo/Tasks/TaskListNavRow.h"
#include "Tundo/Tasks/TaskListText.h"

#include "Platform/UI/Localization.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Going through the decoder keeps an absent key apart from an empty string, a difference that
// several tests below depend on.
TaskDocument task(const std::string& json) { return TundoCoders::decode<TaskDocument>(json); }

} // namespace

TEST(TaskListText, PrivacyNameKeepsTheFirstWordAndTheLastInitial) {
    // A name without any word gives no result at all. With three words the initial comes from the
    // last one, so "Mary Ann Smith" becomes "Mary S.". The accented initial takes two bytes in
    // UTF-8, so cutting after the first byte would leave broken text. Letter case is kept as
    // typed.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt},
        {"   ", std::nullopt},
        {"\t", std::nullopt},
        {"Jane", "Jane"},
        {"  jane   doe  ", "jane d."},
        {"Mary Ann Smith", "Mary S."},
        {"Zo\xC3\xAB \xC3\x89lan", "Zo\xC3\xAB \xC3\x89."},
        // Only spaces separate words: a tab keeps them one word.
        {"Jane\tDoe", "Jane\tDoe"},
        // The first character is taken whole, an emoji with its modifier too.
        {"Sam \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "Sam \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD."},
    };
    for (const auto& [name, shortened] : cases) {
        SCOPED_TRACE(name.value_or("(none)"));
        EXPECT_EQ(privacyName(name), shortened);
    }
}

TEST(TaskListText, ListIdentityIsTheIdElseTheTitleCreationAndCategory) {
    EXPECT_EQ(taskListIdentity(task(R"({"id": "abc", "title": "Fix fence"})")), "abc");
    // An empty id still counts as an id and is returned as it is. The fallback applies when the id
    // is absent.
    EXPECT_EQ(taskListIdentity(task(R"({"id": ""})")), "");
    // Absent parts leave their place empty but keep the colons, so the key always has the same
    // shape. Two tasks without an id that agree in title, creation time and category get the same
    // key.
    EXPECT_EQ(taskListIdentity(task(R"({"title": "Fix fence"})")), "task:Fix fence::");
    EXPECT_EQ(taskListIdentity(task(R"({"title": "A", "created_at": "2025-01-02", "category": "moving"})")),
              "task:A:2025-01-02:moving");
    EXPECT_EQ(taskListIdentity(task("{}")), "task:::");
}

TEST(TaskListText, CategoryLabelsComeFromTheTablesForKnownSlugsOnly) {
    // The localizer is shared by the whole process, so the table set here would reach later tests.
    // The last line of this test empties it again.
    auto& localizer = Localizer::shared();
    localizer.setTable("en", {{"category_pet_care", "Pets"}, {"category_gardening", "Garden"}});
    // The first case goes step by step: " Pet Care\t" is trimmed and lower-cased to "pet care",
    // then turned into "pet_care", which finds the entry "category_pet_care" and gives "Pets".
    const std::pair<std::string, std::string> cases[] = {
        {" Pet Care\t", "Pets"},            // trimmed, lower-cased, spaces as "_"
        {"Tech Help", "Tech Help"},         // known but untranslated: the text itself
        {"Gardening", "Gardening"},         // not one of the fifteen, though the table has it
        {"  Future Thing ", "  Future Thing "},  // unknown: unchanged, untrimmed
    };
    for (const auto& [category, label] : cases) {
        SCOPED_TRACE(category);
        EXPECT_EQ(localizedTaskCategory(category), label);
    }
    localizer.setTable("en", {});
}

TEST(TaskListNavRowTest, CompletionLineNeedsAReadableDate) {
    LocaleScope locale("en_US", "UTC");
    auto line = TaskListNavRow::completionLine(task(R"({"completed_at": "2025-03-04T18:30:00.000Z"})"));
    // This has to be an ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->resolve(), "Completed Mar 4, 2025");
    // A bare day without a time is not accepted as a completion date, so the row gets no line
    // instead of a raw or guessed date.
    EXPECT_FALSE(TaskListNavRow::completionLine(task(R"({"completed_at": "2025-03-04"})")).has_value());
    EXPECT_FALSE(TaskListNavRow::completionLine(task("{}")).has_value());
}

TEST(TaskListNavRowTest, OpensTheTaskAndShowsTheDateOnlyWhenAsked) {
    LocaleScope locale("en_US", "UTC");
    AppHarness app;
    auto done = task(R"({"id": "t1", "title": "Fence", "completed_at": "2025-03-04T18:30:00Z"})");
    auto without = task(R"({"title": "No id"})");
    // Of the three rows one can show a date: the first is told not to, and the third asks for it
    // but has no completed_at. That is why the count below is 1.
    auto ui = app.show(inRouteStack(VStack({TaskListNavRow(done, false), TaskListNavRow(done, true), TaskListNavRow(without, true)})));
    EXPECT_EQ(ui->count(withKey("task.completed_on")), 1u);
    ui->tap(withText("No id"));
    // A task without an id can still be tapped and opens the detail route with an empty id.
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("")))));
    ui->back();
    // Two rows carry the title "Fence", so the test has to say which one it means.
    ui->tap(withText("Fence").first());
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("t1")))));
}

TEST(StaleDataBannerTest, ShowsTheMessageAndRetries) {
    AppHarness app;
    int retries = 0;
    // The callback captures the counter by reference. The counter is declared before the driver
    // and so outlives the screen that may call it.
    auto ui = app.show(View(StaleDataBanner("Server down", [&] { ++retries; })));
    EXPECT_TRUE(ui->exists(withKey("list.showing_older_data")));
    EXPECT_TRUE(ui->exists(withText("Server down")));
    ui->tap(withKey("common.retry"));
    ui->tap(withKey("common.retry"));
    EXPECT_EQ(retries, 2);
    // Retrying runs the callback and nothing more: the banner does not hide itself, so the message
    // is still there after two taps.
    EXPECT_TRUE(ui->exists(withText("Server down")));
}
