// ForEach: one row per element, each identified by its element's id; a row
// builder kept with the ids makes only the rows a lazy container asks for.

#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/Kinds/Stacks.h"
#include "Platform/UI/detail/Rebuild.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace tundo::platform::ui::detail {

RowIds::RowIds() {
    static const auto none = std::make_shared<const Data>();
    data_ = none;
}

RowIds::RowIds(std::vector<std::string> ids) {
    auto data = std::make_shared<Data>();
    data->ids = std::move(ids);
    data_ = std::move(data);
}

int RowIds::repeat(std::size_t i) const {
    const Data& d = *data_;
    auto insert = [&d](std::string_view id) {
        const std::size_t mask = d.seen.size() - 1;
        for (std::size_t k = std::hash<std::string_view>{}(id) & mask;; k = (k + 1) & mask) {
            auto& [key, count] = d.seen[k];
            if (count == 0) {
                key = id;
                count = 1;
                ++d.seenCount;
                return 0;
            }
            if (key == id) return count++;
        }
    };
    while (d.repeats.size() <= i) {
        // Kept at most half full: grown (and filled again) as it fills.
        if (d.seen.empty() || (d.seenCount + 1) * 2 > d.seen.size()) {
            std::vector<std::pair<std::string_view, int>> old = std::move(d.seen);
            d.seen.assign(std::max<std::size_t>(32, old.size() * 2), {});
            d.seenCount = 0;
            for (auto& [key, count] : old) {
                if (count == 0) continue;
                const std::size_t mask = d.seen.size() - 1;
                std::size_t k = std::hash<std::string_view>{}(key) & mask;
                while (d.seen[k].second) k = (k + 1) & mask;
                d.seen[k] = {key, count};
                ++d.seenCount;
            }
        }
        d.repeats.push_back(insert(d.ids[d.repeats.size()]));
    }
    return d.repeats[i];
}

RowIds sharedRowIds(const std::shared_ptr<const void>& elements, const void* how, const std::string& howBytes,
                    const std::function<std::vector<std::string>()>& make) {
    if (!how) return RowIds(make());
    // A few screens' worth: each entry lives no longer than its elements.
    struct Entry {
        std::weak_ptr<const void> elements;
        const void* address = nullptr;
        const void* how = nullptr;
        std::string howBytes;
        RowIds ids;
    };
    thread_local std::vector<Entry> entries;
    std::erase_if(entries, [](const Entry& e) { return e.elements.expired(); });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        // Alive, so no other object can be at its address.
        if (e.address == elements.get() && e.how == how && e.howBytes == howBytes && !e.elements.expired()) {
            RowIds ids = e.ids;
            std::rotate(entries.begin(), entries.begin() + std::ptrdiff_t(i), entries.begin() + std::ptrdiff_t(i) + 1);
            return ids;
        }
    }
    RowIds ids(make());
    if (entries.size() >= 16) entries.pop_back();
    entries.insert(entries.begin(), Entry{elements, elements.get(), how, howBytes, ids});
    return ids;
}

View forEachNode(RowIds ids, std::vector<View> rows) {
    auto node = std::make_shared<Node>();
    node->kind = NodeKind::forEach;
    node->children = std::move(rows);
    node->ids = std::move(ids);
    return View(std::move(node));
}

View forEachNode(std::vector<std::string> ids, std::vector<View> rows) { return forEachNode(RowIds(std::move(ids)), std::move(rows)); }

View forEachNode(RowIds ids, RowBuilder row) {
    auto node = std::make_shared<NodeOf<RowBuilder>>();
    node->kind = NodeKind::forEach;
    node->dataType = typeKey<RowBuilder>();
    node->data = std::move(row);
    node->ids = std::move(ids);
    return View(std::move(node));
}

View forEachNode(std::vector<std::string> ids, RowBuilder row) { return forEachNode(RowIds(std::move(ids)), std::move(row)); }

namespace {

// Its rows by id (a repeated id counted), only those near the view when a
// lazy container around it windows them.
void rebuildForEach(Rebuild& b, Record& r) {
    const Node& node = r.node();
    std::size_t count = node.ids.size();
    // Rows made on demand belong to the component whose body made the
    // ForEach: what they observe redraws it.
    const auto* rows = nodeDataIf<RowBuilder>(node);
    Record* owner = &r;
    while (owner && !owner->component) owner = owner->parent;
    std::size_t first = 0, last = count;
    b.host.forEachRecords.insert(r.serial);
    if (b.host.defersLazyMargins && !lazyRows(r).lazyWindowed && lazyRows(r).lazyCount == 0)
        lazyRows(r).marginHeld = true;
    lazyRows(r).lazyWindowed = lazyWindow(b.host, r, first, last);
    lazyRows(r).lazyFirst = first;
    lazyRows(r).lazyLast = last;
    lazyRows(r).lazyCount = count;
    if (first > 0 || last < count) b.host.hasUnbuiltRows = true;
    // Its window moved over the same elements: the rows it still holds stay
    // as they are, only those coming in are made.
    std::unordered_set<std::string_view> built;
    if (rows && b.host.rewindowing == &r)
        for (auto& c : r.children) built.insert(c->slot);
    for (std::size_t i = first; i < last; ++i) {
        int n = node.ids.repeat(i);
        std::string id = "#" + node.ids[i];
        if (n) id += "~" + std::to_string(n);
        if (built.count(id)) b.keepBuilt(std::move(id));
        else b.content(std::move(id), rows ? buildAs(owner, [&] { return (*rows)(i); }) : node.children[i]);
    }
}

} // namespace

constinit const KindEntries forEachKind{.transparent = true, .rebuild = rebuildForEach, .measure = measureColumn, .place = placeColumn};

} // namespace tundo::platform::ui::detail
