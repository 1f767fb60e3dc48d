#pragma once

// Row identities for lists whose records may lack an id or repeat one: the
// id itself, or (when absent or already taken) a stand-in made from the
// row's position, so that no two rows share an identity and no row's state
// passes to another.

#include <optional>
#include <string>
#include <vector>

namespace tundo {

std::vector<std::string> uniqueRowIds(const std::vector<std::optional<std::string>>& ids);

} // namespace tundo
