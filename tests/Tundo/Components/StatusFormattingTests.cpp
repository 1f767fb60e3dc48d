// Timestamps, status labels and colours, and the figure tile.

#include "Tundo/Components/FinancialStatCell.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/DrawQueries.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono;
using tundo::testing::ThemeScope;

namespace {

// The result points into the given string and owns nothing, so that string must outlive it. The
// table rows below do; a temporary would not survive the full expression.
std::optional<std::string_view> view(const std::optional<std::string>& s) {
    return s ? std::optional<std::string_view>(*s) : std::nullopt;
}

// 2024-05-01T09:30:00Z.
constexpr sys_seconds halfPastNine{seconds(1714555800)};

} // namespace

// Parsing is strict: a complete date and time with seconds and a zone, or no value at all.
TEST(ISO8601DateParsing, ReadsInternetDateTimesWithOrWithoutFractions) {
    struct Case {
        std::optional<std::string> text;
        std::optional<system_clock::time_point> expected;
    };
    // An offset is subtracted to reach UTC: 11:30 at +02:00 is 09:30Z, and 04:00 at -05:30 is
    // 09:30Z as well. At +15:00 half past midnight on 2 May falls back to 09:30 on 1 May.
    // Fractions keep nine digits, which needs a clock that ticks in nanoseconds. The upper limit
    // is exclusive: the very last nanosecond a 64-bit count holds, in April 2262, is refused,
    // while midnight of that day is read.
    const Case cases[] = {
        {"2024-05-01T09:30:00Z", halfPastNine},
        {"2024-05-01T09:30:00.250Z", halfPastNine + 250ms},
        {"2024-05-01T09:30:00.5Z", halfPastNine + 500ms},
        {"2024-05-01T09:30:00.123456789Z", halfPastNine + 123456789ns},
        {"2024-05-01T11:30:00+02:00", halfPastNine},
        {"2024-05-01T04:00:00.250-05:30", halfPastNine + 250ms},
        {"2024-05-02T00:30:00+15:00", halfPastNine},
        {"2024-02-29T00:00:00Z", sys_days(2024y / 2 / 29)},
        {"1970-01-01T00:00:00Z", system_clock::time_point{}},
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"2024-05-01", std::nullopt},                  // a date alone
        {"2024-05-01T09:30:00", std::nullopt},         // no zone
        {"2024-05-01T09:30Z", std::nullopt},           // no seconds
        {"2024-05-01T09:30:00+0200", std::nullopt},    // offset without a colon
        {"2024-05-01T09:30:00+02", std::nullopt},
        {" 2024-05-01T09:30:00Z", std::nullopt},       // not trimmed
        {"2024-05-01T09:30:00Z ", std::nullopt},
        {"2024-05-01 09:30:00Z", std::nullopt},
        {"2024-05-01T09:30:00.Z", std::nullopt},
        {"2023-02-29T00:00:00Z", std::nullopt},        // no such day
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-05-01T24:00:00Z", std::nullopt},
        {"2024-05-01T09:60:00Z", std::nullopt},
        {"2024-05-01T09:30:00+24:00", std::nullopt},
        {"24-05-01T09:30:00Z", std::nullopt},
        // Beyond what the clock holds: no date rather than one wrapped around.
        {"9999-12-31T23:59:59Z", std::nullopt},
        {"0001-01-01T00:00:00Z", std::nullopt},
        {"2262-04-11T23:47:16.854775807Z", std::nullopt},
        {"2262-04-11T00:00:00Z", sys_days(2262y / 4 / 11)},
        {"1678-01-01T00:00:00Z", sys_days(1678y / 1 / 1)},
    };
    // The text is printed on a mismatch, with "(none)" for the missing one, since the rows have no
    // names.
    for (const auto& c : cases) EXPECT_EQ(parseISO8601Date(view(c.text)), c.expected) << c.text.value_or("(none)");
}

TEST(StatusFormatting, LabelsKnownStatusesAndSpellsOutTheRest) {
    // A status is trimmed and matched in any case against the known ones. Otherwise its
    // underscores become spaces and its first letter is raised, the rest left alone: " on_hold "
    // gives "On hold" and "Awaiting_Review" keeps its second capital. "open\n" misses the table
    // because of its line break, so it takes this second way and keeps the break. Blank input
    // counts as no status.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "Unknown"},
        {"", "Unknown"},
        {"   ", "Unknown"},
        {"\t", "Unknown"},
        {"open", "Open"},
        {" Paid ", "Paid"},
        {"PAID", "Paid"},
        {"paid_pending_accounting", "Paid"},
        {"paid_accounting_completed", "Paid"},
        {"pending", "Pending"},
        {"completed", "Completed"},
        {"cancelled", "Cancelled"},
        {"cancel_refund_pending", "Cancelled"},
        {"expired", "Expired"},
        {"pending_payment", "Waiting for payment"},
        {"scheduled", "Scheduled"},
        {"IN_PROGRESS", "In progress"},
        {"no_show", "No show"},
        {"completion_payment_pending", "Completion payment pending"},
        {"disputed", "Disputed \xE2\x80\x94 under review"},
        {"refunded", "Refunded"},
        {"\xC2\xA0" "refunded", "Refunded"},   // a no-break space is trimmed too
        // Outside the table: the status itself, in its own case.
        {"partially_refunded", "Partially refunded"},
        {"Awaiting_Review", "Awaiting Review"},
        {"accepted", "Accepted"},
        {"approved", "Approved"},
        {"active", "Active"},
        {"processing", "Processing"},
        {"failed", "Failed"},
        {"rejected", "Rejected"},
        {"declined", "Declined"},
        {" on_hold ", "On hold"},
        {"open\n", "Open\n"},  // line breaks are not trimmed
        {"\xC3\xA9tape_finale", "\xC3\x89tape finale"},
    };
    for (const auto& [status, expected] : cases) EXPECT_EQ(StatusFormatting::label(view(status)), expected) << status.value_or("(none)");
}

