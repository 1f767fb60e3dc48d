#include "tests/EndToEnd/Journey.h"

#include "Platform/Location/ConfiguredLocation.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/DeepLinkRouter.h"
#include "TundoCoreNetwork/KeychainTokenStore.h"
#include "TundoCoreNetwork/SessionManager.h"

namespace tundo::testing {

using namespace platform::ui::testing;
using namespace std::chrono_literals;

namespace {

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { server = new StandInServer(StandInServer::Options{.keepsState = true}); }
    void TearDown() override {
        delete server;
        server = nullptr;
    }
    static inline StandInServer* server = nullptr;
};
// Registered during static initialization, before the tests run; googletest then owns the object
// and deletes it.
const auto* const serverEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

} // namespace

// Valid only between the environment's SetUp and TearDown, since the pointer is null outside them.
StandInServer& server() { return *ServerEnvironment::server; }

// The quotes around the key keep "cents" from matching "total_cents". Parsing stops at the first
// character that is not part of an integer, so 12.5 gives 12, while null or a quoted value throws
// and gives nothing.
std::optional<long long> jsonNumber(const std::string& json, const std::string& key) {
    const std::string quoted = "\"" + key + "\":";
    const auto at = json.find(quoted);
    if (at == std::string::npos) return std::nullopt;
    try {
        return std::stoll(json.substr(at + quoted.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string jsonText(const std::string& json, const std::string& key) {
    const std::string quoted = "\"" + key + "\":\"";
    const auto at = json.find(quoted);
    if (at == std::string::npos) return {};
    const auto start = at + quoted.size();
    return json.substr(start, json.find('"', start) - start);
}

AtTheTask::AtTheTask() {
    platform::ConfiguredLocation::setSource(
        [] { return std::optional<platform::ConfiguredPosition>(platform::ConfiguredPosition{{45.5017, -73.5673}, 10}); });
}

// The source is process-wide, so an empty one is put back for the journeys that follow.
AtTheTask::~AtTheTask() { platform::ConfiguredLocation::setSource({}); }

void authoriseCard(EndToEndApp& app, const std::string& poster, const std::string& agreementId) {
    const auto setup = app.call("POST", "/api/payments/agreement/" + agreementId + "/setup-intent", "", poster);
    EXPECT_EQ(setup.status, 200) << setup.body;
    // Sent without a session: the client_secret from the first answer ties this confirmation to
    // the poster's setup.
    const auto confirmed = app.call("POST", "/payment-service/v1/confirm",
                                    R"({"publishable_key":"pk_test_tundo_local","client_secret":")" + jsonText(setup.body, "client_secret") +
                                        R"(","card":{"number":"4242424242424242","exp_month":12,"exp_year":2030,"cvc":"123"}})");
    EXPECT_EQ(confirmed.status, 200) << confirmed.body;
}

Query routeShown(const std::string& name) { return withIdentifier("route." + name); }

Query button(const std::string& text) {
    return withText(text).inside(ofKind(ViewKind::button) || ofKind(ViewKind::navigationLink));
}

bool Device::visible(const Query& query) {
    for (auto& e : ui.findAll(query))
        if (e.isVisible()) return true;
    return false;
}

void Device::waitFor(const Query& query, std::chrono::milliseconds timeout) {
    ui.waitUntil([&] { return visible(query); }, timeout, query.describe() + " to show");
}

// Searches from the last match backwards. With three matches of which 0 and 1 are visible, it
// gives nth(1). The index holds only while the set of matches stays the same, so ask again after
// the screen changes.
Query Device::onTop(const Query& query) {
    auto all = ui.findAll(query);
    for (std::size_t i = all.size(); i-- > 0;)
        if (all[i].isVisible()) return query.nth(int(i));
    return query;
}

void Device::backToWelcome() {
    ui.waitUntil([&] { return !*app.objects.services->sessionManager->isLoggedIn; }, 5s, "the signed-out stack");
    // At most five steps back; if Welcome is still not reached, the wait below reports it.
    for (int i = 0; i < 5 && !visible(routeShown("welcome")); ++i) {
        ui.back();
        ui.waitUntilIdle();
    }
    waitFor(routeShown("welcome"));
}

// Returns without waiting for the outcome, so callers can expect Home, an error or the two-factor
// step.
void Device::logIn(const std::string& name, const std::string& password) {
    backToWelcome();
    ui.tap(onTop(button("Log in")));
    waitFor(withKey("auth.username"));
    ui.replaceText(withKey("auth.username"), name);
    ui.replaceText(withKey("auth.password"), password);
    ui.tap(onTop(button("Log in")));
}

void Device::logInToHome(const std::string& name, const std::string& password) {
    logIn(name, password);
    waitFor(routeShown("home"));
    ui.waitUntilIdle();
}

void Device::logOut() {
    ui.tap(withLabel("Menu"));
    waitFor(withKey("nav.log_out"));
    ui.tap(withKey("nav.log_out"));
    backToWelcome();
}

void Device::open(Route route) {
    app.objects.deepLinkRouter->pending = std::move(route);
}

// The returned query carries the count read now, so a later change in the count needs a new call.
Query Device::bell() {
    // The label follows the count once the screen is drawn.
    ui.waitUntilIdle();
    const auto count = *app.objects.notifications->unreadCount;
    const std::string label = count >= 1 ? "Notifications, " + std::to_string(count) + " unread" : std::string("Notifications");
    return withLabel(label).inside(ofKind(ViewKind::button)) || (withLabel(label) && ofKind(ViewKind::button));
}

std::optional<std::string> Device::storedCookie() const {
    return KeychainTokenStore(app.keyringService, SessionCookieStore::cookieName).read();
}

} // namespace tundo::testing
