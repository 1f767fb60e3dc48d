// The modifiers on View, each adding one link to a view's modifier chain,
// and the views composed of others (labels, disclosure groups). Each kind's
// own builders are in its file under Kinds/.

#include "Platform/UI/detail/Tree.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace tundo::platform::ui {

using namespace detail;

namespace {

// Stores the edit as one environment link without running it. The edit runs later, on an Env given
// to it then, so the lambdas passed here capture what they need by value; a captured reference to
// a parameter would dangle by that time.
View envEdit(const View& v, EnvEdit edit) { return v.withModifier(Mod{ModKind::environment, std::move(edit)}); }

} // namespace

namespace detail {

// The overloads turn the key types into one plain string, and the type is lost on the way: the
// number 7 and the text "7" both give "7". Keys that must stay apart have to differ as text.
std::string idString(const std::string& s) { return s; }
// A null pointer counts as the empty string, since building a std::string from null is undefined.
std::string idString(const char* s) { return s ? std::string(s) : std::string(); }
std::string idString(std::int64_t i) { return std::to_string(i); }

} // namespace detail

// ---- View --------------------------------------------------------------------

namespace {
// One node stands for every default-made view. The static is built on first use, and
// thread-safely, so later empty views cost a reference count and not an allocation. It is const
// because so many views share it.
const std::shared_ptr<const Node>& emptyNode() {
    static const std::shared_ptr<const Node> node = std::make_shared<Node>();
    return node;
}
} // namespace

// Points at the shared empty node instead of leaving node_ null, so a default view can be copied
// and modified like any other.
View::View() : node_(emptyNode()) {}

// The new link goes in front and points at the chain so far, which is left as it was. In
// v.padding(4).opacity(0.5) the head is opacity and the next link padding, while v itself has
// neither. Views grown from the same one thus share its links, so a link must not be changed once
// it is in a chain.
View View::withModifier(Mod mod) const {
    return View(node_, std::make_shared<ModLink>(ModLink{std::move(mod), mods_}));
}

// Expands to a bare member call: alone it works on this view, after a dot on another, as frame()
// does with v. The payload's type belongs to its ModKind, so a change of payload type here must be
// matched where that kind is read.
#define TUNDO_MOD(kind, ...) withModifier(Mod{ModKind::kind, __VA_ARGS__})

View View::padding(double length) const { return padding(Edges::all, length); }
// Edges outside the set keep the default of EdgeInsets. With Edges::leading and 4, just the
// leading inset becomes 4. All overloads end in the EdgeInsets one, so one call adds one link, and
// padding called twice adds two.
View View::padding(Edges edges, double length) const {
    EdgeInsets insets;
    if (contains(edges, Edges::top)) insets.top = length;
    if (contains(edges, Edges::leading)) insets.leading = length;
    if (contains(edges, Edges::bottom)) insets.bottom = length;
    if (contains(edges, Edges::trailing)) insets.trailing = length;
    return padding(insets);
}
View View::padding(EdgeInsets insets) const { return TUNDO_MOD(padding, insets); }
// Splits the options into up to two links, the fixed size inside and the limits around it. A width
// of 100 with a maxWidth of infinity gives a frame link of width 100, then a flexFrame link
// holding the maxWidth. The alignment goes into both.
View View::frame(FrameOptions o) const {
    bool flexible = o.minWidth || o.idealWidth || o.maxWidth || o.minHeight || o.idealHeight || o.maxHeight;
    bool fixed = o.width || o.height;
    View v = *this;
    // Copies just the size and the alignment, so the minimum, ideal and maximum values stay out of
    // the inner link.
    if (fixed) {
        FrameOptions f;
        f.width = o.width;
        f.height = o.height;
        f.alignment = o.alignment;
        v = v.TUNDO_MOD(frame, FrameData{f});
    }
    // The second half of the test covers options with neither a size nor a limit: they still add a
    // flexFrame link, which carries the alignment. The size is cleared from this copy because the
    // inner link already has it.
    if (flexible || !fixed) {
        FrameOptions f = o;
        f.width.reset();
        f.height.reset();
        v = v.TUNDO_MOD(flexFrame, FrameData{f});
    }
    return v;
}
View View::offset(double x, double y) const { return TUNDO_MOD(offset, Point{x, y}); }
View View::fixedSize(bool h, bool v) const { return TUNDO_MOD(fixedSize, (FixedSizeData{h, v})); }
View View::layoutPriority(double p) const { return TUNDO_MOD(layoutPriority, p); }
View View::aspectRatio(std::optional<double> ratio, ContentMode mode) const { return TUNDO_MOD(aspectRatio, (AspectData{ratio, mode})); }
View View::resizable() const { return TUNDO_MOD(resizable, true); }
View View::zIndex(double z) const { return TUNDO_MOD(zIndex, z); }

