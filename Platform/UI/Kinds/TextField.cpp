// Text fields, secure fields and text editors: a binding's text, its
// placeholder while empty, and while edited a caret and selection
// (TextFieldEditing.cpp holds the editing).

#include "Platform/UI/Kinds/TextField.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>

namespace tundo::platform::ui {

using namespace detail;

View TextField(const LocalizedString& placeholder, Binding<std::string> text) {
    return makeNode(NodeKind::textField, TextFieldData{placeholder, std::move(text), false, false, false});
}
View TextField(const LocalizedString& placeholder, Binding<std::string> text, Axis axis) {
    return makeNode(NodeKind::textField, TextFieldData{placeholder, std::move(text), false, axis == Axis::vertical, false});
}
View SecureField(const LocalizedString& placeholder, Binding<std::string> text) {
    return makeNode(NodeKind::textField, TextFieldData{placeholder, std::move(text), true, false, false});
}
View TextEditor(Binding<std::string> text) {
    return makeNode(NodeKind::textField, TextFieldData{LKey(""), std::move(text), false, true, true});
}

namespace detail {

EdgeInsets fieldPadding(const Env& env) {
    if (env.textFieldStyle == TextFieldStyle::roundedBorder) return {7, 6, 7, 6};
    return {};
}

namespace {

Size measureField(LayoutEngine& engine, Record& field, ProposedSize p) {
    const Record* r = &field;
    const TextMeasurer& measurer = engine.measurer();
    auto& d = r->data<TextFieldData>();
    const Env& env = *r->env;
    EdgeInsets e = fieldPadding(env);
    Font font = env.resolvedFont();
    auto line = measurer.measure("X", font, std::nullopt, 1).size.height;
    if (d.editor) return {finiteOr(p.width, 100), finiteOr(p.height, line * 3)};
    std::string shown = d.text.get();
    if (shown.empty()) shown = d.placeholder.resolve();
    // A field takes the width it is offered, an unbounded offer too, so a
    // stack counts it among the views that grow and gives it the room its
    // other children leave, whatever its text; asked for its ideal size,
    // it is as wide as its text.
    std::optional<double> offered = shrink(p.width, e.leading + e.trailing);
    double innerW = offered ? *offered : measurer.measure(shown, font, std::nullopt, 1).size.width;
    double h = line;
    if (d.vertical) {
        // Empty, it has the lines of its whole hint.
        const std::string& lined = d.text.get().empty() ? (shown.empty() ? std::string(" ") : shown) : d.text.get();
        int lines = measurer.measure(lined, font, innerW, std::nullopt).lines;
        int lo = env.lineRange ? env.lineRange->first : 1;
        int hi = env.lineRange ? env.lineRange->second : (env.lineLimit ? *env.lineLimit : lines);
        h = line * std::clamp(lines, lo, std::max(lo, hi));
    }
    return {innerW + e.leading + e.trailing, h + e.top + e.bottom};
}

// Its text (or placeholder) and, while it is edited, the selection behind
// the text, the composition's underline and the caret, all scrolled with
// the text and clipped to the field.
void drawFieldText(Painter& p, const Record& r, const Env& env) {
    FieldText ft = fieldText(p.host(), r);
    const TextMeasurer& measurer = p.measurer();
    Env fieldEnv = env;
    fieldEnv.multilineAlignment = TextAlignment::leading;
    std::optional<ShapeStyle> placeholderStyle;
    if (ft.placeholder) placeholderStyle = ShapeStyle(Color::placeholderText);
    Rect textRect{ft.origin.x, ft.origin.y, ft.inner.width, ft.inner.height};
    if (ft.multiline) {
        // Lines start at the top of the field, however tall it is.
        double h = measurer.measure(ft.shown, ft.font, ft.wrap, ft.editing ? std::nullopt : env.lineLimit).size.height;
        textRect.height = ft.editing ? h : std::min(ft.inner.height, h);
        if (ft.editing) fieldEnv.lineLimit = std::nullopt;
    } else {
        fieldEnv.lineLimit = 1;
        textRect.height = std::min(ft.inner.height, ft.lineHeight);
        if (ft.placeholder) {
            // A hint longer than its line shrinks to fit it, as far as 70 %,
            // centred on the line.
            Env hint = fieldEnv;
            hint.minimumScaleFactor = std::min(hint.minimumScaleFactor, 0.7);
            const FittedText fit = fitText(measurer, ft.shown, hint, textRect.width);
            if (fit.font.size < ft.font.size) {
                fieldEnv.font = fit.font;
                textRect.y += std::max(0.0, (textRect.height - fit.measured.size.height) / 2);
                textRect.height = std::min(textRect.height, fit.measured.size.height);
            }
        }
        if (ft.editing) {
            // The whole line, scrolled so the caret shows.
            textRect.height = ft.lineHeight;
            textRect.width = std::max(ft.inner.width, measurer.measure(ft.shown, ft.font, std::nullopt, 1).size.width + ft.font.size);
        }
    }
    if (!ft.editing) {
        p.text(textRect, ft.shown, fieldEnv, placeholderStyle);
        return;
    }
    const EditState& e = editState(r);
    Color tint = env.tint.value_or(Color::accentColor);
    p.clip(ft.inner, Rectangle());
    auto span = [&](std::size_t from, std::size_t to, bool underline) {
        Rect a = measurer.caretRect(ft.shown, ft.font, ft.wrap, from);
        Rect b = measurer.caretRect(ft.shown, ft.font, ft.wrap, to);
        auto bar = [&](double x0, double x1, double y, double h) {
            if (x1 <= x0) return;
            if (underline) p.fill({ft.origin.x + x0, ft.origin.y + y + h - 1.5, x1 - x0, 1.5}, tint, Rectangle());
            else p.fill({ft.origin.x + x0, ft.origin.y + y, x1 - x0, h}, tint.opacity(0.3), Rectangle());
        };
        if (std::abs(a.y - b.y) < 0.5) {
            bar(a.x, b.x, a.y, a.height);
            return;
        }
        double right = std::max(ft.inner.width, a.x + 4);
        bar(a.x, right, a.y, a.height);
        for (double y = a.y + a.height; y + 0.5 < b.y; y += a.height) bar(0, ft.inner.width, y, a.height);
        bar(0, b.x, b.y, b.height);
    };
    if (!ft.placeholder && e.composition.empty() && e.caret != e.anchor)
        span(shownIndex(r, std::min(e.caret, e.anchor)), shownIndex(r, std::max(e.caret, e.anchor)), false);
    p.text(textRect, ft.shown, fieldEnv, placeholderStyle);
    if (!ft.placeholder && !e.composition.empty()) {
        std::size_t from = shownIndex(r, e.caret);
        span(from, std::min(from + e.composition.size(), ft.shown.size()), true);
    }
    std::size_t caretAt = ft.placeholder ? 0 : shownIndex(r, e.caret);
    if (!ft.placeholder) caretAt = std::min(ft.shown.size(), caretAt + e.composition.size());
    Rect c = measurer.caretRect(ft.placeholder ? std::string() : ft.shown, ft.font, ft.wrap, caretAt);
    p.fill({ft.origin.x + c.x, ft.origin.y + c.y, 2, c.height > 0 ? c.height : ft.lineHeight}, tint, Rectangle());
    p.unclip();
}

void drawTextField(Painter& p, const Record& r) {
    const Env& env = *r.env;
    // A bordered field's edge in grey, at 3:1 on any row.
    if (env.textFieldStyle == TextFieldStyle::roundedBorder) p.stroke(r.contentFrame, Color::gray, RoundedRectangle(5), 1);
    drawFieldText(p, r, env);
}

// Its text and where it sits, and while edited the caret, selection and composition.
void textFieldDrawnValues(const ViewHost::Impl& im, const Record& r, std::string& key) {
    FieldText ft = fieldText(im, r);
    keyOf(key, ft.shown);
    keyOf(key, ft.inner);
    keyOf(key, ft.origin);
    keyOf(key, ft.lineHeight);
    keyOf(key, ft.wrap);
    keyOf(key, ft.multiline);
    keyOf(key, ft.editing);
    keyOf(key, ft.placeholder);
    if (ft.editing) {
        keyOf(key, editState(r).caret);
        keyOf(key, editState(r).anchor);
        keyOf(key, editState(r).composition);
    }
}

void tapTextField(Tap& tap, Record& r) { tap.host.focus(&r); }

// Its text as shown (a secure field's masked), with the caret and
// selection while it is edited.
void textFieldAccessible(const ViewHost::Impl& im, const Record& r, AccessibleNode& n) {
    const auto& d = r.data<TextFieldData>();
    n.role = d.secure ? AccessibleRole::passwordText : AccessibleRole::entry;
    n.states |= (d.editor || d.vertical) ? AccessibleState::multiLine : AccessibleState::singleLine;
    if (im.isEnabled(&r)) n.states |= AccessibleState::editable | AccessibleState::focusable;
    const bool editing = im.editingField == r.serial && im.focusedField == r.serial;
    const std::string& text = editing ? editState(r).knownText : d.text.get();
    AccessibleNode::Text t;
    std::size_t caret = editing ? std::min(editState(r).caret, text.size()) : text.size();
    std::size_t anchor = editing ? std::min(editState(r).anchor, text.size()) : caret;
    if (d.secure) {
        // One bullet per character, the offsets counted in them.
        auto masked = [&](std::size_t bytes) {
            std::size_t chars = 0;
            for (std::size_t i = 0; i < bytes; ++i) chars += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            return chars * 3;  // "\u2022" is three bytes
        };
        std::size_t chars = 0;
        for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        for (std::size_t i = 0; i < chars; ++i) t.text += "\u2022";
        caret = masked(caret);
        anchor = masked(anchor);
    } else {
        t.text = text;
    }
    t.caret = caret;
    t.selectionStart = std::min(caret, anchor);
    t.selectionEnd = std::max(caret, anchor);
    // A reader reads an editor by its lines as shown, wrapped at its width.
    if (has(n.states, AccessibleState::multiLine) && !t.text.empty()) {
        const FieldText ft = fieldText(im, r);
        const TextMeasurer& m = im.host->textMeasurer();
        if (!ft.placeholder && ft.shown == t.text)
            for (std::size_t start : m.lineStarts(ft.shown, ft.font, ft.wrap)) {
                const Rect c = m.caretRect(ft.shown, ft.font, ft.wrap, start);
                t.lines.push_back({start, {ft.origin.x, ft.origin.y + c.y, ft.inner.width, c.height}});
            }
    }
    n.text = std::move(t);
}

std::string placeholderLabel(const Record& r) { return r.data<TextFieldData>().placeholder.resolve(); }
std::string textFieldTestValue(const Record& r) { return r.data<TextFieldData>().text.get(); }
void placeholderKey(const Record& r, std::vector<std::string>& keys) { keys.push_back(r.data<TextFieldData>().placeholder.key); }

} // namespace

constinit const KindEntries textFieldKind{.control = true,
                                          .measure = measureField,
                                          .layoutVolatile = true,
                                          .draw = drawTextField,
                                          .drawsLive = true,
                                          .drawnValues = textFieldDrawnValues,
                                          .drawsPlacesOfItsOwn = always,
                                          .tap = tapTextField,
                                          .wheel = scrollField,
                                          .accessible = textFieldAccessible,
                                          .label = placeholderLabel,
                                          .testValue = textFieldTestValue,
                                          .textKeys = placeholderKey};

} // namespace detail

} // namespace tundo::platform::ui