TEST(StatusFormatting, LabelsComeFromTheTableOfTheChosenLanguage) {
    // The localizer is shared by the whole process, so what is set here would reach other tests.
    Localizer& localizer = Localizer::shared();
    // Holds a single key, which lets the checks below tell a translated label from an untranslated
    // one. Several statuses share it: paid_pending_accounting is looked up as status_paid.
    localizer.setTable("fr", {{"status_paid", "Pay\xC3\xA9"}});
    localizer.setLanguageOverride("fr");
    EXPECT_EQ(StatusFormatting::label("paid_pending_accounting"), "Pay\xC3\xA9");
    EXPECT_EQ(StatusFormatting::label("open"), "Open");         // no French text: the English default
    EXPECT_EQ(StatusFormatting::label("on_hold"), "On hold");   // the fallback is never looked up
    // Puts the shared localizer back; without it later tests would expect English and read French.
    // The checks above are EXPECTs, so a mismatch does not skip this line.
    localizer.reset();
}

TEST(StatusFormatting, ColoursMatchInAnyCaseButUntrimmed) {
    ThemeScope scope;
    // The palette is chosen before any colour is read, because the colours depend on the theme in
    // force. The fixed values below belong to this theme and change with it.
    ThemeScope::use("theme-06");
    const Color success = Color::hex(0x2A8C6E), warning = Color::hex(0xD4A84B), error = Color::hex(0xBF0603),
                muted = Color::hex(0x2D4A47).opacity(0.75);
    // Colour and label treat a status differently. " paid" is labelled Paid, because labels trim,
    // but is coloured as an unknown status. The cancelled, expired and refunded statuses are known
    // to the labels and still take the muted colour, like missing input.
    const std::pair<std::optional<std::string>, Color> cases[] = {
        {"paid", success},        {"PAID", success},          {"paid_pending_accounting", success},
        {"completed", success},   {"Accepted", success},      {"approved", success},
        {"active", success},      {"scheduled", success},     {"paid_accounting_completed", success},
        {"pending", warning},     {"processing", warning},    {"pending_payment", warning},
        {"in_progress", warning}, {"completion_payment_pending", warning},
        {"failed", error},        {"rejected", error},        {"declined", error},
        {"disputed", error},      {"NO_SHOW", error},
        {" paid", muted},         {"open", muted},            {"cancelled", muted},
        {"cancel_refund_pending", muted}, {"expired", muted}, {"refunded", muted},
        {"", muted},              {std::nullopt, muted},
    };
    for (const auto& [status, expected] : cases) EXPECT_EQ(StatusFormatting::color(view(status)), expected) << status.value_or("(none)");
}

namespace {

// Lays out a cell in a driven screen under a runtime and theme that last for the whole test.
class StatCellTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    ThemeScope theme;

    // Copies of the frames and draw commands, so they can be read after the screen that produced
    // them is gone.
    struct Laid {
        Rect cell, value, title;
        std::vector<DrawCommand> list;
    };
    // The cell is found by its identifier and the two texts by their content, so the value and the
    // title of a cell passed here must be different strings.
    static Laid lay(const FinancialStatCell& cell) {
        ScreenDriver ui{VStack({View(cell).accessibilityIdentifier("cell")})};
        return {ui.find(withIdentifier("cell")).frame(), ui.find(withText(cell.value)).frame(),
                ui.find(withText(cell.title)).frame(), ui.drawList()};
    }
};

} // namespace

