// The agreement state card: what it shows by status and role, the actions it
// hands its host, the address it withdraws itself, and the live position.

#include "tests/Tundo/Agreements/AgreementStateCardHost.h"

#include "Platform/Text/Formatting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Fixes the language and the time zone of the texts that are compared, and clears both afterwards,
// because the overrides outlive the test object.
class AgreementStateCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
    }
    void TearDown() override {
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }
};

// The extra text goes in front of the closing brace and so has to begin with a comma. No helper id
// is set here, as these tests do not depend on who proposed a slot.
std::string agreementWith(const std::string& status, const std::string& extra = "") {
    return R"({"id": "a1", "status": ")" + status + "\"" + extra + "}";
}

} // namespace

TEST_F(AgreementStateCardTest, AnAgreementWithoutIdShowsNothing) {
    // The status and the notes would otherwise put content on the card. The id is what the actions
    // are called with, so without one the whole card stays empty.
    CardScreen card(R"({"status": "in_progress", "terms": {"notes": "Bring a ladder"}})", true);
    EXPECT_FALSE(card.ui->exists(withKey("agreement.title")));
    EXPECT_FALSE(card.ui->exists(withText("Bring a ladder")));
}

TEST_F(AgreementStateCardTest, TheStateActionsFollowTheStatusAndTheRole) {
    struct Case {
        std::string status;
        std::optional<bool> owner;
        std::string extra;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const std::string address = R"(, "terms": {"location": {"exact_address": " "}})";
    // Each row gives a status, a role and extra terms, then the keys that must appear and those
    // that must not. An unknown role is treated like the helper's: with nullopt the card waits for
    // the payment, which the owner's card does not do. Cancelling is offered before and during the
    // work, but not once the completion payment is pending, nor after completion or in a dispute.
    const std::vector<Case> cases = {
        {"pending_payment", false, "", {"agreement.waiting_authorize", "agreement.cancel"}, {}},
        {"pending_payment", true, "", {"agreement.cancel", "agreement.add_proposed_time"}, {"agreement.waiting_authorize"}},
        {"completion_payment_pending", std::nullopt, "", {"agreement.waiting_payment"}, {"agreement.cancel"}},
        {"completion_payment_pending", true, "", {}, {"agreement.waiting_payment"}},
        {"scheduled", false, "", {"agreement.waiting_address"}, {"agreement.exact_address"}},
        // An address of one space still counts as shared.
        {"scheduled", false, address, {}, {"agreement.waiting_address"}},
        {"scheduled", true, "", {"agreement.exact_address", "agreement.share_address"}, {"agreement.revoke_address"}},
        {"scheduled", true, address, {"agreement.update_address", "agreement.revoke_address"}, {"agreement.share_address"}},
        {"in_progress", true, "", {"agreement.mark_complete", "agreement.report_no_show", "agreement.sharing_location"},
         {"agreement.request_completion"}},
        {"in_progress", false, "", {"agreement.request_completion", "agreement.report_no_show", "agreement.sharing_location"},
         {"agreement.mark_complete"}},
        {"completed", false, "", {"agreement.complete_leave_vouch"}, {"agreement.cancel", "agreement.sharing_location"}},
        {"disputed", true, "", {}, {"agreement.cancel", "agreement.mark_complete", "agreement.complete_leave_vouch"}},
    };
    for (const auto& c : cases) {
        CardScreen card(agreementWith(c.status, c.extra), c.owner);
        for (const auto& key : c.shown) EXPECT_TRUE(card.ui->exists(withKey(key))) << c.status << " " << c.extra << " " << key;
        for (const auto& key : c.hidden) EXPECT_FALSE(card.ui->exists(withKey(key))) << c.status << " " << c.extra << " " << key;
    }
    // The viewer's vouch sits in the task detail and not in the agreement, so it is passed as
    // detail text. With it, the closing line gives thanks instead of asking for a vouch.
    CardScreen thanked(agreementWith("completed"), true, R"(, "my_vouch": {"id": "v1"})");
    EXPECT_TRUE(thanked.ui->exists(withText("Agreement complete. Thanks for the vouch!")));
}

TEST_F(AgreementStateCardTest, TermsAndKeyFactsAreShownWhenPresent) {
    // The agreement and its payment have separate statuses, "scheduled" and "pending_payment", and
    // both are shown. The estimate of 90 minutes comes from the task in the detail.
    CardScreen card(agreementWith("scheduled", R"(, "payment": {"status": "pending_payment"},
        "terms": {"comp": {"mode": "fixed", "amount": 120, "currency": "CAD"}, "notes": "Side door",
                  "location": {"exact_address": "12 Elm St"}},
        "schedule": {"selected_slot_ids": ["s1", "s2"]})"),
                    false, R"(, "task": {"id": "t1", "time": {"estimated_minutes": 90}})");
    EXPECT_TRUE(card.ui->exists(withText("$120 CAD")));
    EXPECT_TRUE(card.ui->exists(withText("Waiting for payment")));
    EXPECT_TRUE(card.ui->exists(withText("~90 min")));
    EXPECT_TRUE(card.ui->exists(withKey("agreement.selected_slots")));
    // Two slots are selected but no proposals are listed, so their times are unknown and the card
    // shows how many there are.
    EXPECT_TRUE(card.ui->exists(withText("2")));
    EXPECT_TRUE(card.ui->exists(withText("12 Elm St")));
    EXPECT_TRUE(card.ui->exists(withText("Side door")));
    EXPECT_TRUE(card.ui->exists(withText("SCHEDULED")));
}

// The parties go by the agreed time, so the card names it, minutes and all.
TEST(AgreementSelectedTimes, TheConfirmedSlotsAreReadAsTheirTimes) {
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("America/Toronto");
    struct Case {
        const char* schedule;
        const char* shown;
    };
    // In December Toronto is five hours behind UTC, so 01:45Z on the 28th is 8:45 in the evening
    // of the 27th. The end repeats no date when it falls on the same day. The second case selects
    // s2 before s1 and still expects the earlier time first. When no id matches a proposal, the
    // text falls back to the number of ids.
    const Case cases[] = {
        {R"({"proposals": [{"id": "s1", "start_at": "2026-12-28T01:45:00Z", "end_at": "2026-12-28T02:45:00Z"},
                           {"id": "s2", "start_at": "2026-12-29T15:00:00Z", "end_at": "2026-12-29T16:00:00Z"}],
             "selected_slot_ids": ["s1"]})",
         "Dec 27, 2026, 8:45\u202FPM \u2013 9:45\u202FPM"},
        {R"({"proposals": [{"id": "s1", "start_at": "2026-12-28T01:45:00Z", "end_at": "2026-12-28T02:45:00Z"},
                           {"id": "s2", "start_at": "2026-12-29T15:00:00Z", "end_at": "2026-12-29T16:00:00Z"}],
             "selected_slot_ids": ["s2", "s1"]})",
         "Dec 27, 2026, 8:45\u202FPM \u2013 9:45\u202FPM; Dec 29, 2026, 10:00\u202FAM \u2013 11:00\u202FAM"},
        {R"({"selected_slot_ids": ["gone", "also gone"]})", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgreementStateCard::selectedTimes(TundoCoders::decode<AgreementSchedule>(c.schedule)), c.shown) << c.schedule;
    platform::setCurrentTimeZoneOverride(std::nullopt);
    platform::setCurrentLocaleOverride(std::nullopt);
}

