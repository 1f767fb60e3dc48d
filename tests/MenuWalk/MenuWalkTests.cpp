// Every screen the menus open, as each sample account sees it against the
// stand-in server: the app's root over its real services on real time. A
// screen passes when, once its requests are answered, it shows neither an
// error nor an empty state, and is not still loading, and a screen reader
// finds a name for every control on it.

#include "tests/EndToEnd/EndToEndApp.h"
#include "tests/MenuWalk/FocusCensus.h"
#include "tests/MenuWalk/TextCheck.h"
#include "tests/MenuWalk/AssistantCovering.h"
#include "tests/MenuWalk/ThemeContrast.h"
#include "tests/ServiceWalk/StandInServer.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/LeftDrawer.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/RightDrawer.h"
#include "Tundo/Shell/Route.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

struct Account {
    std::string name;
    std::string email;
    std::string password;
    std::optional<std::string> totpSecret;
    bool moderator = false;
    std::vector<Route> agreementRoutes;
    // The language the account chooses on the language screen after signing in.
    std::string language = "en";
};

// Test listings name the account, never its bytes (its password among them).
void PrintTo(const Account& account, std::ostream* out) { *out << account.name; }

// Two accounts walk in French (Bea, who posts and helps, and the
// moderator), chosen on the language screen; the other two in English.

const std::vector<Account>& accounts() {
    static const std::vector<Account> all{
        // Paula pays: she may ask for a refund of a paid job; hers and
        // Hector's cleaning job is disputed.
        {"poster", "paula@tundo.test", "poster-pass-1", std::nullopt, false,
         {Route::openDispute("agr_done"), Route::requestRefund("agr_done"), Route::disputeDetail("agr_s_clean")}},
        {"helper", "hector@tundo.test", "helper-pass-1", std::nullopt, false,
         {Route::openDispute("agr_done"), Route::disputeDetail("agr_s_clean")}},
        {"both", "bea@tundo.test", "both-pass-1", "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP", false,
         {Route::openDispute("agr_s_cat"), Route::requestRefund("agr_s_meals")}, "fr"},
        {"moderator", "morgan@tundo.test", "moderator-pass-1", std::nullopt, true,
         {Route::openDispute("agr_s_mod_hedge"), Route::requestRefund("agr_s_mod_hedge")}, "fr"},
    };
    return all;
}

