// The layout pass's skeleton: a parent proposes a size, the child answers
// with the size it takes, the parent places it. Modifiers are levels around
// their node (LayoutModifiers.cpp); the node itself is measured and placed
// by its kind (KindEntries::measure and ::place, in the kind's file). What
// each record answered, and where it went, are kept while its layout epoch
// stays.

#include "Platform/UI/detail/LayoutEngine.h"

#include "Platform/UI/Kinds/TextField.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/SharedTextScale.h"
#include "Platform/Text/Formatting.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace tundo::platform::ui {

using namespace detail;

namespace {

// Epochs are unique in the process, so a record made where a removed one
// was never meets its answers.
std::atomic<std::uint64_t> gLayoutEpochs{0};

class Engine final : public LayoutEngine {
public:
    // `keep`: what records answered in earlier passes still holds for those
    // whose layoutEpoch did not move; `reuse`: so do their placements.
    Engine(ViewHost::Impl& impl, const TextMeasurer& measurer, bool keep, bool reuse)
        : LayoutEngine(impl, measurer), cache_(impl, keep), reuse_(reuse) {
        if (!keep) impl.freshLayoutPass = pass_;
    }
    static bool tidy(ViewHost::Impl& impl) { return MeasureCache::tidy(impl); }

    void placeRecord(Record* r, Rect rect, PlaceContext ctx) {
        // What is shown may still be on its way to what was laid out.
        Animator& animator = im_.animator;
        ctx.animation = im_.animationOf(*r, ctx.animation);
        if (reuse_ && !ctx.animation &&
            (keptPlacement(r, rect, ctx) || (im_.shiftsMovedRecords && shiftedPlacement(r, rect, ctx))))
            return;
        // A control or a navigation stack is placed again at every layout
        // (its layout reads its binding, or the viewport): its drawing is
        // marked when the placement gave it other places or placed other
        // records than the last did, the rest being compared by its values.
        std::optional<PlacedDrawing> before;
        if (reuse_ && !ctx.animation && r->drawsLive && im_.comparesDrawnValues && r->placedPass + 1 == pass_)
            before = placedDrawing(*r);
        else
            im_.drawChanged(*r);
        // Placed twice in one pass (a backdrop reaching under a bar): the
        // placements around it no longer say where it is.
        if (r->placedPass == pass_)
            for (Record* x = r->parent; x; x = x->parent) x->placedEpoch = 0;
        r->placedPass = pass_;
        r->placedEpoch = r->layoutEpoch;
        r->placedSeq = ++im_.placeSeq;
        r->placedRect = rect;
        r->placedClip = ctx.clip;
        r->placedOpacity = ctx.opacity;
        r->placedHidden = ctx.hidden;
        const Transition* transition = r->modData<Transition>(ModKind::transition);
        bool parentIsNew = r->parent && animator.isNew(r->parent->serial);
        if (!parentIsNew && !(transition && *transition == Transition::identity))
            ctx.opacity *= animator.appear(r->serial, ctx.animation);
        r->laidOut = true;
        r->levelRects.assign(r->mods.size() + 1, rect);
        r->decorations.clear();
        r->hiddenByModifier = ctx.hidden;
        r->shownOffsets.assign(r->mods.size(), Point{});
        double dx = 0, dy = 0;
        for (std::size_t i = 0; i < r->mods.size(); ++i)
            if (r->mods[i]->kind == ModKind::offset) {
                Point o = animator.offset(r->serial, int(i), r->mods[i]->as<Point>(), ctx.animation);
                r->shownOffsets[i] = o;
                dx += o.x;
                dy += o.y;
            }
        placeLevel(r, int(r->mods.size()), rect, ctx);
        r->frame = r->levelRects.back().offsetBy(dx, dy);
        r->placedSeqEnd = im_.placeSeq;
        if (before && !before->sameAs(placedDrawing(*r), pass_)) im_.drawChanged(*r);
        // Where a group starts: its keyed entries differ from its parent's
        // (a font or a colour alone keeps them), and they share the scale.
        if (r->parent && r->env->entries != r->parent->env->entries && sharesTextScale(*r) && !sharesTextScale(*r->parent))
            if (!sharingTextScale_) shareTextScale(r, rect, ctx);
    }

    // `t` inside `group` measures again: the records from it up to the group

    static void measureAgain(Record& t, Record& group) {
        for (Record* x = &t; x; x = x->parent) {
            x->layoutEpoch = ++gLayoutEpochs;
            if (x == &group) break;
        }
    }
    // The group placed again in its own rectangle: the placements around
    // it still say where it is.
    void placeAgain(Record* group, Rect rect, const PlaceContext& ctx) {
        std::vector<std::pair<Record*, std::uint64_t>> epochs;
        for (Record* x = group->parent; x; x = x->parent) epochs.emplace_back(x, x->placedEpoch);
        sharingTextScale_ = true;
        place(group, rect, ctx);
        sharingTextScale_ = false;
        for (auto& [x, epoch] : epochs) x->placedEpoch = epoch;
    }

    static bool sharesTextScale(const Record& r) {
        const std::any* shared = r.env->find(typeKey<SharedTextScaleKey>());
        return shared && std::any_cast<bool>(*shared);
    }

