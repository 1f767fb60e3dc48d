#pragma once

// What nearly every file of the app includes, precompiled once per build.
// Only stable, widely used headers belong here: a change to one of them
// rebuilds the whole app.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/UI.h"
#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