View View::background(const View& content, Alignment alignment) const { return TUNDO_MOD(background, (BackgroundData{content, alignment})); }
// No shape is given here, which the payload records as nullopt; the overload below fills it. Both
// use one kind, so whoever reads it must handle the missing shape.
View View::background(const ShapeStyle& style) const { return TUNDO_MOD(backgroundStyle, (BackgroundStyleData{style, std::nullopt})); }
View View::background(const ShapeStyle& style, const ShapeValue& in) const {
    return TUNDO_MOD(backgroundStyle, (BackgroundStyleData{style, in}));
}
// Has the same payload type as background(); the ModKind alone tells whether the content goes with
// one or the other.
View View::overlay(const View& content, Alignment alignment) const { return TUNDO_MOD(overlay, (BackgroundData{content, alignment})); }
View View::safeAreaInset(VerticalEdge edge, const View& content, SafeAreaInsetOptions options) const {
    return TUNDO_MOD(safeAreaInset, (SafeAreaInsetData{content, edge, options}));
}
View View::border(const Color& color, double width) const { return TUNDO_MOD(border, (BorderData{color, width})); }
View View::clipShape(const ShapeValue& shape) const { return TUNDO_MOD(clipShape, shape); }
View View::shadow(const Shadow& s) const { return TUNDO_MOD(shadow, s); }
View View::opacity(double value) const { return TUNDO_MOD(opacity, value); }
// A std::any cannot compare itself, so the comparison travels beside the value. The two must be
// made for the same type.
View View::animationErased(const Animation& animation, std::any value, AnyEquals equals) const {
    return TUNDO_MOD(animation, (AnimationData{animation, std::move(value), equals}));
}
View View::transition(Transition transition) const { return TUNDO_MOD(transition, transition); }
View View::hidden(bool isHidden) const { return TUNDO_MOD(hidden, isHidden); }
View View::contentShape(const ShapeValue& shape) const { return TUNDO_MOD(contentShape, shape); }
View View::allowsHitTesting(bool enabled) const { return TUNDO_MOD(allowsHitTesting, enabled); }

