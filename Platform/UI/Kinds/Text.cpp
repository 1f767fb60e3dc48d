// Texts: localised or verbatim runs, each with its own styling, wrapped to
// their lines and shrunk to fit where the environment allows it.

#include "Platform/UI/Kinds/Text.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/detail/Rebuild.h"

#include "Platform/Text/CaseMapping.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>
#include <cmath>

#include <stdexcept>

namespace tundo::platform::ui {

using namespace detail;

View Text(const LocalizedString& text) { return makeNode(NodeKind::text, TextData{{TextRun{TextValue{text, {}}, nullptr}}}); }
View Text(const std::string& verbatim) {
    return makeNode(NodeKind::text, TextData{{TextRun{TextValue{std::nullopt, verbatim}, nullptr}}});
}

View operator+(const View& a, const View& b) {
    if (a.node().kind != NodeKind::text || b.node().kind != NodeKind::text)
        throw std::logic_error("only texts can be concatenated");
    TextData joined;
    for (const View* part : {&a, &b}) {
        for (const TextRun& run : nodeData<TextData>(part->node()).runs) {
            TextRun r = run;
            // The part's own modifiers style its runs, outside any run styling.
            if (part->modifiers()) {
                std::vector<const ModLink*> chain;
                for (const ModLink* l = part->modifiers().get(); l; l = l->inner.get()) chain.push_back(l);
                std::shared_ptr<const ModLink> mods = r.mods;
                for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                    mods = std::make_shared<ModLink>(ModLink{(*it)->mod, mods});
                r.mods = mods;
            }
            joined.runs.push_back(std::move(r));
        }
    }
    return makeNode(NodeKind::text, std::move(joined));
}

namespace detail {

namespace {

// Its runs' texts resolved into the text it shows, in the environment's
// case (by the Unicode rules: accented letters change case too).
void rebuildText(Rebuild& b, Record& r) {
    b.textBefore = std::move(r.resolvedText);
    r.resolvedText.clear();
    for (const TextRun& run : r.data<TextData>().runs) r.resolvedText += run.text.resolve();
    if (r.env->textCase != TextCase::none)
        r.resolvedText = r.env->textCase == TextCase::uppercase ? uppercasedText(r.resolvedText) : lowercasedText(r.resolvedText);
}

// Its lines at the widths it was last measured across. A stack offers a
// text its ideal height, its least and its share at one width, and a row
// its widths at each height it is offered: each width is measured once (a
// text is measured again only to cut the lines a height has no room for).
struct MeasuredLines final : KindState {
    static constexpr std::size_t kept = 4;
    std::uint64_t pass = 0, epoch = 0;
    double atMost = 0;
    struct Lines {
        std::optional<double> width;
        TextMeasurer::Result full;
    };
    std::vector<Lines> widths;
    std::size_t next = 0;
};

// Placed inside a group that shares its texts' scale, at the size shared.
Size measureText(LayoutEngine& engine, Record& r, ProposedSize p) {
    const double atMost = engine.sharedTextSize(r);
    auto& m = r.state<MeasuredLines>();
    if (m.pass == 0 || !engine.keptFrom(m.pass) || m.epoch != r.layoutEpoch || m.atMost != atMost) {
        m.widths.clear();
        m.next = 0;
        m.pass = engine.pass();
        m.epoch = r.layoutEpoch;
        m.atMost = atMost;
    }
    // Unbounded is no width to wrap in.
    const std::optional<double> width = p.width && std::isfinite(*p.width) ? p.width : std::nullopt;
    auto known = std::find_if(m.widths.begin(), m.widths.end(), [&](const auto& l) { return l.width == width; });
    if (known == m.widths.end()) {
        MeasuredLines::Lines lines{width, engine.measureText(r.resolvedText, *r.env, width, atMost)};
        if (m.widths.size() < MeasuredLines::kept) {
            m.widths.push_back(std::move(lines));
            known = m.widths.end() - 1;
        } else {
            known = m.widths.begin() + std::ptrdiff_t(m.next);
            *known = std::move(lines);
            m.next = (m.next + 1) % MeasuredLines::kept;
        }
    }
    return engine.cutToHeight(r.resolvedText, *r.env, p, atMost, known->full);
}

void drawText(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    p.text(rect, r.resolvedText, env);
    // Shrunk to its own width as layout shrank it to the width offered.
    if (env.minimumScaleFactor < 1) {
        p.last().font = fitText(p.measurer(), r.resolvedText, env, rect.width).font;
        // Or smaller, at the size the texts beside it share.
        const auto& shared = p.host().sharedTextSizes;
        if (auto it = shared.find(r.serial); it != shared.end()) p.last().font.size = std::min(p.last().font.size, it->second);
    }
}

std::string shownLabel(const Record& r) { return r.resolvedText; }
void textKeys(const Record& r, std::vector<std::string>& keys) {
    for (auto& run : r.data<TextData>().runs)
        if (run.text.localized) keys.push_back(run.text.localized->key);
}

} // namespace

constinit const KindEntries textKind{.rebuild = rebuildText,
                                     .measure = measureText,
                                     .draw = drawText,
                                     .label = shownLabel,
                                     .textKeys = textKeys};

} // namespace detail

} // namespace tundo::platform::ui
