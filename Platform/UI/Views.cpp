// The builders of views and the modifiers on View: each makes an immutable
// node or adds one link to a view's modifier chain.

#include "Platform/UI/detail/Tree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace tundo::platform::ui {

using namespace detail;

namespace {

View make(NodeKind kind, std::any data = {}, std::vector<View> children = {}) {
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->data = std::move(data);
    node->children = std::move(children);
    return View(std::move(node));
}

View envEdit(const View& v, EnvEdit edit) { return v.withModifier(Mod{ModKind::environment, std::move(edit)}); }

} // namespace

namespace detail {

std::string idString(const std::string& s) { return s; }
std::string idString(const char* s) { return s ? std::string(s) : std::string(); }
std::string idString(std::int64_t i) { return std::to_string(i); }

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
    auto node = std::make_shared<Node>();
    node->kind = NodeKind::forEach;
    node->data = std::move(row);
    node->ids = std::move(ids);
    return View(std::move(node));
}

View forEachNode(std::vector<std::string> ids, RowBuilder row) { return forEachNode(RowIds(std::move(ids)), std::move(row)); }

View componentNode(std::shared_ptr<ComponentBase> instance, const void* type, ComponentAssign assign, ComponentClone clone,
                   const char* name, std::size_t size) {
    return make(NodeKind::component, ComponentData{std::move(instance), type, assign, clone, name, size});
}

View navigationLinkNode(std::any value, std::type_index type, View label) {
    return make(NodeKind::navigationLink, NavigationLinkData{std::move(value), type, std::nullopt}, {std::move(label)});
}

View pickerNode(View label, PickerAccess access, std::vector<View> content) {
    std::vector<View> children{std::move(label)};
    for (auto& c : content) children.push_back(std::move(c));
    return make(NodeKind::picker, PickerData{std::move(access)}, std::move(children));
}

View navigationStackNode(std::optional<PathAccess> path, View root) {
    return make(NodeKind::navigationStack, NavigationStackData{std::move(path)}, {std::move(root)});
}

bool isControlKind(NodeKind kind) {
    switch (kind) {
    case NodeKind::button:
    case NodeKind::navigationLink:
    case NodeKind::link:
    case NodeKind::shareLink:
    case NodeKind::textField:
    case NodeKind::toggle:
    case NodeKind::picker:
    case NodeKind::datePicker:
    case NodeKind::stepper:
    case NodeKind::slider:
    case NodeKind::menu:
    case NodeKind::photosPicker:
        return true;
    default:
        return false;
    }
}

const char* kindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::empty: return "Empty";
    case NodeKind::text: return "Text";
    case NodeKind::image: return "Image";
    case NodeKind::shape: return "Shape";
    case NodeKind::color: return "Color";
    case NodeKind::spacer: return "Spacer";
    case NodeKind::divider: return "Divider";
    case NodeKind::vstack: return "VStack";
    case NodeKind::hstack: return "HStack";
    case NodeKind::zstack: return "ZStack";
    case NodeKind::lazyVStack: return "LazyVStack";
    case NodeKind::lazyHStack: return "LazyHStack";
    case NodeKind::lazyVGrid: return "LazyVGrid";
    case NodeKind::scrollView: return "ScrollView";
    case NodeKind::scrollViewReader: return "ScrollViewReader";
    case NodeKind::geometryReader: return "GeometryReader";
    case NodeKind::customLayout: return "CustomLayout";
    case NodeKind::list: return "List";
    case NodeKind::form: return "Form";
    case NodeKind::section: return "Section";
    case NodeKind::group: return "Group";
    case NodeKind::forEach: return "ForEach";
    case NodeKind::component: return "Component";
    case NodeKind::button: return "Button";
    case NodeKind::navigationLink: return "NavigationLink";
    case NodeKind::link: return "Link";
    case NodeKind::shareLink: return "ShareLink";
    case NodeKind::textField: return "TextField";
    case NodeKind::toggle: return "Toggle";
    case NodeKind::picker: return "Picker";
    case NodeKind::datePicker: return "DatePicker";
    case NodeKind::stepper: return "Stepper";
    case NodeKind::slider: return "Slider";
    case NodeKind::menu: return "Menu";
    case NodeKind::photosPicker: return "PhotosPicker";
    case NodeKind::progress: return "ProgressView";
    case NodeKind::asyncImage: return "AsyncImage";
    case NodeKind::navigationStack: return "NavigationStack";
    }
    return "?";
}

} // namespace detail

