// Components: views with state. The host keeps one instance per identity
// and runs its body to get the view it shows.

#include "Platform/UI/Kinds/Component.h"

namespace tundo::platform::ui::detail {

View componentNode(std::shared_ptr<ComponentBase> instance, const void* type, ComponentAssign assign, ComponentClone clone,
                   const char* name, std::size_t size) {
    return makeNode(NodeKind::component, ComponentData{std::move(instance), type, assign, clone, name, size});
}

constinit const KindEntries componentKind{};

} // namespace tundo::platform::ui::detail
