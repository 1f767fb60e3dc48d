#pragma once

// Rows made from a collection: ForEach and its ids, and the row builders a
// lazy stack or list keeps to make only the rows it shows. Part of View.h.

#include "Platform/UI/View.h"

namespace tundo::platform::ui {

namespace detail {
// A ForEach's ids, shared: one made again over the very same elements has
// the very same ids (sharedRowIds), so nothing compares them one by one.
class RowIds {
public:
    RowIds();
    explicit RowIds(std::vector<std::string> ids);
    std::size_t size() const { return data_->ids.size(); }
    bool empty() const { return data_->ids.empty(); }
    const std::string& operator[](std::size_t i) const { return data_->ids[i]; }
    const std::vector<std::string>& all() const { return data_->ids; }
    // How often ids[i] came before it (a repeated id's rows are told apart
    // by it). Counted as far as asked, once per ids: a window near the top
    // of a long list counts only the rows up to it.
    int repeat(std::size_t i) const;
    bool sameInstance(const RowIds& other) const { return data_ == other.data_; }
    friend bool operator==(const RowIds& a, const RowIds& b) { return a.data_ == b.data_ || a.data_->ids == b.data_->ids; }

private:
    struct Data {
        std::vector<std::string> ids;
        // The count so far: for ids[0, repeats.size()), with an open table
        // of the ids seen and how often.
        mutable std::vector<int> repeats;
        mutable std::vector<std::pair<std::string_view, int>> seen;
        mutable std::size_t seenCount = 0;
    };
    std::shared_ptr<const Data> data_;
};
// The ids of `elements` as `make` gives them, made once per instance of the
// elements and way of reading an id (`how`, null: it cannot be told apart, so
// they are made each time).
RowIds sharedRowIds(const std::shared_ptr<const void>& elements, const void* how, const std::string& howBytes,
                    const std::function<std::vector<std::string>()>& make);
// How an id is read from an element, when that is a pure function of it: a
// member or function pointer (by value) or a callable that captures nothing.
template <class IdFn>
std::pair<const void*, std::string> idReading(const IdFn& idOf) {
    if constexpr (std::is_member_pointer_v<IdFn> || std::is_pointer_v<IdFn>) {
        return {typeKey<IdFn>(), std::string(reinterpret_cast<const char*>(&idOf), sizeof idOf)};
    } else if constexpr (std::is_empty_v<IdFn>) {
        return {typeKey<IdFn>(), std::string()};
    } else {
        return {nullptr, std::string()};
    }
}

View forEachNode(RowIds ids, std::vector<View> rows);
View forEachNode(std::vector<std::string> ids, std::vector<View> rows);
// Rows made when the host builds them: a lazy stack or a list builds only
// those near what is in view.
using RowBuilder = std::function<View(std::size_t)>;
View forEachNode(std::vector<std::string> ids, RowBuilder row);
View forEachNode(RowIds ids, RowBuilder row);
template <class F>
struct KeptRowBuilder;
template <class F>
inline constexpr bool isKeptRowBuilder = false;
template <class F>
inline constexpr bool isKeptRowBuilder<KeptRowBuilder<F>> = true;
// A row builder that captures nothing, or is marked with keptRows(), is kept
// and called after body() has returned; any other may refer to body()'s
// locals, so its rows are made at once.
template <class RowFn>
inline constexpr bool keepsRowBuilder =
    (std::is_empty_v<RowFn> || isKeptRowBuilder<RowFn>) && std::is_copy_constructible_v<RowFn>;

template <class F>
struct KeptRowBuilder {
    F build;
    template <class... A>
    auto operator()(A&&... args) const -> decltype(build(std::forward<A>(args)...)) {
        return build(std::forward<A>(args)...);
    }
};
} // namespace detail

// Marks a ForEach row builder that owns everything it captures (by value,
// no references to body()'s locals), so that a lazy stack or list makes only
// the rows it shows: ForEach(items, &Item::id, keptRows([model](const Item& item) { ... })).
template <class F>
detail::KeptRowBuilder<std::decay_t<F>> keptRows(F&& build) {
    return {std::forward<F>(build)};
}

// One row per element, identified by `idOf(element)` (a member pointer or a
// callable giving a string, an integer or an optional of them).
template <class Range, class IdFn, class RowFn>
View ForEach(const Range& items, IdFn idOf, RowFn row) {
    using Item = std::decay_t<decltype(*std::begin(items))>;
    std::vector<std::string> ids;
    if constexpr (detail::keepsRowBuilder<RowFn> && std::is_copy_constructible_v<Item>) {
        auto kept = std::make_shared<const std::vector<Item>>(std::begin(items), std::end(items));
        ids.reserve(kept->size());
        for (const auto& item : *kept) ids.push_back(detail::idString(std::invoke(idOf, item)));
        return detail::forEachNode(std::move(ids), [kept, row](std::size_t i) { return View(row((*kept)[i])); });
    } else {
        std::vector<View> rows;
        for (const auto& item : items) {
            ids.push_back(detail::idString(std::invoke(idOf, item)));
            rows.push_back(View(row(item)));
        }
        return detail::forEachNode(std::move(ids), std::move(rows));
    }
}
// One row per element of elements kept in a shared, unchanging vector (a
// model's snapshot, made again only when they change): with a kept row
// builder no copy is made, and while the same instance is given again its
// ids are made once, so a redraw with the same elements costs nothing per
// element.
template <class Item, class IdFn, class RowFn>
View ForEach(std::shared_ptr<const std::vector<Item>> items, IdFn idOf, RowFn row) {
    if (!items) items = std::make_shared<const std::vector<Item>>();
    if constexpr (detail::keepsRowBuilder<RowFn>) {
        auto [how, howBytes] = detail::idReading(idOf);
        detail::RowIds ids = detail::sharedRowIds(items, how, howBytes, [&] {
            std::vector<std::string> out;
            out.reserve(items->size());
            for (const auto& item : *items) out.push_back(detail::idString(std::invoke(idOf, item)));
            return out;
        });
        return detail::forEachNode(std::move(ids), [items, row](std::size_t i) { return View(row((*items)[i])); });
    } else {
        return ForEach(*items, std::move(idOf), std::move(row));
    }
}
// One row per index 0..<count, identified by the index.
template <class RowFn>
    requires std::invocable<RowFn, int>
View ForEach(int count, RowFn row) {
    std::vector<std::string> ids;
    if (count > 0) ids.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) ids.push_back(detail::idString(i));
    if constexpr (detail::keepsRowBuilder<RowFn>) {
        return detail::forEachNode(std::move(ids), [row](std::size_t i) { return View(row(int(i))); });
    } else {
        std::vector<View> rows;
        for (int i = 0; i < count; ++i) rows.push_back(View(row(i)));
        return detail::forEachNode(std::move(ids), std::move(rows));
    }
}
// One row per element, identified by its position.
template <class Range, class RowFn>
View ForEachIndexed(const Range& items, RowFn row) {
    using Item = std::decay_t<decltype(*std::begin(items))>;
    std::vector<std::string> ids;
    if constexpr (detail::keepsRowBuilder<RowFn> && std::is_copy_constructible_v<Item>) {
        auto kept = std::make_shared<const std::vector<Item>>(std::begin(items), std::end(items));
        ids.reserve(kept->size());
        for (std::size_t i = 0; i < kept->size(); ++i) ids.push_back(detail::idString(i));
        return detail::forEachNode(std::move(ids), [kept, row](std::size_t i) { return View(row(int(i), (*kept)[i])); });
    } else {
        std::vector<View> rows;
        int index = 0;
        for (const auto& item : items) {
            ids.push_back(detail::idString(index));
            rows.push_back(View(row(index, item)));
            ++index;
        }
        return detail::forEachNode(std::move(ids), std::move(rows));
    }
}

} // namespace tundo::platform::ui