    // The texts that shrink to fit inside `group` take the smallest scale
    // any of them needed (within each one's own factor), and are measured at
    // it, so like figures take like room. The scale is found from each one's
    // own fit, then the group is placed again with them measured at it; what
    // holds the group measures it at their own fits, so the room it is given
    // never depends on the scale it leads to.
    void shareTextScale(Record* group, Rect rect, const PlaceContext& ctx) {
        std::vector<Record*> texts;
        std::function<void(Record&)> collect = [&](Record& x) {
            if (x.placedPass != pass_ || !x.laidOut || x.hiddenByModifier || x.layer != group->layer) return;
            if (x.kind() == NodeKind::text && x.env->minimumScaleFactor < 1 && !x.resolvedText.empty()) texts.push_back(&x);
            for (auto& c : x.children) collect(*c);
        };
        collect(*group);
        // The scale of the texts as placed: each one's fit in its width, or
        // the size shared, if smaller.
        const auto leastFit = [&] {
            double least = 1;
            for (Record* t : texts) {
                double size = fitText(tm_, t->resolvedText, *t->env, t->contentFrame.width).font.size;
                if (auto shared = im_.sharedTextSizes.find(t->serial); shared != im_.sharedTextSizes.end())
                    size = std::min(size, shared->second);
                least = std::min(least, size / t->env->resolvedFont().size);
            }
            return least;
        };
        for (Record* t : texts) im_.sharedTextSizes.erase(t->serial);
        double least = leastFit();
        // Smaller texts leave other room to each: placed again, one may find
        // less than the shared size needs, and the scale goes down with it
        // (by quarter points, a few rounds at most).
        for (int round = 0; least < 1 && round < 8; ++round) {
            for (Record* t : texts) {
                const double full = t->env->resolvedFont().size;
                im_.sharedTextSizes[t->serial] = std::max(full * least, full * t->env->minimumScaleFactor);
                measureAgain(*t, *group);
            }
            placeAgain(group, rect, ctx);
            const double placed = leastFit();
            if (placed >= least - 1e-9) break;
            least = placed;
        }
        // Measured from outside again, they answer at their own fits.
        if (least < 1)
            for (Record* t : texts) measureAgain(*t, *group);
    }

    bool sharingTextScale() const { return sharingTextScale_; }

    Size measureKept(Record* r, int level, ProposedSize p) {
        // A level that hands its proposal down and answers what is below
        // (a colour, a font, a background, an action) answers as that level
        // does: only the levels that change a size are asked and kept.
        while (level > 0 && passesProposal(r->mods[std::size_t(level - 1)]->kind)) --level;
        const Key key{r, r->layoutEpoch, sideBits(p.width), sideBits(p.height), level};
        if (const Size* hit = cache_.find(key)) return *hit;
        Size s = level == 0 ? measureBase(r, p) : measureMod(r, level, p);
        cache_.insert(key, s);
        return s;
    }

private:
    // What drawing reads of a record's placement: its places, and which of
    // the records it draws directly (its children, and theirs through
    // groups, ForEaches and components, which draw nothing of their own
    // unless laid out) were placed in which pass.
    struct PlacedDrawing {
        Rect frame, contentFrame, visibleClip;
        std::vector<Rect> levels, decorations;
        bool hidden = false;
        double opacity = 1;
        std::vector<std::uint64_t> passes;
        // `now` placed in pass `pass`, this (before it) in the one before.
        bool sameAs(const PlacedDrawing& now, std::uint64_t pass) const {
            if (frame != now.frame || contentFrame != now.contentFrame || visibleClip != now.visibleClip ||
                levels != now.levels || decorations != now.decorations || hidden != now.hidden || opacity != now.opacity ||
                passes.size() != now.passes.size())
                return false;
            for (std::size_t i = 0; i < passes.size(); ++i)
                if ((passes[i] + 1 == pass) != (now.passes[i] == pass)) return false;
            return true;
        }
    };
    static void drawnChildPasses(const Record& r, std::vector<std::uint64_t>& out) {
        for (auto& c : r.children) {
            out.push_back(c->placedPass);
            if ((c->role == Role::content || c->role == Role::screen) && kindOf(c->kind()).transparent)
                drawnChildPasses(*c, out);
        }
    }
    static PlacedDrawing placedDrawing(const Record& r) {
        PlacedDrawing p{r.frame, r.contentFrame, r.visibleClip, r.levelRects, r.decorations, r.hiddenByModifier, r.opacity, {}};
        drawnChildPasses(r, p.passes);
        return p;
    }

