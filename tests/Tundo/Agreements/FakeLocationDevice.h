#pragma once

// The device's location service as tests script it: while a scope lives,
// every updating location manager the app makes comes from here. The test
// sets the permission, answers permission requests, and delivers positions
// and failures to the managers' delegates.

#include "Platform/Location/LocationUpdates.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tundo::testing {

struct FakeLocationDevice {
    using Status = platform::LocationAuthorizationStatus;

    struct Manager final : platform::UpdatingLocationManager {
        FakeLocationDevice* device;
        bool updating = false;
        int locationRequests = 0;
        int permissionRequests = 0;
        int startCalls = 0;
        int stopCalls = 0;

        explicit Manager(FakeLocationDevice* device) : device(device) { device->managers.push_back(this); }
        ~Manager() override {
            auto& all = device->managers;
            all.erase(std::remove(all.begin(), all.end(), this), all.end());
        }
        Status authorizationStatus() const override { return device->status; }
        void requestWhenInUseAuthorization() override { ++permissionRequests; }
        void requestLocation() override { ++locationRequests; }
        void startUpdatingLocation() override {
            ++startCalls;
            updating = true;
        }
        void stopUpdatingLocation() override {
            ++stopCalls;
            updating = false;
        }

        void deliver(std::vector<platform::LocationCoordinate> fixes) {
            if (delegate) delegate->locationManagerDidUpdateLocations(*this, fixes);
        }
        void fail(std::exception_ptr error) {
            if (delegate) delegate->locationManagerDidFail(*this, error);
        }
    };

    Status status = Status::authorizedWhenInUse;
    std::vector<Manager*> managers;

    // The newest manager still alive; null when there is none.
    Manager* latest() const { return managers.empty() ? nullptr : managers.back(); }
    // The user answers: every manager hears of the change.
    void setStatus(Status now) {
        status = now;
        auto all = managers;
        for (Manager* m : all)
            if (m->delegate) m->delegate->locationManagerDidChangeAuthorization(*m);
    }
};

struct LocationDeviceScope {
    std::shared_ptr<FakeLocationDevice> device = std::make_shared<FakeLocationDevice>();
    LocationDeviceScope() {
        auto d = device;
        platform::UpdatingLocationManager::setFactory([d] { return std::make_unique<FakeLocationDevice::Manager>(d.get()); });
    }
    ~LocationDeviceScope() { platform::UpdatingLocationManager::setFactory(nullptr); }
    FakeLocationDevice* operator->() const { return device.get(); }
};

} // namespace tundo::testing