TEST_F(AgreementStateCardTest, ButtonsHandTheirActionToTheHost) {
    // A no-show is reported about the other party, so the owner's call names the helper, and the
    // helper's call below names the requester.
    CardScreen owner(agreementWith("in_progress"), true);
    owner.ui->tap(withText("Mark complete"));
    owner.ui->tap(withText("Report no-show"));
    owner.ui->tap(withText("Cancel agreement"));
    EXPECT_EQ(owner.calls(), (std::vector<std::string>{"complete(a1)", "noShow(a1,helper)", "cancel(a1)"}));

    // An unknown role gets the helper's buttons. Asking for completion passes no id, hence the
    // empty brackets.
    CardScreen helper(agreementWith("in_progress"), std::nullopt);
    helper.ui->tap(withText("Request completion"));
    helper.ui->tap(withText("Report no-show"));
    EXPECT_EQ(helper.calls(), (std::vector<std::string>{"requestCompletion()", "noShow(a1,requester)"}));

    CardScreen scheduled(agreementWith("scheduled"), false);
    scheduled.ui->tap(withText("Cancel agreement"));
    EXPECT_EQ(scheduled.calls(), (std::vector<std::string>{"cancel(a1)"}));
}

TEST_F(AgreementStateCardTest, WhileTheHostActsEveryActionIsDisabled) {
    CardScreen card(agreementWith("in_progress"), true);
    // The busy flag is a published field, so this write renders the card again; the buttons change
    // once the screen has settled.
    card.model->isActing = true;
    card.ui->settle();
    for (const char* text : {"Mark complete", "Report no-show"}) EXPECT_FALSE(card.ui->find(withText(text)).isEnabled()) << text;
    // Tapping a disabled button must have no effect, so nothing may be recorded.
    card.ui->tap(withText("Mark complete"));
    EXPECT_TRUE(card.calls().empty());
    // The buttons come back when the flag is cleared, which shows that the card keeps no busy
    // state of its own here.
    card.model->isActing = false;
    card.ui->settle();
    EXPECT_TRUE(card.ui->find(withText("Mark complete")).isEnabled());
}