    // A record that did not change since it was placed in the last pass,
    // given the same rectangle and context, is where it was: it and what
    // its placement placed are laid out again as they stand.
    bool keptPlacement(Record* r, const Rect& rect, const PlaceContext& ctx) {
        if (r->placedPass + 1 != pass_ || r->placedEpoch == 0 || r->placedEpoch != r->layoutEpoch) return false;
        if (r->placedRect != rect || r->placedClip != ctx.clip || r->placedOpacity != ctx.opacity || r->placedHidden != ctx.hidden)
            return false;
        std::uint64_t from = r->placedSeq, to = r->placedSeqEnd;
        ++im_.keptPlacements;
        r->laidOut = true;
        r->placedPass = pass_;
        r->placedSeq = ++im_.placeSeq;
        for (auto& c : r->children) restorePlaced(*c, from, to);
        r->placedSeqEnd = im_.placeSeq;
        return true;
    }
    // The same, given a rectangle of the same size elsewhere (or another
    // clip): everything its placement placed moves by the difference. Its
    // clip shapes move with it, so each record's visible part is the new
    // clip narrowed by them, as placing it would narrow it (only clip shapes
    // narrow in a subtree that can keep its layout: scroll views and lists
    // lay out anew each time); one whose clips were not those is placed.
    bool shiftedPlacement(Record* r, const Rect& rect, const PlaceContext& ctx) {
        if (r->placedPass + 1 != pass_ || r->placedEpoch == 0 || r->placedEpoch != r->layoutEpoch) return false;
        if (r->placedRect.size() != rect.size() || r->placedOpacity != ctx.opacity || r->placedHidden != ctx.hidden) return false;
        std::uint64_t from = r->placedSeq, to = r->placedSeqEnd;
        if (!clipsFollow(*r, r->placedClip, from, to, true)) return false;
        Point by{rect.x - r->placedRect.x, rect.y - r->placedRect.y};
        ++im_.shiftedPlacements;
        // Its piece of the draw list moves with it; the records around it
        // are drawn again. A piece moved twice before it is drawn, or
        // inside one that moved, is drawn anew instead: a copy is moved
        // by one addition, as the frames were.
        bool nested = r->pieceShift != Point{};
        for (Record* a = r->parent; a && !nested; a = a->parent) nested = a->pieceShift != Point{};
        if (nested) {
            r->pieceId = 0;
            r->pieceShift = {};
        } else {
            r->pieceShift = by;
        }
        if (r->parent) im_.drawChanged(*r->parent);
        shiftPlaced(*r, by, ctx.clip, from, to, true);
        return true;
    }
    bool placedWithin(const Record& x, std::uint64_t from, std::uint64_t to, bool top) const {
        return top || (x.placedPass + 1 == pass_ && x.placedSeq >= from && x.placedSeq <= to);
    }
    // The clips inside `x`'s levels, given `clip` (levels[0]: the node's
    // own, what its content is given); empty when no clip shape narrows it.
    static void levelClips(const Record& x, const Rect& clip, std::vector<Rect>& levels) {
        levels.clear();
        if (!x.hasMod(ModKind::clipShape)) return;
        levels.assign(x.mods.size() + 1, clip);
        for (std::size_t level = x.mods.size(); level > 0; --level)
            levels[level - 1] = x.mods[level - 1]->kind == ModKind::clipShape ? levels[level].intersection(x.levelRects[level])
                                                                               : levels[level];
    }
    // The clip a child of `x` is given: a background's or overlay's that of
    // its modifier's level, the content's that of the node.
    static const Rect& clipOfChild(const Record& c, const Rect& clip, const std::vector<Rect>& levels) {
        if (levels.empty()) return clip;
        if ((c.role == Role::background || c.role == Role::overlay) && c.modIndex >= 0 && std::size_t(c.modIndex) + 1 < levels.size())
            return levels[std::size_t(c.modIndex) + 1];
        return levels[0];
    }
    // Whether what `x`'s placement placed was given the clips that its clip
    // shapes make of `clip` (a record it did not place passes it on).
    bool clipsFollow(const Record& x, const Rect& clip, std::uint64_t from, std::uint64_t to, bool top) const {
        if (!placedWithin(x, from, to, top)) {
            for (auto& c : x.children)
                if (!clipsFollow(*c, clip, from, to, false)) return false;
            return true;
        }
        if (x.placedClip != clip || x.levelRects.size() != x.mods.size() + 1) return false;
        std::vector<Rect> levels;
        levelClips(x, clip, levels);
        if (!levels.empty() && !im_.shiftsClippedRecords) return false;
        if (x.visibleClip != (levels.empty() ? clip : levels[0])) return false;
        for (auto& c : x.children)
            if (!clipsFollow(*c, clipOfChild(*c, clip, levels), from, to, false)) return false;
        return true;
    }
    void shiftPlaced(Record& x, Point by, const Rect& clip, std::uint64_t from, std::uint64_t to, bool top) {
        bool placed = placedWithin(x, from, to, top);
        std::vector<Rect> levels;
        if (placed) {
            x.laidOut = true;
            x.placedPass = pass_;
            x.placedSeq = ++im_.placeSeq;
            x.placedRect = x.placedRect.offsetBy(by.x, by.y);
            x.frame = x.frame.offsetBy(by.x, by.y);
            x.contentFrame = x.contentFrame.offsetBy(by.x, by.y);
            for (Rect& l : x.levelRects) l = l.offsetBy(by.x, by.y);
            for (Rect& d : x.decorations) d = d.offsetBy(by.x, by.y);
            x.placedClip = clip;
            levelClips(x, clip, levels);
            x.visibleClip = levels.empty() ? clip : levels[0];
            // The animator keeps where each level is, to start from there.
            for (std::size_t level = 0; level < x.levelRects.size(); ++level)
                im_.animator.frame(x.serial, int(level), x.levelRects[level], nullptr);
            if (!top && x.pieceShift != Point{}) {
                x.pieceId = 0;
                x.pieceShift = {};
            }
            if (drawsPlacesOfItsOwn(x)) im_.drawChanged(x);
        }
        for (auto& c : x.children) shiftPlaced(*c, by, clipOfChild(*c, clip, levels), from, to, false);
        if (placed) x.placedSeqEnd = im_.placeSeq;
    }
    void restorePlaced(Record& x, std::uint64_t from, std::uint64_t to) {
        bool placed = x.placedPass + 1 == pass_ && x.placedSeq >= from && x.placedSeq <= to;
        if (placed) {
            x.laidOut = true;
            x.placedPass = pass_;
            x.placedSeq = ++im_.placeSeq;
        }
        for (auto& c : x.children) restorePlaced(*c, from, to);
        if (placed) x.placedSeqEnd = im_.placeSeq;
    }