// ---- View --------------------------------------------------------------------

namespace {
const std::shared_ptr<const Node>& emptyNode() {
    static const std::shared_ptr<const Node> node = std::make_shared<Node>();
    return node;
}
} // namespace

View::View() : node_(emptyNode()) {}
View::View(const Color& color) : View(make(NodeKind::color, ColorData{color})) {}
View::View(const LinearGradient& gradient) : View(make(NodeKind::color, ColorData{gradient})) {}
View::View(const ShapeValue& shape) : View(make(NodeKind::shape, ShapeData{shape, ShapeData::Paint::foreground, Color::primary, 1})) {}

View View::withModifier(Mod mod) const {
    return View(node_, std::make_shared<ModLink>(ModLink{std::move(mod), mods_}));
}

View ShapeValue::fill(const ShapeStyle& style) const { return make(NodeKind::shape, ShapeData{*this, ShapeData::Paint::fill, style, 1}); }
View ShapeValue::stroke(const ShapeStyle& style, double lineWidth) const {
    return make(NodeKind::shape, ShapeData{*this, ShapeData::Paint::stroke, style, lineWidth});
}
View ShapeValue::strokeBorder(const ShapeStyle& style, double lineWidth) const {
    return make(NodeKind::shape, ShapeData{*this, ShapeData::Paint::strokeBorder, style, lineWidth});
}

#define TUNDO_MOD(kind, ...) withModifier(Mod{ModKind::kind, __VA_ARGS__})