// A font chosen here starts afresh: weight and design left by an edit that ran earlier are
// dropped, while those set by a later edit apply on top. The bold and italic flags are separate
// fields and stay as they are.
View View::font(const Font& f) const {
    return envEdit(*this, [f](Env& e) {
        e.font = f;
        e.fontChosen = true;
        e.weight.reset();
        e.design.reset();
    });
}
View View::fontWeight(FontWeight w) const { return envEdit(*this, [w](Env& e) { e.weight = w; }); }
View View::fontDesign(FontDesign d) const { return envEdit(*this, [d](Env& e) { e.design = d; }); }
View View::bold(bool active) const { return envEdit(*this, [active](Env& e) { e.bold = active; }); }
View View::italic(bool active) const { return envEdit(*this, [active](Env& e) { e.italic = active; }); }
View View::monospacedDigit() const { return envEdit(*this, [](Env& e) { e.monospacedDigits = true; }); }
// With one style the secondary is cleared; otherwise the second colour of an earlier two-style
// edit would show up beside the new primary.
View View::foregroundStyle(const ShapeStyle& s) const {
    return envEdit(*this, [s](Env& e) {
        e.foreground = s;
        e.foregroundChosen = true;
        e.secondaryForeground.reset();
    });
}
View View::foregroundStyle(const ShapeStyle& primary, const ShapeStyle& secondary) const {
    return envEdit(*this, [primary, secondary](Env& e) {
        e.foreground = primary;
        e.foregroundChosen = true;
        e.secondaryForeground = secondary;
    });
}
View View::tint(const Color& c) const { return envEdit(*this, [c](Env& e) { e.tint = c; }); }
// Clears the range too, so a minimum set by an earlier edit does not outlive the new limit. An
// absent count takes the limit away.
View View::lineLimit(std::optional<int> lines) const {
    return envEdit(*this, [lines](Env& e) {
        e.lineLimit = lines;
        e.lineRange.reset();
    });
}
// Keeps lineLimit in step with the range, so code that reads the limit alone still stops at the
// maximum. For 2 and 5 the range is {2, 5} and the limit 5; a later lineLimit(3) leaves a limit of
// 3 and no range.
View View::lineLimit(int minimum, int maximum) const {
    return envEdit(*this, [minimum, maximum](Env& e) {
        e.lineRange = std::pair{minimum, maximum};
        e.lineLimit = maximum;
    });
}
View View::truncationMode(TruncationMode m) const { return envEdit(*this, [m](Env& e) { e.truncation = m; }); }
View View::multilineTextAlignment(TextAlignment a) const { return envEdit(*this, [a](Env& e) { e.multilineAlignment = a; }); }
View View::textCase(TextCase c) const { return envEdit(*this, [c](Env& e) { e.textCase = c; }); }
View View::textSelection(bool enabled) const { return envEdit(*this, [enabled](Env& e) { e.textSelectable = enabled; }); }
// Keeps the factor within 0.01 and 1: 0 becomes 0.01 and 1.5 becomes 1. The finite test has to
// come first, as clamping cannot bound a NaN; NaN and both infinities give 1, which means no
// shrinking.
View View::minimumScaleFactor(double factor) const {
    return envEdit(*this, [factor](Env& e) { e.minimumScaleFactor = std::isfinite(factor) ? std::clamp(factor, 0.01, 1.0) : 1.0; });
}
View View::imageScale(ImageScale s) const { return envEdit(*this, [s](Env& e) { e.imageScale = s; }); }
View View::tracking(double points) const { return envEdit(*this, [points](Env& e) { e.tracking = points; }); }
// Writes the same field as tracking(), so the two do not add up: whichever edit runs last decides.
View View::kerning(double points) const { return tracking(points); }
// The colour is written even when absent, so one set by an earlier edit is not left behind;
// without it the line takes the text's colour.
View View::strikethrough(bool isActive, std::optional<Color> color) const {
    return envEdit(*this, [isActive, color](Env& e) {
        e.strikethrough = isActive;
        e.strikethroughColor = color;
    });
}
View View::interpolation(ImageInterpolation i) const { return envEdit(*this, [i](Env& e) { e.interpolation = i; }); }

