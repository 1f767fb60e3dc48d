// The booking offer sheet over the scripted server: the two days' slots, the
// two-tap selection across midnight, the proposed price, the booking body
// and its failures.

#include "Tundo/Offers/BookingOfferSheet.h"

#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/SheetHost.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Drives the booking sheet over scripted schedules and a booking endpoint. Opening it requests the
// chosen date's slots and, once those have arrived, the next date's; both go to one path and
// differ in their query, so the order of the scripted answers decides which day gets which. Taps
// on hours build a run that may pass midnight, the run proposes a price, and the submit posts the
// times in UTC. The outcome reaches the test through the completion callback, which records it in
// a shared list.
const char* schedulePath = "/api/schedule/helper/h1";
const char* bookPath = "/api/schedule/helper/h1/book";

// Hours in neither list get no entry at all, which is not the same as a booked one. For example,
// slots({8, 10}, {9}) lists 8 and 10 as available and 9 as booked and unavailable, while slots({})
// gives an empty day.
std::string slots(const std::vector<int>& available, const std::vector<int>& booked = {}) {
    std::string list;
    for (int h = 0; h < 24; ++h) {
        const bool a = std::find(available.begin(), available.end(), h) != available.end();
        const bool b = std::find(booked.begin(), booked.end(), h) != booked.end();
        if (!a && !b) continue;
        list += (list.empty() ? "" : ",") + std::string(R"({"hour": )") + std::to_string(h) + R"(, "available": )" +
                (a ? "true" : "false") + R"(, "booked": )" + (b ? "true" : "false") + "}";
    }
    return R"({"availability_hours": [)" + list + "]}";
}

// What the sheet hands to its completion callback; an empty list means that no booking was
// reported.
struct Booked {
    std::string status;
    std::optional<std::string> conversationId;
};

class BookingOfferSheetTest : public ::testing::Test {
protected:
    // Declared first so that the zone is set before the harness is built. The UTC times expected
    // below depend on Toronto's offset.
    LocaleScope locale{"en_US", "America/Toronto"};
    AppHarness app;
    std::shared_ptr<std::vector<Booked>> booked = std::make_shared<std::vector<Booked>>();
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override { app.signIn(); }
    // The date's slots first, then the next date's.
    void serve(const std::string& today, const std::string& tomorrow) {
        // The standing answer. The one below it, limited to a single use, is taken first, so the
        // first request gets today and later ones tomorrow.
        app.server->onData("GET", schedulePath, tomorrow);
        app.server->onData("GET", schedulePath, today, 1);
    }
    void open(int preferredHour, std::optional<double> rate = std::nullopt, std::optional<double> minimum = std::nullopt,
              bool instant = false, std::string date = "2026-03-14") {
        // The callback keeps a reference to the shared list, not to the fixture, so the sheet can
        // hold it for as long as it likes.
        auto list = booked;
        BookingOfferSheet sheet("h1", std::string("Mia"), date, preferredHour, rate, minimum, "CAD", instant,
                                [list](const std::string& status, const std::optional<std::string>& conversation) {
                                    list->push_back({status, conversation});
                                });
        ui = app.show(SheetHost([sheet] { return View(sheet); }));  // as the helper profile presents it
        ui->settle();
    }
    std::string amount() { return ui->find(withKey("common_amount")).value(); }
    // The submit button has one of two keys, depending on whether the helper can be booked
    // instantly.
    bool submitEnabled() { return ui->find(withKey("schedule_send_offer") || withKey("schedule_instant_book")).isEnabled(); }
    void tapHour(int h) { ui->tap(withIdentifier("hour-" + std::to_string(h))); }
};

} // namespace

TEST_F(BookingOfferSheetTest, OpensOnThePreferredHourAndProposesItsPrice) {
    serve(slots({13, 14, 15}), slots({}));
    app.server->hold("GET", schedulePath);
    open(14, 25);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(amount(), "");
    EXPECT_FALSE(submitEnabled());
    app.server->release("GET", schedulePath);
    ui->settle();
    // A second release is needed because the next day's request is sent after the first answer,
    // and is then held in turn.
    app.server->release("GET", schedulePath);
    ui->settle();

    auto requests = app.server->requestsTo("GET", schedulePath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, (std::map<std::string, std::string>{{"date", "2026-03-14"}, {"view", "day"}, {"tz", "America/Toronto"}}));
    EXPECT_EQ(requests[1].query.at("date"), "2026-03-15");
    EXPECT_EQ(amount(), "25");
    // Locale data differ in the space before PM: some use a narrow no-break space, others a plain
    // one. Either is accepted.
    EXPECT_TRUE(ui->exists(withText("2:00\u202FPM \u2013 3:00\u202FPM  (1h)") || withText("2:00 PM \u2013 3:00 PM  (1h)")));
    EXPECT_EQ(ui->navigation().title, "Book Mia");
    EXPECT_TRUE(submitEnabled());
}