    // A proposal's side as its bits (none: a NaN of its own), so the key
    // and the slots holding it stay small (a large screen keeps tens of
    // thousands of answers, and their table's fresh memory is a cost of
    // its first frame).
    static std::uint64_t sideBits(const std::optional<double>& v) {
        if (!v) return 0x7FF8DEADull;
        std::uint64_t b;
        std::memcpy(&b, &*v, sizeof b);
        return b;
    }
    struct Key {
        const Record* record;
        std::uint64_t epoch;
        std::uint64_t width;
        std::uint64_t height;
        std::int32_t level;
    };
    struct KeyHash {
        static std::uint64_t mix(std::uint64_t x) {
            x += 0x9E3779B97F4A7C15ull;
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
            return x ^ (x >> 31);
        }
        std::size_t operator()(const Key& k) const noexcept {
            std::uint64_t h = mix(reinterpret_cast<std::uintptr_t>(k.record) ^ (std::uint64_t(std::uint32_t(k.level)) << 48));
            h = mix(h ^ k.epoch);
            h = mix(h ^ k.width);
            h = mix(h ^ k.height);
            return std::size_t(h);
        }
    };

    // What each record answered to each proposal, by its layout epoch: open
    // addressing in one array per host, kept from pass to pass (a layout
    // asks it thousands of times). A pass that keeps nothing empties it by
    // moving the generation. Kept, it gathers answers of epochs gone by:
    // once they outnumber the rest, only the answers of records' current
    // epochs are carried into a table sized for them.
    class MeasureCache {
    public:
        MeasureCache(ViewHost::Impl& im, bool keep) {
            if (!im.layoutCache) im.layoutCache = std::make_shared<Table>();
            table_ = static_cast<Table*>(im.layoutCache.get());
            Table& t = table();
            if (t.slots.empty()) t.resize(1024);
            if (!keep) {
                t.nextGeneration();
                t.count = 0;
                // A first render with every row built leaves it far bigger
                // than a render after needs: scattered look-ups miss the
                // processor's caches.
                std::size_t want = 1024;
                while (want < 4 * t.used) want *= 2;
                if (t.slots.size() > 4 * want) t.resize(want);
                t.live = 0;
            } else if (t.count > 2 * t.live + 1024) {
                t.compact(im);
            }
            t.used = 0;
            records_ = im.bySerial.size();
        }
        // With nothing else to do, answers of epochs gone by are dropped
        // well before a pass would have to (a compaction of a large table
        // takes milliseconds, most of it the new table's fresh memory).
        static bool tidy(ViewHost::Impl& im) {
            if (!im.layoutCache) return false;
            Table& t = *static_cast<Table*>(im.layoutCache.get());
            if (t.count <= t.live + 1024) return false;
            t.compact(im);
            return true;
        }
        const Size* find(const Key& k) const {
            Table& t = table();
            for (std::size_t i = KeyHash{}(k) & t.mask;; i = (i + 1) & t.mask) {
                const Slot& s = t.slots[i];
                if (s.generation != t.generation) return nullptr;
                if (s.holds(k)) {
                    ++t.used;
                    return &s.value;
                }
            }
        }
        void insert(const Key& k, Size v) {
            Table& t = table();
            if ((t.count + 1) * 2 > t.slots.size()) {
                // A pass measuring every record (a list's first rows) asks
                // about 16 answers of each, a level and a proposal apiece:
                // grown to that at once, not doubling its way there.
                std::size_t size = t.slots.size() * 2;
                while (size < 32 * records_) size *= 2;
                t.resize(size);
            }
            t.put(k, v);
            ++t.used;
        }

    private:
        // The key's fields with the generation beside the level.
        struct Slot {
            const Record* record = nullptr;
            std::uint64_t epoch = 0;
            std::uint64_t width = 0;
            std::uint64_t height = 0;
            std::int32_t level = 0;
            std::uint32_t generation = 0;
            Size value{};
            Slot() = default;
            Slot(const Key& k, Size v, std::uint32_t g)
                : record(k.record), epoch(k.epoch), width(k.width), height(k.height), level(k.level), generation(g), value(v) {}
            bool holds(const Key& k) const {
                return record == k.record && epoch == k.epoch && width == k.width && height == k.height && level == k.level;
            }
            Key key() const { return {record, epoch, width, height, level}; }
        };
        static_assert(sizeof(Slot) <= 56);
        struct Table {
            std::vector<Slot> slots;
            std::size_t mask = 0;
            std::size_t count = 0;
            std::size_t used = 0;  // answers found or made in this pass
            std::size_t live = 0;  // answers of current epochs at the last compaction
            std::uint32_t generation = 1;
            // A new generation empties every slot; the first after the
            // last makes them anew.
            void nextGeneration() {
                if (++generation != 0) return;
                generation = 1;
                slots.assign(slots.size(), Slot{});
            }
            void put(const Key& k, Size v) {
                for (std::size_t i = KeyHash{}(k) & mask;; i = (i + 1) & mask) {
                    Slot& s = slots[i];
                    if (s.generation != generation) {
                        s = Slot{k, v, generation};
                        ++count;
                        return;
                    }
                    if (s.holds(k)) {
                        s.value = v;
                        return;
                    }
                }
            }
            // Keeps the answers of the records' current epochs alone.
            void compact(const ViewHost::Impl& im) {
                std::unordered_map<const Record*, std::uint64_t> epochs;
                epochs.reserve(im.bySerial.size());
                for (auto& [serial, r] : im.bySerial) epochs.emplace(r, r->layoutEpoch);
                std::vector<Slot> keptSlots;
                keptSlots.reserve(count);
                for (auto& s : slots) {
                    if (s.generation != generation) continue;
                    auto it = epochs.find(s.record);
                    if (it != epochs.end() && it->second == s.epoch) keptSlots.push_back(s);
                }
                std::size_t size = 1024;
                while (size < 4 * keptSlots.size()) size *= 2;
                // A new generation empties every slot: the table is made
                // anew only when it must grow or is far too big.
                nextGeneration();
                if (size > slots.size() || 4 * size < slots.size()) slots.assign(size, Slot{});
                else size = slots.size();
                mask = size - 1;
                count = 0;
                for (auto& s : keptSlots) put(s.key(), s.value);
                live = count;
            }
            void resize(std::size_t size) {
                std::vector<Slot> old = std::move(slots);
                slots.assign(size, Slot{});
                mask = size - 1;
                count = 0;
                for (auto& s : old)
                    if (s.generation == generation) put(s.key(), s.value);
            }
        };
        Table& table() const { return *table_; }
        Table* table_ = nullptr;
        std::size_t records_ = 0;
    };