// Works in one direction. The edit can only switch enabled off, and false adds no link at all, so
// disabled(false) on a view inside a disabled one does not switch it on again.
View View::disabled(bool isDisabled) const {
    if (!isDisabled) return *this;
    return envEdit(*this, [](Env& e) { e.enabled = false; });
}
View View::buttonStyle(ButtonStyle s) const { return envEdit(*this, [s](Env& e) { e.buttonStyle = s; }); }
View View::controlSize(ControlSize s) const { return envEdit(*this, [s](Env& e) { e.controlSize = s; }); }
View View::toggleStyle(ToggleStyle s) const { return envEdit(*this, [s](Env& e) { e.toggleStyle = s; }); }
View View::pickerStyle(PickerStyle s) const { return envEdit(*this, [s](Env& e) { e.pickerStyle = s; }); }
View View::listStyle(ListStyle s) const { return envEdit(*this, [s](Env& e) { e.listStyle = s; }); }
View View::textFieldStyle(TextFieldStyle s) const { return envEdit(*this, [s](Env& e) { e.textFieldStyle = s; }); }
View View::datePickerStyle(DatePickerStyle s) const { return envEdit(*this, [s](Env& e) { e.datePickerStyle = s; }); }
// Takes no flag: once this edit has run, no other modifier here shows the labels again.
View View::labelsHidden() const { return envEdit(*this, [](Env& e) { e.labelsHidden = true; }); }
View View::keyboardType(KeyboardType t) const { return envEdit(*this, [t](Env& e) { e.keyboardType = t; }); }
View View::textContentType(TextContentType t) const { return envEdit(*this, [t](Env& e) { e.contentType = t; }); }
View View::submitLabel(SubmitLabel l) const { return envEdit(*this, [l](Env& e) { e.submitLabel = l; }); }
View View::textInputAutocapitalization(TextInputAutocapitalization m) const {
    return envEdit(*this, [m](Env& e) { e.autocapitalization = m; });
}
View View::autocorrectionDisabled(bool d) const { return envEdit(*this, [d](Env& e) { e.autocorrectionDisabled = d; }); }
View View::onSubmit(std::function<void()> action) const { return TUNDO_MOD(onSubmit, std::move(action)); }
// Turns the binding into a getter and a setter, each with its own copy, so the link does not
// depend on the caller's object. Through focusedErased() other kinds of focus value can use the
// same FocusData.
View View::focused(Binding<bool> isFocused) const {
    return focusedErased([isFocused] { return isFocused.get(); }, [isFocused](bool f) { isFocused.set(f); });
}
View View::focusedErased(std::function<bool()> isFocused, std::function<void(bool)> setFocused) const {
    return TUNDO_MOD(focused, (FocusData{std::move(isFocused), std::move(setFocused)}));
}
// The value keeps its exact type inside std::any: a tag given as an int is not found by a cast to
// long. Tags and the values they are matched with must therefore be of one type.
View View::tagErased(std::any value) const { return TUNDO_MOD(tag, std::move(value)); }
View View::scrollDismissesKeyboard(ScrollDismissesKeyboardMode m) const {
    return envEdit(*this, [m](Env& e) { e.scrollDismissesKeyboard = m; });
}
View View::scrollContentBottomMargin(double points) const {
    return envEdit(*this, [points](Env& e) { e.scrollContentBottomMargin = points; });
}
// Uses just the vertical part of the anchor and holds it within 0 and 1, so a y of 1.4 becomes 1.
// An absent anchor is written as well, which removes one set by an earlier edit.
View View::defaultScrollAnchor(std::optional<UnitPoint> anchor) const {
    return envEdit(*this, [anchor](Env& e) { e.scrollAnchorY = anchor ? std::optional<double>(std::clamp(anchor->y, 0.0, 1.0)) : std::nullopt; });
}
View View::scrollIndicators(Visibility v) const { return TUNDO_MOD(scrollIndicators, v); }
View View::scrollContentBackground(Visibility v) const { return TUNDO_MOD(scrollContentBackground, v); }
View View::listRowInsets(std::optional<EdgeInsets> insets) const { return TUNDO_MOD(listRowInsets, insets); }
// BackgroundData needs an alignment and this modifier offers none, so centre is filled in.
View View::listRowBackground(const View& background) const {
    return TUNDO_MOD(listRowBackground, (BackgroundData{background, Alignment::center}));
}
View View::listRowSeparator(Visibility v) const { return TUNDO_MOD(listRowSeparator, v); }
View View::listRowSeparatorTint(const Color& c) const { return TUNDO_MOD(listRowSeparatorTint, c); }