TEST_F(AgreementStateCardTest, ViewAllAgreementsNeedsSeveralAgreementsAndTheAction) {
    // The list of agreements belongs to the task detail. The first card has two of them but no
    // callback, and the last has the callback but one agreement; both leave the button out.
    const std::string two = R"(, "agreements": [{"id": "a1"}, {"id": "a2"}])";
    CardScreen without(agreementWith("scheduled"), true, two);
    EXPECT_FALSE(without.ui->exists(withKey("agreement.view_all")));

    CardScreen with(agreementWith("scheduled"), true, two);
    // This has to come before the write to isActing, because the callback is put in place while
    // the card is being rendered.
    with.model->withOpenAgreements = true;
    with.model->isActing = false;  // renders again with the action
    with.ui->settle();
    with.ui->tap(withText("View all agreements"));
    EXPECT_EQ(with.calls(), (std::vector<std::string>{"openAgreements()"}));

    CardScreen single(agreementWith("scheduled"), true, R"(, "agreements": [{"id": "a1"}])");
    single.model->withOpenAgreements = true;
    single.model->isActing = false;
    single.ui->settle();
    EXPECT_FALSE(single.ui->exists(withKey("agreement.view_all")));
}

TEST_F(AgreementStateCardTest, TheOwnerSharesTheAddressTheHostReads) {
    CardScreen card(agreementWith("scheduled"), true);
    // The field writes through the binding into the model, so the text is there before the button
    // is tapped. The share action carries just the agreement id, and the host takes the address
    // from its own copy.
    card.ui->typeText(withKey("agreement.exact_address"), "12 Elm St");
    EXPECT_EQ(*card.model->address, "12 Elm St");
    card.ui->tap(withText("Share address"));
    EXPECT_EQ(card.calls(), (std::vector<std::string>{"shareAddress(a1)"}));
}

TEST_F(AgreementStateCardTest, WithdrawingTheAddressIsRememberedByTheCard) {
    CardScreen card(agreementWith("scheduled", R"(, "terms": {"location": {"exact_address": "12 Elm St"}})"), true);
    auto& server = *card.app.server;
    const std::string path = "/api/agreements/a1/share-address";

    // The first attempt fails. The server's message is shown, and the address stays because it is
    // still shared.
    server.onError("DELETE", path, 500, "server_error", "Could not stop sharing", 1);
    card.ui->tap(withText("Stop sharing address"));
    card.ui->settle();
    EXPECT_TRUE(card.ui->exists(withText("Could not stop sharing")));
    EXPECT_TRUE(card.ui->exists(withText("12 Elm St")));

    server.onData("DELETE", path, "{}");
    // Holding the reply keeps the request under way, so the state in between can be checked. The
    // reply and the hold must both be in place before the tap that sends the request.
    server.hold("DELETE", path);
    card.ui->tap(withText("Stop sharing address"));
    EXPECT_FALSE(card.ui->find(withText("Stop sharing address")).isEnabled());
    EXPECT_FALSE(card.ui->find(withText("Update address")).isEnabled());
    // A second tap while the first is under way must not send another request. The count of 2
    // below is the failed attempt plus this held one.
    card.ui->tap(withText("Stop sharing address"));
    server.release("DELETE", path);
    card.ui->settle();
    EXPECT_EQ(server.count("DELETE", path), 2);
    // The agreement in the model has not changed, so the card itself must remember that the
    // address was withdrawn. The earlier error goes away with the success.
    EXPECT_FALSE(card.ui->exists(withText("12 Elm St")));
    EXPECT_FALSE(card.ui->exists(withText("Could not stop sharing")));
    EXPECT_FALSE(card.ui->exists(withText("Stop sharing address")));
    EXPECT_TRUE(card.calls().empty()) << "the host is not told";

    // The host's detail still carries the address; sharing again brings it back.
    card.ui->tap(withText("Share address"));
    // Tapping share ends the card's own note of the withdrawal, and the address from the unchanged
    // agreement is visible again.
    EXPECT_TRUE(card.ui->exists(withText("12 Elm St")));
    EXPECT_TRUE(card.ui->exists(withText("Update address")));
    // This is the one call in the whole test: the card sends the withdrawal to the server itself,
    // while sharing goes through the host.
    EXPECT_EQ(card.calls(), (std::vector<std::string>{"shareAddress(a1)"}));
}