// Seven hours share the night row: on a narrow screen "11:00 PM" is drawn
// smaller inside its cell rather than broken over two lines.
TEST_F(BookingOfferSheetTest, NightHourLabelsStayOnOneLineInTheirCells) {
    serve(slots({23}), slots({0, 1}));
    BookingOfferSheet sheet("h1", std::string("Mia"), "2026-03-14", 23, 25.0, std::nullopt, "CAD", false, {});
    ui = app.show(SheetHost([sheet] { return View(sheet); }), {320, 844});
    ui->settle();
    const auto list = ui->drawList();
    const FixedTextMeasurer measurer;
    for (int hour : {23, 0}) {
        const std::string label = BookingOfferSheet::formatHourShort(hour);
        SCOPED_TRACE(label);
        const DrawCommand* drawn = nullptr;
        for (const auto& c : list)
            if (c.kind == DrawCommand::Kind::text && c.text == label) drawn = &c;
        ASSERT_TRUE(drawn);
        EXPECT_LT(drawn->font.size, Font::caption2.size);
        // Measures the label again with the font, width and line limit it was drawn with. One line
        // without truncation shows that the smaller font really fits, not that the text was cut.
        const auto fitted = measurer.measure(label, drawn->font, drawn->rect.width, drawn->lineLimit);
        EXPECT_EQ(fitted.lines, 1);
        EXPECT_FALSE(fitted.truncated);
        const Rect cell = ui->find(withIdentifier("hour-" + std::to_string(hour))).frame();
        EXPECT_GE(drawn->rect.x, cell.x);
        EXPECT_LE(drawn->rect.maxX(), cell.maxX());
    }
}

TEST_F(BookingOfferSheetTest, TapsExtendTheRunAndEveryAcceptedTapProposesAnew) {
    serve(slots({9, 10, 11, 12}), slots({}));
    open(9);
    EXPECT_EQ(amount(), "30");  // no rate: 30 an hour
    // A typed amount does not survive the next accepted tap: 9 to 11 is three hours, so 99 gives
    // way to 3 x 30 = 90.
    ui->replaceText(withKey("common_amount"), "99");
    tapHour(11);
    EXPECT_EQ(amount(), "90");
    tapHour(10);  // a tap after a run of several hours starts a new one
    EXPECT_EQ(amount(), "30");
    // Tapping the one selected hour again keeps it selected, so the proposal stays at one hour's
    // price.
    tapHour(10);
    EXPECT_EQ(amount(), "30");
    tapHour(12);
    EXPECT_EQ(amount(), "90");
}

TEST_F(BookingOfferSheetTest, TheMinimumRaisesTheProposalAndGuardsTheSubmit) {
    serve(slots({9, 10}), slots({}));
    // Two hours at 20 make 40, which is below the minimum of 50, so 50 is proposed.
    open(9, 20, 50);
    tapHour(10);
    EXPECT_EQ(amount(), "50");
    EXPECT_TRUE(submitEnabled());
    ui->replaceText(withKey("common_amount"), "45");
    EXPECT_FALSE(submitEnabled());
    EXPECT_EQ(ui->find(withKey("schedule_minimum_amount")).text(), "Minimum: $50");
    // The minimum itself is allowed. Empty text, words, zero and negative amounts are not.
    ui->replaceText(withKey("common_amount"), "50");
    EXPECT_TRUE(submitEnabled());
    for (const char* text : {"", "abc", "0", "-5"}) {
        ui->replaceText(withKey("common_amount"), text);
        EXPECT_FALSE(submitEnabled()) << text;
    }
}

TEST_F(BookingOfferSheetTest, ARunAcrossMidnightReadsTheNextDaysSlotsAndIsSentInUTC) {
    serve(slots({22, 23}), slots({0, 1}));
    app.server->onData("POST", bookPath, R"({"booking_status": "confirmed", "conversation_id": "c9"})");
    open(22, std::nullopt, std::nullopt, true);
    // The hours 0 and 1 belong to the second day's slots. The run is 22, 23, 0 and 1, four hours
    // at the default 30, hence 120.
    tapHour(1);
    EXPECT_EQ(amount(), "120");
    ui->tap(withKey("schedule_instant_book"));
    // Toronto is four hours behind UTC on this date, so 22:00 becomes 02:00 on the 15th, and the
    // end, 02:00 local time, becomes 06:00. The body is compared as text, so key order counts, and
    // an empty description adds no message key.
    EXPECT_EQ(app.server->last("POST", bookPath).body,
              R"({"start_at":"2026-03-15T02:00:00Z","end_at":"2026-03-15T06:00:00Z","comp":{"mode":"fixed","amount":120,"currency":"CAD"},"tz":"America/Toronto"})");
    ASSERT_EQ(booked->size(), 1u);
    EXPECT_EQ((*booked)[0].status, "confirmed");
    EXPECT_EQ((*booked)[0].conversationId, "c9");
    EXPECT_TRUE(ui->exists(withText("sheet closed")));
}

