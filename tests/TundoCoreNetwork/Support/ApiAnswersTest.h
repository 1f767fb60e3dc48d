#pragma once

// The fixture of a domain's answer tests: one test client, and the two ways
// a test runs a call.

#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiException.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tundo::testing {

class ApiAnswersTest : public ::testing::Test {
protected:
    ApiTestClient api;

    template <class T>
    T run(platform::Task<T> task) {
        return platform::runBlocking(std::move(task));
    }

    // "code: message" of the ApiException the call failed with, or "no failure".
    template <class T>
    std::string refusalOf(platform::Task<T> task) {
        try {
            platform::runBlocking(std::move(task));
            return "no failure";
        } catch (const ApiException& e) {
            return e.code + ": " + e.message;
        }
    }
};

} // namespace tundo::testing
