#pragma once

// What nearly every app test includes, precompiled once per build.

#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/UI.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>
