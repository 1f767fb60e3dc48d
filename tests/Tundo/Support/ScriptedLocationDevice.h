#pragma once

// The device's location service as a screen test scripts it: a permission,
// the user's answer to the prompt, and what one position request gives.
// Every location manager the app makes while it lives is one of its own.
//
//   ScriptedLocationDevice device;
//   device.fix = {{48.43, -123.35}};
//   ui->tap(withKey("neighborhood.locate.button"));

#include "Platform/Location/LocationManager.h"
#include "Platform/Runtime/MainLoop.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tundo::testing {

struct ScriptedLocationDevice {
    platform::LocationAuthorizationStatus status = platform::LocationAuthorizationStatus::authorizedWhenInUse;
    // What the user answers when asked; none leaves the status undecided.
    std::optional<platform::LocationAuthorizationStatus> answerToAsking;
    std::vector<platform::LocationCoordinate> fix{{43.65, -79.38}};
    // Held answers wait in `held` until the test delivers them.
    bool hold = false;
    int requests = 0;
    std::vector<std::function<void()>> held;

    struct Manager final : platform::LocationManager {
        ScriptedLocationDevice* device;
        explicit Manager(ScriptedLocationDevice* d) : device(d) {}
        platform::LocationAuthorizationStatus authorizationStatus() const override { return device->status; }
        void requestWhenInUseAuthorization() override {
            platform::mainLoop().post([this] {
                if (device->answerToAsking) device->status = *device->answerToAsking;
                if (delegate) delegate->locationManagerDidChangeAuthorization(*this);
            });
        }
        void requestLocation() override {
            ++device->requests;
            auto deliver = [this] {
                if (delegate) delegate->locationManagerDidUpdateLocations(*this, device->fix);
            };
            if (device->hold) device->held.push_back(deliver);
            else platform::mainLoop().post(deliver);
        }
    };

    // One way a position request fails, and the text a screen shows for it.
    struct Failure {
        const char* name;
        platform::LocationAuthorizationStatus status;
        std::optional<platform::LocationAuthorizationStatus> answerToAsking;
        std::vector<platform::LocationCoordinate> fix;
        const char* message;
    };
    // Refused before, refused when asked, and no position found.
    static std::vector<Failure> failures() {
        using Status = platform::LocationAuthorizationStatus;
        return {
            {"denied", Status::denied, std::nullopt, {{1, 2}}, "Location permission denied."},
            {"refused when asked", Status::notDetermined, Status::denied, {{1, 2}}, "Location permission denied."},
            {"no position", Status::authorizedWhenInUse, std::nullopt, {}, "Could not read your location."},
        };
    }
    void script(const Failure& failure) {
        status = failure.status;
        answerToAsking = failure.answerToAsking;
        fix = failure.fix;
    }

    ScriptedLocationDevice() {
        platform::LocationManager::setFactory([this] { return std::make_unique<Manager>(this); });
    }
    ~ScriptedLocationDevice() { platform::LocationManager::setFactory(nullptr); }
    ScriptedLocationDevice(const ScriptedLocationDevice&) = delete;
    ScriptedLocationDevice& operator=(const ScriptedLocationDevice&) = delete;
};

} // namespace tundo::testing