TEST_F(BookingOfferSheetTest, UnbookableHoursBreakTheRunAndIgnoreTaps) {
    serve(slots({8, 10}, {9}), slots({}));
    open(8);
    tapHour(9);  // booked: ignored
    EXPECT_TRUE(ui->exists(withText("8:00\u202FAM \u2013 9:00\u202FAM  (1h)") || withText("8:00 AM \u2013 9:00 AM  (1h)")));
    tapHour(7);  // no slot at all: ignored
    // Hour 10 can be booked, so the tap is accepted and the run becomes 8 to 10. Hour 9 inside it
    // is taken, which shows the error and blocks the submit.
    tapHour(10);
    EXPECT_TRUE(ui->exists(withKey("schedule_contiguous_error")));
    EXPECT_FALSE(submitEnabled());
}

TEST_F(BookingOfferSheetTest, ServerCodesInTheMessageGetTextsOfTheirOwn) {
    // A code is found anywhere in the message and in either case. A message without a known code
    // is shown as the server wrote it.
    const std::pair<const char*, const char*> cases[] = {
        {"Slot NOT_HOUR_ALIGNED", "That time is outside the helper's available hours."},
        {"outside_availability", "That time is outside the helper's available hours."},
        {"error: past_slot here", "That time is in the past. Pick an upcoming slot."},
        {"Helper is Busy", "Helper is Busy"},
    };
    serve(slots({9}), slots({}));
    open(9);
    for (const auto& [message, shown] : cases) {
        SCOPED_TRACE(message);
        app.server->onError("POST", bookPath, 422, "invalid", message);
        // Typing adds to what is already there, and a failed booking keeps the sheet and its text.
        // Four cases of two spaces leave the eight that the last check looks for.
        ui->typeText(withKey("schedule_short_description"), "  ");
        ui->tap(withKey("schedule_send_offer"));
        EXPECT_TRUE(ui->exists(withText(shown)));
        EXPECT_TRUE(booked->empty());
        EXPECT_FALSE(ui->exists(withText("sheet closed")));
    }
    // The description is sent as typed, spaces and all.
    EXPECT_NE(app.server->last("POST", bookPath).body->find(R"("message":"        ")"), std::string::npos);
}

TEST_F(BookingOfferSheetTest, ASuccessWithoutAStatusReportsPending) {
    serve(slots({9}), slots({}));
    app.server->onData("POST", bookPath, "{}");
    // The date is read without leading zeros. On 5 March Toronto is still on standard time, five
    // hours behind UTC, so 9:00 is sent as 14:00.
    open(9, 40, std::nullopt, false, "2026-3-5");
    ui->tap(withKey("schedule_send_offer"));
    ASSERT_EQ(booked->size(), 1u);
    EXPECT_EQ((*booked)[0].status, "pending");
    EXPECT_FALSE((*booked)[0].conversationId.has_value());
    EXPECT_NE(app.server->last("POST", bookPath).body->find(R"("start_at":"2026-03-05T14:00:00Z")"), std::string::npos);
}

TEST_F(BookingOfferSheetTest, ADateThatIsNotThreeNumbersSendsNothing) {
    serve(slots({9}), slots({}));
    // The slots still load, so the submit can be tapped; the date fails when the start time is
    // worked out, and no request goes out.
    open(9, 40, std::nullopt, false, "March 5");
    ui->tap(withKey("schedule_send_offer"));
    EXPECT_EQ(app.server->count("POST", bookPath), 0);
}

TEST_F(BookingOfferSheetTest, AFailedLoadShowsItsTextAndProposesNothing) {
    app.server->onData("GET", schedulePath, slots({}));
    app.server->onData("GET", schedulePath, slots({9}), 1);
    // Scripted last, and it is what the first request gets in place of the slots above.
    app.server->onError("GET", schedulePath, 500, "server_error", "Schedule unavailable", 1);
    open(9);
    EXPECT_TRUE(ui->exists(withText("Schedule unavailable")));
    EXPECT_EQ(app.server->count("GET", schedulePath), 1);  // the second day is not asked
    EXPECT_EQ(amount(), "");
    tapHour(9);  // no slots arrived: nothing is bookable
    EXPECT_EQ(amount(), "");
}
