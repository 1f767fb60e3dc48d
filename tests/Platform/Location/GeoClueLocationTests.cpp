/*
 * Runs the location managers against a fake GeoClue service on a real D-Bus session bus, and
 * checks the order in which position sources are tried. The managers create a client on the fake,
 * set its properties and start it; the test then moves the fake, which publishes a location object
 * and signals its path, and the managers read the coordinates back. The fake answers on its own
 * service thread while the test runs the event loop, so its records are shared under a mutex and
 * the tests wait for conditions with a time limit. Bus options, position source and defaults are
 * static settings, so each test puts them back.
 */
#include "Platform/Config/InfoDictionary.h"
#include "Platform/Location/GeoClueLocation.h"
#include "Platform/Location/LocationSetting.h"
#include "Platform/Location/LocationUpdates.h"
#include "Platform/Location/PortalLocation.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/EventLoops.h"
#include "tests/Platform/Support/FakeBusService.h"
#include "tests/Platform/Support/FakePortal.h"
#include "tests/Support/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <map>
#include <mutex>

namespace tundo::platform {
namespace {

using namespace std::chrono_literals;

// ---- a GeoClue service on the test's session bus ----

class FakeGeoClue {
public:
    // What a manager asked of one client object, kept after Stop so that a test can still look at
    // it.
    struct Client {
        std::string desktopId;
        unsigned level = 0, distanceThreshold = 0;
        bool started = false, stopped = false;
    };

    FakeGeoClue() = default;
    ~FakeGeoClue() { g_dbus_node_info_unref(info_); }

    const std::string& failure() const { return bus_.failure(); }

    // Returns copies, so a test can inspect them without holding the lock while the service thread
    // goes on writing. The order is that of the paths as text, which puts the newest client last
    // as long as there are fewer than ten.
    std::vector<Client> clients() const {
        std::lock_guard lock(mutex_);
        std::vector<Client> out;
        for (const auto& [path, client] : clients_) out.push_back(client);
        return out;
    }

    // A new fix for the latest client.
    void move(double latitude, double longitude, double accuracy) {
        std::string path, client;
        {
            // The lock covers just the bookkeeping. The property getter takes the same mutex,
            // which is not recursive, so it must be free again before the location is served.
            std::lock_guard lock(mutex_);
            path = "/org/freedesktop/GeoClue2/Location/" + std::to_string(++locationCount_);
            locations_[path] = {latitude, longitude, accuracy};
            // Needs at least one client, so tests wait until a client has started before they move
            // the fake.
            client = clients_.rbegin()->first;
        }
        // The object is registered before the signal goes out, because the receiver answers the
        // signal by reading the properties at that path.
        bus_.onServiceThread([&] {
            static const GDBusInterfaceVTable location{nullptr, &FakeGeoClue::get, nullptr, {}};
            g_dbus_connection_register_object(bus_.connection(), path.c_str(), info_->interfaces[2], &location, this, nullptr,
                                              nullptr);
        });
        // The signal carries the old and the new location path. The old one is given as "/" each
        // time, so a receiver has to use the second.
        bus_.emit(client.c_str(), "org.freedesktop.GeoClue2.Client", "LocationUpdated", g_variant_new("(oo)", "/", path.c_str()));
    }

private:
    struct Fix {
        double latitude, longitude, accuracy;
    };

