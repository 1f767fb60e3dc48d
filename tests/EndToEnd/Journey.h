#pragma once

// What every journey stands on: the process's one stand-in server, a person
// on a device of their own (the app on real time with its screens), and the
// fixture, itself the first person's device.

#include "tests/EndToEnd/EndToEndApp.h"
#include "tests/ServiceWalk/StandInServer.h"

#include "Tundo/Shell/Route.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace tundo::testing {

using platform::ui::testing::Query;
using platform::ui::testing::ScreenDriver;

// One server for the test process, from the sample data, keeping its state in
// files so that a journey can stop and start it; each journey leaves the
// others' sample users as it found them.
StandInServer& server();

// The first number after "key": in a JSON text; nothing when it is not there.
std::optional<long long> jsonNumber(const std::string& json, const std::string& key);
// The value of the first "key":"…" text in a JSON text; empty when it is not there.
std::string jsonText(const std::string& json, const std::string& key);

// While it lives, the device stands at the sample tasks' address.
struct AtTheTask {
    AtTheTask();
    ~AtTheTask();
    AtTheTask(const AtTheTask&) = delete;
    AtTheTask& operator=(const AtTheTask&) = delete;
};

class EndToEndApp;
// The poster authorises a test card for the agreement through the payment
// service, as the payment sheet does.
void authoriseCard(EndToEndApp& app, const std::string& poster, const std::string& agreementId);

Query routeShown(const std::string& name);
// A tappable text: a button or a navigation link.
Query button(const std::string& text);

// A person using the app on a device of their own.
class Device {
public:
    explicit Device(const std::string& baseURL) : app(baseURL), ui(app.show()) {}

    EndToEndApp app;
    ScreenDriver& ui;

    bool visible(const Query& query);
    void waitFor(const Query& query, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The visible match among several (a pushed screen keeps the one below).
    Query onTop(const Query& query);

    // Back to Welcome from whatever signed-out screen shows (a failed
    // sign-in leaves the login screen above it).
    void backToWelcome();
    void logIn(const std::string& name, const std::string& password);
    // Logs in and waits for Home and the first loads to end.
    void logInToHome(const std::string& name, const std::string& password);
    void logOut();
    // A route opened as a tapped link or push would open it; the caller waits
    // for what it shows.
    void open(Route route);
    // The bell of the signed-in shell, named by its unread count.
    Query bell();
    std::optional<std::string> storedCookie() const;
};

class Journey : public ::testing::Test, protected Device {
protected:
    Journey() : Device(server().baseURL()) {}
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // A journey's time is reported, not asserted: on a loaded or sanitized
    // machine a wall-clock bound fails for reasons of its own.
    void TearDown() override {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        RecordProperty("journey_ms", static_cast<int>(ms.count()));
        std::printf("journey took %.1f s\n", static_cast<double>(ms.count()) / 1000);
    }
};

} // namespace tundo::testing