// The drawers' links, then what the settings, help, home and saved-helper
// screens open that the drawers do not.
std::vector<Route> menuRoutes(const Account& account) {
    std::vector<Route> routes;
    std::set<std::string> seen;
    auto add = [&](const Route& route) {
        if (seen.insert(std::string(caseName(route.kind()))).second) routes.push_back(route);
    };
    for (const auto& group : LeftDrawer::menu())
        for (const auto& link : group.links) add(link.route);
    for (const auto& group : RightDrawer::menu())
        for (const auto& link : group.links) add(link.route);
    for (const auto& route :
         {Route::editProfile(), Route::privacy(), Route::notifications(), Route::security(), Route::twoFactor(),
          Route::payoutMethods(), Route::emailSettings(), Route::blockedUsers(), Route::neighborhood(), Route::language(),
          Route::theme(), Route::help(), Route::support(), Route::supportTickets(), Route::feedback(),
          Route::preferredHelpers(), Route::communitySearch(), Route::directInvoices(), Route::agreements(),
          Route::terms(), Route::privacyPolicy(), Route::paymentsPolicy()})
        add(route);
    if (account.moderator) add(Route::communityAdmin());
    // What the screens' own links open beyond the menus.
    for (const auto& route :
         {Route::offers(), Route::receipts(), Route::recurringTasks(), Route::leaderboard(), Route::features(),
          Route::userAnalytics(), Route::referralCampaigns(), Route::helperProfileBuilder(), Route::packages(),
          Route::neighborhoodSelector(false), Route::changePassword()})
        add(route);
    // An agreement's dispute form, its refund request and its dispute, for an
    // agreement of the account's own that leads to each.
    for (const auto& route : account.agreementRoutes) add(route);
    return routes;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// What a screen shows that says it has nothing or failed.
std::optional<std::string> problemIn(const std::string& text, const std::optional<std::string>& key) {
    const auto t = lower(text);
    const auto k = key ? lower(*key) : std::string();
    // A form's help text asks ("Tell us what went wrong"); it reports nothing.
    if (k.ends_with(".help")) return std::nullopt;
    for (const char* word : {"error", "failed", "retry", "offline", "went wrong", "couldn't", "could not", "not found",
                             "forbidden", "unauthorized", "route_not_found"})
        if (t.find(word) != std::string::npos || k.find(word) != std::string::npos) return "error: " + text;
    // The same in French (an accented capital is not lowered: both forms).
    for (const char* word : {"erreur", "échec", "Échec", "réessayer", "hors ligne", "impossible", "introuvable", "interdit", "non autorisé"})
        if (t.find(word) != std::string::npos) return "error: " + text;
    if (k.find("empty") != std::string::npos) return "empty: " + text;
    // "No show" is an agreement's outcome, not an empty list; a long text
    // that says "yet" is an explanation.
    if ((t.starts_with("no ") && !t.starts_with("no show")) || t.starts_with("nothing") ||
        (t.size() < 60 && t.find(" yet") != std::string::npos))
        return "empty: " + text;
    if (t.starts_with("aucun") || t.starts_with("rien") || (t.size() < 60 && t.find("pas encore") != std::string::npos))
        return "empty: " + text;
    return std::nullopt;
}

// Screens an account rightly sees empty (never an error): the helper's side
// for those who have never helped, a day's bookings (the sample's dates are
// fixed, today is not), and nobody blocked.
struct Allowed {
    std::string account;  // empty: any
    std::string route;
};
const std::vector<Allowed>& allowedEmpty() {
    static const std::vector<Allowed> all = [] {
        // The search screen's prompt before anything is typed. Teams are of
        // helpers, so those who never helped are in none.
        std::vector<Allowed> list{{"", "mySchedule"}, {"", "blockedUsers"}, {"", "search"}};
        for (const char* account : {"poster", "moderator"})
            for (const char* route : {"activeRequests", "activeJobs", "jobHistory", "expenses", "payoutsList", "vouches",
                                      "quickOffers", "helperProfileBuilder", "packages", "earnings", "directInvoices",
                                      "payoutMethods", "taskHistory", "teams"})
                list.push_back({account, route});
        // Hector only helps: he has no series of tasks to post.
        list.push_back({"helper", "recurringTasks"});
        return list;
    }();
    return all;
}

// Refusals an account rightly meets, shown as the screen shows a failure:
// the free plan has no yearly tax report (the analytics screen's tax section
// says so, with its retry button).
struct Refusal {
    std::string account;
    std::string route;
    std::vector<std::string> texts;
};
const std::vector<Refusal>& allowedRefusals() {
    static const std::vector<Refusal> all = [] {
        std::vector<Refusal> list;
        for (const char* account : {"poster", "both", "moderator"})
            list.push_back({account, "userAnalytics",
                            {"Your plan does not include this report", "Retry", "Votre forfait ne comprend pas ce rapport", "Réessayer"}});
        return list;
    }();
    return all;
}

// The themes the contrast check draws a screen in: a screen every account
// opens is drawn in a share of the catalogue by each (together all of it),
// one only some open in all of it, so the walk stays as long as a few
// themes would make it.
std::function<bool(std::size_t)> themesHere(const Account& account, const Route& route) {
    const auto& all = accounts();
    const auto opens = [&](const Account& someone) {
        const auto routes = menuRoutes(someone);
        return std::any_of(routes.begin(), routes.end(), [&](const Route& r) { return r.kind() == route.kind(); });
    };
    if (!std::all_of(all.begin(), all.end(), opens)) return [](std::size_t) { return true; };
    const auto at = std::find_if(all.begin(), all.end(), [&](const Account& a) { return a.name == account.name; });
    const std::size_t share = std::size_t(at - all.begin());
    return [share, n = all.size()](std::size_t theme) { return theme % n == share; };
}

class MenuWalk : public ::testing::TestWithParam<Account> {
protected:
    StandInServer server;
    EndToEndApp app{server.baseURL()};
    ScreenDriver& ui = app.show();
    FocusCensus focusCensus{ui};

    bool visible(const Query& query) {
        for (auto& e : ui.findAll(query))
            if (e.isVisible()) return true;
        return false;
    }
    void waitFor(const Query& query, std::chrono::milliseconds timeout = 5s) {
        ui.waitUntil([&] { return visible(query); }, timeout, query.describe() + " to show");
    }
    Query onTop(const Query& query) {
        auto all = ui.findAll(query);
        for (std::size_t i = all.size(); i-- > 0;)
            if (all[i].isVisible()) return query.nth(int(i));
        return query;
    }
    Query button(const std::string& text) {
        return withText(text).inside(ofKind(ViewKind::button) || ofKind(ViewKind::navigationLink));
    }

    void logIn(const Account& account) {
        waitFor(withIdentifier("route.welcome"));
        for (const auto& p : focusCensus()) ADD_FAILURE() << account.name << " / welcome: " << p;
        ui.tap(onTop(button("Log in")));
        waitFor(withKey("auth.username"));
        for (const auto& p : focusCensus()) ADD_FAILURE() << account.name << " / the login form: " << p;
        ui.replaceText(withKey("auth.username"), account.email);
        ui.replaceText(withKey("auth.password"), account.password);
        ui.tap(onTop(button("Log in")));
        if (account.totpSecret) {
            const Query codeField = withIdentifier("two_factor_code_field");
            waitFor(codeField);
            ui.replaceText(codeField, totpCode(*account.totpSecret));
            ui.tap(onTop(button("Verify")));
        }
        waitFor(withIdentifier("route.home"), 10s);
        ui.waitUntilIdle(10s);
    }

    // As a person switches: the language screen's row, saved in the profile
    // and on the device, the screens' texts in it at once.
    void chooseLanguage(const Account& account) {
        if (account.language == "en") return;
        app.objects.navigationPathHolder->push(Route::language());
        waitFor(withIdentifier("route.language"));
        ui.tap(onTop(withText("Français")));
        ui.waitUntil([] { return tundo::platform::ui::Localizer::shared().currentLanguage() == "fr"; }, 10s, "the French texts");
        app.objects.navigationPathHolder->popToRoot();
        ui.waitUntilIdle(10s);
    }

    // Lets real time pass with the loop running, then until idle.
    void pause(std::chrono::milliseconds duration) {
        const auto until = std::chrono::steady_clock::now() + duration;
        ui.waitUntil([&] { return std::chrono::steady_clock::now() >= until; }, duration + 1s, "a pause");
        ui.waitUntilIdle(10s);
    }

    // The visible texts of the screen on top, and what is wrong with it.
    std::vector<std::string> problemsOf(const std::string& routeName, std::vector<std::string>& texts) {
        std::vector<std::string> problems;
        const Query screen = withIdentifier("route." + routeName);
        bool loading = false;
        for (auto& e : ui.findAll(anything().inside(screen))) {
            if (!e.isVisible()) continue;
            // A spinner (a bar with a value is a figure, not a load).
            if (e.kind() == ViewKind::progress && !e.record().data<tundo::platform::ui::detail::ProgressData>().value)
                loading = true;
            if (e.kind() != ViewKind::text) continue;
            texts.push_back(e.text());
            if (auto problem = problemIn(e.text(), e.key())) {
                const bool allowed =
                    (problem->starts_with("empty:") &&
                     std::any_of(allowedEmpty().begin(), allowedEmpty().end(),
                                 [&](const Allowed& a) {
                                     return (a.account.empty() || a.account == GetParam().name) && a.route == routeName;
                                 })) ||
                    std::any_of(allowedRefusals().begin(), allowedRefusals().end(), [&](const Refusal& r) {
                        return r.account == GetParam().name && r.route == routeName &&
                               std::find(r.texts.begin(), r.texts.end(), e.text()) != r.texts.end();
                    });
                if (!allowed) problems.push_back(*problem + (e.key() ? " [" + *e.key() + "]" : ""));
            }
        }
        if (loading) problems.push_back("still loading");
        return problems;
    }

    // The census at a desktop window's size too: what Tab meets first there
    // is not what a phone's column brings into view on the way.
    std::vector<std::string> focusCensusAtTheDesktopsSize() {
        const auto before = ui.host().viewport();
        ui.resizeWindow({1280, 800});
        ui.waitUntilIdle(10s);
        auto problems = focusCensus();
        ui.resizeWindow(before);
        ui.waitUntilIdle(10s);
        return problems;
    }
    // What a screen reader finds wrong on the screen on top: a control it
    // can act on, or an image, that it has no name to read for.
    std::vector<std::string> unnamedControls() {
        using namespace tundo::platform::ui;
        std::vector<std::string> out;
        const AccessibilitySnapshot snapshot = accessibilitySnapshot(ui.host());
        for (const AccessibleNode& n : snapshot.nodes) {
            const bool acts = n.actions != AccessibleAction::none || n.text;
            if (!(acts || n.role == AccessibleRole::image) || n.id == snapshot.nodes.front().id) continue;
            if (acts && (n.role == AccessibleRole::label || n.role == AccessibleRole::panel))
                out.push_back(std::string("a control without a role: \"") + n.name + "\"");
            if (n.name.find_first_not_of(" \t\n") == std::string::npos)
                out.push_back(std::string("an unnamed ") + roleName(n.role) + (n.identifier.empty() ? "" : " [" + n.identifier + "]") +
                              (n.value.empty() ? "" : " valued \"" + n.value + "\""));
        }
        return out;
    }
};

TEST_P(MenuWalk, EveryMenuScreenShowsSampleData) {
    const auto& account = GetParam();
    logIn(account);
    chooseLanguage(account);
    const bool verbose = std::getenv("TUNDO_MENU_WALK_VERBOSE") != nullptr;
    // Home and its two drawers, with the keyboard and the reader.
    for (const auto& p : unnamedControls()) ADD_FAILURE() << account.name << " / home: " << p;
    for (const auto& p : focusCensus()) ADD_FAILURE() << account.name << " / home: " << p;
    for (const auto& p : focusCensusAtTheDesktopsSize()) ADD_FAILURE() << account.name << " / home at 1280x800: " << p;
    for (const bool left : {true, false}) {
        auto& drawers = *app.objects.drawerController;
        if (left) drawers.toggleLeft();
        else drawers.toggleRight();
        pause(400ms);
        const char* which = left ? " / the main menu: " : " / the helper menu: ";
        for (const auto& p : unnamedControls()) ADD_FAILURE() << account.name << which << p;
        for (const auto& p : focusCensus()) ADD_FAILURE() << account.name << which << p;
        drawers.close();
        pause(400ms);
    }
    int screens = 0;
    for (const auto& route : menuRoutes(account)) {
        const std::string name(caseName(route.kind()));
        app.objects.navigationPathHolder->popToRoot();
        ui.waitUntilIdle(10s);
        app.objects.navigationPathHolder->push(route);
        ASSERT_NO_THROW(waitFor(withIdentifier("route." + name), 5s)) << name;
        ui.waitUntilIdle(10s);
        // Debounced loads and a second page of requests.
        pause(150ms);
        std::vector<std::string> texts;
        auto problems = problemsOf(name, texts);
        // A few more looks, for loads that start after a pause (a debounced
        // field) and answers that arrive after it.
        for (int look = 0; look < 4 && !problems.empty(); ++look) {
            pause(500ms);
            texts.clear();
            problems = problemsOf(name, texts);
        }
        if (verbose) {
            std::cout << "== " << account.name << " " << name << "\n";
            for (const auto& t : texts) std::cout << "   " << t << "\n";
        }
        for (const auto& p : problems) ADD_FAILURE() << account.name << " / " << name << ": " << p;
        for (const auto& p : unnamedControls()) ADD_FAILURE() << account.name << " / " << name << ": " << p;
        for (const auto& p : focusCensus()) ADD_FAILURE() << account.name << " / " << name << ": " << p;
        // And at a desktop window's size, in one account's walk of those all take.
        if (themesHere(account, route)(std::size_t(route.kind())))
            for (const auto& p : focusCensusAtTheDesktopsSize()) ADD_FAILURE() << account.name << " / " << name << " at 1280x800: " << p;
        for (const auto& p : textProblems(ui, withIdentifier("route." + name), account.language, account.name + "-" + name)) ADD_FAILURE() << account.name << " / " << name << ": " << p;
        const ContrastCheck contrast = contrastInThemes(ui, themesHere(account, route));
        for (const auto& p : contrast.problems) ADD_FAILURE() << account.name << " / " << name << ": contrast " << p;
        if (verbose)
            for (const auto& k : contrast.kept) std::cout << "   kept " << k << "\n";
        for (const auto& p : controlsUnderTheAssistant(ui)) ADD_FAILURE() << account.name << " / " << name << ": under the assistant " << p;
        ++screens;
    }
    // Home, then over it the notification list the stand-in fills, as the bell opens it.
    app.objects.navigationPathHolder->popToRoot();
    ui.waitUntilIdle(10s);
    for (const auto& p : textProblems(ui, withIdentifier("route.home"), account.language, account.name + "-home")) ADD_FAILURE() << account.name << " / home: " << p;
    app.objects.notifications->open(app.objects.services);
    ASSERT_NO_THROW(ui.waitUntil([&] { return !ui.presentations().empty() && !app.objects.notifications->items->empty(); }, 10s,
                                 "the notifications"));
    ui.waitUntilIdle(10s);
    for (const auto& p : textProblems(ui, anything().inTopLayer(), account.language, account.name + "-notificationList")) ADD_FAILURE() << account.name << " / notifications: " << p;
    EXPECT_GE(screens, 40);
    EXPECT_TRUE(*app.objects.services->sessionManager->isLoggedIn) << "a screen ended the session";
}

INSTANTIATE_TEST_SUITE_P(SampleAccounts, MenuWalk, ::testing::ValuesIn(accounts()),
                         [](const auto& info) { return info.param.name; });

} // namespace
