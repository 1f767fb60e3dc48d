// Components: views with state. The host keeps one instance per identity
// and runs its body to get the view it shows.

#include "Platform/UI/Kinds/Component.h"
#include "Platform/UI/detail/Rebuild.h"

#include <stdexcept>

namespace tundo::platform::ui::detail {

View componentNode(std::shared_ptr<ComponentBase> instance, const void* type, ComponentAssign assign,
                   ComponentClone clone, ComponentEquals equals, const char* name, std::size_t size) {
    return makeNode(NodeKind::component, ComponentData{std::move(instance), type, assign, clone, equals, name, size});
}

namespace {

// Given equal inputs (by its own ==) in the same environment, with nothing
// in its body changed since it was built (no state, observation or row
// window), while nothing outside the changed components may have changed:
// its body stays as built, and so do its observations.
bool keepsBody(Rebuild& b, Record& r, const ComponentData& data) {
    if (!b.host.keepsUnchangedComponents || !data.equals || r.needsBody || !r.component) return false;
    if (r.component == data.instance || b.host.rebuildingAlone == &r) return false;
    if (!b.envBefore() || !r.env || !sameEnvironment(*b.envBefore(), *r.env)) return false;
    if (!data.equals(*r.component, *data.instance)) return false;
    for (auto& c : r.children)
        if (c->role == Role::content && (c->slot == "body" || c->slot.starts_with("body@")))
            return keepsAsBuilt(b.host, *c, r.layer);
    return false;
}

// The kept instance takes the new inputs (unless it is the very instance
// the last view gave), then its body runs as this component's.
void rebuildComponent(Rebuild& b, Record& r) {
    // The instance the last view gave: a view value kept and given again (a
    // component's View input, rebuilt with that component alone) has been
    // moved into the kept instance already.
    const Node& before = b.before.node();
    const ComponentBase* lastSource = before.kind == NodeKind::component ? nodeData<ComponentData>(before).instance.get() : nullptr;
    auto& data = r.data<ComponentData>();
    if (keepsBody(b, r, data)) {
        for (auto& c : r.children)
            if (c->role == Role::content && (c->slot == "body" || c->slot.starts_with("body@"))) {
                b.keepBuilt(c->slot);
                return;
            }
    }
    if (!r.component) {
        r.component = data.instance;
        if (ComponentAccess::isMounted(*r.component)) {
            // The same view value is already shown elsewhere.
            r.component = data.clone ? data.clone(*data.instance) : nullptr;
            if (!r.component) throw std::logic_error(std::string("view ") + data.name + " is shown twice but cannot be copied");
        }
        ComponentAccess::setSelf(*r.component, r.component);
        registerComponent(r);
    } else if (r.component != data.instance && b.host.rebuildingAlone != &r && data.instance.get() != lastSource) {
        data.assign(*r.component, *data.instance, ComponentAccess::isMounted(*data.instance));
    }
    // A hidden screen whose body nothing changed (or whose changes wait
    // while it is covered) keeps it as built, and what it observes: it runs
    // again when the screen is revealed.
    if (b.host.keepingHiddenScreen == &r) {
        for (auto& c : r.children)
            if (c->role == Role::content && (c->slot == "body" || c->slot.starts_with("body@"))) {
                b.keepHiddenBody(c->slot);
                return;
            }
    }
    r.needsBody = false;
    r.observations.clear();
    r.observedKeys.clear();
    b.content("body", buildAs(&r, [&] { return r.component->body(); }));
}

bool sameComponentType(const Node& a, const Node& b) { return nodeData<ComponentData>(a).type == nodeData<ComponentData>(b).type; }

std::string componentTestName(const Record& r) { return std::string("Component ") + r.data<ComponentData>().name; }

} // namespace

constinit const KindEntries componentKind{.transparent = true,
                                          .rebuild = rebuildComponent,
                                          .sameType = sameComponentType,
                                          .testName = componentTestName};

} // namespace tundo::platform::ui::detail
