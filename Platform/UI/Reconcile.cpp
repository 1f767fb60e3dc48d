// Rebuilding: a record takes its new view, plans the children its node and
// its modifiers have, and keeps those of its kept children that come back
// in the same slot with a view of the same type; each is rebuilt in turn.

#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/detail/Rebuild.h"

#include <algorithm>
#include <stdexcept>

namespace tundo::platform::ui {

using namespace detail;

namespace {

// Brings the kept tree of records in line with a new tree of views. Reconciling a record makes a
// Rebuild: its constructor stores the new view, modifiers and environment, and run() plans the
// children, compares layout and drawing with what was there before, and matches the plans to kept
// children by slot. Each adopted child gets its layer and is then reconciled in turn, depth first,
// while records that no plan claims are retired. Layers, the preferred colour scheme and the flag
// for unbuilt rows gather in the host on the way.
std::vector<const Mod*> flattenMods(const View& v) {
    std::vector<const Mod*> out;
    // The chain starts at the outermost modifier, so the list is reversed to run innermost first,
    // the order envWithEdits and modifiers() rely on.
    for (const ModLink* l = v.modifiers().get(); l; l = l->inner.get()) out.push_back(&l->mod);
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<std::string> explicitIdOf(const View& v) {
    // Searches from the outermost modifier in, so of several explicit ids the one applied last
    // wins.
    for (const ModLink* l = v.modifiers().get(); l; l = l->inner.get())
        if (l->mod.kind == ModKind::explicitId) return l->mod.as<std::string>();
    return std::nullopt;
}

// Whether a kept record can take `v` (else it is replaced).
bool sameType(const Record& r, const View& v) {
    if (r.kind() != v.node().kind) return false;
    auto same = kindOf(r.kind()).sameType;
    return !same || same(r.node(), v.node());
}

// A scheme preferred here (and not around it) is the window's, the
// outermost one seen in a render.
void notePreferredScheme(ViewHost::Impl& im, const Record& r) {
    // A record passes here before its children are reconciled, so the first scheme noted is the
    // outer one and later ones leave it alone.
    if (r.env->colorSchemePreferred && !r.inheritedEnv->colorSchemePreferred && !im.seenPreferredScheme) {
        im.seenPreferredScheme = r.env->colorScheme;
        im.seenPreferredRoles = r.env->roleColors;
    }
}

} // namespace

void detail::reattachHiddenBody(ViewHost::Impl& im, Record& body, Layer* layer) {
    // A hidden body is kept without being rebuilt, so its layer, its preferred scheme and its
    // unbuilt rows are noted here for the whole subtree. A forEach with lazyFirst 0, lazyLast 20
    // and lazyCount 50 sets the flag.
    body.layer = layer;
    notePreferredScheme(im, body);
    if (body.kind() == NodeKind::forEach &&
        (lazyRows(body).lazyFirst > 0 || lazyRows(body).lazyLast < lazyRows(body).lazyCount))
        im.hasUnbuiltRows = true;
    for (auto& c : body.children) reattachHiddenBody(im, *c, layer);
}

EnvPtr detail::envWithEdits(const EnvPtr& base, const std::vector<const Mod*>& mods, std::size_t from, Record* owner) {
    bool any = false;
    for (std::size_t i = from; i < mods.size(); ++i)
        if (mods[i]->kind == ModKind::environment) any = true;
    // Handing back the base itself saves a copy and lets sameEnvironment answer from the pointers
    // alone.
    if (!any) return base;
    auto env = std::make_shared<Env>(*base);
    // Goes from the outermost edit in, so the innermost is applied last and wins. With three
    // modifiers and from at 1 it visits 2, then 1.
    for (std::size_t i = mods.size(); i-- > from;)
        if (mods[i]->kind == ModKind::environment) mods[i]->as<EnvEdit>()(*env);
    if (owner && env->refresh && !env->refreshSource) {
        // The action of this rebuild, called through the box the record
        // keeps: what its content built before still calls the newest.
        if (!owner->refreshBox) owner->refreshBox = std::make_shared<std::function<Task<void>()>>();
        *owner->refreshBox = std::move(env->refresh);
        env->refresh = [box = owner->refreshBox] { return (*box)(); };
        // The address of the box stands in for the closure when sameEnvironment compares, and it
        // stays the same while the record keeps its box.
        env->refreshSource = owner->refreshBox.get();
    }
    return env;
}

bool detail::sameEnvironment(const Env& a, const Env& b) {
    if (&a == &b) return true;
    // A closure compares only when there is none.
    if ((a.refresh || b.refresh) && (!a.refreshSource || a.refreshSource != b.refreshSource)) return false;
    if (a.roleColors != b.roleColors && (!a.roleColors || !b.roleColors || *a.roleColors != *b.roleColors))
        return false;
    // A setting left out here would let two environments that differ in it pass as equal, so a
    // field added to Env belongs in this list.
    const bool settings =
        a.font == b.font && a.fontChosen == b.fontChosen && a.weight == b.weight && a.design == b.design &&
        a.bold == b.bold && a.italic == b.italic && a.monospacedDigits == b.monospacedDigits &&
        a.tracking == b.tracking && a.strikethrough == b.strikethrough &&
        a.strikethroughColor == b.strikethroughColor && a.interpolation == b.interpolation &&
        a.foreground == b.foreground && a.foregroundChosen == b.foregroundChosen &&
        a.secondaryForeground == b.secondaryForeground && a.tint == b.tint && a.lineLimit == b.lineLimit &&
        a.lineRange == b.lineRange && a.truncation == b.truncation && a.minimumScaleFactor == b.minimumScaleFactor &&
        a.multilineAlignment == b.multilineAlignment && a.textCase == b.textCase &&
        a.textSelectable == b.textSelectable && a.imageScale == b.imageScale && a.enabled == b.enabled &&
        a.buttonStyle == b.buttonStyle && a.controlSize == b.controlSize && a.toggleStyle == b.toggleStyle &&
        a.pickerStyle == b.pickerStyle && a.listStyle == b.listStyle && a.textFieldStyle == b.textFieldStyle &&
        a.datePickerStyle == b.datePickerStyle && a.labelsHidden == b.labelsHidden &&
        a.keyboardType == b.keyboardType && a.contentType == b.contentType && a.submitLabel == b.submitLabel &&
        a.autocapitalization == b.autocapitalization && a.autocorrectionDisabled == b.autocorrectionDisabled &&
        a.scrollDismissesKeyboard == b.scrollDismissesKeyboard &&
        a.scrollContentBottomMargin == b.scrollContentBottomMargin && a.scrollAnchorY == b.scrollAnchorY &&
        a.inList == b.inList && a.inMenu == b.inMenu && a.colorScheme == b.colorScheme &&
        a.colorSchemePreferred == b.colorSchemePreferred && a.navigation == b.navigation &&
        a.navigationScreen == b.navigationScreen;
    if (!settings) return false;
    // Entries made again (each rebuild of what sets them) compare by value.
    const Env::Entry* x = a.entries.get();
    const Env::Entry* y = b.entries.get();
    // Both lists are walked in step until they share a tail or both run out. The same entries in
    // another order count as different, and an entry with no equals function matches only as part
    // of a shared tail.
    for (; x != y; x = x->next.get(), y = y->next.get()) {
        if (!x || !y || x->key != y->key || !x->equals || x->equals != y->equals || !x->equals(x->value, y->value))
            return false;
    }
    return true;
}

// Slot "l" is the one adoptPlans keeps out of an open menu, so the label stays in its record's
// layer. The node needs at least one child.
void detail::rebuildLabel(Rebuild& b, Record& r) { b.content("l", r.node().children[0]); }

void ViewHost::Impl::reconcile(Record& r, const View& view, const EnvPtr& env) { Rebuild(*this, r, view, env).run(); }

// The old view, environment and stamp are read before the body overwrites them, since run()
// compares against them. A stamp of 0 marks a record that has not been rebuilt yet.
Rebuild::Rebuild(ViewHost::Impl& im, Record& r, const View& view, const EnvPtr& env)
    : host(im), record(r), before(r.view), inherited_(env), fresh_(r.stamp == 0), envBefore_(r.env) {
    r.view = view;
    r.inheritedEnv = env;
    r.stamp = im.stamp;
    r.mods = flattenMods(view);
    r.env = envWithEdits(env, r.mods, 0, &r);
    notePreferredScheme(im, r);
    r.navigation = nullptr;
    if (!r.layer && r.parent) r.layer = r.parent->layer;
}

// Without an environment of its own the child gets the record's, with the edits of all its
// modifiers, where a modifier's child sees only the outer ones.
void Rebuild::content(std::string slot, const View& v, EnvPtr env) {
    plans.push_back(ChildPlan{std::move(slot), Role::content, -1, -1, v, env ? std::move(env) : record.env, std::nullopt, nullptr});
}

// Plans a child that stays as it is, with no view and no reconcile. The slot must be the full one
// it was kept under, including any "@" id, or adoptPlans throws.
void Rebuild::keepBuilt(std::string slot) {
    ChildPlan plan{std::move(slot), Role::content, -1, -1, View(), record.env, std::nullopt, nullptr};
    plan.keepBuilt = true;
    plans.push_back(std::move(plan));
}

void Rebuild::keepHiddenBody(std::string slot) {
    keepBuilt(std::move(slot));
    plans.back().hiddenBody = true;
}

void Rebuild::run() {
    Record& r = record;
    ViewHost::Impl& im = host;
    const KindEntries& kind = kindOf(r.kind());
    if (kind.rebuild) {
        kind.rebuild(*this, r);
    } else {
        const Node& node = r.node();
        for (std::size_t i = 0; i < node.children.size(); ++i) content(std::to_string(i), node.children[i]);
    }
    // Comes after the node's content, so the modifiers' children follow it in the record, and
    // before the test of animationMoved, which is set in here.
    modifiers();
    if (im.keepsLayoutOfUnchangedRecords) {
        if (animationMoved) im.layoutChanged(r);
        im.compareLayout(r, fresh_, before, envBefore_.get(), textBefore);
    }
    im.compareDrawing(r, fresh_, before, envBefore_.get(), textBefore);

    // Match the plans against the kept children: mostly the same slots in
    // the same order, else by slot.
    kept_ = std::move(r.children);
    r.children.clear();
    r.children.reserve(plans.size());
    adoptPlans();
    if (kind.rebuildAfter) kind.rebuildAfter(*this, r);

    // Without an index the unclaimed records are those past the cursor; once indexed, kept_ is
    // empty and old_ already holds them.
    for (std::size_t i = cursor_; i < kept_.size(); ++i) old_[kept_[i]->slot] = std::move(kept_[i]);
    if (!old_.empty()) childrenMoved_ = true;
    for (auto& [slot, rec] : old_) im.retire(std::move(rec));
    if (childrenMoved_ && im.keepsLayoutOfUnchangedRecords) im.layoutChanged(r);
    if (childrenMoved_) im.drawChanged(r);
}

std::unique_ptr<Record> Rebuild::takeKept(const std::string& slot) {
    if (!indexed_ && cursor_ < kept_.size() && kept_[cursor_]->slot == slot) return std::move(kept_[cursor_++]);
    if (!indexed_) {
        // The first mismatch sends this and later lookups through the map. With 0, 1, 2 kept and
        // 0, 2 planned, 0 is taken at the cursor, 2 fails against 1, both go into the map, 2 is
        // found there and 1 is left to be retired.
        for (std::size_t i = cursor_; i < kept_.size(); ++i) old_[kept_[i]->slot] = std::move(kept_[i]);
        kept_.clear();
        indexed_ = true;
    }
    auto it = old_.find(slot);
    if (it == old_.end()) return nullptr;
    auto found = std::move(it->second);
    old_.erase(it);
    return found;
}

Record& Rebuild::adopt(const std::string& slotBase, Role role, int modIndex, const View& v) {
    std::string slot = slotBase;
    // A changed explicit id changes the slot, as from 0@a to 0@b, so the view starts over with a
    // new record.
    if (auto id = explicitIdOf(v)) slot += "@" + *id;
    std::unique_ptr<Record> child = takeKept(slot);
    // Out of order, or in another role: the parent lays out anew.
    if (indexed_ || (child && (child->role != role || child->modIndex != modIndex))) childrenMoved_ = true;
    if (child && !sameType(*child, v)) {
        host.retire(std::move(child));
        child = nullptr;
    }
    if (!child) child = host.makeRecord(&record, slot, role, modIndex);
    child->role = role;
    child->modIndex = modIndex;
    record.children.push_back(std::move(child));
    return *record.children.back();
}

// The planned children, each in its layer: a menu's items in the menu it
// shows while open, a sheet's content in the sheet, an alert's parts in
// the alert.
void Rebuild::adoptPlans() {
    Record& r = record;
    ViewHost::Impl& im = host;
    Layer* alertLayer = nullptr;
    Layer* menuLayer = nullptr;
    // A menu, a picker of the menu style showing its choices, or a date
    // picker showing its steps.
    if (auto shown = kindOf(r.kind()).menuShown; shown && shown(r)) {
        auto l = std::make_unique<Layer>();
        l->kind = LayerKind::menu;
        l->presenter = &r;
        // The layer's closure can outlive the record, so it holds the alive mark weakly and closes
        // the menu only if the record is still there.
        std::weak_ptr<Record*> alive = r.alive;
        ViewHost* h = im.host;
        l->dismiss = [alive, h] {
            if (auto live = alive.lock(); live && *live) kindOf((*live)->kind()).closeMenu(**live);
            h->invalidate();
        };
        menuLayer = l.get();
        im.layers.push_back(std::move(l));
    }
    for (auto& s : plans) {
        if (s.keepBuilt) {
            std::unique_ptr<Record> child = takeKept(s.slot);
            if (!child || child->role != Role::content) throw std::logic_error("no built child to keep in slot " + s.slot);
            if (indexed_) childrenMoved_ = true;
            if (s.hiddenBody) reattachHiddenBody(im, *child, r.layer);
            r.children.push_back(std::move(child));
            continue;
        }
        Record& c = adopt(s.slot, s.role, s.modIndex, s.view);
        c.itemIndex = s.itemIndex;
        c.layer = r.layer;
        // The label and the modifiers' children stay in the record's own layer; only the other
        // content moves into the menu.
        if (menuLayer && s.role == Role::content && s.slot != "l") c.layer = menuLayer;
        if (s.layer) {
            auto l = std::make_unique<Layer>();
            l->kind = *s.layer;
            l->presenter = &r;
            l->modIndex = s.modIndex;
            if (*s.layer == LayerKind::alert || *s.layer == LayerKind::confirmationDialog) {
                l->alert = static_cast<const AlertData*>(s.layerData);
                Binding<bool> b = l->alert->isPresented;
                l->dismiss = [b] { b.set(false); };
                alertLayer = l.get();
            } else {
                l->content = &c;
                const Mod& m = *r.mods[s.modIndex];
                if (m.kind == ModKind::sheet) {
                    Binding<bool> b = m.as<SheetData>().isPresented;
                    l->dismiss = [b] { b.set(false); };
                } else {
                    l->dismiss = m.as<SheetItemData>().clear;
                }
                alertLayer = nullptr;
            }
            c.layer = l.get();
            // Added before the child is reconciled, so a sheet presented from inside this one
            // comes later in the list.
            im.layers.push_back(std::move(l));
        } else if (alertLayer && (s.role == Role::alertMessage || s.role == Role::alertAction)) {
            c.layer = alertLayer;
        }
        if (s.role == Role::alertTitle) c.layer = alertLayer;
        // Comes last because the child's own children take their layer from it while it is
        // reconciled.
        im.reconcile(c, s.view, s.env);
    }
}

} // namespace tundo::platform::ui