// TextValue has two slots, a localized string and a plain one, and each overload fills one of
// them. The localized form is stored as a key and not resolved here. Values, hints and navigation
// titles follow the same pattern.
View View::accessibilityLabel(const LocalizedString& l) const { return TUNDO_MOD(accessibilityLabel, (TextValue{l, {}})); }
View View::accessibilityLabel(const std::string& v) const { return TUNDO_MOD(accessibilityLabel, (TextValue{std::nullopt, v})); }
View View::accessibilityIdentifier(const std::string& id) const { return TUNDO_MOD(accessibilityIdentifier, id); }
View View::accessibilityHidden(bool hidden) const { return TUNDO_MOD(accessibilityHidden, hidden); }
View View::accessibilityElement(AccessibilityChildBehavior b) const { return TUNDO_MOD(accessibilityElement, b); }
// Several traits can go in one call, joined with |: isButton with isSelected is 1 | 4, which is 5.
View View::accessibilityAddTraits(AccessibilityTraits t) const { return TUNDO_MOD(accessibilityTraits, t); }
View View::accessibilityValue(const LocalizedString& v) const { return TUNDO_MOD(accessibilityValue, (TextValue{v, {}})); }
View View::accessibilityValue(const std::string& v) const { return TUNDO_MOD(accessibilityValue, (TextValue{std::nullopt, v})); }
View View::accessibilityHint(const LocalizedString& h) const { return TUNDO_MOD(accessibilityHint, (TextValue{h, {}})); }

View View::onTapGesture(std::function<void()> action, int count) const { return TUNDO_MOD(onTap, (TapData{std::move(action), count})); }
View View::onLongPressGesture(std::function<void()> action, double minimumDuration, double maximumDistance) const {
    return TUNDO_MOD(onLongPress, (LongPressData{std::move(action), minimumDuration, maximumDistance}));
}
// Differs from simultaneousGesture() in the flag alone: false here, true there. Both give the same
// kind of link, so a change to drag handling has to consider both.
View View::gesture(DragGesture drag) const { return TUNDO_MOD(drag, (DragData{std::move(drag), false})); }
View View::simultaneousGesture(DragGesture drag) const { return TUNDO_MOD(drag, (DragData{std::move(drag), true})); }
View View::swipeActions(std::vector<View> buttons, HorizontalEdge edge, bool allowsFullSwipe) const {
    return TUNDO_MOD(swipeActions, (SwipeData{std::move(buttons), edge, allowsFullSwipe}));
}
View View::onExitCommand(std::function<void()> action) const { return TUNDO_MOD(exitCommand, std::move(action)); }
// Resets refreshSource together with the action, so a source left by an earlier edit is not paired
// with the new action.
View View::refreshable(std::function<Task<void>()> action) const {
    return envEdit(*this, [action](Env& e) {
        e.refresh = action;
        e.refreshSource = nullptr;
    });
}