View View::padding(double length) const { return padding(Edges::all, length); }
View View::padding(Edges edges, double length) const {
    EdgeInsets insets;
    if (contains(edges, Edges::top)) insets.top = length;
    if (contains(edges, Edges::leading)) insets.leading = length;
    if (contains(edges, Edges::bottom)) insets.bottom = length;
    if (contains(edges, Edges::trailing)) insets.trailing = length;
    return padding(insets);
}
View View::padding(EdgeInsets insets) const { return TUNDO_MOD(padding, insets); }
View View::frame(FrameOptions o) const {
    bool flexible = o.minWidth || o.idealWidth || o.maxWidth || o.minHeight || o.idealHeight || o.maxHeight;
    bool fixed = o.width || o.height;
    View v = *this;
    if (fixed) {
        FrameOptions f;
        f.width = o.width;
        f.height = o.height;
        f.alignment = o.alignment;
        v = v.TUNDO_MOD(frame, FrameData{f});
    }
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
View View::background(const ShapeStyle& style) const { return TUNDO_MOD(backgroundStyle, (BackgroundStyleData{style, std::nullopt})); }
View View::background(const ShapeStyle& style, const ShapeValue& in) const {
    return TUNDO_MOD(backgroundStyle, (BackgroundStyleData{style, in}));
}
View View::overlay(const View& content, Alignment alignment) const { return TUNDO_MOD(overlay, (BackgroundData{content, alignment})); }
View View::safeAreaInset(VerticalEdge edge, const View& content, SafeAreaInsetOptions options) const {
    return TUNDO_MOD(safeAreaInset, (SafeAreaInsetData{content, edge, options}));
}
View View::border(const Color& color, double width) const { return TUNDO_MOD(border, (BorderData{color, width})); }
View View::clipShape(const ShapeValue& shape) const { return TUNDO_MOD(clipShape, shape); }
View View::shadow(const Shadow& s) const { return TUNDO_MOD(shadow, s); }
View View::opacity(double value) const { return TUNDO_MOD(opacity, value); }
View View::animationErased(const Animation& animation, std::any value, AnyEquals equals) const {
    return TUNDO_MOD(animation, (AnimationData{animation, std::move(value), equals}));
}
View View::transition(Transition transition) const { return TUNDO_MOD(transition, transition); }
View View::hidden(bool isHidden) const { return TUNDO_MOD(hidden, isHidden); }
View View::contentShape(const ShapeValue& shape) const { return TUNDO_MOD(contentShape, shape); }
View View::allowsHitTesting(bool enabled) const { return TUNDO_MOD(allowsHitTesting, enabled); }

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
View View::lineLimit(std::optional<int> lines) const {
    return envEdit(*this, [lines](Env& e) {
        e.lineLimit = lines;
        e.lineRange.reset();
    });
}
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
View View::minimumScaleFactor(double factor) const {
    return envEdit(*this, [factor](Env& e) { e.minimumScaleFactor = std::isfinite(factor) ? std::clamp(factor, 0.01, 1.0) : 1.0; });
}
View View::imageScale(ImageScale s) const { return envEdit(*this, [s](Env& e) { e.imageScale = s; }); }
View View::tracking(double points) const { return envEdit(*this, [points](Env& e) { e.tracking = points; }); }
View View::kerning(double points) const { return tracking(points); }
View View::strikethrough(bool isActive, std::optional<Color> color) const {
    return envEdit(*this, [isActive, color](Env& e) {
        e.strikethrough = isActive;
        e.strikethroughColor = color;
    });
}
View View::interpolation(ImageInterpolation i) const { return envEdit(*this, [i](Env& e) { e.interpolation = i; }); }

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
View View::labelsHidden() const { return envEdit(*this, [](Env& e) { e.labelsHidden = true; }); }
View View::keyboardType(KeyboardType t) const { return envEdit(*this, [t](Env& e) { e.keyboardType = t; }); }
View View::textContentType(TextContentType t) const { return envEdit(*this, [t](Env& e) { e.contentType = t; }); }
View View::submitLabel(SubmitLabel l) const { return envEdit(*this, [l](Env& e) { e.submitLabel = l; }); }
View View::textInputAutocapitalization(TextInputAutocapitalization m) const {
    return envEdit(*this, [m](Env& e) { e.autocapitalization = m; });
}
View View::autocorrectionDisabled(bool d) const { return envEdit(*this, [d](Env& e) { e.autocorrectionDisabled = d; }); }
View View::onSubmit(std::function<void()> action) const { return TUNDO_MOD(onSubmit, std::move(action)); }
View View::focused(Binding<bool> isFocused) const {
    return focusedErased([isFocused] { return isFocused.get(); }, [isFocused](bool f) { isFocused.set(f); });
}
View View::focusedErased(std::function<bool()> isFocused, std::function<void(bool)> setFocused) const {
    return TUNDO_MOD(focused, (FocusData{std::move(isFocused), std::move(setFocused)}));
}
View View::tagErased(std::any value) const { return TUNDO_MOD(tag, std::move(value)); }
View View::scrollDismissesKeyboard(ScrollDismissesKeyboardMode m) const {
    return envEdit(*this, [m](Env& e) { e.scrollDismissesKeyboard = m; });
}
View View::scrollContentBottomMargin(double points) const {
    return envEdit(*this, [points](Env& e) { e.scrollContentBottomMargin = points; });
}
View View::scrollIndicators(Visibility v) const { return TUNDO_MOD(scrollIndicators, v); }
View View::scrollContentBackground(Visibility v) const { return TUNDO_MOD(scrollContentBackground, v); }
View View::listRowInsets(std::optional<EdgeInsets> insets) const { return TUNDO_MOD(listRowInsets, insets); }
View View::listRowBackground(const View& background) const {
    return TUNDO_MOD(listRowBackground, (BackgroundData{background, Alignment::center}));
}
View View::listRowSeparator(Visibility v) const { return TUNDO_MOD(listRowSeparator, v); }
View View::listRowSeparatorTint(const Color& c) const { return TUNDO_MOD(listRowSeparatorTint, c); }

View View::accessibilityLabel(const LocalizedString& l) const { return TUNDO_MOD(accessibilityLabel, (TextValue{l, {}})); }
View View::accessibilityLabel(const std::string& v) const { return TUNDO_MOD(accessibilityLabel, (TextValue{std::nullopt, v})); }
View View::accessibilityIdentifier(const std::string& id) const { return TUNDO_MOD(accessibilityIdentifier, id); }
View View::accessibilityHidden(bool hidden) const { return TUNDO_MOD(accessibilityHidden, hidden); }
View View::accessibilityElement(AccessibilityChildBehavior b) const { return TUNDO_MOD(accessibilityElement, b); }
View View::accessibilityAddTraits(AccessibilityTraits t) const { return TUNDO_MOD(accessibilityTraits, t); }
View View::accessibilityValue(const LocalizedString& v) const { return TUNDO_MOD(accessibilityValue, (TextValue{v, {}})); }
View View::accessibilityValue(const std::string& v) const { return TUNDO_MOD(accessibilityValue, (TextValue{std::nullopt, v})); }
View View::accessibilityHint(const LocalizedString& h) const { return TUNDO_MOD(accessibilityHint, (TextValue{h, {}})); }

View View::onTapGesture(std::function<void()> action, int count) const { return TUNDO_MOD(onTap, (TapData{std::move(action), count})); }
View View::onLongPressGesture(std::function<void()> action, double minimumDuration, double maximumDistance) const {
    return TUNDO_MOD(onLongPress, (LongPressData{std::move(action), minimumDuration, maximumDistance}));
}
View View::gesture(DragGesture drag) const { return TUNDO_MOD(drag, (DragData{std::move(drag), false})); }
View View::simultaneousGesture(DragGesture drag) const { return TUNDO_MOD(drag, (DragData{std::move(drag), true})); }
View View::swipeActions(std::vector<View> buttons, HorizontalEdge edge, bool allowsFullSwipe) const {
    return TUNDO_MOD(swipeActions, (SwipeData{std::move(buttons), edge, allowsFullSwipe}));
}
View View::refreshable(std::function<Task<void>()> action) const {
    return envEdit(*this, [action](Env& e) { e.refresh = action; });
}

View View::onAppear(std::function<void()> action) const { return TUNDO_MOD(onAppear, std::move(action)); }
View View::onDisappear(std::function<void()> action) const { return TUNDO_MOD(onDisappear, std::move(action)); }
View View::task(std::function<Task<void>()> action, TaskPriority priority) const {
    return TUNDO_MOD(task, (TaskData{std::nullopt, nullptr, std::move(action), priority}));
}
View View::taskErased(std::any id, AnyEquals equals, std::function<Task<void>()> action, TaskPriority priority) const {
    return TUNDO_MOD(task, (TaskData{std::move(id), equals, std::move(action), priority}));
}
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

View View::sheet(Binding<bool> isPresented, std::function<View()> content, std::function<void()> onDismiss) const {
    return TUNDO_MOD(sheet, (SheetData{std::move(isPresented), std::move(content), std::move(onDismiss), false}));
}
View View::sheetItemErased(std::function<std::optional<std::string>()> itemId, std::function<View()> content,
                           std::function<void()> clear, std::function<void()> onDismiss) const {
    return TUNDO_MOD(sheetItem, (SheetItemData{std::move(itemId), std::move(content), std::move(clear), std::move(onDismiss)}));
}
View View::fullScreenCover(Binding<bool> isPresented, std::function<View()> content, std::function<void()> onDismiss) const {
    return TUNDO_MOD(sheet, (SheetData{std::move(isPresented), std::move(content), std::move(onDismiss), true}));
}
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
View View::navigationBarBackButtonHidden(bool hidden) const { return TUNDO_MOD(backButtonHidden, hidden); }
View View::swipeBackDisabled(bool disabled) const { return TUNDO_MOD(swipeBackDisabled, disabled); }
View View::destinationErased(std::type_index type, std::function<View(const std::any&)> destination) const {
    return TUNDO_MOD(destination, (DestinationData{type, std::move(destination)}));
}
View View::navigationDestination(Binding<bool> isPresented, std::function<View()> destination) const {
    return TUNDO_MOD(destinationFlag, (DestinationFlagData{std::move(isPresented), std::move(destination)}));
}
View View::environmentErased(const void* key, std::any value) const {
    auto shared = std::make_shared<std::any>(std::move(value));
    return envEdit(*this, [key, shared](Env& e) { e.set(key, *shared); });
}

#undef TUNDO_MOD

// ---- containers --------------------------------------------------------------

View VStack(std::vector<View> children) { return VStack(StackOptions{}, std::move(children)); }
View VStack(StackOptions o, std::vector<View> children) {
    return make(NodeKind::vstack, StackData{o.alignment, VerticalAlignment::center, o.spacing}, std::move(children));
}
View HStack(std::vector<View> children) { return HStack(HStackOptions{}, std::move(children)); }
View HStack(HStackOptions o, std::vector<View> children) {
    return make(NodeKind::hstack, StackData{HorizontalAlignment::center, o.alignment, o.spacing}, std::move(children));
}
View ZStack(std::vector<View> children) { return ZStack(Alignment::center, std::move(children)); }
View ZStack(Alignment a, std::vector<View> children) {
    return make(NodeKind::zstack, StackData{a.horizontal, a.vertical, std::nullopt}, std::move(children));
}
View LazyVStack(std::vector<View> children) { return LazyVStack(StackOptions{}, std::move(children)); }
View LazyVStack(StackOptions o, std::vector<View> children) {
    return make(NodeKind::lazyVStack, StackData{o.alignment, VerticalAlignment::center, o.spacing}, std::move(children));
}
View LazyHStack(HStackOptions o, std::vector<View> children) {
    return make(NodeKind::lazyHStack, StackData{HorizontalAlignment::center, o.alignment, o.spacing}, std::move(children));
}
View LazyVGrid(std::vector<GridItem> columns, GridOptions options, std::vector<View> children) {
    if (columns.empty()) throw std::invalid_argument("a grid needs at least one column");
    return make(NodeKind::lazyVGrid, GridData{std::move(columns), options}, std::move(children));
}
View ScrollView(View content) { return ScrollView(Axis::vertical, std::move(content)); }
View ScrollView(Axis axes, View content, bool showsIndicators) {
    return make(NodeKind::scrollView, ScrollData{axes, showsIndicators}, {std::move(content)});
}
View ScrollViewReader(std::function<View(ScrollViewProxy)> content) {
    return make(NodeKind::scrollViewReader, ReaderData{std::move(content)});
}
View GeometryReader(std::function<View(const GeometryProxy&)> content) {
    return make(NodeKind::geometryReader, GeometryData{std::move(content)});
}
View CustomLayout(std::shared_ptr<const Layout> layout, std::vector<View> children) {
    if (!layout) throw std::invalid_argument("CustomLayout needs a layout");
    return make(NodeKind::customLayout, CustomLayoutData{std::move(layout)}, std::move(children));
}
View List(std::vector<View> rows) { return make(NodeKind::list, {}, std::move(rows)); }
View Form(std::vector<View> rows) { return make(NodeKind::form, {}, std::move(rows)); }
View Section(std::vector<View> rows) { return Section(View(), std::move(rows), View()); }
View Section(const LocalizedString& header, std::vector<View> rows) { return Section(Text(header), std::move(rows), View()); }
View Section(View header, std::vector<View> rows, View footer) {
    std::vector<View> children{std::move(header), std::move(footer)};
    for (auto& r : rows) children.push_back(std::move(r));
    return make(NodeKind::section, {}, std::move(children));
}
View Group(std::vector<View> children) { return make(NodeKind::group, {}, std::move(children)); }

// ---- leaves --------------------------------------------------------------------

View Text(const LocalizedString& text) { return make(NodeKind::text, TextData{{TextRun{TextValue{text, {}}, nullptr}}}); }
View Text(const std::string& verbatim) { return make(NodeKind::text, TextData{{TextRun{TextValue{std::nullopt, verbatim}, nullptr}}}); }

View operator+(const View& a, const View& b) {
    if (a.node().kind != NodeKind::text || b.node().kind != NodeKind::text)
        throw std::logic_error("only texts can be concatenated");
    TextData joined;
    for (const View* part : {&a, &b}) {
        for (const TextRun& run : std::any_cast<const TextData&>(part->node().data).runs) {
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
    return make(NodeKind::text, std::move(joined));
}

View Label(const LocalizedString& title, const std::string& systemImage) { return Label(Text(title), SystemImage(systemImage)); }
View Label(const std::string& title, const std::string& systemImage) { return Label(Text(title), SystemImage(systemImage)); }
View Label(View title, View icon) { return HStack(HStackOptions{VerticalAlignment::center, 6}, {std::move(icon), std::move(title)}); }
View SystemImage(const std::string& name) { return make(NodeKind::image, ImageData{ImageData::Source::system, name, {}}); }
View AssetImage(const std::string& name) { return make(NodeKind::image, ImageData{ImageData::Source::asset, name, {}}); }
View BitmapImage(const Bitmap& bitmap) { return make(NodeKind::image, ImageData{ImageData::Source::bitmap, bitmap.description, bitmap}); }
View AsyncImage(std::optional<std::string> url, std::function<View(const ImagePhase&)> content, std::optional<Size> targetSize) {
    return make(NodeKind::asyncImage, AsyncImageData{std::move(url), std::move(content), targetSize});
}
View Spacer(std::optional<double> minLength) { return make(NodeKind::spacer, SpacerData{minLength}); }
View Divider() { return make(NodeKind::divider); }
View ProgressView() { return make(NodeKind::progress, ProgressData{}, {View()}); }
View ProgressView(const LocalizedString& label) { return make(NodeKind::progress, ProgressData{}, {Text(label)}); }
View ProgressView(double value, double total) { return make(NodeKind::progress, ProgressData{value, total}, {View()}); }

// ---- controls ------------------------------------------------------------------

View Button(const LocalizedString& title, std::function<void()> action, ButtonRole role) {
    return Button(Text(title), std::move(action), role);
}
View Button(const std::string& title, std::function<void()> action, ButtonRole role) {
    return Button(Text(title), std::move(action), role);
}
View Button(const LocalizedString& title, const std::string& systemImage, std::function<void()> action, ButtonRole role) {
    return Button(Label(title, systemImage), std::move(action), role);
}
View Button(View label, std::function<void()> action, ButtonRole role) {
    return make(NodeKind::button, ButtonData{std::move(action), role}, {std::move(label)});
}
View Link(const LocalizedString& title, const std::string& url) { return Link(Text(title), url); }
View Link(View label, const std::string& url) { return make(NodeKind::link, LinkData{url, false, std::nullopt}, {std::move(label)}); }
View ShareLink(const std::string& item, View label) {
    return make(NodeKind::shareLink, LinkData{item, true, std::nullopt}, {std::move(label)});
}
View ShareLink(const std::string& item, const LocalizedString& subject, View label) {
    return make(NodeKind::shareLink, LinkData{item, true, TextValue{subject, {}}}, {std::move(label)});
}
View NavigationLink(View destination, View label) {
    return make(NodeKind::navigationLink, NavigationLinkData{{}, typeid(void), std::move(destination)}, {std::move(label)});
}
View NavigationLink(const LocalizedString& title, View destination) { return NavigationLink(std::move(destination), Text(title)); }

View TextField(const LocalizedString& placeholder, Binding<std::string> text) {
    return make(NodeKind::textField, TextFieldData{placeholder, std::move(text), false, false, false});
}
View TextField(const LocalizedString& placeholder, Binding<std::string> text, Axis axis) {
    return make(NodeKind::textField, TextFieldData{placeholder, std::move(text), false, axis == Axis::vertical, false});
}
View SecureField(const LocalizedString& placeholder, Binding<std::string> text) {
    return make(NodeKind::textField, TextFieldData{placeholder, std::move(text), true, false, false});
}
View TextEditor(Binding<std::string> text) { return make(NodeKind::textField, TextFieldData{LKey(""), std::move(text), false, true, true}); }
View Toggle(const LocalizedString& label, Binding<bool> isOn) { return Toggle(Text(label), std::move(isOn)); }
View Toggle(View label, Binding<bool> isOn) { return make(NodeKind::toggle, ToggleData{std::move(isOn)}, {std::move(label)}); }

View DatePicker(const LocalizedString& label, Binding<std::chrono::system_clock::time_point> selection, DatePickerOptions options) {
    return make(NodeKind::datePicker, DatePickerData{std::move(selection), options}, {Text(label)});
}
View Stepper(View label, Binding<int> value, int minimum, int maximum, int step) {
    StepperData d;
    d.increment = [value, maximum, step] { value.set(std::min(maximum, value.get() + step)); };
    d.decrement = [value, minimum, step] { value.set(std::max(minimum, value.get() - step)); };
    d.canIncrement = [value, maximum] { return value.get() < maximum; };
    d.canDecrement = [value, minimum] { return value.get() > minimum; };
    d.value = [value] { return double(value.get()); };
    return make(NodeKind::stepper, std::move(d), {std::move(label)});
}
View Stepper(const LocalizedString& label, Binding<int> value, int minimum, int maximum, int step) {
    return Stepper(Text(label), std::move(value), minimum, maximum, step);
}
View Stepper(View label, Binding<double> value, double minimum, double maximum, double step) {
    StepperData d;
    d.increment = [value, maximum, step] { value.set(std::min(maximum, value.get() + step)); };
    d.decrement = [value, minimum, step] { value.set(std::max(minimum, value.get() - step)); };
    d.canIncrement = [value, maximum] { return value.get() < maximum; };
    d.canDecrement = [value, minimum] { return value.get() > minimum; };
    d.value = [value] { return value.get(); };
    return make(NodeKind::stepper, std::move(d), {std::move(label)});
}
View Stepper(View label, std::function<void()> onIncrement, std::function<void()> onDecrement) {
    StepperData d;
    d.increment = std::move(onIncrement);
    d.decrement = std::move(onDecrement);
    d.canIncrement = [] { return true; };
    d.canDecrement = [] { return true; };
    return make(NodeKind::stepper, std::move(d), {std::move(label)});
}
View Slider(Binding<double> value, double minimum, double maximum, std::optional<double> step) {
    if (!(minimum <= maximum)) throw std::invalid_argument("slider range is empty");
    return make(NodeKind::slider, SliderData{std::move(value), minimum, maximum, step});
}
View Menu(View label, std::vector<View> content) {
    std::vector<View> children{std::move(label)};
    for (auto& c : content) children.push_back(std::move(c));
    return make(NodeKind::menu, {}, std::move(children));
}
View Menu(const LocalizedString& title, std::vector<View> content) { return Menu(Text(title), std::move(content)); }
View PhotosPicker(Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount, View label) {
    return PhotosPicker(std::move(selection), maxSelectionCount, PhotosPickerFilter::any, std::move(label));
}
View PhotosPicker(Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount, PhotosPickerFilter matching, View label) {
    return make(NodeKind::photosPicker, PhotosPickerData{std::move(selection), maxSelectionCount, matching}, {std::move(label)});
}

bool photosPickerOffers(PhotosPickerFilter filter, const PhotoPickerItem& item) {
    if (filter == PhotosPickerFilter::any) return true;
    std::string type;
    for (char c : item.contentType) type += char(std::tolower(static_cast<unsigned char>(c)));
    static const char* const imageTypes[] = {"public.image", "public.jpeg", "public.png", "public.heic", "public.heif",
                                             "public.tiff", "com.compuserve.gif", "org.webmproject.webp", "com.microsoft.bmp",
                                             "public.camera-raw-image", "com.adobe.raw-image"};
    static const char* const videoTypes[] = {"public.movie", "public.video", "public.mpeg-4", "public.mpeg",
                                             "com.apple.quicktime-movie", "public.avi", "public.3gpp", "public.mpeg-2-video"};
    auto isOneOf = [&](const auto& list) {
        for (const char* t : list)
            if (type == t) return true;
        return false;
    };
    bool image = isOneOf(imageTypes) || type.rfind("image/", 0) == 0;
    bool video = isOneOf(videoTypes) || type.rfind("video/", 0) == 0;
    return filter == PhotosPickerFilter::images ? image : video;
}

namespace {
// A label over its content, opened and closed by a tap on the label.
struct DisclosureGroupView : ComponentBase {
    View label;
    std::vector<View> content;
    std::optional<Binding<bool>> isExpanded;
    State<bool> ownExpanded{false};

    DisclosureGroupView(View label, std::vector<View> content, std::optional<Binding<bool>> isExpanded)
        : label(std::move(label)), content(std::move(content)), isExpanded(std::move(isExpanded)) {}

    View body() override {
        Binding<bool> expanded = isExpanded ? *isExpanded : ownExpanded.binding();
        bool open = expanded.get();
        View header = Button(HStack({label.frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                                     SystemImage(open ? "chevron.down" : "chevron.right")
                                         .font(Font::footnote.bold())
                                         .foregroundStyle(Color::accentColor)
                                         .accessibilityHidden()}),
                             [expanded, open] { expanded.set(!open); })
                          .buttonStyle(ButtonStyle::plain)
                          .accessibilityValue(open ? std::string("expanded") : std::string("collapsed"));
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                      {header, when(open, [this] {
                           return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, content)
                               .padding(Edges::leading, 4);
                       })});
    }
};
} // namespace

View DisclosureGroup(const LocalizedString& title, std::vector<View> content) {
    return DisclosureGroup(Text(title), std::move(content));
}
View DisclosureGroup(const LocalizedString& title, Binding<bool> isExpanded, std::vector<View> content) {
    return DisclosureGroup(Text(title), std::move(isExpanded), std::move(content));
}
View DisclosureGroup(View label, std::vector<View> content) {
    return View(DisclosureGroupView(std::move(label), std::move(content), std::nullopt));
}
View DisclosureGroup(View label, Binding<bool> isExpanded, std::vector<View> content) {
    if (!isExpanded) throw std::invalid_argument("DisclosureGroup needs a binding that can be read");
    return View(DisclosureGroupView(std::move(label), std::move(content), std::move(isExpanded)));
}
View NavigationStack(View root) { return navigationStackNode(std::nullopt, std::move(root)); }

} // namespace tundo::platform::ui
