#include "Tundo/Circles/RowIdentity.h"

#include <set>

namespace tundo {

std::vector<std::string> uniqueRowIds(const std::vector<std::optional<std::string>>& ids) {
    // Stand-ins start with a control character, which ids from the server
    // never hold, so they cannot meet a real id.
    std::vector<std::string> out;
    std::set<std::string> taken;
    out.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::string id = ids[i] && !taken.count(*ids[i]) ? *ids[i] : "\x02row-" + std::to_string(i);
        taken.insert(id);
        out.push_back(std::move(id));
    }
    return out;
}

} // namespace tundo
