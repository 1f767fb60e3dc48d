#pragma once

// Rebuilding a record from its new view (Reconcile.cpp): the record takes
// the view, its kind plans the children its node has (KindEntries::rebuild),
// its modifiers add theirs and keep their state (RebuildModifiers.cpp), and
// the plans are matched against the kept children by slot, each reconciled
// in turn; what presents a layer starts it there.

#include "Platform/UI/detail/HostImpl.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo::platform::ui::detail {

// A child a record is to have, in order.
struct ChildPlan {
    std::string slot;
    Role role = Role::content;
    int modIndex = -1;
    int itemIndex = -1;
    View view;
    EnvPtr env;
    // Starts a layer right before this child is rebuilt.
    std::optional<LayerKind> layer;
    const void* layerData = nullptr;
    // The kept child in `slot` stays as it was built, not reconciled.
    bool keepBuilt = false;
    // ...and it is the body of a hidden screen (keepHiddenBody).
    bool hiddenBody = false;
};

class Rebuild {
public:
    // `record` takes `view`, under the environment `env` its parent gives.
    Rebuild(ViewHost::Impl& host, Record& record, const View& view, const EnvPtr& env);
    void run();

    // ---- for the kinds ------------------------------------------------------------
    ViewHost::Impl& host;
    Record& record;
    // The view it had (an empty one when new).
    const View before;
    // Its environment as it was (null when new).
    const EnvPtr& envBefore() const { return envBefore_; }
    // Its shown text as it was (a text's; KindEntries::rebuild sets it).
    std::string textBefore;
    // A content child in `slot`, in the record's environment or `env`.
    void content(std::string slot, const View& v, EnvPtr env = nullptr);
    // The kept content child in `slot`, as it stands (a row a moved window
    // still holds).
    void keepBuilt(std::string slot);
    // The kept body of a hidden screen, as it stands, moved into this
    // render's layer (ViewHost::Impl::keepingHiddenScreen).
    void keepHiddenBody(std::string slot);
    // A child taken after the planned ones (a navigation stack's screens):
    // the kept one in `slot` if it is of the view's type, else a new one;
    // the caller reconciles it.
    Record& adopt(const std::string& slot, Role role, int modIndex, const View& v);

    // ---- for the modifiers (RebuildModifiers.cpp) -------------------------------------
    // Their children, states and registrations; states they no longer use end.
    void modifiers();
    std::vector<ChildPlan> plans;
    bool animationMoved = false;

private:
    std::unique_ptr<Record> takeKept(const std::string& slot);
    void adoptPlans();

    const EnvPtr& inherited_;
    const bool fresh_;
    const EnvPtr envBefore_;
    bool childrenMoved_ = false;
    std::vector<std::unique_ptr<Record>> kept_;
    std::size_t cursor_ = 0;
    std::map<std::string, std::unique_ptr<Record>> old_;
    bool indexed_ = false;
};

// Whether `screen`, under the top of its stack at `index`, may keep its
// body as built: it was built there before, and nothing in its body needs
// this render (no changed state unless the host defers those, no layer or
// stack of its own, no destinations).
bool canKeepHiddenScreen(ViewHost::Impl& im, Record& screen, const NavigationContext* nav, int index);
// Whether `x` can stay as it was built: nothing in it changed or presents
// (what is in `layer`, with no layer, stack or pushed link of its own), and
// it declares no destinations (their views, made by its body, may read what
// the body was given since). In a covered screen (`covered`) a change may
// wait instead (see canKeepHiddenScreen).
bool keepsAsBuilt(ViewHost::Impl& im, Record& x, const Layer* layer, bool covered = false);
// Whether what is read of `a` and `b` is the same: every setting, and the
// keyed entries one by one (values whose type has no == differ).
bool sameEnvironment(const Env& a, const Env& b);
// Moves a kept hidden screen's body into `layer` and notes what a render
// notes of it (a preferred scheme, rows left unbuilt).
void reattachHiddenBody(ViewHost::Impl& im, Record& body, Layer* layer);

// A kind whose one child is its label (a toggle, a stepper, a progress
// view): the label in slot "l" (KindEntries::rebuild).
void rebuildLabel(Rebuild& b, Record& r);

// Applies the environment edits of mods[from..] from the outermost in, so
// that inner settings win.
// With `owner` (the record the modifiers are of, all of them applied), a
// refresh action they set is called through the owner's box.
EnvPtr envWithEdits(const EnvPtr& base, const std::vector<const Mod*>& mods, std::size_t from, Record* owner = nullptr);

// How many modifiers of each kind came before, per kind.
using ModOrdinals = std::array<int, std::size_t(ModKind::transition) + 1>;

// The component whose body is being run: what is read while it runs is
// observed for it. `make` runs as `owner`'s (rows made on demand belong to
// the component whose body made their ForEach).
Record*& renderingComponent();
template <class Make>
View buildAs(Record* owner, Make&& make) {
    Record* previous = renderingComponent();
    renderingComponent() = owner;
    View v;
    try {
        v = make();
    } catch (...) {
        renderingComponent() = previous;
        throw;
    }
    renderingComponent() = previous;
    return v;
}
// The kept instances of components by the address range of their storage,
// so that a State member's address names the component holding it.
void registerComponent(Record& r);

} // namespace tundo::platform::ui::detail