    // Serves both the manager object and the client objects, told apart by the method name. It
    // runs on the service thread, so it takes the lock before touching the records.
    static void method(GDBusConnection* connection, const gchar*, const gchar* path, const gchar*, const gchar* name, GVariant*,
                       GDBusMethodInvocation* invocation, gpointer user) {
        auto* self = static_cast<FakeGeoClue*>(user);
        std::lock_guard lock(self->mutex_);
        if (g_strcmp0(name, "GetClient") == 0) {
            // Clients are not removed, so the count gives each a new number: the first is
            // Client/1, the second Client/2.
            std::string client = "/org/freedesktop/GeoClue2/Client/" + std::to_string(self->clients_.size() + 1);
            self->clients_[client] = {};
            static const GDBusInterfaceVTable vtable{&FakeGeoClue::method, nullptr, &FakeGeoClue::set, {}};
            // The client is registered before its path is returned, so the caller can set
            // properties on it as soon as it has the answer.
            g_dbus_connection_register_object(connection, client.c_str(), self->info_->interfaces[1], &vtable, self, nullptr,
                                              nullptr);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", client.c_str()));
            // Returning here also keeps the manager's own path out of the client map, where the
            // lookup below would add it as a client.
            return;
        }
        auto& client = self->clients_[path];
        if (g_strcmp0(name, "Start") == 0) client.started = true;
        if (g_strcmp0(name, "Stop") == 0) client.stopped = true;
        // Start and Stop have no output arguments, so a null value is the complete reply. Without
        // a reply the caller would wait until its call timed out.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    // GDBus checks a value against the type declared in the XML before it calls this, so the typed
    // reads below match. TRUE tells it that the property was set.
    static gboolean set(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* name, GVariant* value,
                        GError**, gpointer user) {
        auto* self = static_cast<FakeGeoClue*>(user);
        std::lock_guard lock(self->mutex_);
        auto& client = self->clients_[path];
        if (g_strcmp0(name, "DesktopId") == 0) client.desktopId = g_variant_get_string(value, nullptr);
        if (g_strcmp0(name, "RequestedAccuracyLevel") == 0) client.level = g_variant_get_uint32(value);
        if (g_strcmp0(name, "DistanceThreshold") == 0) client.distanceThreshold = g_variant_get_uint32(value);
        return TRUE;
    }

    static GVariant* get(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* name, GError**,
                         gpointer user) {
        auto* self = static_cast<FakeGeoClue*>(user);
        std::lock_guard lock(self->mutex_);
        // A path gets its entry in move before it is registered, so a request served here finds a
        // stored fix.
        const Fix& fix = self->locations_[path];
        if (g_strcmp0(name, "Latitude") == 0) return g_variant_new_double(fix.latitude);
        if (g_strcmp0(name, "Longitude") == 0) return g_variant_new_double(fix.longitude);
        // Accuracy is the one property left among the three the interface declares.
        return g_variant_new_double(fix.accuracy);
    }

    // The code picks interfaces by position: 0 is the manager, 1 the client, 2 the location. Keep
    // this order, or change the indexes along with it.
    GDBusNodeInfo* info_ = g_dbus_node_info_new_for_xml(
        "<node>"
        "<interface name='org.freedesktop.GeoClue2.Manager'>"
        "<method name='GetClient'><arg type='o' direction='out'/></method></interface>"
        "<interface name='org.freedesktop.GeoClue2.Client'>"
        "<method name='Start'/><method name='Stop'/>"
        "<property name='DesktopId' type='s' access='readwrite'/>"
        "<property name='RequestedAccuracyLevel' type='u' access='readwrite'/>"
        "<property name='DistanceThreshold' type='u' access='readwrite'/>"
        "<signal name='LocationUpdated'><arg type='o'/><arg type='o'/></signal></interface>"
        "<interface name='org.freedesktop.GeoClue2.Location'>"
        "<property name='Latitude' type='d' access='read'/><property name='Longitude' type='d' access='read'/>"
        "<property name='Accuracy' type='d' access='read'/></interface>"
        "</node>",
        nullptr);
    // Guards the two maps and the counter, which the test thread and the service thread both use.
    mutable std::mutex mutex_;
    std::map<std::string, Client> clients_;
    std::map<std::string, Fix> locations_;
    int locationCount_ = 0;
    // Last: it stops serving before the rest goes.
    testing::FakeBusService bus_{"org.freedesktop.GeoClue2", [this](GDBusConnection* connection) {
                                     // The manager interface has one method and no properties, so
                                     // neither a getter nor a setter is given.
                                     static const GDBusInterfaceVTable manager{&FakeGeoClue::method, nullptr, nullptr, {}};
                                     g_dbus_connection_register_object(connection, "/org/freedesktop/GeoClue2/Manager",
                                                                       info_->interfaces[0], &manager, this, nullptr, nullptr);
                                 }};
};

// Counts every failure, but keeps code and text for location service errors alone. With another
// kind of exception, the count would be higher than the number of codes.
class Recorder : public LocationManagerDelegate {
public:
    void locationManagerDidChangeAuthorization(LocationManager&) override {}
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<LocationCoordinate>& l) override {
        updates.push_back(l);
    }
    void locationManagerDidFail(LocationManager&, std::exception_ptr error) override {
        ++failures;
        try {
            std::rethrow_exception(error);
        } catch (const LocationServiceError& e) {
            failureCodes.push_back(e.code);
            failureTexts.push_back(e.message);
        } catch (...) {
        }
    }
    std::vector<std::vector<LocationCoordinate>> updates;
    int failures = 0;
    std::vector<LocationServiceError::Code> failureCodes;
    std::vector<std::string> failureTexts;
};

class GeoClueOnTheTestBus : public ::testing::Test {
protected:
    void SetUp() override {
        // The session bus stands in for the system bus, so the managers reach the fake.
        GeoClueLocation::configure({.bus = "session", .firstFixTimeout = 5s});
        ConfiguredLocation::setSource([this] { return configured; });
    }
    void TearDown() override {
        // Default options go back in, because other tests expect GeoClue to be off unless it was
        // configured.
        GeoClueLocation::configure({});
        ConfiguredLocation::setSource({});
    }
    bool runUntil(const std::function<bool()>& done) { return runtime.loop().runUntil(done, 5s); }
    // The returned check refers to the fake and must not outlive it. The count has to be at least
    // 1: the size is compared first, so the last client is read just when there is one.
    std::function<bool()> clientStarted(FakeGeoClue& fake, std::size_t count) {
        return [&fake, count] {
            auto clients = fake.clients();
            return clients.size() == count && clients.back().started;
        };
    }

