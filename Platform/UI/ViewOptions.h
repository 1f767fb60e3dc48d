#pragma once

// The enumerations of styles and options that views and modifiers take, and
// the values they hand to a screen (a picture, a photo, imported files).

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Style.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo::platform::ui {

// ---- enumerations of styles and options -----------------------------------

enum class ButtonRole { none, cancel, destructive };
enum class ButtonStyle { automatic, plain, borderless, bordered, borderedProminent };
enum class ControlSize { mini, small, regular, large, extraLarge };
enum class ListStyle { automatic, plain, inset, insetGrouped, grouped, sidebar };
enum class PickerStyle { automatic, menu, segmented, inlined, wheel, navigationLink, palette };
enum class TextFieldStyle { automatic, plain, roundedBorder };
enum class ToggleStyle { automatic, switchToggle, button };
enum class DatePickerStyle { automatic, compact, graphical, wheel };
enum class KeyboardType { standard, asciiCapable, numberPad, decimalPad, phonePad, emailAddress, url, numbersAndPunctuation, twitter, webSearch };
enum class TextContentType {
    none, username, password, newPassword, oneTimeCode, emailAddress, name, givenName, familyName, nickname,
    telephoneNumber, postalCode, addressCity, addressState, addressCityAndState, countryName, fullStreetAddress,
    streetAddressLine1, streetAddressLine2, url, creditCardNumber, organizationName, jobTitle, location
};
enum class SubmitLabel { done, go, send, join, route, search, returnKey, next, continueKey };
enum class TextInputAutocapitalization { never, words, sentences, characters };
enum class TextAlignment { leading, center, trailing };
enum class TruncationMode { head, middle, tail };
enum class TextCase { none, uppercase, lowercase };
enum class Visibility { automatic, visible, hidden };
enum class TitleDisplayMode { automatic, inlined, large };
enum class ToolbarPlacement {
    automatic, topBarLeading, topBarTrailing, principal, cancellationAction, confirmationAction, primaryAction,
    navigation, keyboard, bottomBar
};
enum class AccessibilityChildBehavior { ignore, contain, combine };
enum class AccessibilityTraits : unsigned { none = 0, isButton = 1, isHeader = 2, isSelected = 4, isLink = 8, isImage = 16, isStaticText = 32,
                                         // Its value changes often (a live status line).
                                         updatesFrequently = 64,
                                         // Shown, it is all a screen reader reads of its layer and the
                                         // keyboard's focus goes into it (a drawer over its screen).
                                         isModal = 128,
                                         // A row of buttons that are tabs: the reader's tab list, the
                                         // selected one its chosen tab; left and right move among them.
                                         isTabBar = 256,
                                         // A button that stays on or off: selected, it is pressed.
                                         isToggle = 512,
                                         // A menu of choices (a drawer): its buttons are its items, up and
                                         // down move among them.
                                         isMenu = 1024 };
constexpr AccessibilityTraits operator|(AccessibilityTraits a, AccessibilityTraits b) {
    return AccessibilityTraits(unsigned(a) | unsigned(b));
}
enum class ScrollDismissesKeyboardMode { automatic, immediately, interactively, never };
enum class ContentMode { fit, fill };
enum class ImageScale { small, medium, large };
enum class TaskPriority { userInitiated, high, medium, utility, low, background };
enum class HorizontalEdge { leading, trailing };
enum class VerticalEdge { top, bottom };
enum class DatePickerComponents : unsigned { date = 1, hourAndMinute = 2, dateAndTime = 3 };
// How a picture is scaled: none keeps hard pixel edges (a QR code).
enum class ImageInterpolation { none, low, medium, high };
// Which library items the photo picker offers.
enum class PhotosPickerFilter { any, images, videos };

// How a view set into the safe area at an edge sits there: along the edge by
// `alignment`, and `spacing` (the default spacing when absent) from the content.
struct SafeAreaInsetOptions {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing{};
};

struct PresentationDetent {
    enum class Kind { medium, large, fraction, height } kind = Kind::large;
    double value = 0;
    static PresentationDetent medium() { return {Kind::medium, 0}; }
    static PresentationDetent large() { return {Kind::large, 0}; }
    static PresentationDetent fraction(double f) { return {Kind::fraction, f}; }
    static PresentationDetent height(double h) { return {Kind::height, h}; }
    friend bool operator==(const PresentationDetent&, const PresentationDetent&) = default;
};

struct StackOptions {
    // For a VStack the horizontal alignment is read, for an HStack the vertical.
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing{};
};
struct HStackOptions {
    VerticalAlignment alignment = VerticalAlignment::center;
    std::optional<double> spacing{};
};

struct GridItem {
    enum class Kind { fixed, flexible, adaptive } kind = Kind::flexible;
    double minimum = 10;
    double maximum = infinity;
    std::optional<double> spacing{};
    static GridItem fixed(double size) { return {Kind::fixed, size, size, {}}; }
    static GridItem flexible(double minimum = 10, double maximum = infinity) { return {Kind::flexible, minimum, maximum, {}}; }
    static GridItem adaptive(double minimum, double maximum = infinity) { return {Kind::adaptive, minimum, maximum, {}}; }
    GridItem withSpacing(double s) const {
        GridItem g = *this;
        g.spacing = s;
        return g;
    }
};
struct GridOptions {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing{};
};

struct FrameOptions {
    std::optional<double> width{};
    std::optional<double> height{};
    std::optional<double> minWidth{};
    std::optional<double> idealWidth{};
    std::optional<double> maxWidth{};
    std::optional<double> minHeight{};
    std::optional<double> idealHeight{};
    std::optional<double> maxHeight{};
    Alignment alignment = Alignment::center;
};

struct DragValue {
    Point startLocation;
    Point location;
    Size translation;
};
struct DragGesture {
    double minimumDistance = 10;
    std::function<void(const DragValue&)> onChanged{};
    std::function<void(const DragValue&)> onEnded{};
};

// A picture held in memory (decoded or not); rendering is the front-end's.
struct Bitmap {
    double width = 0;
    double height = 0;
    double scale = 1;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    std::string description;
    // 0: `data` holds an encoded picture (PNG, JPEG…). Otherwise raw pixels
    // as a camera gives them, 4 bytes each (blue, green, red, unused), rows
    // of this many bytes.
    std::size_t bytesPerRow = 0;
};

struct ImagePhase {
    enum class Kind { empty, success, failure } kind = Kind::empty;
    Bitmap image;
    std::string error;
};

// An item chosen in the photo picker; its bytes are loaded on demand.
struct PhotoPickerItem {
    std::string itemIdentifier;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    std::string contentType = "public.jpeg";
    friend bool operator==(const PhotoPickerItem& a, const PhotoPickerItem& b) {
        return a.itemIdentifier == b.itemIdentifier;
    }
};
// Whether the picker offers `item` under `filter`, by its content type (a
// type identifier such as "public.png", or a MIME type such as "video/mp4").
bool photosPickerOffers(PhotosPickerFilter filter, const PhotoPickerItem& item);

// The outcome of the file importer: chosen files, or a failure message.
struct FileImportResult {
    std::vector<std::string> paths;
    std::optional<std::string> error{};
};

struct DatePickerOptions {
    std::optional<std::chrono::system_clock::time_point> minimum{};
    std::optional<std::chrono::system_clock::time_point> maximum{};
    DatePickerComponents displayedComponents = DatePickerComponents::dateAndTime;
};

} // namespace tundo::platform::ui
