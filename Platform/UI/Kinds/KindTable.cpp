// The table of view kinds, one row per line of KindList.h.

#include "Platform/UI/detail/Tree.h"

#include <stdexcept>
#include <string>

namespace tundo::platform::ui::detail {

// Expands the kind list once into entries and once into names, so a kind sits at the same index in
// both arrays, and builds or rejects nodes by kind.
const KindEntries* const kindTable[] = {
#define TUNDO_KIND(kind, Name, ...) &kind##Kind,
#include "Platform/UI/Kinds/KindList.h"
#undef TUNDO_KIND
};

// The builders in a row fall into the variadic part and are dropped here.
const char* const kindNames[] = {
#define TUNDO_KIND(kind, Name, ...) #Name,
#include "Platform/UI/Kinds/KindList.h"
#undef TUNDO_KIND
};

View makeNode(NodeKind kind, std::vector<View> children) {
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->children = std::move(children);
    return View(std::move(node));
}

// The kind is reported as its enum number, unlike a node's, which is named.
void wrongModData(ModKind kind) {
    throw std::logic_error("the payload of a modifier (kind " + std::to_string(int(kind)) + ") read as another type");
}

void wrongNodeData(NodeKind kind) {
    throw std::logic_error(std::string("the data of a ") + kindName(kind) + " read as another kind's");
}

} // namespace tundo::platform::ui::detail