TEST_F(StatCellTest, CentredCellsHugTheirContentInsideAFullWidthCard) {
    // "$1,240" in title 3 (20 points) is narrower than the 12-point caption.
    Laid laid = lay(FinancialStatCell("Earned this week", "$1,240"));
    // The cell takes the full width of the screen even though its texts are much narrower.
    EXPECT_EQ(laid.cell.width, 390);
    EXPECT_EQ(laid.value.midX(), laid.title.midX());
    // The title starts at the padding because it is the wider text: 16 characters at 6 points make
    // 96, against 6 characters at 10 points, 60, for the figure.
    EXPECT_EQ(laid.title.x - laid.cell.x, 10);  // horizontal padding of a centred cell
    EXPECT_EQ(laid.value.y - laid.cell.y, 12);
    EXPECT_EQ(laid.title.y - laid.value.maxY(), 3);
    auto fill = tundo::testing::drawn(laid.list, DrawCommand::Kind::fill).at(0);
    EXPECT_EQ(fill.shape, RoundedRectangle(12, RoundedCornerStyle::continuous));
}

TEST_F(StatCellTest, AlignmentSetsPaddingSpacingAndHowTheTextsLineUp) {
    struct Case {
        HorizontalAlignment alignment;
        double padding, spacing;
    };
    // Leading is the alignment with its own measures, 12 and 2. Trailing shares the 10 and 3 that
    // the centred cell has in the test above.
    const Case cases[] = {
        {HorizontalAlignment::leading, 12, 2},
        {HorizontalAlignment::trailing, 10, 3},
    };
    for (const auto& c : cases) {
        // The enum is cast so that the trace can print it.
        SCOPED_TRACE(int(c.alignment));
        Laid laid = lay(FinancialStatCell("Payouts", "$98,000.00", c.alignment));
        EXPECT_EQ(laid.cell.width, 390);
        EXPECT_EQ(laid.title.y - laid.value.maxY(), c.spacing);
        // This holds because the figure is wider here: 10 characters at 10 points make 100, while
        // "Payouts" takes 7 times 6, 42.
        EXPECT_EQ(laid.value.x - laid.cell.x, c.padding);  // the wider text starts at the padding
        // The narrower title shows the alignment: it shares the left edge of the figure when
        // leading and the right edge when trailing.
        if (c.alignment == HorizontalAlignment::leading) EXPECT_EQ(laid.title.x, laid.value.x);
        else EXPECT_EQ(laid.title.maxX(), laid.value.maxX());
    }
}

// Four tiles in a row leave a figure less room than it takes: it is drawn
// smaller on one line (20 points down to 10), not wrapped or cut.
TEST_F(StatCellTest, AFigureWiderThanItsTileIsShrunkOntoOneLine) {
    struct Case {
        std::string value;
        double tile;
        double size;
    };
    // The fixed measurer: a character is half the font size wide.
    const Case cases[] = {
        {"$85", 60, 20},          // 30 points in the 40 inside the padding
        {"$285 USD", 60, 10},     // 80 points: half the size
        {"$1,285 USD", 60, 10},   // even at 10 points it is cut
        {"$285 USD", 90, 17.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " in " + std::to_string(c.tile));
        // The fixed frame sets the tile's width, and the spacer takes up what is left of the row.
        ScreenDriver ui{HStack({View(FinancialStatCell("Earned", c.value)).frame({.width = c.tile}), Spacer()})};
        // Filtered by the full string, so a figure that was split over several commands would not
        // be found as one text.
        auto texts = tundo::testing::drawn(ui.drawList(), DrawCommand::Kind::text, [&](const DrawCommand& d) { return d.text == c.value; });
        ASSERT_EQ(texts.size(), 1u);
        // The size is scaled to the room inside the padding. In a 90-point tile 70 points are free
        // for the 80 that "$285 USD" needs, so 20 * 70 / 80 = 17.5. "$1,285 USD" needs 100 in 40,
        // which would ask for 8, and stops at the floor of 10.
        EXPECT_EQ(texts[0].font.size, c.size);
        EXPECT_EQ(texts[0].lineLimit, 1);
        // The 20 is the horizontal padding of a centred cell, 10 on each side.
        EXPECT_LE(texts[0].rect.width, c.tile - 20);
    }
}

TEST_F(StatCellTest, TheFigureIsBoldInkOrTheCallersColourOverTheSoftCaption) {
    // Must come before the loop, whose list already reads tundoInk() and tundoError() from the
    // current theme.
    ThemeScope::use("theme-13");
    // The first cell names no colour and gets the ink; the second passes its own, which applies to
    // the figure and leaves the caption soft.
    for (auto [cell, color] : {std::pair{FinancialStatCell("Balance", "$12"), tundoInk()},
                               std::pair{FinancialStatCell("Owed", "-$4", HorizontalAlignment::center, tundoError()), tundoError()}}) {
        ScreenDriver ui{View(cell)};
        auto value = ui.find(withText(cell.value));
        EXPECT_EQ(value.foregroundStyle(), ShapeStyle(color));
        EXPECT_EQ(value.font().style, TextStyle::title3);
        EXPECT_EQ(value.font().weight, FontWeight::bold);
        auto title = ui.find(withText(cell.title));
        EXPECT_EQ(title.foregroundStyle(), ShapeStyle(tundoInkSoft()));
        EXPECT_EQ(title.font().style, TextStyle::caption);
    }
}
