// Editing inside a text field: the caret and selection of the field that has
// the keyboard, the commands that move and edit them, the clipboard, an
// input method's composition, and where the text sits inside the field.

#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/TextEditing.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/Kinds/TextField.h"

#include <algorithm>
#include <cmath>

namespace tundo::platform::ui {

using namespace detail;

namespace {

// A secure field shows one bullet per character.
const std::string kBullet = "\u2022";
constexpr double caretWidth = 2;

bool isMultiline(const Record& field) {
    auto& d = field.data<TextFieldData>();
    return d.editor || d.vertical;
}

// The raw shown text: the composition put in at the caret.
std::string withComposition(const Record& field, const std::string& value) {
    const EditState& e = editState(field);
    if (e.composition.empty()) return value;
    std::size_t at = std::min(e.caret, value.size());
    return value.substr(0, at) + e.composition + value.substr(at);
}

std::string masked(const std::string& raw) {
    std::string out;
    std::size_t n = editing::graphemeCount(raw, 0, raw.size());
    out.reserve(n * kBullet.size());
    for (std::size_t i = 0; i < n; ++i) out += kBullet;
    return out;
}

// The field with the keyboard, its edit state brought up to date with the
// text its binding holds now.
Record* editedField(ViewHost::Impl& im) {
    Record* field = im.record(im.focusedField);
    if (!field || field->kind() != NodeKind::textField || !im.isEnabled(field)) return nullptr;
    // Under an alert, sheet or menu the field keeps its caret but takes no keys.
    if (field->layer != im.topLayer()) return nullptr;
    EditState& e = editState(*field);
    std::string text = field->data<TextFieldData>().text.get();
    if (im.editingField != field->serial || e.knownText != text) {
        // Newly edited, or changed from outside: the caret goes to the end.
        bool fresh = im.editingField != field->serial;
        im.editingField = field->serial;
        e.knownText = text;
        e.caret = e.anchor = text.size();
        e.composition.clear();
        e.goalX.reset();
        e.reveal = true;
        if (fresh) e.scroll = {};
        // The steps to undo were of another text.
        e.undo.clear();
        e.redo.clear();
        e.run = EditState::Run::none;
    }
    e.caret = editing::graphemeBoundaryAtOrBefore(text, e.caret);
    e.anchor = editing::graphemeBoundaryAtOrBefore(text, e.anchor);
    return field;
}

// Sets the field's text and puts the caret at `caret`, selection gone.
void replaceText(ViewHost& host, Record& field, const std::string& text, std::size_t caret) {
    auto& binding = field.data<TextFieldData>().text;
    binding.set(text);
    EditState& e = editState(field);
    e.knownText = binding.get();
    if (e.knownText != text) caret = e.knownText.size();  // the binding took another value
    e.caret = e.anchor = std::min(caret, e.knownText.size());
    e.goalX.reset();
    e.reveal = true;
    HostAccess::impl(host).fieldTextSet();
}

std::pair<std::size_t, std::size_t> selection(const EditState& e) { return {std::min(e.caret, e.anchor), std::max(e.caret, e.anchor)}; }

// The most steps a field keeps to undo.
constexpr std::size_t kUndoLimit = 100;

using Run = EditState::Run;

// Before an edit: a new step to undo, unless the edit goes on with the run
// of the last one (typing on where the typing ended, deleting on the same
// way). A secure field keeps none: its text is not to be kept around.
void recordStep(Record& field, Run run) {
    EditState& e = editState(field);
    if (field.data<TextFieldData>().secure) {
        e.undo.clear();
        e.redo.clear();
        e.run = Run::none;
        return;
    }
    const bool goesOn = run != Run::none && e.run == run && e.caret == e.anchor && e.caret == e.runEnd && !e.undo.empty();
    if (!goesOn) {
        e.undo.push_back({e.knownText, e.caret, e.anchor});
        if (e.undo.size() > kUndoLimit) e.undo.erase(e.undo.begin());
    }
    e.redo.clear();
    e.run = run;
}

// After the edit: where the next one must go on for the run to grow.
void endStep(Record& field) { editState(field).runEnd = editState(field).caret; }

// A step ends when the caret or the selection moves by itself.
void endRun(Record& field) { editState(field).run = Run::none; }

// The text offset at a window point inside the field.
std::size_t indexAtPoint(const ViewHost::Impl& im, const Record& field, Point p) {
    FieldText ft = fieldText(im, field);
    if (ft.placeholder) return 0;
    std::size_t shown = im.host->textMeasurer().indexAt(ft.shown, ft.font, ft.wrap, {p.x - ft.origin.x, p.y - ft.origin.y});
    return textIndex(field, shown);
}

} // namespace

// ---- where the text sits ------------------------------------------------------------------

FieldText detail::fieldText(const ViewHost::Impl& im, const Record& field) {
    FieldText ft;
    auto& d = field.data<TextFieldData>();
    const Env& env = *field.env;
    const TextMeasurer& measurer = im.host->textMeasurer();
    EdgeInsets e = fieldPadding(env);
    Rect rect = field.contentFrame;
    ft.inner = {rect.x + e.leading, rect.y + e.top, std::max(0.0, rect.width - e.leading - e.trailing),
                std::max(0.0, rect.height - e.top - e.bottom)};
    ft.font = env.resolvedFont();
    ft.multiline = isMultiline(field);
    ft.lineHeight = measurer.measure("X", ft.font, std::nullopt, 1).size.height;
    ft.editing = im.focusedField == field.serial && im.editingField == field.serial;
    std::string value = d.text.get();
    std::string raw = ft.editing ? withComposition(field, value) : value;
    ft.placeholder = raw.empty();
    ft.shown = ft.placeholder ? d.placeholder.resolve() : d.secure ? masked(raw) : raw;
    if (ft.multiline) ft.wrap = ft.inner.width;
    ft.origin = {ft.inner.x, ft.inner.y};
    if (ft.editing) {
        ft.origin.x -= editState(field).scroll.x;
        ft.origin.y -= editState(field).scroll.y;
    }
    return ft;
}

std::size_t detail::shownIndex(const Record& field, std::size_t textIndex) {
    const EditState& e = editState(field);
    std::size_t raw = textIndex <= e.caret ? textIndex : textIndex + e.composition.size();
    if (!field.data<TextFieldData>().secure) return raw;
    std::string value = withComposition(field, field.data<TextFieldData>().text.get());
    return editing::graphemeCount(value, 0, raw) * kBullet.size();
}

std::size_t detail::textIndex(const Record& field, std::size_t shownIndex) {
    const EditState& e = editState(field);
    std::string value = field.data<TextFieldData>().text.get();
    std::size_t raw = shownIndex;
    if (field.data<TextFieldData>().secure)
        raw = editing::advanceGraphemes(withComposition(field, value), 0, shownIndex / kBullet.size());
    if (raw <= e.caret || e.composition.empty()) return std::min(raw, value.size());
    if (raw < e.caret + e.composition.size()) return e.caret;
    return std::min(raw - e.composition.size(), value.size());
}

namespace {

// The innermost vertical scroll view, list or form around the field.
Record* verticalScroller(Record& field) {
    for (Record* s = field.parent; s; s = s->parent)
        if (scrollsVertically(*s)) return s;
    return nullptr;
}

// Scrolls the field's text so its caret is in view (when it moved or the
// field's room changed); where the caret is then, in window points.
Rect scrollTextToCaret(ViewHost::Impl& im, Record& field) {
    EditState& e = editState(field);
    FieldText ft = fieldText(im, field);
    // A field made narrower or shorter (the window resized) keeps its caret in view.
    const Size room{ft.inner.width, ft.inner.height};
    if (room != e.scrolledIn) e.reveal = true;
    e.scrolledIn = room;
    const TextMeasurer& m = im.host->textMeasurer();
    Rect caret = m.caretRect(ft.shown, ft.font, ft.wrap, ft.placeholder ? 0 : shownIndex(field, e.caret));
    if (ft.multiline) {
        double content = m.measure(ft.shown, ft.font, ft.wrap, std::nullopt).size.height;
        if (e.reveal) {
            if (caret.maxY() - e.scroll.y > ft.inner.height) e.scroll.y = caret.maxY() - ft.inner.height;
            if (caret.y < e.scroll.y) e.scroll.y = caret.y;
        }
        e.scroll.y = std::clamp(e.scroll.y, 0.0, std::max(0.0, content - ft.inner.height));
        e.scroll.x = 0;
    } else {
        if (e.reveal) {
            if (caret.x + caretWidth - e.scroll.x > ft.inner.width) e.scroll.x = caret.x + caretWidth - ft.inner.width;
            if (caret.x < e.scroll.x) e.scroll.x = caret.x;
        }
        double content = m.caretRect(ft.shown, ft.font, std::nullopt, ft.shown.size()).x + caretWidth;
        e.scroll.x = std::clamp(e.scroll.x, 0.0, std::max(0.0, content - ft.inner.width));
        e.scroll.y = 0;
    }
    return {ft.inner.x + caret.x - e.scroll.x, ft.inner.y + caret.y - e.scroll.y, caretWidth, caret.height};
}

} // namespace

bool detail::revealCaretInScrollViews(ViewHost::Impl& im) {
    Record* field = editedField(im);
    if (!field || !field->laidOut) return false;
    Rect caret = scrollTextToCaret(im, *field);
    if (!editState(*field).reveal) return false;
    // The innermost scroll view around the field scrolls only as far as
    // showing the whole field needs (its row, else its frame, else its box),
    // as a phone brings a field out from under the keyboard; a field taller
    // than the view (a long editor) shows the caret's line instead.
    if (Record* s = verticalScroller(*field)) {
        const Rect view = unobscuredFrame(*s);
        Rect shown = caret;
        std::vector<Rect> whole;
        // In a list or form, the row holding the field (its insets too).
        for (Record* x = field; x && x != s; x = x->parent)
            if (x->listRow) {
                whole.push_back(*x->listRow);
                break;
            }
        whole.push_back(field->frame);
        whole.push_back(field->contentFrame);
        for (const Rect& r : whole)
            if (r.height <= view.height + 1e-6) {
                shown = {r.x, std::min(r.y, caret.y), r.width, std::max(r.maxY(), caret.maxY()) - std::min(r.y, caret.y)};
                break;
            }
        double by = 0;
        if (shown.maxY() > view.maxY()) by = shown.maxY() - view.maxY();
        if (shown.y - by < view.y) by = shown.y - view.y;
        if (by == 0) return false;
        double before = s->scrollOffset.y;
        s->scrollOffset.y = std::max(0.0, before + by);
        return s->scrollOffset.y != before;
    }
    return false;
}

void detail::revealCaret(ViewHost::Impl& im) {
    Record* field = editedField(im);
    if (!field || !field->laidOut) return;
    scrollTextToCaret(im, *field);
    editState(*field).reveal = false;
}

// ---- editing commands -----------------------------------------------------------------------

std::string HostInput::EditingState::selectedText() const {
    std::size_t a = std::min(caret, anchor), b = std::max(caret, anchor);
    return text.substr(a, b - a);
}

namespace {

bool insertInField(ViewHost& host, const std::string& text, Run run) {
    auto& im = HostAccess::impl(host);
    Record* field = editedField(im);
    if (!field) return false;
    EditState& e = editState(*field);
    e.composition.clear();
    auto [a, b] = selection(e);
    std::string value = e.knownText;
    // Every kind of line break (CR LF, a lone CR, the Unicode separators)
    // is a '\n' here, the one break the field's lines and carets know; a
    // one-line field has no second line to show them on, so each is a
    // space there, keeping the words on either side apart.
    std::string inserted = editing::normalizedLineBreaks(text);
    if (!isMultiline(*field)) std::replace(inserted.begin(), inserted.end(), '\n', ' ');
    value.replace(a, b - a, inserted);
    recordStep(*field, run);
    replaceText(host, *field, value, a + inserted.size());
    endStep(*field);
    return true;
}

bool deleteBackwardInField(ViewHost& host, bool word, Run run) {
    auto& im = HostAccess::impl(host);
    Record* field = editedField(im);
    if (!field) return false;
    EditState& e = editState(*field);
    auto [a, b] = selection(e);
    std::string value = e.knownText;
    if (a == b) {
        if (a == 0) return true;
        // A secure field's words are not to be guessed from its bullets.
        a = word && !field->data<TextFieldData>().secure ? editing::previousWordStart(value, b) : editing::previousGrapheme(value, b);
    }
    value.erase(a, b - a);
    recordStep(*field, run);
    replaceText(host, *field, value, a);
    endStep(*field);
    return true;
}

} // namespace

namespace {

// What a field's keypad can type: a number pad has digits, a decimal pad
// digits and its separators, a phone pad what a phone number is dialled
// with. Keys a person's pad does not have type nothing there, as on the
// devices whose pads these stand for; a paste goes in as it is.
std::string typedOnPad(KeyboardType pad, const std::string& text) {
    const auto keeps = [pad](char c) {
        const bool digit = c >= '0' && c <= '9';
        switch (pad) {
        case KeyboardType::numberPad: return digit;
        case KeyboardType::decimalPad: return digit || c == '.' || c == ',';
        case KeyboardType::phonePad: return digit || std::string_view("+*#,;() -").find(c) != std::string_view::npos;
        default: return true;
        }
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Only ASCII is on a pad; a longer UTF-8 sequence is one key it lacks.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        if (length == 1 && keeps(text[i])) out += text[i];
        else if (pad != KeyboardType::numberPad && pad != KeyboardType::decimalPad && pad != KeyboardType::phonePad)
            out += text.substr(i, length);
        i += length;
    }
    return out;
}

} // namespace

bool HostInput::insertText(const std::string& text) {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    if (!field) return false;
    const std::string typed = typedOnPad(field->env->keyboardType, text);
    // A key the pad lacks is still the field's key: it types nothing.
    if (typed.empty() && !text.empty()) return true;
    return insertInField(host_, typed, Run::typing);
}

bool HostInput::deleteBackward(bool word) { return deleteBackwardInField(host_, word, Run::deletingBackward); }

bool HostInput::deleteForward(bool word) {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    if (!field) return false;
    EditState& e = editState(*field);
    auto [a, b] = selection(e);
    std::string value = e.knownText;
    if (a == b) {
        if (b >= value.size()) return true;
        b = word && !field->data<TextFieldData>().secure ? editing::nextWordEnd(value, a) : editing::nextGrapheme(value, a);
    }
    value.erase(a, b - a);
    recordStep(*field, Run::deletingForward);
    replaceText(host_, *field, value, a);
    endStep(*field);
    return true;
}

bool HostInput::moveCaret(CaretMove move, bool extend) {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    if (!field) return false;
    EditState& e = editState(*field);
    const std::string& value = e.knownText;
    bool secure = field->data<TextFieldData>().secure;
    auto [a, b] = selection(e);
    std::size_t to = e.caret;
    std::optional<double> goal;
    auto visual = [&](double dy) -> std::size_t {
        FieldText ft = fieldText(im, *field);
        const TextMeasurer& m = im.host->textMeasurer();
        Rect c = m.caretRect(ft.shown, ft.font, ft.wrap, shownIndex(*field, e.caret));
        goal = e.goalX.value_or(c.x);
        double y = c.y + c.height / 2 + dy;
        if (y < 0) return 0;
        double height = m.measure(ft.shown, ft.font, ft.wrap, std::nullopt).size.height;
        if (y > height) return value.size();
        return textIndex(*field, m.indexAt(ft.shown, ft.font, ft.wrap, {*goal, y}));
    };
    auto lineEdge = [&](bool end) -> std::size_t {
        if (!isMultiline(*field)) return end ? value.size() : 0;
        FieldText ft = fieldText(im, *field);
        const TextMeasurer& m = im.host->textMeasurer();
        Rect c = m.caretRect(ft.shown, ft.font, ft.wrap, shownIndex(*field, e.caret));
        std::size_t at = textIndex(*field, m.indexAt(ft.shown, ft.font, ft.wrap, {end ? 1e9 : -1e9, c.y + c.height / 2}));
        // The end of a wrapped line sits before the space that wrapped it.
        if (end && at > 0 && at < value.size() && value[at - 1] == ' ' && at != editing::lineEnd(value, at)) --at;
        return at;
    };
    switch (move) {
    case CaretMove::left: to = !extend && a != b ? a : editing::previousGrapheme(value, e.caret); break;
    case CaretMove::right: to = !extend && a != b ? b : editing::nextGrapheme(value, e.caret); break;
    case CaretMove::wordLeft: to = secure ? 0 : editing::previousWordStart(value, e.caret); break;
    case CaretMove::wordRight: to = secure ? value.size() : editing::nextWordEnd(value, e.caret); break;
    case CaretMove::up:
        if (!isMultiline(*field)) to = 0;
        else to = visual(-fieldText(im, *field).lineHeight);
        break;
    case CaretMove::down:
        if (!isMultiline(*field)) to = value.size();
        else to = visual(fieldText(im, *field).lineHeight);
        break;
    case CaretMove::lineStart: to = lineEdge(false); break;
    case CaretMove::lineEnd: to = lineEdge(true); break;
    case CaretMove::textStart: to = 0; break;
    case CaretMove::textEnd: to = value.size(); break;
    }
    e.caret = to;
    if (!extend) e.anchor = to;
    e.goalX = goal;
    e.reveal = true;
    endRun(*field);
    host_.invalidate();
    return true;
}

bool HostInput::selectAll() {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    if (!field) return false;
    editState(*field).anchor = 0;
    editState(*field).caret = editState(*field).knownText.size();
    editState(*field).reveal = true;
    endRun(*field);
    host_.invalidate();
    return true;
}

bool HostInput::copy() {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    if (!field || field->data<TextFieldData>().secure) return false;
    auto [a, b] = selection(editState(*field));
    if (a == b) return false;
    Pasteboard::general().setString(editState(*field).knownText.substr(a, b - a));
    return true;
}

bool HostInput::cut() {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    if (!field || field->data<TextFieldData>().secure) return false;
    if (!copy()) return false;
    return deleteBackwardInField(host_, false, Run::none);
}

bool HostInput::paste() {
    auto& im = HostAccess::impl(host_);
    if (!editedField(im)) return false;
    auto text = Pasteboard::general().string();
    if (!text || text->empty()) return false;
    return insertInField(host_, *text, Run::none);
}

namespace {

// Undo and redo: the field goes back to the snapshot on top of `from`, and
// what it showed goes on top of `to`.
bool stepThrough(ViewHost& host, bool back) {
    auto& im = HostAccess::impl(host);
    Record* field = editedField(im);
    if (!field) return false;
    EditState& e = editState(*field);
    auto& from = back ? e.undo : e.redo;
    auto& to = back ? e.redo : e.undo;
    if (from.empty()) return false;
    e.composition.clear();
    to.push_back({e.knownText, e.caret, e.anchor});
    EditState::Snapshot shown = std::move(from.back());
    from.pop_back();
    replaceText(host, *field, shown.text, shown.caret);
    if (e.knownText == shown.text) e.anchor = std::min(shown.anchor, e.knownText.size());
    endRun(*field);
    return true;
}

} // namespace

bool HostInput::undo() { return stepThrough(host_, true); }
bool HostInput::redo() { return stepThrough(host_, false); }

bool HostInput::setComposition(const std::string& text) {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    // Nothing is composed in a secure field: its text shows only as bullets.
    if (!field || field->data<TextFieldData>().secure) return false;
    EditState& e = editState(*field);
    if (!text.empty() && e.composition.empty() && e.caret != e.anchor) {
        // Composing over a selection replaces it.
        auto [a, b] = selection(e);
        std::string value = e.knownText;
        value.erase(a, b - a);
        // One step with the text it commits.
        recordStep(*field, Run::typing);
        replaceText(host_, *field, value, a);
        endStep(*field);
    }
    e.composition = text;
    e.reveal = true;
    host_.invalidate();
    return true;
}

std::optional<HostInput::EditingState> HostInput::editingState() const {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    if (!field) return std::nullopt;
    const EditState& e = editState(*field);
    return EditingState{e.knownText, e.caret, e.anchor, e.composition};
}

std::optional<Rect> HostInput::caretRect() const {
    auto& im = HostAccess::impl(host_);
    Record* field = editedField(im);
    if (!field || !field->laidOut) return std::nullopt;
    FieldText ft = fieldText(im, *field);
    Rect c = im.host->textMeasurer().caretRect(ft.shown, ft.font, ft.wrap, ft.placeholder ? 0 : shownIndex(*field, editState(*field).caret));
    return Rect{ft.origin.x + c.x, ft.origin.y + c.y, 2, c.height};
}

bool detail::placeCaretInField(ViewHost::Impl& im, Record& field, Point point, int clicks, bool extend) {
    endCaretDrag(im);
    im.focus(&field);
    Record* edited = editedField(im);
    if (edited != &field) return false;
    EditState& e = editState(field);
    std::size_t at = indexAtPoint(im, field, point);
    e.composition.clear();
    if (clicks >= 3) {
        e.anchor = 0;
        e.caret = e.knownText.size();
    } else if (clicks == 2 && !field.data<TextFieldData>().secure) {
        auto [a, b] = editing::wordAround(e.knownText, at);
        e.anchor = a;
        e.caret = b;
    } else {
        e.caret = at;
        if (!extend) e.anchor = at;
    }
    e.goalX.reset();
    e.reveal = true;
    endRun(field);
    im.host->invalidate();
    return true;
}

namespace {

// How often a selection dragged beyond an edge scrolls on.
constexpr MainLoop::Duration autoscrollInterval = std::chrono::nanoseconds(1'000'000'000 / 30);

// How far `v` lies before `lo` (negative) or after `hi` (positive); 0 between.
double beyond(double v, double lo, double hi) { return v < lo ? v - lo : v > hi ? v - hi : 0; }

// One step of autoscrolling, longer the further the pointer is out.
double autoscrollStep(double over) { return std::copysign(std::clamp(std::abs(over) / 2, 2.0, 30.0), over); }

// How far the field's text scrolls at most along its axis.
double textScrollLimit(const ViewHost::Impl& im, const FieldText& ft) {
    const TextMeasurer& m = im.host->textMeasurer();
    if (ft.multiline) return std::max(0.0, m.measure(ft.shown, ft.font, ft.wrap, std::nullopt).size.height - ft.inner.height);
    return std::max(0.0, m.caretRect(ft.shown, ft.font, std::nullopt, ft.shown.size()).x + caretWidth - ft.inner.width);
}

// What a pointer dragging a selection beyond an edge scrolls: the scroll
// view around a field that goes on past the view's edge, else the field's
// own text while more of it lies that way; and the pointer brought within
// what is shown, where the selection's end goes meanwhile.
struct DragScroll {
    Record* scroller = nullptr;
    double view = 0;  // how far beyond the scroll view's edge (signed)
    double text = 0;  // how far beyond the field's edge along its text's axis
    Point inside;
    bool scrolls() const { return view != 0 || text != 0; }
};

DragScroll dragScroll(const ViewHost::Impl& im, Record& field, Point p) {
    DragScroll d;
    d.inside = p;
    FieldText ft = fieldText(im, field);
    if (ft.placeholder) return d;
    const Rect in = ft.inner;
    const EditState& e = editState(field);
    const double limit = textScrollLimit(im, ft);
    auto textScrolls = [&](double over, double scrolled) { return over < 0 ? scrolled > 0 : over > 0 && scrolled < limit - 1e-6; };
    if (!ft.multiline) {
        double over = beyond(p.x, in.x, in.maxX());
        if (textScrolls(over, e.scroll.x)) {
            d.text = over;
            d.inside.x = std::clamp(p.x, in.x, in.maxX());
        }
        return d;
    }
    double top = in.y, bottom = in.maxY();
    if (Record* s = verticalScroller(field)) {
        const Rect view = unobscuredFrame(*s);
        double over = beyond(p.y, view.y, view.maxY());
        if ((over > 0 && field.frame.maxY() > view.maxY() + 0.5) || (over < 0 && field.frame.y < view.y - 0.5)) {
            d.scroller = s;
            d.view = over;
        }
        top = std::max(top, view.y);
        bottom = std::min(bottom, view.maxY());
    }
    if (!d.view) {
        double over = beyond(p.y, in.y, in.maxY());
        if (textScrolls(over, e.scroll.y)) d.text = over;
    }
    // Half a point inside the bottom edge: on the last line shown, not the next.
    if (d.scrolls() && bottom > top) d.inside.y = std::clamp(p.y, top, bottom - 0.5);
    return d;
}

void autoscrollSelection(ViewHost::Impl& im) {
    auto& drag = im.selectionDrag;
    Record* field = editedField(im);
    DragScroll d;
    if (field && field->serial == drag.field && field->laidOut) d = dragScroll(im, *field, drag.pointer);
    if (!d.scrolls()) {
        drag.autoscroll.stop();
        return;
    }
    EditState& e = editState(*field);
    if (d.view) {
        // The field moves at the next layout: the selection's end follows
        // what is shown now, and what this step brings in at the next one.
        e.caret = indexAtPoint(im, *field, d.inside);
        d.scroller->scrollOffset.y = std::max(0.0, d.scroller->scrollOffset.y + autoscrollStep(d.view));
    } else {
        const double limit = textScrollLimit(im, fieldText(im, *field));
        double& scrolled = fieldText(im, *field).multiline ? e.scroll.y : e.scroll.x;
        scrolled = std::clamp(scrolled + autoscrollStep(d.text), 0.0, limit);
        e.caret = indexAtPoint(im, *field, d.inside);
    }
    e.reveal = false;
    im.host->invalidate();
}

} // namespace

bool detail::dragCaretInField(ViewHost::Impl& im, Point point) {
    Record* field = editedField(im);
    if (!field || !field->laidOut) return false;
    auto& drag = im.selectionDrag;
    drag.field = field->serial;
    drag.pointer = point;
    DragScroll d = dragScroll(im, *field, point);
    editState(*field).caret = indexAtPoint(im, *field, d.inside);
    // While the timer scrolls, the caret stays within what is shown.
    editState(*field).reveal = !d.scrolls();
    if (!d.scrolls()) drag.autoscroll.stop();
    else if (!drag.autoscroll.isRunning() && hasMainLoop())
        drag.autoscroll = RepeatingTimer(autoscrollInterval, [&im] { autoscrollSelection(im); });
    im.host->invalidate();
    return true;
}

void detail::endCaretDrag(ViewHost::Impl& im) {
    im.selectionDrag.autoscroll.stop();
    im.selectionDrag.field = 0;
}

bool detail::scrollField(ViewHost::Impl& im, Record& field, double dy) {
    if (!isMultiline(field) || im.editingField != field.serial || im.focusedField != field.serial) return false;
    FieldText ft = fieldText(im, field);
    double content = im.host->textMeasurer().measure(ft.shown, ft.font, ft.wrap, std::nullopt).size.height;
    if (content <= ft.inner.height) return false;
    editState(field).scroll.y = std::clamp(editState(field).scroll.y + dy, 0.0, content - ft.inner.height);
    im.host->invalidate();
    return true;
}

} // namespace tundo::platform::ui