    MeasureCache cache_;
    bool reuse_ = false;
    bool sharingTextScale_ = false;
};

Engine& engineOf(LayoutEngine& e) { return static_cast<Engine&>(e); }
const Engine& engineOf(const LayoutEngine& e) { return static_cast<const Engine&>(e); }

} // namespace

// ---- the engine as the kinds see it -------------------------------------------------

namespace detail {

Size LayoutEngine::measureLevel(Record* r, int level, ProposedSize p) { return engineOf(*this).measureKept(r, level, p); }

void LayoutEngine::place(Record* r, Rect rect, PlaceContext ctx) { engineOf(*this).placeRecord(r, rect, ctx); }

Record* LayoutEngine::firstContent(const Record* r) {
    for (auto& c : r->children)
        if (c->role == Role::content) return c.get();
    return nullptr;
}

Size LayoutEngine::labelSize(Record* r, std::optional<double> width) {
    Record* c = firstContent(r);
    return c ? measure(c, {width, std::nullopt}) : Size{};
}

void LayoutEngine::placeContentIn(Record* c, Rect rect, const PlaceContext& ctx) {
    Size s = measure(c, {rect.width, rect.height});
    place(c, aligned(rect, s, Alignment::center), ctx);
}

TextMeasurer::Result LayoutEngine::measureText(const std::string& text, const Env& env, std::optional<double> width, double atMost) {
    std::optional<double> w;
    if (width && std::isfinite(*width)) w = *width;
    FittedText fit = fitText(tm_, text, env, w);
    if (atMost <= 0 || atMost >= fit.font.size) return fit.measured;
    fit.font.size = atMost;
    return tm_.measure(text, fit.font, w, env.lineLimit);
}

// A text offered less height than its lines need keeps the lines that fit,
// at least one, and the renderer cuts it there: it never spills out of a
// fixed frame over its neighbours.
Size LayoutEngine::measureTextIn(const std::string& text, const Env& env, ProposedSize p, double atMost) {
    return cutToHeight(text, env, p, atMost, measureText(text, env, p.width, atMost));
}

Size LayoutEngine::cutToHeight(const std::string& text, const Env& env, ProposedSize p, double atMost,
                               const TextMeasurer::Result& full) {
    if (!p.height || !std::isfinite(*p.height) || full.size.height <= *p.height + 1e-6 || full.lines <= 1)
        return full.size;
    double line = full.size.height / full.lines;
    int fit = std::max(1, int(std::floor(*p.height / line + 1e-6)));
    if (fit >= full.lines) return full.size;
    Env cut = env;
    cut.lineLimit = env.lineLimit ? std::min(*env.lineLimit, fit) : fit;
    return measureText(text, cut, p.width, atMost).size;
}

double LayoutEngine::sharedTextSize(const Record& text) const {
    if (!engineOf(*this).sharingTextScale()) return 0;
    auto shared = im_.sharedTextSizes.find(text.serial);
    return shared == im_.sharedTextSizes.end() ? 0.0 : shared->second;
}

double LayoutEngine::bottomMargin(const Record* r) const {
    if (!scrollsVertically(*r)) return 0;
    return r->env->scrollContentBottomMargin + scrollerInsets(r).bottom;
}

// Where a placed view and everything in it are drawn.
Rect LayoutEngine::drawnExtent(const Record& r) const {
    Rect out = r.frame;
    for (const auto& c : r.children)
        if (c->placedPass == pass_ && c->laidOut && !c->hiddenByModifier && c->layer == r.layer && c->role != Role::sheet) {
            Rect in = drawnExtent(*c);
            if (in.isEmpty()) continue;
            double x = std::min(out.x, in.x), y = std::min(out.y, in.y);
            out = {x, y, std::max(out.maxX(), in.maxX()) - x, std::max(out.maxY(), in.maxY()) - y};
        }
    return out;
}

void placeLabelBeside(LayoutEngine& e, Record& r, Rect rect, const PlaceContext& ctx, double controlWidth) {
    Record* c = e.firstContent(&r);
    if (!c) return;
    if (r.env->labelsHidden) {
        e.place(c, {rect.x, rect.y, 0, 0}, ctx);
        return;
    }
    Size s = e.measure(c, {std::max(0.0, rect.width - controlWidth - 8), std::nullopt});
    e.place(c, {rect.x, rect.y + (rect.height - s.height) / 2, s.width, s.height}, ctx);
}

} // namespace detail