View View::onAppear(std::function<void()> action) const { return TUNDO_MOD(onAppear, std::move(action)); }
View View::onDisappear(std::function<void()> action) const { return TUNDO_MOD(onDisappear, std::move(action)); }
// Passes neither an id nor a comparison. Code that reads TaskData must see whether there is an id
// before it calls equals, which is null here; taskErased() supplies both.
View View::task(std::function<Task<void>()> action, TaskPriority priority) const {
    return TUNDO_MOD(task, (TaskData{std::nullopt, nullptr, std::move(action), priority}));
}
View View::taskErased(std::any id, AnyEquals equals, std::function<Task<void>()> action, TaskPriority priority) const {
    return TUNDO_MOD(task, (TaskData{std::move(id), equals, std::move(action), priority}));
}
// The action receives both values as std::any and has to cast them to the type that was put in;
// equals must be the comparison for that same type.
View View::onChangeErased(std::any value, AnyEquals equals, std::function<void(const std::any&, const std::any&)> action) const {
    return TUNDO_MOD(onChange, (ChangeData{std::move(value), equals, std::move(action)}));
}
View View::onReceiveTimer(std::chrono::nanoseconds interval, std::function<void()> action) const {
    return TUNDO_MOD(timer, (TimerData{interval, std::move(action)}));
}
View View::onReceiveNotification(const std::string& name, std::function<void(const Notification&)> action) const {
    return TUNDO_MOD(notification, (NotificationData{name, std::move(action)}));
}
View View::idErased(std::string id) const { return TUNDO_MOD(explicitId, std::move(id)); }
View View::onScrollGeometryChange(std::function<void(const ScrollGeometry&)> action) const {
    return TUNDO_MOD(scrollGeometry, std::move(action));
}
View View::onGeometryChange(std::function<void(const Rect&)> action) const { return TUNDO_MOD(geometryChange, std::move(action)); }

// Shares its kind with fullScreenCover(), which sets the last flag to true. The content is handed
// on as a function and not called here, so presenting nothing builds nothing.
View View::sheet(Binding<bool> isPresented, std::function<View()> content, std::function<void()> onDismiss) const {
    return TUNDO_MOD(sheet, (SheetData{std::move(isPresented), std::move(content), std::move(onDismiss), false}));
}
// The item's type is gone by this point, so functions stand in for its binding: itemId gives its
// identity as text, or nothing when there is no item, and clear takes the place of writing false
// to a flag.
View View::sheetItemErased(std::function<std::optional<std::string>()> itemId, std::function<View()> content,
                           std::function<void()> clear, std::function<void()> onDismiss) const {
    return TUNDO_MOD(sheetItem, (SheetItemData{std::move(itemId), std::move(content), std::move(clear), std::move(onDismiss)}));
}
View View::fullScreenCover(Binding<bool> isPresented, std::function<View()> content, std::function<void()> onDismiss) const {
    return TUNDO_MOD(sheet, (SheetData{std::move(isPresented), std::move(content), std::move(onDismiss), true}));
}
// An alert and a confirmation dialog are one kind of link, told apart by the flag before the
// title's visibility. An alert's title is fixed as visible; the dialog lets the caller choose.
View View::alert(const View& title, Binding<bool> isPresented, std::vector<View> actions, std::optional<View> message) const {
    return TUNDO_MOD(alert, (AlertData{title, std::move(isPresented), std::move(actions), std::move(message), false, Visibility::visible}));
}
View View::confirmationDialog(const View& title, Binding<bool> isPresented, Visibility titleVisibility, std::vector<View> actions,
                              std::optional<View> message) const {
    return TUNDO_MOD(alert, (AlertData{title, std::move(isPresented), std::move(actions), std::move(message), true, titleVisibility}));
}
View View::presentationDetents(std::vector<PresentationDetent> detents) const { return TUNDO_MOD(presentationDetents, std::move(detents)); }
View View::interactiveDismissDisabled(bool disabled) const { return TUNDO_MOD(interactiveDismissDisabled, disabled); }
View View::presentationDragIndicator(Visibility v) const { return TUNDO_MOD(dragIndicator, v); }
View View::fileImporter(Binding<bool> isPresented, std::vector<std::string> types, bool multiple,
                        std::function<void(const FileImportResult&)> onCompletion) const {
    return TUNDO_MOD(fileImporter, (FileImporterData{std::move(isPresented), std::move(types), multiple, std::move(onCompletion)}));
}
View View::photosPicker(Binding<bool> isPresented, Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount,
                        PhotosPickerFilter matching) const {
    return TUNDO_MOD(photosPickerSheet,
                     (PhotosPickerSheetData{std::move(isPresented), std::move(selection), maxSelectionCount, matching}));
}