    RealRuntime runtime;
    std::optional<ConfiguredPosition> configured;
};

TEST(GeoClueSettings, TheBusComesFromTheSettingsAndTheLevelFromTheAccuracy) {
    struct Case {
        std::optional<std::string> setting;
        std::string bus;
    };
    // An unset value means the system bus, "off" gives an empty address, and other text passes
    // through as it is.
    for (const Case& c : {Case{std::nullopt, "system"}, Case{"off", ""}, Case{"session", "session"},
                          Case{"unix:path=/tmp/bus", "unix:path=/tmp/bus"}}) {
        InfoDictionary settings(
            [&](const std::string& key) { return key == "TundoGeoClueBus" ? c.setting : std::nullopt; }, "{}");
        EXPECT_EQ(GeoClueOptions::fromSettings(settings).bus, c.bus);
    }
    // A smaller distance in metres asks for a finer level: 1000 gives neighborhood, 5000 city and
    // 50000 country.
    EXPECT_EQ(GeoClueLocation::levelFor(UpdatingLocationManager::accuracyBest), GeoClueAccuracyLevel::exact);
    EXPECT_EQ(GeoClueLocation::levelFor(UpdatingLocationManager::accuracyHundredMeters), GeoClueAccuracyLevel::street);
    EXPECT_EQ(GeoClueLocation::levelFor(1000), GeoClueAccuracyLevel::neighborhood);
    EXPECT_EQ(GeoClueLocation::levelFor(5000), GeoClueAccuracyLevel::city);
    EXPECT_EQ(GeoClueLocation::levelFor(50000), GeoClueAccuracyLevel::country);
    // Reading options from settings just returns them; nothing is switched on until they are
    // passed to configure.
    EXPECT_FALSE(GeoClueLocation::enabled());
}

TEST_F(GeoClueOnTheTestBus, ASingleRequestTakesGeoClueFirstFixUnlessAPositionIsConfigured) {
    FakeGeoClue fake;
    ASSERT_EQ(fake.failure(), "");
    Recorder delegate;
    auto manager = LocationManager::make();
    manager->delegate = &delegate;
    manager->requestLocation();
    ASSERT_TRUE(runUntil(clientStarted(fake, 1)));
    EXPECT_EQ(fake.clients()[0].desktopId, "tundo");
    EXPECT_EQ(fake.clients()[0].level, unsigned(GeoClueAccuracyLevel::exact));
    // An accuracy of 3000 m is far coarser than the exact level requested, yet a single request
    // takes the first fix whatever its accuracy.
    fake.move(45.5017, -73.5673, 3000);
    ASSERT_TRUE(runUntil([&] { return !delegate.updates.empty(); }));
    EXPECT_EQ(delegate.updates[0], (std::vector<LocationCoordinate>{{45.5017, -73.5673}}));
    // One fix ends the request, and its client.
    EXPECT_TRUE(runUntil([&] { return fake.clients()[0].stopped; }));

    // The setting comes first: GeoClue is not asked.
    configured = ConfiguredPosition{{46.8139, -71.2080}, 10};
    manager->requestLocation();
    ASSERT_TRUE(runUntil([&] { return delegate.updates.size() == 2; }));
    EXPECT_EQ(delegate.updates[1], (std::vector<LocationCoordinate>{{46.8139, -71.2080}}));
    // Still the client of the first request, so the second was answered without a call to GeoClue.
    EXPECT_EQ(fake.clients().size(), 1u);
    manager->delegate = nullptr;
}

TEST_F(GeoClueOnTheTestBus, UpdatesKeepToTheAccuracyAndDistanceAsked) {
    FakeGeoClue fake;
    ASSERT_EQ(fake.failure(), "");
    Recorder delegate;
    auto manager = UpdatingLocationManager::make();
    manager->delegate = &delegate;
    manager->desiredAccuracy = UpdatingLocationManager::accuracyHundredMeters;
    manager->distanceFilter = 50;
    manager->startUpdatingLocation();
    ASSERT_TRUE(runUntil(clientStarted(fake, 1)));
    EXPECT_EQ(fake.clients()[0].level, unsigned(GeoClueAccuracyLevel::street));
    EXPECT_EQ(fake.clients()[0].distanceThreshold, 50u);

    // The four fixes are sent without waiting in between. The third is measured against the
    // second: 0.0001 degrees of latitude is about 11 m, below the 50 m filter, while 0.001 degrees
    // is about 111 m.
    fake.move(45.0, -73.0, 5000);        // coarser than asked: left out
    fake.move(45.5, -73.5, 20);          // reported
    fake.move(45.5001, -73.5, 20);       // 11 m away: left out
    fake.move(45.501, -73.5, 20);        // 111 m away: reported
    ASSERT_TRUE(runUntil([&] { return delegate.updates.size() == 2; }));
    // The condition never holds, so this lets the loop run for the full 200 ms and gives a wrongly
    // reported fix time to arrive before the exact comparison.
    runtime.loop().runUntil([] { return false; }, 200ms);
    EXPECT_EQ(delegate.updates, (std::vector<std::vector<LocationCoordinate>>{{{45.5, -73.5}}, {{45.501, -73.5}}}));

    // A position set meanwhile takes over from GeoClue.
    configured = ConfiguredPosition{{46.8139, -71.2080}, 10};
    // This fix would pass both filters, being accurate to 20 m and about 11 km from the last
    // report. Only the configured position keeps it from being reported.
    fake.move(45.6, -73.5, 20);
    // The setting is looked at every few seconds.
    ASSERT_TRUE(runtime.loop().runUntil([&] { return delegate.updates.size() == 3; }, ConfiguredLocation::pollInterval + 3s));
    runtime.loop().runUntil([] { return false; }, 200ms);
    EXPECT_EQ(delegate.updates.back(), (std::vector<LocationCoordinate>{{46.8139, -71.2080}}));
    EXPECT_EQ(delegate.updates.size(), 3u);

    manager->stopUpdatingLocation();
    // Checked without waiting, so the client must have been stopped by the time
    // stopUpdatingLocation returns.
    EXPECT_TRUE(fake.clients()[0].stopped);
    manager->delegate = nullptr;
}

TEST_F(GeoClueOnTheTestBus, WithoutGeoClueNoPositionIsFound) {
    // A bus of its own that is not there: the test bus may hold another
    // test's fake GeoClue meanwhile.
    // A first-fix timeout no test waits for: a failure that comes is the missing bus's.
    GeoClueLocation::configure({.bus = "unix:path=/nonexistent/tundo-no-bus", .firstFixTimeout = 1h});
    Recorder delegate;
    auto single = LocationManager::make();
    single->delegate = &delegate;
    single->requestLocation();
    auto updating = UpdatingLocationManager::make();
    updating->delegate = &delegate;
    updating->requestLocation();
    // The failure ends both at once, long before the first-fix timeout.
    ASSERT_TRUE(runUntil([&] { return delegate.updates.size() == 1 && delegate.failures == 1; }));
    EXPECT_EQ(delegate.updates[0], std::vector<LocationCoordinate>{});
    single->delegate = nullptr;
    updating->delegate = nullptr;
}

// ---- the order of the sources ----

TEST(DesktopPositionOrder, ConfiguredThenThePersonsPlaceThenThePortalThenGeoClueElseNone) {
    // A well-formed address with no bus behind it: connecting fails, so that source counts as
    // missing without touching a bus the machine may really have.
    constexpr const char* absent = "unix:path=/nonexistent/tundo-no-bus";
    struct Case {
        const char* name;
        std::optional<ConfiguredPosition> configured;
        std::optional<FixedPlace> chosen;  // the person's fixed place, chosen on the page
        std::optional<guint32> portal;     // none: no portal; else its answer to Start
        bool geoClue;
        std::optional<LocationCoordinate> found;
        std::string failure;  // when none is found
        // Tells which services were contacted, not which one answered. A refusing portal was
        // asked, and GeoClue must then stay unasked.
        bool portalAsked, geoClueAsked;
    };
    const LocationCoordinate configured{46.8139, -71.2080}, place{45.5017, -73.5673}, portal{45.52, -73.58}, geoClue{45.4, -73.9};
    const std::string none = "Your position could not be found. Set one in Settings, under Location.";
    const std::string refused = "The desktop did not allow Tundo to use your position. Set one in Settings, under Location.";
    // The portal's answer decides the outcome: 0 grants the position, 1 is a refusal and 2 finds
    // nothing. After 1 or 2 the search ends although GeoClue is available; GeoClue takes over just
    // when there is no portal.
    const Case cases[] = {
        {"the portal first", {}, {}, 0u, true, portal, "", true, false},
        {"no portal: GeoClue", {}, {}, {}, true, geoClue, "", false, true},
        {"the person's place, no service asked", {}, FixedPlace{place, "Plateau"}, 0u, true, place, "", false, false},
        {"configured before the person's place", ConfiguredPosition{configured, 5}, FixedPlace{place, ""}, 0u, true, configured, "",
         false, false},
        {"no service at all", {}, {}, {}, false, {}, none, false, false},
        {"the portal refused: GeoClue is not asked round it", {}, {}, 1u, true, {}, refused, true, false},
        {"the portal found nothing", {}, {}, 2u, true, {}, none, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealRuntime runtime;
        // Fresh defaults for each case, so a place chosen in one does not decide the next.
        UserDefaults::setStandard(std::make_shared<UserDefaults>());
        ConfiguredLocation::setSource([&c] { return c.configured; });
        // Storing the place is paired with turning the desktop service off, which is how the
        // person's own choice is put in force here.
        if (c.chosen) {
            LocationSetting::setFixedPlace(*c.chosen);
            LocationSetting::useDesktopService(false);
        }
        // The portal gets a private bus, apart from the session bus the fake GeoClue uses. The bus
        // is declared before the fake that connects to it, so it is destroyed after it.
        std::optional<tundo::testing::PrivateSessionBus> portalBus;
        std::optional<tundo::testing::FakePortal> fakePortal;
        if (c.portal) {
            portalBus.emplace();
            fakePortal.emplace(tundo::testing::FakePortal::Script{.locationAnswer = *c.portal, .latitude = portal.latitude,
                                                           .longitude = portal.longitude, .accuracy = 10},
                               portalBus->address());
        }
        std::optional<FakeGeoClue> fakeGeoClue;
        if (c.geoClue) fakeGeoClue.emplace();
        PortalLocation::configure({.bus = c.portal ? portalBus->address() : std::string(absent)});
        GeoClueLocation::configure({.bus = c.geoClue ? "session" : absent, .firstFixTimeout = 5s});
        // A refusal is remembered beyond the manager that met it, so one left from before would
        // keep the portal from being asked.
        PortalLocation::forgetRefusal();

        Recorder delegate;
        auto manager = UpdatingLocationManager::make();
        manager->delegate = &delegate;
        manager->requestLocation();
        // The fake sends a fix just where GeoClue should be asked. In the other cases it stays
        // silent, and a client created by mistake is caught by the check further down.
        if (fakeGeoClue && c.geoClueAsked) {
            ASSERT_TRUE(runtime.loop().runUntil([&] { return !fakeGeoClue->clients().empty() && fakeGeoClue->clients()[0].started; }, 5s));
            fakeGeoClue->move(geoClue.latitude, geoClue.longitude, 10);
        }
        // Ends on either outcome, so a case that wrongly fails shows its failure at once instead
        // of running into the time limit.
        ASSERT_TRUE(runtime.loop().runUntil([&] { return !delegate.updates.empty() || delegate.failures > 0; }, 5s));
        if (c.found) {
            EXPECT_EQ(delegate.updates, (std::vector<std::vector<LocationCoordinate>>{{*c.found}}));
        } else {
            // A refusal and an empty search share the denied code; the text is what tells the
            // person which of them happened.
            EXPECT_EQ(delegate.failureCodes, std::vector<LocationServiceError::Code>{LocationServiceError::Code::denied});
            EXPECT_EQ(delegate.failureTexts, std::vector<std::string>{c.failure});
        }
        // A case without a fake counts as not asked, since the optional is tested before it is
        // used.
        EXPECT_EQ(fakePortal && fakePortal->locationStarted() > 0, c.portalAsked);
        EXPECT_EQ(fakeGeoClue && !fakeGeoClue->clients().empty(), c.geoClueAsked);
        // A refusal holds for the run: the permission reads as denied until the page forgets it.
        EXPECT_EQ(manager->authorizationStatus() == LocationAuthorizationStatus::denied, c.portal == 1u);
        manager->delegate = nullptr;
        // The manager goes first, while the loop, the buses and the settings it may still use are
        // in place.
        manager.reset();
        PortalLocation::configure({});
        GeoClueLocation::configure({});
        PortalLocation::forgetRefusal();
        // The source refers to this round's case, so it is cleared before the round ends.
        ConfiguredLocation::setSource({});
        UserDefaults::setStandard(nullptr);
    }
}

} // namespace
} // namespace tundo::platform
