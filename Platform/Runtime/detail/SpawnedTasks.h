#pragma once

// The spawned tasks still running, by the order they were spawned in: what
// a user's action set going can be waited for (the UI layer tells a screen
// reader what the action brought about once it has).

#include <cstdint>

namespace tundo::platform::detail {

// The number the next spawned task takes.
std::uint64_t nextSpawnedTask();
// Whether a task numbered `from` or later still runs.
bool spawnedTasksRunningFrom(std::uint64_t from);

} // namespace tundo::platform::detail
