// The date picker's menu: a calendar of the month (its grid in the locale's
// week, today and the choice marked, the bounds kept, the months browsed,
// the arrows), and the time typed or stepped.

#include "Platform/Runtime/EventLoops.h"
#include "Platform/Text/Formatting.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/UI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using Clock = std::chrono::system_clock;
namespace ui = tundo::platform::ui;

namespace {

// A picker in a form, its value shown below it, in a fixed zone and locale.
struct Dating : Component {
    State<Clock::time_point> when;
    DatePickerOptions options;
    View body() override {
        return Form({DatePicker(L("when", "When"), when.binding(), options),
                     Text("picked " + formatDate(*when, "yyyy-MM-dd HH:mm"))});
    }
};

class DatePickerMenu : public ::testing::Test {
protected:
    VirtualRuntime rt;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        setCurrentTimeZoneOverride("America/Toronto");
        setCurrentLocaleOverride("en_US");
    }
    void TearDown() override {
        setCurrentTimeZoneOverride(std::nullopt);
        setCurrentLocaleOverride(std::nullopt);
    }
    void open(Clock::time_point when, DatePickerOptions options = {}) {
        Dating screen;
        screen.when = when;
        screen.options = options;
        ui = std::make_unique<ScreenDriver>(View(screen));
        ASSERT_TRUE(ui->tap(withText("When")));
    }
    bool picked(const std::string& text) { return ui->exists(withText("picked " + text)); }
    Element calendar() { return ui->find(ofKind(ViewKind::datePickerCalendar)); }
    std::optional<Rect> day(int d) {
        auto c = calendar();
        return ui::detail::calendarDayRect(c.record().data<ui::detail::CalendarData>(), c.record().contentFrame, d);
    }
    void tapDay(int d) { ASSERT_TRUE(ui->tapAt(day(d).value().center())); }
    // The menu's controls by their symbols: the month row's arrows, and a
    // step on the row of `field` ("Hour", "Minutes").
    Element arrow(const char* symbol) { return ui->find(withSystemImage(symbol).inTopLayer()); }
    Element step(const char* field, bool forward) {
        const double row = ui->find(withText(field).inTopLayer()).frame().midY();
        for (auto& image : ui->findAll(withSystemImage(forward ? "plus" : "minus").inTopLayer()))
            if (std::abs(image.frame().midY() - row) < 1) return image;
        throw std::runtime_error(std::string("no step on the row ") + field);
    }
    void tap(const Element& e) { ASSERT_TRUE(ui->tapAt(e.frame().center())); }
    // The day's number as drawn, and what is drawn under it.
    const DrawCommand* drawnDay(const std::vector<DrawCommand>& list, int d) {
        const Rect cell = *day(d);
        for (const DrawCommand& c : list)
            if (c.kind == DrawCommand::Kind::text && c.text == std::to_string(d) && cell.contains(c.rect.center())) return &c;
        return nullptr;
    }
};

} // namespace

// The grid starts on the locale's first weekday, under the weekday names.
TEST_F(DatePickerMenu, TheMonthsDaysFallInTheColumnsOfTheLocalesWeek) {
    struct Case {
        const char* locale;
        int year, month;
        int firstColumn;  // where the 1st falls
        const char* firstName;
    };
    const Case cases[] = {
        {"en_US", 2025, 6, 0, "Su"},  // a Sunday, the American week's first day
        {"en_US", 2025, 3, 6, "Su"},  // a Saturday
        {"fr_FR", 2025, 6, 6, "lu"},  // the same Sunday ends a French week
        {"fr_FR", 2025, 9, 0, "lu"},  // a Monday
    };
    for (const Case& c : cases) {
        setCurrentLocaleOverride(c.locale);
        open(localDateTime(c.year, c.month, 10, 9, 0, 0));
        const Rect grid = calendar().contentFrame();
        const double column = grid.width / 7;
        EXPECT_NEAR(day(1)->x, grid.x + column * c.firstColumn, 1e-6) << c.locale << " " << c.month;
        EXPECT_FALSE(day(32).has_value());
        const auto list = ui->drawList();
        const DrawCommand* name = nullptr;
        for (const DrawCommand& d : list)
            if (d.kind == DrawCommand::Kind::text && d.rect.y == grid.y && d.rect.x == grid.x) name = &d;
        ASSERT_TRUE(name) << c.locale;
        EXPECT_EQ(name->text.substr(0, 2), c.firstName) << c.locale;
        // The month's title is the locale's.
        EXPECT_TRUE(ui->exists(withText(formatDateFromTemplate(localDateTime(c.year, c.month, 1, 12, 0, 0), "MMMMy")).inTopLayer()));
    }
}