namespace {

// A stack lays out its top screen alone: one under it, once cleared, stays
// so until it is on top again.
bool underTopScreen(const Record& parent, const Record& c) {
    return c.role == Role::screen && (!parent.navigation || parent.navigation->screens.empty() || parent.navigation->screens.back() != &c);
}

void clearLayout(Record& r) {
    r.laidOut = false;
    for (auto& c : r.children) {
        const bool under = underTopScreen(r, *c);
        if (under && c->layoutClearedUnder) continue;
        clearLayout(*c);
        c->layoutClearedUnder = under;
    }
}

// Each record's kind after a layout of a render: whether one moved a scroll
// offset (a reader scrolling to an id). Screens under the top one are not
// laid out, so nothing in them has a place to scroll to.
bool afterLayout(ViewHost::Impl& host, Record& r) {
    bool changed = false;
    if (auto laidOut = kindOf(r.kind()).laidOut) changed = laidOut(host, r);
    for (auto& c : r.children)
        if (!(c->layoutClearedUnder && underTopScreen(r, *c))) changed = afterLayout(host, *c) || changed;
    return changed;
}

} // namespace

bool detail::tidyLayout(ViewHost::Impl& impl) { return Engine::tidy(impl); }

void ViewHost::Impl::layoutAll() {
    // Counted as it starts and as it ends: what was worked out of the
    // records' places while they moved holds neither before nor after.
    ++layouts;
    struct Ended {
        std::uint64_t& layouts;
        ~Ended() { ++layouts; }
    } ended{layouts};
    if (root) clearLayout(*root);
    bool keep = keepsLayoutOfUnchangedRecords;
    if (keep) {
        // Another viewport, measurer, language or formats: nothing kept holds.
        std::string language = Localizer::shared().currentLanguage() + "|" + currentLocale();
        if (host->viewport() != laidOutViewport || &host->textMeasurer() != laidOutMeasurer || language != laidOutLanguage) {
            keep = false;
            laidOutViewport = host->viewport();
            laidOutMeasurer = &host->textMeasurer();
            laidOutLanguage = std::move(language);
        }
        markVolatileRecords();
    }
    // Marks from here on are for the next layout.
    ++changeMark;
    // While anything animates, and in the layout after (what was shown then
    // was on its way), placements follow the animator.
    bool animating = animator.enabled() && (animator.running() || animator.transaction());
    // Placed while the animator was off, records have told it nothing of
    // where they are: the first layout with it on tells it all.
    bool reuse = keep && !animating && !animatedLastLayout && (!animator.enabled() || animatorOnLastLayout);
    animatorOnLastLayout = animator.enabled();
    findKeyboardBar(*this);
    scrollTargetsPending = false;
    for (int pass = 0;; ++pass) {
        // Another pass follows a scroll to an id, or to the caret of the
        // field being edited: offsets moved under everything measured and
        // placed. A scroll to a lazy row settles in a few (the estimates of
        // the rows before it give way to their sizes).
        lazyRowsMissing = false;
        anchorsMoved = false;
        // What records answered in the pass before still holds in the next
        // (only offsets moved), but for those whose layout reads where they
        // are or what their rows measured since: the volatile ones.
        if (pass > 0 && keepsLayoutOfUnchangedRecords) {
            ++changeMark;
            markVolatileRecords();
            ++changeMark;
        }
        Engine engine(*this, host->textMeasurer(), pass == 0 ? keep : keepsLayoutOfUnchangedRecords, reuse);
        for (auto& layer : layers) layOutLayer(engine, *layer, host->viewport());
        if (pass == 3 || (pass > 0 && !scrollTargetsPending && !anchorsMoved)) break;
        scrollTargetsPending = false;
        const bool targets = root && afterLayout(*this, *root);
        if (!targets && !anchorsMoved && (pass > 0 || !revealCaretInScrollViews(*this))) break;
    }
    // Still settling: the next render goes on.
    if (scrollTargetsPending) lazyRowsMissing = true;
    animatedLastLayout = animating || (animator.enabled() && animator.running());
    revealCaret(*this);
}

