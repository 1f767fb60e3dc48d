#pragma once

// The one parameterised test every domain's operation table runs: each row's
// call against a fresh client whose every answer is the table's refusal.

#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"
#include "tests/TundoCoreNetwork/Support/OperationTable.h"

#include <gtest/gtest.h>

#include <string>

// Declares the test suite `Suite` over the array `rows` of
// `OperationRow<Apis>`; `Apis` must be constructible from the shared client.
#define TUNDO_OPERATION_TABLE_TESTS(Suite, Apis, rows)                                                              \
    namespace {                                                                                                     \
    class Suite : public ::testing::TestWithParam<::tundo::testing::OperationRow<Apis>> {                           \
    protected:                                                                                                      \
        ::tundo::testing::ApiTestClient api;                                                                        \
        Apis apis{api.client};                                                                                      \
        void SetUp() override {                                                                                     \
            api.storeSession("s1");                                                                                 \
            api.answerAlways(200, std::string(::tundo::testing::kTableRefusal));                                    \
        }                                                                                                           \
    };                                                                                                              \
    }                                                                                                               \
    TEST_P(Suite, SendsItsRequestOnceAndGivesBackTheRefusal) {                                                      \
        const auto& row = GetParam();                                                                               \
        ::tundo::testing::expectRow(row, *api.transport, ::tundo::platform::runBlocking(row.call(apis)));           \
    }                                                                                                               \
    INSTANTIATE_TEST_SUITE_P(EveryOperation, Suite, ::testing::ValuesIn(rows),                                      \
                             [](const ::testing::TestParamInfo<::tundo::testing::OperationRow<Apis>>& info) {       \
                                 return ::tundo::testing::rowName(info.param.api, info.param.operation, info.index); \
                             })