TEST_F(DatePickerMenu, TheChosenDayIsOnADiscAndTodayIsInTheTint) {
    const LocalDateFields today = localDateFields(Clock::now());
    const int other = today.day == 1 ? 2 : 1;
    open(localDateTime(today.year, today.month, other, 9, 30, 0));
    const auto list = ui->drawList();
    const DrawCommand* chosen = drawnDay(list, other);
    const DrawCommand* now = drawnDay(list, today.day);
    ASSERT_TRUE(chosen && now);
    EXPECT_EQ(chosen->style, ShapeStyle(Color::white));
    bool disc = false;
    for (const DrawCommand& c : list)
        disc = disc || (c.kind == DrawCommand::Kind::fill && c.shape.kind == ShapeKind::circle && day(other)->contains(c.rect.center()) &&
                        c.style == ShapeStyle(Color::accentColor));
    EXPECT_TRUE(disc) << "the choice is on a disc of the accent colour";
    EXPECT_EQ(now->style, ShapeStyle(Color::accentColor));
    EXPECT_EQ(now->font.weight, FontWeight::bold);
    const DrawCommand* plain = drawnDay(list, other == 1 && today.day != 3 ? 3 : 4);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->style, ShapeStyle(Color::primary));
}

// A tap on a day chooses it at the same time of day and leaves the menu
// open; the arrows of the month row browse without choosing, and stop where
// the bounds end; a day outside them is dimmed and takes no tap.
TEST_F(DatePickerMenu, ADayIsChosenByATapWithinTheBoundsAndTheMonthsAreBrowsed) {
    open(localDateTime(2025, 1, 31, 9, 55, 0),
         {.minimum = localDateTime(2025, 1, 30, 9, 0, 0), .maximum = localDateTime(2025, 3, 15, 12, 0, 0)});
    EXPECT_TRUE(ui->exists(withText("January 2025").inTopLayer()));
    EXPECT_FALSE(arrow("chevron.left").isEnabled());
    EXPECT_FALSE(arrow("chevron.left.2").isEnabled());
    // Before the earliest day: dimmed, and a tap does nothing.
    const auto list = ui->drawList();
    EXPECT_LT(drawnDay(list, 29)->opacity, 0.5);
    EXPECT_EQ(drawnDay(list, 30)->opacity, 1) << "the earliest day, from its earliest time";
    tapDay(29);
    EXPECT_TRUE(picked("2025-01-31 09:55"));
    tapDay(30);
    EXPECT_TRUE(picked("2025-01-30 09:55"));
    EXPECT_EQ(ui->presentations().size(), 1u) << "the calendar stays open";

    tap(arrow("chevron.right"));
    EXPECT_TRUE(ui->exists(withText("February 2025").inTopLayer()));
    EXPECT_TRUE(picked("2025-01-30 09:55")) << "browsing chooses nothing";
    tap(arrow("chevron.right"));
    EXPECT_FALSE(arrow("chevron.right").isEnabled()) << "April is past the latest";
    EXPECT_FALSE(arrow("chevron.right.2").isEnabled());
    // The latest day at the chosen time would be past the latest time: the latest.
    tapDay(15);
    EXPECT_TRUE(picked("2025-03-15 09:55"));
    tap(arrow("chevron.left"));
    tapDay(28);
    EXPECT_TRUE(picked("2025-02-28 09:55"));

    ui->tapAt({1, 800});
    EXPECT_TRUE(ui->presentations().empty());
}

TEST_F(DatePickerMenu, TheBoundsHoldAtTheirTimeOfDay) {
    open(localDateTime(2025, 3, 10, 18, 0, 0), {.maximum = localDateTime(2025, 3, 15, 12, 0, 0)});
    tapDay(15);
    EXPECT_TRUE(picked("2025-03-15 12:00"));
    EXPECT_LT(drawnDay(ui->drawList(), 16)->opacity, 0.5);
}