namespace {
bool sameLayoutEnv(const Env& a, const Env& b) {
    return a.font == b.font && a.weight == b.weight && a.design == b.design && a.bold == b.bold && a.italic == b.italic &&
           a.monospacedDigits == b.monospacedDigits && a.tracking == b.tracking && a.lineLimit == b.lineLimit &&
           a.lineRange == b.lineRange && a.truncation == b.truncation && a.minimumScaleFactor == b.minimumScaleFactor &&
           a.imageScale == b.imageScale &&
           a.buttonStyle == b.buttonStyle && a.controlSize == b.controlSize && a.toggleStyle == b.toggleStyle &&
           a.pickerStyle == b.pickerStyle && a.listStyle == b.listStyle && a.textFieldStyle == b.textFieldStyle &&
           a.datePickerStyle == b.datePickerStyle && a.labelsHidden == b.labelsHidden && a.inList == b.inList &&
           a.inMenu == b.inMenu && a.textCase == b.textCase && a.scrollContentBottomMargin == b.scrollContentBottomMargin && a.scrollAnchorY == b.scrollAnchorY;
}

bool sameFrame(const FrameOptions& a, const FrameOptions& b) {
    return a.width == b.width && a.height == b.height && a.minWidth == b.minWidth && a.idealWidth == b.idealWidth &&
           a.maxWidth == b.maxWidth && a.minHeight == b.minHeight && a.idealHeight == b.idealHeight &&
           a.maxHeight == b.maxHeight && a.alignment == b.alignment;
}

// Whether a modifier's data can change where or how big its view is laid
// out, or what the animator is told (shadows, opacities, offsets).
bool sameModLayout(const Mod& a, const Mod& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case ModKind::padding: return sameAs<EdgeInsets>(a, b);
    case ModKind::frame:
    case ModKind::flexFrame:
        return sameFrame(a.as<FrameData>().options, b.as<FrameData>().options);
    case ModKind::offset: return sameAs<Point>(a, b);
    case ModKind::fixedSize: {
        auto& x = a.as<FixedSizeData>();
        auto& y = b.as<FixedSizeData>();
        return x.horizontal == y.horizontal && x.vertical == y.vertical;
    }
    case ModKind::layoutPriority:
    case ModKind::opacity:
        return sameAs<double>(a, b);
    case ModKind::aspectRatio: {
        auto& x = a.as<AspectData>();
        auto& y = b.as<AspectData>();
        return x.ratio == y.ratio && x.mode == y.mode;
    }
    case ModKind::background:
    case ModKind::overlay:
    case ModKind::listRowBackground:
        return a.as<BackgroundData>().alignment == b.as<BackgroundData>().alignment;
    case ModKind::shadow: return sameAs<Shadow>(a, b);
    case ModKind::hidden: return sameAs<bool>(a, b);
    case ModKind::listRowInsets: return sameAs<std::optional<EdgeInsets>>(a, b);
    case ModKind::listRowSeparator: return sameAs<Visibility>(a, b);
    case ModKind::transition: return sameAs<Transition>(a, b);
    // The rest decorate, act or present: their views are children of their
    // own, and inherited settings are compared in the environment.
    default: return true;
    }
}
} // namespace

void ViewHost::Impl::markVolatileRecords() {
    std::erase_if(volatileRecords, [&](const std::weak_ptr<Record*>& w) {
        auto live = w.lock();
        if (!live || !*live) return true;
        layoutChanged(**live);
        return false;
    });
}

void ViewHost::Impl::layoutChanged(Record& r) {
    for (Record* x = &r; x && x->markedIn != changeMark; x = x->parent) {
        x->markedIn = changeMark;
        x->layoutEpoch = ++gLayoutEpochs;
        // A sheet's, an alert's or an open menu's content is laid out in its
        // layer: what presents it measures and places nothing of it.
        if (x->parent && x->parent->layer != x->layer) break;
    }
}

void ViewHost::Impl::compareLayout(Record& r, bool fresh, const View& before, const Env* envBefore, const std::string& textBefore) {
    const KindEntries& kind = kindOf(r.kind());
    if (!r.layoutVolatile && kind.layoutVolatile) {
        r.layoutVolatile = true;
        volatileRecords.push_back(r.alive);
    }
    if (fresh || r.layoutVolatile || !envBefore) {
        layoutChanged(r);
        return;
    }
    // A text's shown string (the others show none of their own).
    bool same = r.resolvedText == textBefore;
    if (same && &before.node() != &r.view.node())
        same = before.node().kind == r.kind() && (!kind.sameLayout || kind.sameLayout(before.node(), r.view.node()));
    if (same && before.modifiers() != r.view.modifiers()) {
        std::size_t i = r.mods.size();
        for (const ModLink* l = before.modifiers().get(); same && l; l = l->inner.get())
            same = i > 0 && sameModLayout(l->mod, *r.mods[--i]);
        same = same && i == 0;
    }
    if (same && envBefore != r.env.get()) same = sameLayoutEnv(*envBefore, *r.env);
    if (!same) layoutChanged(r);
}

std::string detail::shownText(const Record& r) {
    switch (r.kind()) {
    case NodeKind::text: return r.resolvedText;
    case NodeKind::textField: return r.data<TextFieldData>().text.get();
    default: break;
    }
    std::string out;
    for (auto& c : r.children) {
        if (c->role != Role::content) continue;
        std::string s = shownText(*c);
        if (s.empty()) continue;
        if (!out.empty()) out += " ";
        out += s;
    }
    return out;
}

namespace {

// Whether a text too wide for one line is cut there: it has a place to
// break (two letters of the Latin alphabet, digits or signs, or a space
// between words; a single letter, emoji or cluster wider than its line
// keeps its line) and no line or paragraph break of its own.
bool cutWhenTooWide(const std::string& text) {
    if (text.find_first_of("\n\r") != std::string::npos || text.find("\xE2\x80\xA8") != std::string::npos ||
        text.find("\xE2\x80\xA9") != std::string::npos)
        return false;
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos && text.find(' ', first) != std::string::npos) return true;
    int ascii = 0;
    for (unsigned char c : text) ascii += c > ' ' && c < 0x7F;
    return ascii >= 2;
}

// The size that fits the text's lines (see fitText).
detail::FittedText fitToLines(const TextMeasurer& measurer, const std::string& text, const Env& env, std::optional<double> width);

} // namespace

double detail::widestWord(const TextMeasurer& measurer, const std::string& text, const Font& font) {
    double widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) widest = std::max(widest, measurer.measure(text.substr(start, end - start), font, std::nullopt, 1).size.width);
        start = end + 1;
    }
    return widest;
}

