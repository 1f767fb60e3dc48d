/*
 * Checks the position a user can set in the configuration: parsing its JSON, reading it from the
 * config file, measuring distances, and delivering it through both kinds of location manager. The
 * manager tests run on a virtual clock, so polling is driven by advancing time rather than by
 * waiting. The fixture hands its position to the code under test through a callback, so a test
 * moves the user by assigning a field, and a recorder collects what the managers report.
 */
#include "Platform/Config/InfoDictionary.h"
#include "Platform/Location/ConfiguredLocation.h"
#include "Platform/Location/LocationUpdates.h"
#include "Platform/Runtime/EventLoops.h"

#include <gtest/gtest.h>

namespace tundo::platform {
namespace {

TEST(ConfiguredLocation, ReadsOnlyAValidPosition) {
    struct Case {
        const char* json;
        bool valid;
    };
    // Accuracy may be left out but not negative, latitude stops at 90 and longitude at 180 either
    // way. Numbers in quotes, an array and cut JSON are refused too.
    const Case cases[] = {
        {R"({"latitude":45.5,"longitude":-73.6,"accuracy":20})", true},
        {R"({"latitude":45,"longitude":-73})", true},
        {R"({"latitude":91,"longitude":0})", false},
        {R"({"latitude":0,"longitude":-180.5})", false},
        {R"({"latitude":"45","longitude":0})", false},
        {R"({"longitude":0})", false},
        {R"({"latitude":1,"longitude":2,"accuracy":-5})", false},
        {R"([45, -73])", false},
        {R"({"latitude":1,)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ConfiguredLocation::parse(c.json).has_value(), c.valid) << c.json;
    auto position = ConfiguredLocation::parse(R"({"latitude":45.5,"longitude":-73.6,"accuracy":20})");
    EXPECT_EQ(position->coordinate, (LocationCoordinate{45.5, -73.6}));
    EXPECT_EQ(position->accuracy, 20);
}

TEST(ConfiguredLocation, TheKeyIsReadFromTheConfigFileAsJSON) {
    InfoDictionary info(nullptr, R"({"TundoLocation": {"latitude": 45.5, "longitude": -73.6}})");
    auto json = info.json(ConfiguredLocation::key);
    ASSERT_TRUE(json);
    EXPECT_EQ(ConfiguredLocation::parse(*json)->coordinate, (LocationCoordinate{45.5, -73.6}));
    // The value is an object, not a string, so reading it as text gives nothing while reading it
    // as JSON works.
    EXPECT_EQ(info.text(ConfiguredLocation::key), std::nullopt);
}

TEST(ConfiguredLocation, DistanceIsAlongTheSurface) {
    // One degree of latitude is about 111.2 km.
    EXPECT_NEAR(ConfiguredLocation::distance({45, -73}, {46, -73}), 111195, 50);
    EXPECT_EQ(ConfiguredLocation::distance({45, -73}, {45, -73}), 0);
}

// Keeps each update as its own list, since an empty list is a report in itself and differs from no
// report.
class Recorder : public LocationManagerDelegate {
public:
    std::vector<std::vector<LocationCoordinate>> updates;
    int failures = 0;
    void locationManagerDidChangeAuthorization(LocationManager&) override {}
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<LocationCoordinate>& l) override {
        updates.push_back(l);
    }
    void locationManagerDidFail(LocationManager&, std::exception_ptr) override { ++failures; }
};

class DesktopLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback captures the fixture and reads the position anew at each call. It must be
        // cleared in TearDown, because the source is static and would outlive the fixture.
        ConfiguredLocation::setSource([this] { return position; });
    }
    void TearDown() override { ConfiguredLocation::setSource({}); }

    VirtualRuntime runtime;
    std::optional<ConfiguredPosition> position;
    Recorder recorder;
};

TEST_F(DesktopLocationTest, OneShotFixesComeFromTheConfiguredPosition) {
    auto oneShot = LocationManager::make();
    auto updating = UpdatingLocationManager::make();
    oneShot->delegate = &recorder;
    updating->delegate = &recorder;
    oneShot->requestLocation();
    updating->requestLocation();
    runtime.runUntilIdle();
    // With no position set, the two managers answer differently: the one-shot manager reports an
    // empty list, the updating one a failure.
    ASSERT_EQ(recorder.updates.size(), 1u);
    EXPECT_TRUE(recorder.updates[0].empty());
    EXPECT_EQ(recorder.failures, 1);

    position = ConfiguredPosition{{45.5, -73.6}, 10};
    oneShot->requestLocation();
    updating->requestLocation();
    runtime.runUntilIdle();
    ASSERT_EQ(recorder.updates.size(), 3u);
    EXPECT_EQ(recorder.updates[1], std::vector<LocationCoordinate>{position->coordinate});
    EXPECT_EQ(recorder.updates[2], std::vector<LocationCoordinate>{position->coordinate});
    EXPECT_EQ(recorder.failures, 1);
}

TEST_F(DesktopLocationTest, UpdatesHonourTheDistanceFilter) {
    auto manager = UpdatingLocationManager::make();
    manager->delegate = &recorder;
    manager->distanceFilter = 50;
    position = ConfiguredPosition{{45.0, -73.0}, 10};
    manager->startUpdatingLocation();
    runtime.runUntilIdle();
    ASSERT_EQ(recorder.updates.size(), 1u);

    // About 11 m: under the filter. Then about 111 m from the last report.
    position->coordinate = {45.0001, -73.0};
    // Polling sees the new position, but 0.0001 degrees of latitude is about 11 m, less than the
    // filter's 50.
    runtime.advance(ConfiguredLocation::pollInterval);
    EXPECT_EQ(recorder.updates.size(), 1u);
    position->coordinate = {45.001, -73.0};
    runtime.advance(ConfiguredLocation::pollInterval);
    ASSERT_EQ(recorder.updates.size(), 2u);
    EXPECT_EQ(recorder.updates[1], std::vector<LocationCoordinate>{position->coordinate});

    manager->stopUpdatingLocation();
    position->coordinate = {46.0, -73.0};
    // Three intervals pass with the position over 100 km away, so a poll left running would show
    // up as a third update.
    runtime.advance(ConfiguredLocation::pollInterval * 3);
    EXPECT_EQ(recorder.updates.size(), 2u);

    // Destroyed while updating: nothing fires afterwards.
    manager->startUpdatingLocation();
    // Starting again reports the current position at once, without waiting for a poll.
    runtime.runUntilIdle();
    EXPECT_EQ(recorder.updates.size(), 3u);
    manager.reset();
    runtime.advance(ConfiguredLocation::pollInterval * 3);
    EXPECT_EQ(recorder.updates.size(), 3u);
}

} // namespace
} // namespace tundo::platform
