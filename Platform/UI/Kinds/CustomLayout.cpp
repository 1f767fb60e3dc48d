// A container whose children a Layout of the screen's own sizes and places.

#include "Platform/UI/Kinds/CustomLayout.h"
#include "Platform/UI/detail/LayoutEngine.h"

#include <stdexcept>

namespace tundo::platform::ui {

using namespace detail;

// Lets a Layout object, kept in the container's node, decide the container's size and where its
// children go. Measuring and placing share one path: customSize wraps each child in a Subview and
// hands the list to the Layout's sizeThatFits or placeSubviews. Whatever the Layout asks of a
// Subview goes back to the engine. A null layout throws here, so customSize can dereference it
// unchecked.
View CustomLayout(std::shared_ptr<const Layout> layout, std::vector<View> children) {
    if (!layout) throw std::invalid_argument("CustomLayout needs a layout");
    return makeNode(NodeKind::customLayout, CustomLayoutData{std::move(layout)}, std::move(children));
}

namespace detail {

namespace {

// A child as the screen's layout sees it.
class Subview final : public LayoutSubview {
public:
    Subview(LayoutEngine& e, Record* r, PlaceContext ctx) : engine_(e), record_(r), ctx_(ctx) {}
    Size sizeThatFits(const ProposedSize& proposal) const override { return engine_.measure(record_, proposal); }
    void place(Point position, UnitPoint anchor, const ProposedSize& proposal) const override {
        Size s = engine_.measure(record_, proposal);
        // The anchor is a share of the child's own size: a 40 by 20 child put at (100, 50) with
        // anchor (0.5, 0.5) gets its origin at (80, 40).
        engine_.place(record_, {position.x - anchor.x * s.width, position.y - anchor.y * s.height, s.width, s.height}, ctx_);
    }
    double layoutPriority() const override {
        auto* lp = record_->modData<double>(ModKind::layoutPriority);
        return lp ? *lp : 0;
    }

private:
    LayoutEngine& engine_;
    Record* record_;
    PlaceContext ctx_;
};

Size customSize(LayoutEngine& engine, Record& r, ProposedSize p, const Rect* placeIn, const PlaceContext* ctx) {
    std::vector<Record*> kids;
    layoutChildren(r, kids);
    std::vector<Subview> subs;
    PlaceContext c = ctx ? *ctx : PlaceContext{};
    subs.reserve(kids.size());
    for (Record* k : kids) subs.emplace_back(engine, k, c);
    LayoutSubviews views;
    // The pointers are taken once subs is full, as growth would move its elements. Both vectors
    // end with this call, so a Layout must not keep a subview.
    for (auto& s : subs) views.push_back(&s);
    auto& layout = *r.data<CustomLayoutData>().layout;
    if (placeIn) {
        layout.placeSubviews(*placeIn, p, views);
        return placeIn->size();
    }
    return layout.sizeThatFits(p, views);
}
Size measureCustom(LayoutEngine& engine, Record& r, ProposedSize p) { return customSize(engine, r, p, nullptr, nullptr); }
void placeCustom(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    customSize(engine, r, {rect.width, rect.height}, &rect, &ctx);
}
bool sameCustomLayout(const Node& a, const Node& b) {
    // Compares the pointers, not the contents: a new Layout object with equal settings counts as a
    // different layout.
    return nodeData<CustomLayoutData>(a).layout == nodeData<CustomLayoutData>(b).layout;
}

} // namespace

constinit const KindEntries customLayoutKind{.measure = measureCustom, .place = placeCustom, .sameLayout = sameCustomLayout};

} // namespace detail

} // namespace tundo::platform::ui