// The picker opens from the keyboard and Tab reaches its calendar, which
// moves its choice by the arrows, a day across and a week up and down, the
// month following; Return closes it.
TEST_F(DatePickerMenu, TheArrowsMoveTheChoiceAndReturnClosesTheCalendar) {
    open(localDateTime(2025, 1, 28, 9, 0, 0), {.maximum = localDateTime(2025, 2, 6, 23, 0, 0)});
    ui->tapAt({1, 800});
    ASSERT_TRUE(ui->presentations().empty());
    HostInput keys(ui->host());
    ASSERT_TRUE(keys.setFocus(ui->find(ofKind(ViewKind::datePicker)).record()));
    ASSERT_TRUE(keys.pressKey(HostInput::Key::space));
    ui->settle();
    ASSERT_EQ(ui->presentations().size(), 1u);
    for (int i = 0; i < 8 && keys.focusedControl() != &calendar().record(); ++i) {
        keys.pressKey(HostInput::Key::tab);
        ui->settle();
    }
    ASSERT_EQ(keys.focusedControl(), &calendar().record()) << "Tab reaches the calendar";
    struct Step {
        HostInput::Key key;
        const char* picked;
        const char* month;
    };
    const Step steps[] = {
        {HostInput::Key::right, "2025-01-29 09:00", "January 2025"},
        {HostInput::Key::down, "2025-02-05 09:00", "February 2025"},
        {HostInput::Key::down, "2025-02-05 09:00", "February 2025"},  // a week on is past the latest
        {HostInput::Key::left, "2025-02-04 09:00", "February 2025"},
        {HostInput::Key::up, "2025-01-28 09:00", "January 2025"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(keys.pressKey(s.key));
        ui->settle();
        EXPECT_TRUE(picked(s.picked)) << s.picked << "\n" << ui->dump();
        EXPECT_TRUE(ui->exists(withText(s.month).inTopLayer())) << s.month;
    }
    EXPECT_TRUE(keys.pressKey(HostInput::Key::returnKey));
    ui->settle();
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(picked("2025-01-28 09:00"));
}

TEST(TimeOfDayTyped, ReadsTheWaysATimeIsWritten) {
    setCurrentLocaleOverride("en_US");
    struct Case {
        const char* typed;
        std::optional<ui::detail::TimeOfDay> time;
    };
    const Case cases[] = {
        {"14:30", ui::detail::TimeOfDay{14, 30}},
        {" 9:05 ", ui::detail::TimeOfDay{9, 5}},
        {"1430", ui::detail::TimeOfDay{14, 30}},
        {"930", ui::detail::TimeOfDay{9, 30}},
        {"9", ui::detail::TimeOfDay{9, 0}},
        {"2:30 pm", ui::detail::TimeOfDay{14, 30}},
        {"2:30PM", ui::detail::TimeOfDay{14, 30}},
        {"9:41\xE2\x80\xAF" "AM", ui::detail::TimeOfDay{9, 41}},  // as the locale writes it, a narrow space before
        {"12 am", ui::detail::TimeOfDay{0, 0}},
        {"12:15 p", ui::detail::TimeOfDay{12, 15}},
        {"14h30", ui::detail::TimeOfDay{14, 30}},
        {"0:00", ui::detail::TimeOfDay{0, 0}},
        {"24:00", std::nullopt},
        {"9:60", std::nullopt},
        {"9:5", std::nullopt},
        {"13 pm", std::nullopt},
        {"", std::nullopt},
        {"noon", std::nullopt},
        {"12345", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::detail::parseTimeOfDay(c.typed), c.time) << '"' << c.typed << '"';
    setCurrentLocaleOverride("fr_CA");
    EXPECT_EQ(ui::detail::parseTimeOfDay("2 h 30 p.m."), (ui::detail::TimeOfDay{14, 30}));
    setCurrentLocaleOverride(std::nullopt);
}

// The time is typed into its field: each change that reads as a time sets
// it on the value's day, within the bounds; steps set it too, and the field
// then shows the value's own time.
TEST_F(DatePickerMenu, TheTimeIsTypedOrSteppedWithinTheBounds) {
    open(localDateTime(2025, 3, 14, 9, 40, 0), {.maximum = localDateTime(2025, 3, 14, 18, 0, 0)});
    const Query field = ofKind(ViewKind::textField).inTopLayer();
    EXPECT_EQ(ui->find(field).value(), formatDate(localDateTime(2025, 3, 14, 9, 40, 0), DateStyle::none, DateStyle::shortStyle));
    ASSERT_TRUE(ui->replaceText(field, "16:45"));
    EXPECT_TRUE(picked("2025-03-14 16:45"));
    EXPECT_EQ(ui->find(field).value(), "16:45") << "what is typed stays as typed";
    ASSERT_TRUE(ui->replaceText(field, "16:4"));
    EXPECT_TRUE(picked("2025-03-14 16:45")) << "a time half typed sets nothing";
    ASSERT_TRUE(ui->replaceText(field, "11 pm"));
    EXPECT_TRUE(picked("2025-03-14 18:00")) << "past the latest: the latest";
    ASSERT_TRUE(ui->submit());
    EXPECT_EQ(ui->find(field).value(), formatDate(localDateTime(2025, 3, 14, 18, 0, 0), DateStyle::none, DateStyle::shortStyle));
    // The steps: an hour back, five minutes back; none past the latest.
    tap(step("Hour", false));
    tap(step("Minutes", false));
    EXPECT_TRUE(picked("2025-03-14 16:55"));
    EXPECT_EQ(ui->find(field).value(), formatDate(localDateTime(2025, 3, 14, 16, 55, 0), DateStyle::none, DateStyle::shortStyle));
    tap(step("Hour", true));
    tap(step("Minutes", true));
    EXPECT_TRUE(picked("2025-03-14 18:00"));
    EXPECT_FALSE(step("Minutes", true).isEnabled());
    EXPECT_FALSE(step("Hour", true).isEnabled());
    // A time alone has no calendar.
    open(localDateTime(2025, 3, 14, 9, 40, 0), {.displayedComponents = DatePickerComponents::hourAndMinute});
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::datePickerCalendar)));
    EXPECT_TRUE(ui->exists(field));
    // A date alone has no time.
    open(localDateTime(2025, 3, 14, 9, 40, 0), {.displayedComponents = DatePickerComponents::date});
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::datePickerCalendar)));
    EXPECT_FALSE(ui->exists(field));
}