View View::navigationTitle(const LocalizedString& t) const { return TUNDO_MOD(navigationTitle, (TextValue{t, {}})); }
View View::navigationTitle(const std::string& v) const { return TUNDO_MOD(navigationTitle, (TextValue{std::nullopt, v})); }
View View::navigationBarTitleDisplayMode(TitleDisplayMode m) const { return TUNDO_MOD(titleDisplayMode, m); }
View View::toolbar(std::vector<ToolbarItem> items) const { return TUNDO_MOD(toolbar, (ToolbarData{std::move(items)})); }
View View::toolbarVisibility(Visibility v) const { return TUNDO_MOD(toolbarVisibility, v); }
View View::toolbarBackground(Visibility v) const { return TUNDO_MOD(toolbarBackground, v); }
View View::toolbarColorScheme(ColorScheme s) const { return TUNDO_MOD(toolbarColorScheme, s); }
// The scheme is stored under the ordinary environment key, so views that read ColorSchemeKey get
// it like any other value. The extra flag records that it was asked for and not just inherited.
View View::preferredColorScheme(ColorScheme s) const {
    return envEdit(*this, [s](Env& e) {
        e.set(typeKey<ColorSchemeKey>(), s, &anyEquals<ColorScheme>);
        e.colorSchemePreferred = true;
    });
}
// Finds or adds the shared copy of these colours, then puts that pointer into the environment. The
// list is per thread, so it needs no lock, but equal colours given on two threads get two
// pointers.
View View::roleColors(RoleColors colors) const {
    // The same colours given again (each rebuild of the view that gives
    // them) are the same value, so the environments carrying them compare
    // equal by pointer, not colour by colour for every record drawn.
    thread_local std::vector<std::shared_ptr<const RoleColors>> given;
    std::shared_ptr<const RoleColors> shared;
    // The scan runs to the end without harm: colours are added only when no entry equals them, so
    // at most one can match.
    for (const auto& g : given)
        if (*g == colors) shared = g;
    if (!shared) {
        shared = std::make_shared<const RoleColors>(std::move(colors));
        // Newest first, and a hit does not move its entry, so the oldest addition is the one to
        // go, not the least used.
        given.insert(given.begin(), shared);
        // Keeps four entries. A fifth set of colours pushes out the first; if that one is given
        // again it gets a new pointer, so the cost is a comparison by value, not a wrong colour.
        if (given.size() > 4) given.pop_back();
    }
    // The edit holds a reference of its own, so colours dropped from the list live on as long as a
    // view uses them.
    return envEdit(*this, [shared](Env& e) { e.roleColors = shared; });
}
View View::navigationBarBackButtonHidden(bool hidden) const { return TUNDO_MOD(backButtonHidden, hidden); }
View View::swipeBackDisabled(bool disabled) const { return TUNDO_MOD(swipeBackDisabled, disabled); }
// The type is the key by which a pushed value finds its destination, and the function gets that
// value as std::any; it must cast to the very type named here.
View View::destinationErased(std::type_index type, std::function<View(const std::any&)> destination) const {
    return TUNDO_MOD(destination, (DestinationData{type, std::move(destination)}));
}
View View::navigationDestination(Binding<bool> isPresented, std::function<View()> destination) const {
    return TUNDO_MOD(destinationFlag, (DestinationFlagData{std::move(isPresented), std::move(destination)}));
}
// The value sits behind a shared pointer, so copying the edit does not copy the value. The key is
// an address compared by identity: it has to come from typeKey for the same type that the reader
// asks for, as ViewHost::environment() does.
View View::environmentErased(const void* key, std::any value, AnyEquals equals) const {
    auto shared = std::make_shared<std::any>(std::move(value));
    return envEdit(*this, [key, shared, equals](Env& e) { e.set(key, *shared, equals); });
}

#undef TUNDO_MOD