// A text that may shrink also shrinks where a word of it is wider than its
// line, which would break the word: a wrapped text of several lines at the
// size that fits them and its widest word.
detail::FittedText detail::fitText(const TextMeasurer& measurer, const std::string& text, const Env& env,
                                   std::optional<double> width) {
    FittedText fit = fitToLines(measurer, text, env, width);
    const bool wraps = !env.lineLimit || *env.lineLimit > 1;
    if (!width || !(env.minimumScaleFactor < 1) || !wraps || text.empty() || fit.measured.lines < 2) return fit;
    const double slack = 0.02 + 2e-4 * std::abs(*width);
    double widest = widestWord(measurer, text, fit.font);
    if (widest <= *width + slack) return fit;
    const double least = env.resolvedFont().size * env.minimumScaleFactor;
    Font font = fit.font;
    font.size = std::max(least, std::floor(font.size * *width / widest * 4) / 4);
    while (font.size - 0.25 >= least - 1e-9 && widestWord(measurer, text, font) > *width + slack) font.size -= 0.25;
    return {font, measurer.measure(text, font, width, env.lineLimit)};
}

namespace {

detail::FittedText fitToLines(const TextMeasurer& measurer, const std::string& text, const Env& env, std::optional<double> width) {
    FittedText fit{env.resolvedFont(), {}};
    const bool shrinks = width && env.minimumScaleFactor < 1 && !text.empty();
    // One line without spacing between its letters is as wide as its size
    // says (unhinted metrics scale with the size): the size that fits is
    // read off its width unwrapped at its own size and only that size is
    // shaped (each size shaped is a layout of its own), with the one above it where
    // the estimate is too close to call. A text that trails spaces fits
    // wider than it measures (Pango lets them hang): it is searched, as
    // is one that may not be cut when too wide.
    const bool oneLine = shrinks && env.lineLimit == 1 && fit.font.tracking == 0 && text.back() != ' ' && text.back() != '\t' &&
                         cutWhenTooWide(text);
    double unwrapped = 0;
    if (oneLine) {
        // Whole on one line, it also answers the text measured in any width
        // that holds it.
        unwrapped = measurer.measure(text, fit.font, std::nullopt, env.lineLimit).size.width;
        if (!(unwrapped > 0 && std::isfinite(unwrapped))) unwrapped = 0;
    }
    const double slack = width ? 0.02 + 2e-4 * std::abs(*width) : 0;
    // Clearly wider than its line: not laid out cut at its own size.
    const bool tooWide = unwrapped > 0 && unwrapped > *width + slack;
    if (!tooWide) {
        fit.measured = measurer.measure(text, fit.font, width, env.lineLimit);
        if (!fit.measured.truncated || !shrinks) return fit;
    }
    // The largest size in quarter points below its own that fits. A text
    // placed in the width it answered finds that size again (each larger one
    // did not fit the wider offer, and the one found fits its own width), so
    // what is drawn is what was measured. A text's extent grows with its
    // size (metrics are unhinted), so the sizes that fit are those from one
    // on down: found by halving, first tried where its unwrapped width says,
    // each size tried costing a shaping.
    const double least = fit.font.size * env.minimumScaleFactor;
    const double top = std::ceil(fit.font.size * 4 - 1) / 4;
    std::size_t steps = 0;
    while (top - 0.25 * double(steps) > least) ++steps;
    Font font = fit.font;
    auto sizeAt = [&](std::size_t k) { return std::max(top - 0.25 * double(k), least); };
    auto measureAt = [&](std::size_t k) {
        font.size = sizeAt(k);
        return measurer.measure(text, font, width, env.lineLimit);
    };
    if (unwrapped > 0) {
        const double perPoint = unwrapped / fit.font.size;
        auto estimate = [&](std::size_t k) { return sizeAt(k) * perPoint; };
        std::size_t k = 0;
        while (k < steps && !(estimate(k) <= *width)) ++k;
        if (!measureAt(k).truncated) {
            while (k > 0 && estimate(k - 1) <= *width + slack && !measureAt(k - 1).truncated) --k;
        } else {
            while (k < steps && measureAt(++k).truncated) {
            }
        }
        TextMeasurer::Result found = measureAt(k);
        return {font, found};
    }
    // The least size is taken to fit until tried: the search ends on it
    // only when every larger size was cut short, and then it is measured
    // (cut short there too, it is cut short at every size), so a text that
    // fits larger never shapes the least size.
    std::optional<std::size_t> next;
    {
        Font whole = fit.font;
        const double wide = measurer.measure(text, whole, std::nullopt, env.lineLimit).size.width;
        const double lines = std::max(1, env.lineLimit.value_or(1));
        if (wide > 0 && std::isfinite(wide)) {
            const double guess = fit.font.size * *width * lines / wide;
            if (std::isfinite(guess)) next = std::size_t(std::clamp(std::ceil((top - guess) * 4 - 1e-9), 0.0, double(steps)));
        }
    }
    std::size_t lo = 0, hi = steps;  // sizeAt(hi) fits; none above sizeAt(lo) does
    for (int tries = 0; lo < hi; ++tries) {
        std::size_t k = next && tries < 2 ? std::clamp(*next, lo, hi - 1) : lo + (hi - lo) / 2;
        if (!measureAt(k).truncated) {
            hi = k;
            next = k ? k - 1 : 0;
        } else {
            lo = k + 1;
            next = k + 1;
        }
    }
    TextMeasurer::Result found = measureAt(hi);
    return {font, found};
}

} // namespace

} // namespace tundo::platform::ui
