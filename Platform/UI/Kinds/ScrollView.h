#pragma once

// Scroll views, and the readers that scroll them to an id.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct ScrollData {
    Axis axes = Axis::vertical;
    bool showsIndicators = true;
};
struct ReaderData {
    std::function<View(ScrollViewProxy)> content;
};

// A scroll view with an anchor: whether it rests there, and the offset
// that was (a person's scroll moves it off).
struct ScrollAnchorState final : KindState {
    bool resting = true;
    double offset = 0;
};

// Keeps a scroller's offset within its content (laid out in `viewport`).
void clampScrollOffset(Record& r, Size viewport);

// A reader's scrolls to an id, each pending until a layout brings it into
// view (its kind's state).
struct ScrollTarget {
    std::string id;
    std::optional<UnitPoint> anchor;
};
struct ScrollReaderState final : KindState {
    std::vector<ScrollTarget> pending;
};
// The last scroll a reader has pending, if any.
inline const ScrollTarget* pendingScrollTarget(const Record& reader) {
    const auto* s = reader.stateIf<ScrollReaderState>();
    return s && !s->pending.empty() ? &s->pending.back() : nullptr;
}
// A reader around `r` is scrolling to an id: that places the view, not
// the row a lazy container anchors it to.
inline bool scrollTargetPendingAround(const Record* r) {
    for (const Record* x = r->parent; x; x = x->parent)
        if (x->kind() == NodeKind::scrollViewReader && pendingScrollTarget(*x)) return true;
    return false;
}
// Drops the pending scrolls of every reader in `r`.
void forgetScrollTargets(Record& r);

} // namespace tundo::platform::ui::detail