// ---- composites ----------------------------------------------------------------

View Label(const LocalizedString& title, const std::string& systemImage) { return Label(Text(title), SystemImage(systemImage)); }
View Label(const std::string& title, const std::string& systemImage) { return Label(Text(title), SystemImage(systemImage)); }
// The parameters run title then icon, but the row puts the icon first, 6 points before the title.
// The text overloads end here, so the look of a label is decided in this one place.
View Label(View title, View icon) { return HStack(HStackOptions{VerticalAlignment::center, 6}, {std::move(icon), std::move(title)}); }

namespace {
// A label over its content, opened and closed by a tap on the label.
struct DisclosureGroupView : ComponentBase {
    View label;
    std::vector<View> content;
    // When present, the caller owns the open state and ownExpanded goes unused.
    std::optional<Binding<bool>> isExpanded;
    // Serves groups made without a binding; they start closed.
    State<bool> ownExpanded{false};

    // The parameters have the members' names: inside each pair of parentheses the name means the
    // parameter, so it is the argument that is moved from.
    DisclosureGroupView(View label, std::vector<View> content, std::optional<Binding<bool>> isExpanded)
        : label(std::move(label)), content(std::move(content)), isExpanded(std::move(isExpanded)) {}

    // Describes the header and, when open, the content under it. A tap writes through the binding
    // and changes nothing here; the new look comes from the rebuild that follows.
    View body() override {
        // Both cases become a Binding, so the rest of the method need not know who owns the state.
        Binding<bool> expanded = isExpanded ? *isExpanded : ownExpanded.binding();
        // Read once, so the chevron, the spoken value and the tap's action agree within one build.
        // The action sets the opposite of what was drawn: a group shown closed writes true, and a
        // second tap before the rebuild writes true again.
        bool open = expanded.get();
        // The infinite maximum width lets the label take the spare room, which pushes the chevron
        // to the trailing end. The chevron is hidden from screen readers because the button's
        // accessibility value already says whether the group is open.
        View header = Button(HStack({label.frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                                     SystemImage(open ? "chevron.down" : "chevron.right")
                                         .font(Font::footnote.bold())
                                         .foregroundStyle(Color::accentColor)
                                         .accessibilityHidden()}),
                             [expanded, open] { expanded.set(!open); })
                          .buttonStyle(ButtonStyle::plain)
                          .accessibilityValue(open ? std::string("expanded") : std::string("collapsed"));
        // The content is passed to when() as a function that captures this, so it is valid only
        // while this component lives.
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                      {header, when(open, [this] {
                           // Copies the content and does not move it, because the next build while
                           // open needs it again.
                           return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, content)
                               .padding(Edges::leading, 4);
                       })});
    }
};
} // namespace

// Wraps the title in a Text and forwards, as the overload with a binding does, so the component is
// made in just two places.
View DisclosureGroup(const LocalizedString& title, std::vector<View> content) {
    return DisclosureGroup(Text(title), std::move(content));
}
View DisclosureGroup(const LocalizedString& title, Binding<bool> isExpanded, std::vector<View> content) {
    return DisclosureGroup(Text(title), std::move(isExpanded), std::move(content));
}
// The nullopt is what makes the group keep its own open state.
View DisclosureGroup(View label, std::vector<View> content) {
    return View(DisclosureGroupView(std::move(label), std::move(content), std::nullopt));
}
// Refuses an empty binding at once, where the caller's mistake is easy to trace, since body()
// reads the binding on every build. The test must stay ahead of the move, which may leave
// isExpanded empty.
View DisclosureGroup(View label, Binding<bool> isExpanded, std::vector<View> content) {
    if (!isExpanded) throw std::invalid_argument("DisclosureGroup needs a binding that can be read");
    return View(DisclosureGroupView(std::move(label), std::move(content), std::move(isExpanded)));
}

} // namespace tundo::platform::ui