TEST_F(AgreementStateCardTest, TheLivePositionOfTheOtherParty) {
    struct Case {
        std::string location;
        std::vector<std::string> texts;
    };
    // Coordinates are shown to four decimals, so 45.50172 becomes 45.5017 and whole degrees become
    // 1.0000. Without a name the text speaks of the other party. Two reasons have a sentence of
    // their own; an unknown reason and a missing one share the general text.
    const std::vector<Case> cases = {
        {R"({"available": true, "lat": 45.50172, "lng": -73.56734, "display_name": "Mia", "updated_at": "2026-06-15T11:59:00Z"})",
         {"Location of Mia", "45.5017, -73.5673", "Updated 2026-06-15T11:59:00Z"}},
        {R"({"available": true, "lat": 1, "lng": 2})", {"Location of the other party", "1.0000, 2.0000"}},
        {R"({"available": false, "reason": "stale"})", {"Live location is stale."}},
        {R"({"available": false, "reason": "sharing_disabled"})", {"Live location sharing is disabled."}},
        {R"({"available": false, "reason": "gone"})", {"Live location unavailable."}},
        {R"({"available": false})", {"Live location unavailable."}},
    };
    for (const auto& c : cases) {
        CardScreen card(agreementWith("in_progress"), false);
        // The position is set after the first render, the way a live update would arrive, so the
        // test also covers the new render.
        card.model->location = TundoCoders::decode<LiveLocationEnvelope>(c.location);
        card.ui->settle();
        for (const auto& text : c.texts) EXPECT_TRUE(card.ui->exists(withText(text))) << c.location << " " << text;
    }
    // The first envelope does not say whether a position is available, and the second says so but
    // lacks the longitude. Neither shows a position or a message that it is unavailable, and the
    // viewer's own sharing control stays.
    for (const char* silent : {R"({"lat": 1, "lng": 2})", R"({"available": true, "lat": 1})"}) {
        CardScreen card(agreementWith("in_progress"), false);
        card.model->location = TundoCoders::decode<LiveLocationEnvelope>(silent);
        card.ui->settle();
        EXPECT_FALSE(card.ui->exists(withKey("agreement.location_of"))) << silent;
        EXPECT_FALSE(card.ui->exists(containingText("Live location"))) << silent;
        EXPECT_TRUE(card.ui->exists(withKey("agreement.sharing_location"))) << silent;
    }
}

TEST_F(AgreementStateCardTest, MoreProposalsResetThePickersAndMoreExtensionsEmptyTheForm) {
    const std::string slots2 = R"(, "schedule": {"proposals": [{"id": "s1"}, {"id": "s2"}]})";
    const std::string slots3 = R"(, "schedule": {"proposals": [{"id": "s1"}, {"id": "s2"}, {"id": "s3"}]})";
    const std::string fixed = R"(, "terms": {"comp": {"mode": "fixed"}})";
    // Starts with three proposals so that the list can shrink to two and then grow back to three.
    CardScreen card(agreementWith("scheduled", slots3 + fixed), true);
    auto& ui = *card.ui;
    // The harness clock stands at this moment until the test advances it, so the later times can
    // be checked exactly against it.
    const auto start = platform::mainLoop().wallNow();
    // Two days ahead is well away from any default, so a reset of the picker cannot be mistaken
    // for the picked value.
    const auto picked = start + 48h;
    ui.setDate(withKey("partial.start"), picked);
    ui.setDate(withKey("task_create.slot_end"), picked + 2h);
    ui.typeText(withKey("agreement.extra_minutes"), "30");
    ui.typeText(withKey("agreement.extra_amount"), "25");
    ui.typeText(withKey("agreement.note"), "Longer");

    card.model->setAgreement(agreementWith("scheduled", slots2 + fixed));
    ui.settle();
    EXPECT_EQ(ui.find(withKey("partial.start")).date(), picked) << "fewer proposals change nothing";

    // Time has to pass before the next update, or a reset to the current time could not be told
    // from the time the card first opened.
    card.app.runtime.advance(10min);
    // Growth is measured against the last list and not the longest one, so going from two back to
    // three counts as a new proposal.
    card.model->setAgreement(agreementWith("scheduled", slots3 + fixed));
    ui.settle();
    EXPECT_EQ(ui.find(withKey("partial.start")).date(), start + 10min);
    // The start is reset to the current time and the end to one hour after it, which is 10 + 60 =
    // 70 minutes from the beginning.
    EXPECT_EQ(ui.find(withKey("task_create.slot_end")).date(), start + 70min);
    // The two forms are reset separately: a new proposal leaves the half-filled extension request
    // alone.
    EXPECT_EQ(ui.find(withKey("agreement.extra_minutes")).value(), "30");

    // The proposals stay at three and the extensions go from none to one, so what happens next is
    // due to the extension. It empties all three fields of the request.
    card.model->setAgreement(agreementWith("scheduled", slots3 + R"(, "extensions": [{"id": "e1"}], "terms": {"comp": {"mode": "fixed"}})"));
    ui.settle();
    EXPECT_EQ(ui.find(withKey("agreement.extra_minutes")).value(), "");
    EXPECT_EQ(ui.find(withKey("agreement.extra_amount")).value(), "");
    EXPECT_EQ(ui.find(withKey("agreement.note")).value(), "");
}
