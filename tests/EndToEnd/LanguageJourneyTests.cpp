// Choosing the app's language on the language screen: the texts, times,
// numbers and counted texts of every screen change at once, French to
// English and back, without a restart; the stand-in answers in it too.

#include "tests/EndToEnd/Journey.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Platform/UI/Kinds/Text.h"
#include "Platform/UI/Localization.h"

#include <chrono>
#include <regex>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

class LanguageJourney : public Journey {
protected:
    void TearDown() override {
        // Hector as the other journeys know him.
        app.call("POST", "/api/users/me/profile", R"({"preferred_language":"en"})", storedCookie());
        Journey::TearDown();
    }

    // The picker's row, saved in the profile and on the device.
    void choose(const std::string& row, const std::string& language) {
        open(Route::language());
        waitFor(routeShown("language"));
        ui.waitUntilIdle(10s);
        ui.tap(onTop(withText(row).inside(routeShown("language"))));
        ui.waitUntil([&] { return Localizer::shared().currentLanguage() == language; }, 10s, "the texts in " + language);
        ui.waitUntilIdle(10s);
    }

    // The keyed texts shown inside `scope` that read otherwise than their key
    // does now: texts left in the language before.
    std::vector<std::string> stale(const Query& scope) {
        std::vector<std::string> out;
        for (auto& e : ui.findAll(ofKind(ViewKind::text).inside(scope))) {
            if (!e.isVisible() || !e.key()) continue;
            std::string now;
            for (const auto& run : e.record().data<platform::ui::detail::TextData>().runs) now += run.text.resolve();
            if (now != e.text()) out.push_back(*e.key() + ": \"" + e.text() + "\" where it now reads \"" + now + "\"");
        }
        return out;
    }

    // The visible texts of what is shown inside `scope` that match `pattern`.
    std::vector<std::string> shown(const Query& scope, const std::regex& pattern) {
        std::vector<std::string> out;
        for (auto& e : ui.findAll(ofKind(ViewKind::text).inside(scope)))
            if (e.isVisible() && std::regex_search(e.text(), pattern)) out.push_back(e.text());
        return out;
    }
};

// Notification titles the stand-in writes, in English and in French.
const std::pair<std::string, std::string> kStandInTitles[] = {
    {"Quick offer", "Offre rapide"},         {"You got the job", "Le mandat est à vous"},
    {"Task completed", "Tâche terminée"},    {"Agreement cancelled", "Entente annulée"},
    {"Offer accepted", "Offre acceptée"},    {"Time confirmed", "Heure confirmée"},
};

struct Expected {
    const char* row;       // the picker's row
    const char* language;  // the texts' table
    std::regex savedAt;    // the language screen's time of day
    std::regex date;       // a wallet entry's date and time
    std::regex relative;   // a notification's age
    std::string noJobs;    // a counted text for 0
};

TEST_F(LanguageJourney, FrenchThenEnglishThenFrenchChangesTimesNumbersAndCountsAtOnce) {
    logInToHome("hector@tundo.test", "helper-pass-1");
    const Expected french{"Français", "fr", std::regex("^Enregistré à \\d{1,2} h \\d{2}$"),
                          std::regex("^\\d{1,2} \\S+ \\d{4}, \\d{1,2} h \\d{2}$"), std::regex("^il y a \\d+"), "0 mandat"};
    const Expected english{"English", "en", std::regex("^Saved \\d{1,2}:\\d{2}\u202F(AM|PM)$"),
                           std::regex("^[A-Z][a-z]{2} \\d{1,2}, \\d{4}, \\d{1,2}:\\d{2}\u202F(AM|PM)$"), std::regex(" ago$"), "0 jobs"};
    int step = 0;
    for (const Expected* e : {&french, &english, &french}) {
        SCOPED_TRACE(std::to_string(++step) + ": " + e->row);
        choose(e->row, e->language);
        EXPECT_EQ(shown(routeShown("language"), e->savedAt).size(), 1u) << ui.dump();

        // Home stayed under the language screen: it reads in the new language.
        app.objects.navigationPathHolder->popToRoot();
        waitFor(routeShown("home"));
        ui.waitUntilIdle(10s);
        EXPECT_EQ(stale(routeShown("home")), std::vector<std::string>{});
        EXPECT_FALSE(ui.findAll(ofKind(ViewKind::text).inside(routeShown("home"))).empty());

        open(Route::wallet());
        waitFor(routeShown("wallet"));
        ui.waitUntilIdle(10s);
        EXPECT_FALSE(shown(routeShown("wallet"), e->date).empty()) << ui.dump();

        // The list the bell opens, as the stand-in writes it in the language asked.
        app.objects.navigationPathHolder->popToRoot();
        app.objects.notifications->open(app.objects.services);
        ui.waitUntil([&] { return !ui.presentations().empty() && !app.objects.notifications->items->empty(); }, 10s, "the notifications");
        ui.waitUntilIdle(10s);
        EXPECT_FALSE(shown(anything().inTopLayer(), e->relative).empty()) << ui.dump();
        // The list holds the newest notifications, which other journeys in the
        // same run may have written, so any of the stand-in's titles will do.
        std::vector<std::string> inEnglish, inFrench;
        for (const auto& [en, fr] : kStandInTitles) {
            if (!shown(anything().inTopLayer(), std::regex("^" + en + "$")).empty()) inEnglish.push_back(en);
            if (!shown(anything().inTopLayer(), std::regex("^" + fr + "$")).empty()) inFrench.push_back(fr);
        }
        EXPECT_FALSE((e == &english ? inEnglish : inFrench).empty()) << "the stand-in's own text";
        EXPECT_EQ(e == &english ? inFrench : inEnglish, std::vector<std::string>{}) << "the stand-in's own text";
        ui.dismissSheet();
        ui.waitUntilIdle(10s);

        EXPECT_EQ(L("earnings_jobs_count", Plural{"%lld job", "%lld jobs"}, 0).resolve(), e->noJobs);
    }
}

} // namespace
