// The rows of lazy containers: what the rows a ForEach left unbuilt take.

#include "Platform/UI/Kinds/LazyRows.h"

#include <algorithm>

namespace tundo::platform::ui::detail {

bool hasWindowedRows(const Record* r) {
    for (auto& c : r->children) {
        if (c->role == Role::content && c->kind() == NodeKind::forEach && c->lazyWindowed) return true;
        if (isPlainGroup(c.get()) && hasWindowedRows(c.get())) return true;
    }
    return false;
}

double unbuiltExtent(const Record* f, std::size_t from, std::size_t to, bool vertical, double spacing, std::size_t across,
                     double* crossOut) {
    across = std::max<std::size_t>(1, across);
    const auto& lines = rowLines(*f, vertical, spacing, across);
    double total = 0, cross = 0;
    if (from % across == 0 && (to % across == 0 || to == lines.ids.size()) && to > from) {
        // Whole lines: what they take is the difference of their ends.
        const std::size_t a = from / across, b = (to + across - 1) / across;
        total = wholeLinesExtent(lines, a, b, &cross);
    } else {
        const auto& ids = f->node().ids;
        const double estimate = lines.estimate;
        for (std::size_t i = from; i < to; i += across) {
            double line = 0;
            for (std::size_t j = i; j < std::min(to, i + across); ++j) {
                double e = estimate;
                if (auto it = f->rowSizes.find(ids[j]); it != f->rowSizes.end()) {
                    e = vertical ? it->second.height : it->second.width;
                    cross = std::max(cross, vertical ? it->second.width : it->second.height);
                }
                line = std::max(line, e);
            }
            total += line + spacing;
        }
    }
    if (crossOut) *crossOut = cross;
    return total;
}

double wholeLinesExtent(const Record::RowLines& lines, std::size_t a, std::size_t b, double* crossOut) {
    if (b <= a) return 0;
    if (crossOut)
        for (std::size_t k = a; k < b; ++k) *crossOut = std::max(*crossOut, lines.widest[k]);
    return lines.ends[b - 1] - (a ? lines.ends[a - 1] : 0);
}

void noteUnbuiltInView(ViewHost::Impl& host, const Record* f, double top, double bottom) {
    if (!f->lazyWindowed) return;
    bool above = f->lazyFirst > 0 && f->builtStart > top + 0.5;
    bool below = f->lazyLast < f->lazyCount && f->builtEnd < bottom - 0.5;
    double view = bottom - top;
    bool overBuilt = (f->lazyLast < f->lazyCount && f->builtEnd > bottom + view) || (f->lazyFirst > 0 && f->builtStart < top - view);
    if (above || below || overBuilt) host.lazyRowsMissing = true;
}

void rememberRowSize(Record* f, const std::string& id, Size s, bool vertical) {
    auto [it, added] = f->rowSizes.try_emplace(id, s);
    if (!added && it->second.width == s.width && it->second.height == s.height) return;
    if (!added) f->rowAlongSum -= vertical ? it->second.height : it->second.width;
    it->second = s;
    f->rowAlongSum += vertical ? s.height : s.width;
    ++f->rowSizesVersion;
}

} // namespace tundo::platform::ui::detail
