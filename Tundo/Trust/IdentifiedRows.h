#pragma once

// Records paired with row identities that never repeat: the record's own id,
// or a stand-in made from its position when the id is absent or taken.

#include "Tundo/Circles/RowIdentity.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

template <class T, class IdFn>
std::vector<std::pair<std::string, T>> identifiedRows(const std::vector<T>& items, IdFn idOf) {
    std::vector<std::optional<std::string>> ids;
    ids.reserve(items.size());
    for (const auto& item : items) ids.push_back(std::invoke(idOf, item));
    auto rowIds = uniqueRowIds(ids);
    std::vector<std::pair<std::string, T>> rows;
    rows.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) rows.emplace_back(std::move(rowIds[i]), items[i]);
    return rows;
}

} // namespace tundo
