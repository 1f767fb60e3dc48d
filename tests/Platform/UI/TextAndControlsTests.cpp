// Letter spacing, texts shrunk to fit their lines, horizontal scroll views in
// stacks, disclosure groups, the photo picker's filter, share subjects, date
// picker values, image interpolation, how disabled buttons and steppers are
// drawn, and how a picker shows its options and its choice.

#include "Platform/Text/Formatting.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/SharedTextScale.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Platform/UI/DrawnText.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The frame fills the window and pins the rows to its top leading corner with no spacing, so a
// test can state absolute positions: an unpadded first row starts at y 0, and the next one starts
// where it ends.
View topLeading(std::vector<View> rows) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, std::move(rows))
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

// Fills in just the id and the type. The filter checks go by the type alone, and the picker tests
// then count what was accepted.
PhotoPickerItem item(std::string id, std::string type) { return PhotoPickerItem{std::move(id), nullptr, std::move(type)}; }

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "é" is the
// bytes C3 A9: the first is counted and the second is not, so it gives 1 where size() gives 2.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

// Each accented letter here takes two bytes in UTF-8, so a change of case that went byte by byte
// over ASCII would leave "é" as it was. The middle dot has no case and must come through
// unchanged. The texts are found by what they show after the change, not by what was passed in.
TEST(TextCase, AccentedLettersChangeCaseToo) {
    VirtualRuntime rt;
    ScreenDriver ui{topLeading({Text("Communauté · Paramètres").textCase(TextCase::uppercase),
                                Text("ÉTÉ À MONTRÉAL").textCase(TextCase::lowercase)})};
    EXPECT_TRUE(ui.exists(withText("COMMUNAUTÉ · PARAMÈTRES")));
    EXPECT_TRUE(ui.exists(withText("été à montréal")));
}

// Tracking is added between neighbours, so n characters on a line take 5n + (n - 1) * tracking.
// "ab cd" at 1 is 25 + 4 = 29 on one line. Offered 20 it breaks at the space into two lines of 10
// + 1 = 11, hence 11 by 24. A negative value draws the characters together: 20 - 3 = 17.
TEST(Tracking, TheFixedMeasurerAddsTheSpacingBetweenCharacters) {
    FixedTextMeasurer m;
    struct Case {
        const char* text;
        double tracking;
        std::optional<double> width;
        Size expected;
    };
    // Size 10: 5 points a character, 12 a line.
    const Case cases[] = {
        {"abcd", 0, std::nullopt, {20, 12}},
        {"abcd", 2, std::nullopt, {26, 12}},  // three gaps
        {"a", 3, std::nullopt, {5, 12}},      // none
        {"ab cd", 1, std::nullopt, {29, 12}},  // the space is a character too
        {"ab cd", 1, 20.0, {11, 24}},          // wraps; no gap after a line's last character
        {"abcd", -1, std::nullopt, {17, 12}},
    };
    for (const Case& c : cases) {
        Font f = Font::system(10);
        f.tracking = c.tracking;
        // The last argument is the line limit. None is given, so the case with a width of 20 is
        // free to take its second line.
        EXPECT_EQ(m.measure(c.text, f, c.width, std::nullopt).size, c.expected) << c.text << " tracking " << c.tracking;
    }
}

// Spacing must count twice: in the width that layout gives the text, and in the font handed to the
// drawing. If just one of them had it, the drawn characters would not fill their frame or would
// run past it.
TEST(Tracking, TrackingAndKerningReachTheLayoutAndTheDrawnFont) {
    VirtualRuntime rt;
    // Tracking is set after the font on the first text and kerning before it on the second, so a
    // font chosen later must not wipe out a spacing set earlier.
    ScreenDriver ui{topLeading({Text("abcd").font(Font::system(10)).tracking(2).accessibilityIdentifier("tracked"),
                                Text("efgh").kerning(1.5).font(Font::system(10)).accessibilityIdentifier("kerned"),
                                Text("ijkl").font(Font::system(10)).accessibilityIdentifier("plain")})};
    // Four characters have three gaps: 20 + 3 * 2 = 26 for the tracked text, 20 + 3 * 1.5 = 24.5
    // for the kerned one.
    EXPECT_EQ(ui.find(withIdentifier("tracked")).frame().width, 26);
    EXPECT_EQ(ui.find(withIdentifier("kerned")).frame().width, 24.5);
    EXPECT_EQ(ui.find(withIdentifier("plain")).frame().width, 20);
    EXPECT_EQ(ui.find(withIdentifier("tracked")).font().tracking, 2);
    auto list = ui.drawList();
    // Stops the test when the text was not drawn, since the next lines read through the pointer.
    ASSERT_TRUE(textCommand(list, "abcd"));
    EXPECT_EQ(textCommand(list, "abcd")->font.tracking, 2);
    EXPECT_EQ(textCommand(list, "ijkl")->font.tracking, 0);
}

// A sideways scroll view is flexible along its own axis and must take its content's height on the
// other, even when a neighbour in the stack would share out the spare height. Each case puts a
// different kind of neighbour beside the same row.
TEST(HorizontalScrollView, TakesItsContentsHeightInAStack) {
    VirtualRuntime rt;
    // The content is 200 + 8 + 200 = 408 points wide, more than the 390 the row gets. A frame
    // width of 390 therefore shows that the scroll view kept the width it was offered and did not
    // grow to its content.
    auto row = [] {
        return ScrollView(Axis::horizontal,
                          HStack({.spacing = 8}, {View(Color::red).frame({.width = 200, .height = 60}),
                                                  View(Color::blue).frame({.width = 200, .height = 60})}),
                          false)
            .accessibilityIdentifier("row");
    };
    struct Case {
        const char* name;
        View screen;
    };
    const Case cases[] = {
        {"with a flexible colour below", VStack({.spacing = 0}, {Text("Title"), row(), View(Color::gray)})},
        {"with a spacer below", VStack({.spacing = 0}, {row(), Spacer()})},
        {"between two flexible frames",
         VStack({.spacing = 0}, {View(Color::gray).frame({.maxHeight = infinity}), row(), View(Color::gray).frame({.maxHeight = infinity})})},
        {"inside a vertical scroll view", ScrollView(VStack({.spacing = 0}, {Text("Title"), row(), Text("Next")}))},
    };
    for (const Case& c : cases) {
        // Each case gets a driver of its own, so no layout carries over from the screen before;
        // the runtime is shared by them all.
        ScreenDriver ui{c.screen};
        Rect frame = ui.find(withIdentifier("row")).frame();
        EXPECT_EQ(frame.height, 60) << c.name;
        EXPECT_EQ(frame.width, 390) << c.name;
    }
}

TEST(HorizontalScrollView, StillScrollsSideways) {
    VirtualRuntime rt;
    std::vector<View> chips;
    // Ten chips of 80 points make 800, and the last begins at 720, well outside the window until
    // the row is scrolled.
    for (int i = 0; i < 10; ++i) chips.push_back(Text("Chip " + std::to_string(i)).frame({.width = 80, .height = 30}));
    ScreenDriver ui{VStack({ScrollView(Axis::horizontal, HStack({.spacing = 0}, chips)).accessibilityIdentifier("chips"), Spacer()})};
    EXPECT_FALSE(ui.find(withText("Chip 9")).isVisible());
    ui.scrollTo(withText("Chip 9"));
    EXPECT_TRUE(ui.find(withText("Chip 9")).isVisible());
    // Scrolling must not have changed the row's height, which is still that of one chip; the
    // spacer takes the rest of the stack.
    EXPECT_EQ(ui.find(withIdentifier("chips")).frame().height, 30);
}

// The first group is given no binding and so has to remember by itself whether it is open. The
// second reads and writes the screen's own state, which is tested in both directions: a tap on the
// group must change the state, and a change of the state must open the group.
TEST(DisclosureGroup, KeepsItsOwnStateOrTheCallers) {
    VirtualRuntime rt;
    struct Screen : Component {
        State<bool> open{false};
        View body() override {
            // The screen prints the state beside the group, so the test can tell that a tap
            // reached the caller's value and did not merely show the content.
            return VStack({DisclosureGroup(L("faq.q1", "How do I pay?"), {Text("With a card.")}),
                           DisclosureGroup(Text("Bound"), open.binding(), {Text("Bound content")}),
                           Text(*open ? "bound open" : "bound closed"), Button("Open bound", [this] { open = true; })});
        }
    };
    ScreenDriver ui{Screen{}};
    EXPECT_FALSE(ui.exists(withText("With a card.")));
    EXPECT_TRUE(ui.exists(withSystemImage("chevron.right")));
    ui.tap(withKey("faq.q1"));
    EXPECT_TRUE(ui.exists(withText("With a card.")));
    ui.tap(withKey("faq.q1"));
    EXPECT_FALSE(ui.exists(withText("With a card.")));

    ui.tap(withText("Bound"));
    EXPECT_TRUE(ui.exists(withText("bound open")));
    EXPECT_TRUE(ui.exists(withText("Bound content")));
    ui.tap(withText("Bound"));
    EXPECT_TRUE(ui.exists(withText("bound closed")));
    // The bound group was closed again just before, so its content can appear here only through
    // the state that the button sets.
    ui.tap(withText("Open bound"));
    EXPECT_TRUE(ui.exists(withText("Bound content"))) << "the caller opens it";
}

// First the filter is asked directly, type by type, and then the same rule is followed through
// both ways of showing a picker.
TEST(PhotosPicker, AFilterOffersOnlyItsKindOfItem) {
    struct Case {
        const char* type;
        bool image;
        bool video;
    };
    // A type may be a uniform type identifier or a MIME type, and letter case does not count, as
    // "IMAGE/PNG" shows. A PDF is neither image nor video, so it passes under the open filter
    // alone.
    const Case cases[] = {{"public.jpeg", true, false},    {"public.png", true, false},      {"public.heic", true, false},
                          {"image/webp", true, false},     {"IMAGE/PNG", true, false},       {"public.mpeg-4", false, true},
                          {"com.apple.quicktime-movie", false, true}, {"video/mp4", false, true}, {"public.pdf", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(photosPickerOffers(PhotosPickerFilter::images, item("x", c.type)), c.image) << c.type;
        EXPECT_EQ(photosPickerOffers(PhotosPickerFilter::videos, item("x", c.type)), c.video) << c.type;
        EXPECT_TRUE(photosPickerOffers(PhotosPickerFilter::any, item("x", c.type))) << c.type;
    }

    VirtualRuntime rt;
    struct Screen : Component {
        State<std::vector<PhotoPickerItem>> button;
        State<std::vector<PhotoPickerItem>> sheet;
        State<bool> shown{false};
        View body() override {
            // Two pickers with separate selections and limits: one is a button in the stack with
            // room for 2, the other is attached to the stack, opened through `shown`, and has room
            // for 1. Printing both counts shows which selection a pick went into.
            return VStack({PhotosPicker(button.binding(), 2, PhotosPickerFilter::images, Text("Pick")),
                           Text("button " + std::to_string(button->size())), Text("sheet " + std::to_string(sheet->size())),
                           Button("Library", [this] { shown = true; })})
                .photosPicker(shown.binding(), sheet.binding(), 1, PhotosPickerFilter::images);
        }
    };
    ScreenDriver ui{Screen{}};
    // Filtering has to come before the limit. Of the four items the clip drops out and the first
    // two of the three images fill the limit of 2. Were the limit applied first, the clip and "a"
    // would use it up and the count would be 1.
    ui.pickPhotos({item("clip", "public.mpeg-4"), item("a", "public.jpeg"), item("b", "public.png"), item("c", "public.png")});
    EXPECT_TRUE(ui.exists(withText("button 2"))) << "the clip is not offered; the limit counts the images";
    ui.tap(withText("Library"));
    // The same order matters more with a limit of 1: a clip that used up the one place would leave
    // the selection empty.
    ui.pickPhotos({item("clip", "public.mpeg-4"), item("b", "public.png")});
    EXPECT_TRUE(ui.exists(withText("sheet 1")));
}

// The first half reads what the driver recorded for links with no handler of their own. The second
// half puts handlers in the environment and checks that those are called instead.
TEST(ShareLink, TheSubjectReachesTheShareHandler) {
    VirtualRuntime rt;
    ScreenDriver ui{VStack({ShareLink("https://t.test/r/1", L("share.subject", "Join me"), Text("Share with subject")),
                            ShareLink("https://t.test/r/2", Text("Share plain"))})};
    ui.tap(withText("Share with subject"));
    ui.tap(withText("Share plain"));
    // A link without a subject must report no value rather than an empty string, so that a handler
    // can tell the two apart.
    EXPECT_EQ(ui.shares(), (std::vector<SharedContent>{{{"https://t.test/r/1"}, "Join me"}, {{"https://t.test/r/2"}, std::nullopt}}));
    // The same two shares again as a flat list of items, in the order of the taps and without
    // their subjects.
    EXPECT_EQ(ui.sharedItems(), (std::vector<std::string>{"https://t.test/r/1", "https://t.test/r/2"}));

    // A handler of the app's own, with or without a subject.
    std::vector<std::pair<std::string, std::optional<std::string>>> received;
    // The handlers below hold references to these vectors, so the vectors are declared ahead of
    // the driver that keeps the handlers and outlive it.
    std::vector<std::string> plainReceived;
    ShareAction withSubject;
    withSubject.subjectHandler = [&](const std::vector<std::string>& items, const std::optional<std::string>& subject) {
        received.emplace_back(items.at(0), subject);
    };
    // This action has just the handler that knows nothing of subjects. The link that uses it does
    // carry one, so the share must still arrive, with the subject dropped.
    ShareAction itemsOnly;
    itemsOnly.handler = [&](const std::vector<std::string>& items) { plainReceived.push_back(items.at(0)); };
    // Each action is set on one link and not on the stack, so the two handlers can be tested side
    // by side without one receiving the other's share.
    ScreenDriver own{VStack({ShareLink("a", L("share.subject", "Join me"), Text("One")).environment<ShareKey>(withSubject),
                             ShareLink("b", L("share.subject", "Join me"), Text("Two")).environment<ShareKey>(itemsOnly)})};
    own.tap(withText("One"));
    own.tap(withText("Two"));
    EXPECT_EQ(received, (std::vector<std::pair<std::string, std::optional<std::string>>>{{"a", "Join me"}}));
    EXPECT_EQ(plainReceived, std::vector<std::string>{"b"});
    EXPECT_TRUE(own.shares().empty()) << "the app's handlers took them";
}

TEST(DatePicker, ShowsItsValueInItsBox) {
    VirtualRuntime rt;
    // Zone and locale are set before the moment and the expected strings are made, so that the
    // test and the picker format the same instant in the same way on any machine.
    setCurrentTimeZoneOverride("America/Toronto");
    setCurrentLocaleOverride("en_US");
    auto when = localDateTime(2025, 3, 14, 9, 41, 0);
    struct Case {
        DatePickerComponents components;
        std::string shown;
    };
    // The expected texts come from the formatter itself, which leaves the exact punctuation to it.
    // What is tested is which parts of the date each kind of picker asks for: date alone, time
    // alone, or both.
    const Case cases[] = {{DatePickerComponents::date, formatDate(when, DateStyle::medium, DateStyle::none)},
                          {DatePickerComponents::hourAndMinute, formatDate(when, DateStyle::none, DateStyle::shortStyle)},
                          {DatePickerComponents::dateAndTime, formatDate(when, DateStyle::medium, DateStyle::shortStyle)}};
    for (const Case& c : cases) {
        ScreenDriver ui{topLeading({DatePicker(L("when", "When"), Binding<std::chrono::system_clock::time_point>::constant(when),
                                               {.displayedComponents = c.components})
                                        .labelsHidden()
                                        .accessibilityIdentifier("picker")})};
        auto list = ui.drawList();
        // The value must be drawn as one text that equals the formatted string exactly. A picker
        // that drew date and time as two texts would not be found here.
        const DrawCommand* value = textCommand(list, c.shown);
        ASSERT_TRUE(value) << c.shown << "\n" << ui.dump();
        Rect frame = ui.find(withIdentifier("picker")).frame();
        // The measurer gives 8.5 points a character at this size, rounded up, and the box adds 24
        // around it: 12 characters give 102 + 24 = 126, and 11 give 94 + 24 = 118. Characters are
        // counted and not bytes, since a formatted time may contain a space of several bytes.
        EXPECT_EQ(frame.width, std::ceil(double(codePoints(c.shown)) * 8.5) + 24) << "the box fits the value: " << c.shown;
        EXPECT_GE(value->rect.x, frame.x);
        EXPECT_LE(value->rect.maxX(), frame.maxX());
        EXPECT_EQ(value->lineLimit, 1);
    }
    // The strings above were compared with the formatter's own output, so this makes sure that the
    // output really holds a date and is not, say, empty.
    EXPECT_NE(cases[0].shown.find("2025"), std::string::npos);
    setCurrentTimeZoneOverride(std::nullopt);
    setCurrentLocaleOverride(std::nullopt);
}

TEST(ImageInterpolation, ReachesTheDrawnImage) {
    VirtualRuntime rt;
    // A small square bitmap drawn much larger than it is, the case where interpolation shows: at
    // 200 points its 21 cells should keep hard edges.
    Bitmap qr{21, 21, 1, nullptr, "qr"};
    ScreenDriver ui{topLeading({BitmapImage(qr).resizable().interpolation(ImageInterpolation::none).frame({.width = 200, .height = 200}),
                                AssetImage("photo").resizable().frame({.width = 50, .height = 50})})};
    // Collects the setting of each drawn image in drawing order. Comparing whole vectors also
    // checks that exactly two images were drawn, and the second shows what an image gets that asks
    // for nothing.
    std::vector<ImageInterpolation> seen;
    for (const DrawCommand& d : ui.drawList())
        if (d.kind == DrawCommand::Kind::image) seen.push_back(d.interpolation);
    EXPECT_EQ(seen, (std::vector<ImageInterpolation>{ImageInterpolation::none, ImageInterpolation::medium}));
}

// The line is set on the stack, switched off again by one text inside it, and must not reach the
// text outside. It is checked on the views found and also in the draw commands, since a setting
// could be resolved correctly and still be lost on the way to the drawing.
TEST(Strikethrough, IsInheritedAndReachesTheDrawnText) {
    VirtualRuntime rt;
    ScreenDriver ui{topLeading({VStack({Text("$40.00"), Text("kept").strikethrough(false)}).strikethrough(true, Color::gray),
                                Text("plain")})};
    EXPECT_TRUE(ui.find(withText("$40.00")).isStruckThrough());
    EXPECT_EQ(ui.find(withText("$40.00")).strikethroughColor(), Color::gray);
    EXPECT_FALSE(ui.find(withText("kept")).isStruckThrough()) << "the inner setting wins";
    EXPECT_FALSE(ui.find(withText("plain")).isStruckThrough());
    auto list = ui.drawList();
    EXPECT_TRUE(textCommand(list, "$40.00")->strikethrough);
    EXPECT_EQ(textCommand(list, "$40.00")->strikethroughColor, Color::gray);
    EXPECT_FALSE(textCommand(list, "plain")->strikethrough);
}

namespace {

struct PayoutModel : ObservableObject {
    // Starts out true, so the button's very first drawing is the disabled one.
    Published<bool> busy{this, true};
};

// The button is made once; the screen disables it from outside, as a form
// disables what it holds.
struct PayoutButton : Component {
    // Shared with the test, which flips `busy` from outside while the component belongs to the
    // driver.
    std::shared_ptr<PayoutModel> model;
    View button;
    // The action holds the counter by shared pointer, so the test and each copy of the button
    // count in the same place however often the component is copied.
    PayoutButton(std::shared_ptr<PayoutModel> m, std::shared_ptr<int> paid, ButtonStyle style)
        : model(std::move(m)),
          button(Button(L("wallet.payout", "Request payout"), "banknote", [paid] { ++*paid; }).buttonStyle(style)) {}
    View body() override {
        // Ties this body to the model. The button itself never changes, so the new value of `busy`
        // must arrive through a fresh run of the body.
        observe(*model);
        return topLeading({VStack({button}).disabled(*model->busy), Text("below")});
    }
};

// The opacities of what the payout button draws: its fill (when it has one),
// its icon and its title.
std::vector<double> payoutOpacities(const std::vector<DrawCommand>& list) {
    std::vector<double> out;
    for (const auto& d : list) {
        // The text under the button marks where its drawing ends. It is drawn at full opacity in
        // either state and would spoil the checks if it were collected.
        if (d.kind == DrawCommand::Kind::text && d.text == "below") break;
        // Clips and other commands without paint of their own are passed over, so a button with a
        // fill gives three numbers and one without gives two.
        if (d.kind == DrawCommand::Kind::fill || d.kind == DrawCommand::Kind::image || d.kind == DrawCommand::Kind::text)
            out.push_back(d.opacity);
    }
    return out;
}

} // namespace

// Goes from disabled to enabled and back for each style. Both changes are needed: the button's
// view is the same object throughout, so a drawing kept from one state could wrongly be shown in
// the other.
TEST(DisabledButton, IsDrawnFadedWithItsLabelAndIconAndStillRefusesTaps) {
    VirtualRuntime rt;
    for (ButtonStyle style : {ButtonStyle::automatic, ButtonStyle::plain, ButtonStyle::bordered, ButtonStyle::borderedProminent}) {
        auto model = std::make_shared<PayoutModel>();
        auto paid = std::make_shared<int>(0);
        ScreenDriver ui{PayoutButton(model, paid, style)};
        const bool filled = style == ButtonStyle::bordered || style == ButtonStyle::borderedProminent;
        auto faded = payoutOpacities(ui.drawList());
        // The count is settled before the opacities are looked at. With an empty list the loop
        // below would pass without checking anything.
        ASSERT_EQ(faded.size(), filled ? 3u : 2u) << int(style) << "\n" << ui.dump();
        for (double o : faded) EXPECT_LT(o, 0.5) << int(style);
        ui.tap(withText("Request payout"));
        EXPECT_EQ(*paid, 0) << "a disabled button takes no tap";

        // Enabled again: the kept drawing of the button is not reused.
        model->busy = false;
        // Lets the change run through body and layout before the screen is drawn and tapped again.
        ui.settle();
        auto shown = payoutOpacities(ui.drawList());
        ASSERT_EQ(shown.size(), faded.size());
        // Exactly 1 and not merely above the threshold: a fade that was applied twice or only
        // partly undone would be caught.
        for (double o : shown) EXPECT_EQ(o, 1) << int(style);
        ui.tap(withText("Request payout"));
        EXPECT_EQ(*paid, 1);
        model->busy = true;
        ui.settle();
        for (double o : payoutOpacities(ui.drawList())) EXPECT_LT(o, 0.5) << int(style) << " disabled once more";
    }
}

namespace {

struct StepperMarks {
    // The rectangles and the opacities run in parallel: entry i of one belongs to the same mark as
    // entry i of the other.
    std::vector<Rect> minus, plus;
    std::vector<double> minusOpacity, plusOpacity;
};

// The − and + marks of the one stepper in `list`, split at its box's middle.
StepperMarks stepperMarks(const std::vector<DrawCommand>& list, const Rect& frame) {
    StepperMarks m;
    // The control is a box of 94 by 32 at the trailing end of the row, centred in its height. For
    // a row that ends at x 390 it runs from 296 to 390 and is split at 343.
    const Rect box{frame.maxX() - 94, frame.midY() - 16, 94, 32};
    for (const auto& d : list) {
        // A mark is recognised as a fill in the primary colour whose centre lies inside the box.
        // This leaves out the label, which is text, and any fill of another colour, such as a
        // background.
        if (d.kind != DrawCommand::Kind::fill || d.style != ShapeStyle(Color::primary) || !box.contains({d.rect.midX(), d.rect.midY()}))
            continue;
        // Which mark a stroke belongs to is decided by its centre alone. Both strokes of the plus
        // share one centre and so end up on the same side.
        bool left = d.rect.midX() < box.midX();
        (left ? m.minus : m.plus).push_back(d.rect);
        (left ? m.minusOpacity : m.plusOpacity).push_back(d.opacity);
    }
    return m;
}

} // namespace

// Ties three things together for each half of the control: how the mark is drawn, where it is
// drawn, and whether a tap there changes the value.
TEST(Stepper, DrawsItsMarksDimmedWhereNoStepIsPossible) {
    VirtualRuntime rt;
    struct Case {
        int value;
        bool disabled;
        bool minusShown, plusShown;
    };
    // With a range of 0 to 10, the value 5 can go both ways, 0 cannot go down and 10 cannot go up.
    // A disabled stepper at 5 can do neither, though its value would allow both.
    const Case cases[] = {{5, false, true, true}, {0, false, false, true}, {10, false, true, false}, {5, true, false, false}};
    for (const Case& c : cases) {
        auto value = std::make_shared<int>(c.value);
        // The binding reads and writes a shared integer, so the test can see the value after a tap
        // and also set it back by hand.
        Binding<int> binding{[value] { return *value; }, [value](int v) { *value = v; }};
        ScreenDriver ui{topLeading({Stepper(L("hours", "Hours"), binding, 0, 10).disabled(c.disabled).accessibilityIdentifier("hours")})};
        Rect frame = ui.find(withIdentifier("hours")).frame();
        StepperMarks m = stepperMarks(ui.drawList(), frame);
        // The counts are asserted because the lines below take the first and second mark by index.
        ASSERT_EQ(m.minus.size(), 1u) << c.value << "\n" << ui.dump();
        ASSERT_EQ(m.plus.size(), 2u) << "a plus is two strokes";
        EXPECT_GT(m.minus[0].width, m.minus[0].height) << "a minus is a horizontal stroke";
        // The two strokes of a plus cross at their middles. Two marks side by side would also
        // number two but would fail here.
        EXPECT_NEAR(m.plus[0].midX(), m.plus[1].midX(), 0.01);
        EXPECT_NEAR(m.plus[0].midY(), m.plus[1].midY(), 0.01);
        // Full opacity must go together with a possible step; anything below 1 counts as dimmed,
        // with no fixed value for how much.
        EXPECT_EQ(m.minusOpacity[0] == 1, c.minusShown) << c.value << (c.disabled ? " disabled" : "");
        for (double o : m.plusOpacity) EXPECT_EQ(o == 1, c.plusShown) << c.value << (c.disabled ? " disabled" : "");
        // The marks sit over the halves that take the taps.
        ui.tapAt({m.minus[0].midX(), m.minus[0].midY()});
        // At the lower end or when disabled, a tap on the dimmed mark has to leave the value as it
        // was.
        EXPECT_EQ(*value, c.minusShown ? c.value - 1 : c.value);
        *value = c.value;
        // The value was just put back, so this tap is judged by itself: from 5 the minus gives 4,
        // then the plus must give 6 and not 5.
        ui.tapAt({m.plus[0].midX(), m.plus[0].midY()});
        EXPECT_EQ(*value, c.plusShown ? c.value + 1 : c.value);
    }
}

TEST(Stepper, WithoutARangeBothMarksAreShown) {
    VirtualRuntime rt;
    int steps = 0;
    // This form takes two callbacks, one for up and one for down, instead of a value and its
    // range. There is no end that the stepper could know of, so neither mark may be dimmed.
    ScreenDriver ui{topLeading({Stepper(Text("Guests"), [&] { ++steps; }, [&] { --steps; }).accessibilityIdentifier("guests")})};
    StepperMarks m = stepperMarks(ui.drawList(), ui.find(withIdentifier("guests")).frame());
    ASSERT_EQ(m.minus.size(), 1u);
    ASSERT_EQ(m.plus.size(), 2u);
    EXPECT_EQ(m.minusOpacity[0], 1);
    EXPECT_EQ(m.plusOpacity[0], 1);
}

namespace {

// One text offered a width, an optional limit of lines, and the smallest share of its font size it
// may shrink to: a factor of 0.5 lets size 10 go down to 5.
struct FitCase {
    const char* what;
    std::string text;
    double width;
    std::optional<int> lineLimit;
    double factor;
    // What is drawn: the font size and the text's box.
    double size;
    // A line is 1.2 times the font size high, so two lines at 6.5 make 15.6.
    Size box;
};

} // namespace

// Size 10 with the fixed measurer: 5 points a character, 12 a line.
TEST(MinimumScaleFactor, ATextThatDoesNotFitItsLinesShrinksBeforeItIsCut) {
    // "12:00 PM" has 8 characters and needs 4 times the font size: 32 points allow 8, 31 allow
    // 7.75, and 10 would ask for 2.5 but stop at the floor of 5, where 4 characters remain.
    // "completed" needs 4.5 times the size; 30 / 4.5 = 6.67 goes down to the quarter step 6.5.
    // "recommandations" needs 7.5 times the size, so 60 allows 8.
    const FitCase cases[] = {
        {"fits as it is", "12:00 PM", 40, 1, 0.5, 10, {40, 12}},
        {"shrinks to fit", "12:00 PM", 32, 1, 0.5, 8, {32, 9.6}},
        {"in quarter points", "12:00 PM", 31, 1, 0.5, 7.75, {31, 9.3}},
        {"down to the factor, then cut", "12:00 PM", 10, 1, 0.5, 5, {10, 6}},
        {"not without a factor: cut", "12:00 PM", 32, 1, 1, 10, {25, 12}},
        {"no line limit: it wraps", "12:00 PM", 32, std::nullopt, 0.5, 10, {25, 24}},
        // At 10 "completed" breaks mid-word onto a third line.
        {"on two lines", "Jobs completed", 30, 2, 0.5, 6.5, {29.25, 15.6}},
        // At 10 the word would break between its letters.
        {"wrapped: until its widest word fits its line", "2 recommandations", 60, std::nullopt, 0.5, 8, {60, 19.2}},
        {"a factor above one counts as one", "12:00 PM", 32, 1, 4, 10, {25, 12}},
    };
    FixedTextMeasurer m;
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualRuntime rt;
        ScreenDriver ui{topLeading({Text(c.text)
                                        .font(Font::system(10))
                                        .lineLimit(c.lineLimit)
                                        .minimumScaleFactor(c.factor)
                                        .frame({.width = c.width, .alignment = Alignment::leading})})};
        auto list = ui.drawList();
        const DrawCommand* d = textCommand(list, c.text);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->font.size, c.size);
        EXPECT_DOUBLE_EQ(d->rect.width, c.box.width);
        EXPECT_DOUBLE_EQ(d->rect.height, c.box.height);
        // Above the floor a text stopped shrinking because it fitted, so measuring it again in its
        // drawn box must cut nothing. At the floor it may be cut, and the check is skipped. The
        // factor is capped at 1 here too: for a factor of 4 the test is 10 > 10, and the case is
        // passed over.
        if (c.size > 10 * std::min(c.factor, 1.0))
            EXPECT_FALSE(m.measure(d->text, d->font, d->rect.width, d->lineLimit).truncated) << "drawn whole in its box";
    }
}

TEST(MinimumScaleFactor, IsInheritedAndTheInnerSettingWins) {
    VirtualRuntime rt;
    // Font, line limit and factor are all set on the stack. The middle text sets a factor of 1 for
    // itself, which forbids shrinking, so it stays at 10 and is cut although it is as long as the
    // first.
    ScreenDriver ui{topLeading({VStack({.alignment = HorizontalAlignment::leading},
                                       {Text("$1,234.00"), Text("$5,678.00").minimumScaleFactor(1), Text("$9.00")})
                                    .font(Font::system(10))
                                    .lineLimit(1)
                                    .minimumScaleFactor(0.5)
                                    .frame({.width = 36, .alignment = Alignment::leading})})};
    auto list = ui.drawList();
    EXPECT_EQ(textCommand(list, "$1,234.00")->font.size, 8);  // 9 characters in 36 points
    EXPECT_EQ(textCommand(list, "$5,678.00")->font.size, 10);
    // Without a shared scale each text is sized by itself: this one needs 25 of the 36 points and
    // is not drawn down by its longer neighbour.
    EXPECT_EQ(textCommand(list, "$9.00")->font.size, 10) << "a text that fits keeps its size";
}

namespace {

// Three tiles, of which just the first may have a figure too long for its tile. The button
// shortens that figure, so the need for a smaller size goes away while the screen is up.
struct StatTiles : Component {
    State<std::string> earned{std::string("$263 USD")};
    View body() override {
        // A tile is 40 wide with a padding of 4, which leaves 32 for the figure. The title is set
        // at 4 points so that it fits without shrinking and its position depends on the figure's
        // height alone.
        const auto tile = [](const std::string& value, const std::string& title) {
            return VStack({.spacing = 2}, {Text(value).font(Font::system(10)).lineLimit(1).minimumScaleFactor(0.5),
                                           Text(title).font(Font::system(4))})
                .padding(4)
                .frame({.width = 40, .alignment = Alignment::top});
        };
        // The shared scale is put on the row of tiles, so it reaches the three figures there and
        // not the button below.
        return topLeading({HStack({.alignment = VerticalAlignment::top, .spacing = 0},
                                  {tile(*earned, "Earned"), tile("$0 USD", "Spent"), tile("0", "Credits")})
                               .modifier(SharedTextScale{}),
                           Button("Less", [this] { earned = std::string("$2 USD"); })});
    }
};

} // namespace

// Figures that share a scale are measured at it, not only drawn at it: each
// is as tall and as wide as drawn, so the tiles under them line up; and the
// scale comes back when the figure that needed it no longer does.
TEST(SharedTextScale, EveryFigureIsMeasuredAtTheSharedSize) {
    VirtualRuntime rt;
    ScreenDriver ui{StatTiles()};
    struct Expect {
        const char* value;
        double size;
    };
    // Takes a fresh drawing at each call, so it can be used before and after the tap. A failed
    // ASSERT inside leaves this lambda alone, and the test goes on after it.
    const auto check = [&](const char* what, std::initializer_list<Expect> figures) {
        SCOPED_TRACE(what);
        auto list = ui.drawList();
        for (const Expect& e : figures) {
            const DrawCommand* d = textCommand(list, e.value);
            ASSERT_TRUE(d) << e.value;
            EXPECT_EQ(d->font.size, e.size) << e.value;
            // The fixed measurer's line height and character width at the shared size. For "0" at
            // 8 that is 9.6 by 4. A figure measured at 10 and merely drawn smaller would still
            // have a box 12 high.
            EXPECT_DOUBLE_EQ(d->rect.height, 1.2 * e.size) << e.value;
            EXPECT_DOUBLE_EQ(d->rect.width, 0.5 * e.size * std::string(e.value).size()) << e.value;
        }
        // The titles stand under the figures, so they line up only if all the figures have the
        // same height.
        const double title = textCommand(list, "Earned")->rect.y;
        EXPECT_DOUBLE_EQ(textCommand(list, "Spent")->rect.y, title) << "the tiles are alike";
        EXPECT_DOUBLE_EQ(textCommand(list, "Credits")->rect.y, title);
        // Padding, the figure's line, then the stack's spacing: 4 + 9.6 + 2 = 15.6 when shrunk and
        // 4 + 12 + 2 = 18 at full size. The first figure can stand for the others because the
        // sizes are shared.
        EXPECT_DOUBLE_EQ(title, 4 + 1.2 * figures.begin()->size + 2);
    };
    // "$263 USD" needs 8 points in the 32 inside its tile; the others fit at 10.
    check("shrunk together", {{"$263 USD", 8}, {"$0 USD", 8}, {"0", 8}});
    // "$2 USD" has 6 characters and needs 30 of the 32 points at size 10, so nothing in the row
    // calls for shrinking any more.
    ASSERT_TRUE(ui.tap(withText("Less")));
    check("grown back", {{"$2 USD", 10}, {"$0 USD", 10}, {"0", 10}});
}

namespace {

struct HourLabel : Component {
    // Seven characters need 35 points at size 10 and fit in 40. "12:00 PM" needs exactly 40, so it
    // still fits until the width changes.
    State<std::string> label{std::string("9:00 AM")};
    State<double> width{40.0};
    View body() override {
        return topLeading({Text(*label).font(Font::system(10)).lineLimit(1).minimumScaleFactor(0.5).frame({.width = *width}),
                           Button("Noon", [this] { label = std::string("12:00 PM"); }),
                           Button("Narrow", [this] { width = 30.0; })});
    }
};

} // namespace

// What the font was drawn at follows the text and the width it is given,
// not the drawing kept from before.
TEST(MinimumScaleFactor, AChangedTextOrWidthIsDrawnAtItsNewSize) {
    // Text and width are changed one after the other. The longer text just fills its 40 points and
    // stays at 10; then the same text in 30 points must go to 30 / 4 = 7.5, although nothing about
    // the text itself has changed.
    VirtualRuntime rt;
    ScreenDriver ui{HourLabel()};
    EXPECT_EQ(textCommand(ui.drawList(), "9:00 AM")->font.size, 10);
    ASSERT_TRUE(ui.tap(withText("Noon")));
    EXPECT_EQ(textCommand(ui.drawList(), "12:00 PM")->font.size, 10);
    ASSERT_TRUE(ui.tap(withText("Narrow")));
    EXPECT_EQ(textCommand(ui.drawList(), "12:00 PM")->font.size, 7.5);
}

namespace {

struct Cadence : Component {
    PickerStyle style;
    // The state holds an option's tag and not its title: "off" is what selects the row titled
    // "Off".
    State<std::string> cadence{"off"};
    explicit Cadence(PickerStyle s) : style(s) {}
    View body() override {
        return Form({Picker(L("payout_cadence", "Cadence"), cadence.binding(),
                            {Text("Off").tag("off"), Text("Weekly").tag("weekly"), Text("Monthly").tag("monthly")})
                         .pickerStyle(style)
                         .accessibilityIdentifier("cadence")});
    }
};

// Returns the places of the check marks and not just their number, so that a test can tell which
// option a mark belongs to.
std::vector<Rect> checkMarks(const std::vector<DrawCommand>& list) {
    std::vector<Rect> out;
    for (const auto& d : list)
        if (d.kind == DrawCommand::Kind::image && d.imageName == "checkmark") out.push_back(d.rect);
    return out;
}

Point centre(const Rect& r) { return {r.midX(), r.midY()}; }

} // namespace

// In the window a menu picker is chosen from by tapping: its row opens a menu
// of the options, the chosen one checked, and a tap on one picks it.
TEST(Picker, AMenuPickerOpensItsOptionsAndATapOnOneChoosesIt) {
    for (PickerStyle style : {PickerStyle::automatic, PickerStyle::menu}) {
        VirtualRuntime rt;
        ScreenDriver ui{Cadence{style}};
        // The screen is drawn anew for each look. Options appear in the drawing while the menu is
        // open and must be gone from it otherwise.
        EXPECT_EQ(textCommand(ui.drawList(), "Weekly"), nullptr) << "closed, only the choice shows";
        ASSERT_TRUE(ui.tapAt(centre(ui.find(withIdentifier("cadence")).frame())));
        auto open = ui.drawList();
        const DrawCommand* weekly = textCommand(open, "Weekly");
        ASSERT_NE(weekly, nullptr) << "the options are listed";
        ASSERT_NE(textCommand(open, "Monthly"), nullptr);
        auto marks = checkMarks(open);
        ASSERT_EQ(marks.size(), 1u);
        // "Off" is the choice at the start and is listed before "Weekly", so its mark must lie
        // higher than the "Weekly" row.
        EXPECT_LT(marks[0].midY(), weekly->rect.midY()) << "the mark is on the chosen option, above";

        // Taps the spot where the option was drawn, so the option must take taps in the place
        // where it is seen.
        ASSERT_TRUE(ui.tapAt(centre(weekly->rect)));
        // The row reports the title of the chosen option, while the state behind it holds the tag
        // "weekly".
        EXPECT_EQ(ui.find(withIdentifier("cadence")).value(), "Weekly");
        auto closed = ui.drawList();
        EXPECT_EQ(textCommand(closed, "Monthly"), nullptr) << "choosing closes the menu";
        EXPECT_TRUE(checkMarks(closed).empty());

        // A tap beside the menu closes it and changes nothing.
        ASSERT_TRUE(ui.tapAt(centre(ui.find(withIdentifier("cadence")).frame())));
        // Makes sure that the menu did open again; otherwise the tap beside it would have nothing
        // to close and the next check would pass for no reason.
        ASSERT_NE(textCommand(ui.drawList(), "Monthly"), nullptr);
        ui.tapAt({5, 5});
        EXPECT_EQ(textCommand(ui.drawList(), "Monthly"), nullptr);
        EXPECT_EQ(ui.find(withIdentifier("cadence")).value(), "Weekly");
    }
}

// A menu's items whose labels wrap keep room between them, so that a long
// title's lines are not read as part of the next one; one-line items keep
// their rows.
TEST(Menu, ItemsOfSeveralLinesKeepRoomBetweenThem) {
    VirtualRuntime rt;
    const std::string longer = "Rake the leaves and clean out all of the gutters";
    const std::string next = "Walk my dog on weekday lunchtimes while I work";
    ScreenDriver ui{topLeading({Menu(Text("Choose a task"), {Button(Text(longer), [] {}), Button(Text(next), [] {}),
                                                             Button(Text("Mow"), [] {}), Button(Text("Sweep"), [] {})})
                                    .accessibilityIdentifier("tasks")})};
    ASSERT_TRUE(ui.tapAt(centre(ui.find(withIdentifier("tasks")).frame())));
    auto open = ui.drawList();
    const DrawCommand* first = textCommand(open, longer);
    const DrawCommand* second = textCommand(open, next);
    const DrawCommand* mow = textCommand(open, "Mow");
    const DrawCommand* sweep = textCommand(open, "Sweep");
    // All four are checked at once because the measurements below read through each pointer.
    ASSERT_TRUE(first && second && mow && sweep);
    // The gap between two labels says something only if they really take several lines, so this is
    // settled first, measured against the one-line label.
    ASSERT_GT(first->rect.height, 1.5 * mow->rect.height) << "the long labels wrap";
    EXPECT_GE(second->rect.y - first->rect.maxY(), 16) << "room between two wrapped labels";
    EXPECT_GE(mow->rect.y - second->rect.maxY(), 16);
    // Measured from top to top, so it is the full height of a row: the extra room for wrapped
    // labels must not be added to short ones.
    EXPECT_DOUBLE_EQ(sweep->rect.y - mow->rect.y, 44) << "one-line items keep their rows";
}

TEST(Picker, AnInlinePickerMarksItsChoice) {
    VirtualRuntime rt;
    ScreenDriver ui{Cadence{PickerStyle::inlined}};
    // True when there is a single mark, level with the option to within a point and to the right
    // of its title. The count and the row are tested first, so an empty list or an option that was
    // not drawn gives false instead of a bad access.
    auto markOn = [&](const std::string& option) {
        auto list = ui.drawList();
        auto marks = checkMarks(list);
        const DrawCommand* row = textCommand(list, option);
        return marks.size() == 1 && row && std::abs(marks[0].midY() - row->rect.midY()) < 1 &&
               marks[0].x > row->rect.maxX();
    };
    EXPECT_TRUE(markOn("Off"));
    ASSERT_TRUE(ui.tap(withText("Monthly")));
    EXPECT_TRUE(markOn("Monthly"));
}

// In the window a slider takes the value under the pointer, on its steps:
// a tap on its track jumps there, a drag across follows the pointer, and a
// drag down scrolls the form instead. Its thumb shows on a white row.
TEST(Slider, ATapOrADragAcrossItsTrackSetsItsValue) {
    VirtualRuntime rt;
    // Held by the test and not by a component, so that each gesture's result can be read straight
    // from it.
    State<double> rating{0};
    ScreenDriver ui{Form({Section(Text("Minimum rating"), {Slider(rating.binding(), 0, 5, 0.5).accessibilityIdentifier("rating")})})};
    const Rect track = ui.find(withIdentifier("rating")).frame();
    // Where the thumb's centre is for a value. The thumb is 28 wide, so its centre stops 14 short
    // of either end: on a track 328 wide, 0 is at 14, 5 is at 314, and 4.1 is at 14 + 0.82 * 300 =
    // 260.
    auto xOf = [&](double value) { return track.x + 14 + value / 5 * (track.width - 28); };

    // 4.1 lies between the steps 4.0 and 4.5, and the nearer one is taken.
    ASSERT_TRUE(ui.tapAt({xOf(4.1), track.midY()}));
    EXPECT_EQ(*rating, 4.0);
    // 2 points in is left of where 0 itself lies, so the position works out below zero and has to
    // be held at the minimum.
    ASSERT_TRUE(ui.tapAt({track.x + 2, track.midY()}));
    EXPECT_EQ(*rating, 0.0) << "the end of the track is the minimum";

    // The drag is moved by hand so that the value can be read while the pointer is still down: it
    // must follow the drag and not wait for its end. Moved to 1.4, it settles on the step 1.5.
    DragSession across(ui.host(), {xOf(0), track.midY()});
    across.moveTo({xOf(1.4), track.midY() + 1});
    ui.waitUntilIdle();
    EXPECT_EQ(*rating, 1.5);
    // The same drag goes on past the end of the track. The slider must keep hold of it there, with
    // the value held at 5.
    across.moveTo({track.maxX() + 40, track.midY() + 3});
    across.end({track.maxX() + 40, track.midY() + 3});
    ui.waitUntilIdle();
    EXPECT_EQ(*rating, 5.0) << "beyond the track is the maximum";

    // Starts on the track at 2 but goes 60 down and just 4 across. Had the slider taken it, even
    // at the press, the rating would have left 5.
    DragSession down(ui.host(), {xOf(2), track.midY()});
    down.moveTo({xOf(2) + 4, track.midY() + 60});
    down.end({xOf(2) + 4, track.midY() + 60});
    ui.waitUntilIdle();
    EXPECT_EQ(*rating, 5.0) << "a drag down is no slide";

    ASSERT_TRUE(ui.slide(withIdentifier("rating"), 2));
    const auto shown = ui.drawList();
    // The frame is read again because the drag down may have scrolled the form, and the track with
    // it.
    const Rect now = ui.find(withIdentifier("rating")).frame();
    // The thumb's left edge at the value 2; adding 14 gives its centre, which the checks below
    // use.
    const double thumbX = now.x + 2.0 / 5 * (now.width - 28);
    bool filled = false, outlined = false;
    for (const auto& d : shown) {
        // The tinted part starts at the track's own left edge and ends under the middle of the
        // thumb, so a tint along the whole track does not pass.
        if (d.kind == DrawCommand::Kind::fill && d.style == ShapeStyle(Color::accentColor) && d.rect.x == now.x &&
            std::abs(d.rect.maxX() - (thumbX + 14)) < 0.01)
            filled = true;
        // The limit on the width keeps out strokes wider than the thumb that happen to have the
        // same centre.
        if (d.kind == DrawCommand::Kind::stroke && std::abs(d.rect.midX() - (thumbX + 14)) < 0.01 && d.rect.width < 28.1) outlined = true;
    }
    EXPECT_TRUE(filled) << "the track is tinted up to the thumb";
    EXPECT_TRUE(outlined) << "the thumb has an outline";
}

// In the window a row's swipe actions show when the row is dragged across
// towards their edge; a tap on one runs it and hides them.
TEST(SwipeActions, DraggingARowAcrossShowsItsActionsAndATapRunsOne) {
    VirtualRuntime rt;
    std::vector<std::string> done;
    View row = Text("Pia Porter")
                   .accessibilityIdentifier("row")
                   .swipeActions({Button(Label(Text("Remove"), SystemImage("trash")), [&] { done.push_back("remove"); },
                                         ButtonRole::destructive)});
    ScreenDriver ui{List({Section(Text("Contacts"), {row, Text("Bea Bishop")})}).background(Color::gray)};
    // Nothing of the actions may be drawn before the row is dragged. They must be absent from the
    // drawing and not just out of sight.
    EXPECT_EQ(textCommand(ui.drawList(), "Remove"), nullptr);
    ui.drag(withIdentifier("row"), {60, 0});
    EXPECT_EQ(textCommand(ui.drawList(), "Remove"), nullptr) << "dragged away from the actions' edge";
    ui.drag(withIdentifier("row"), {0, -60});
    EXPECT_EQ(textCommand(ui.drawList(), "Remove"), nullptr) << "a drag down the list is no swipe";

    // To the left, towards the trailing edge where the actions wait. The two drags before this one
    // were a little shorter but went the wrong way, right and up.
    ASSERT_TRUE(ui.drag(withIdentifier("row"), {-80, 0}));
    auto shown = ui.drawList();
    const DrawCommand* remove = textCommand(shown, "Remove");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->style, ShapeStyle(Color::white));
    // Looks for a red fill that contains the middle of the label, so red elsewhere on the screen
    // does not count.
    bool red = std::any_of(shown.begin(), shown.end(), [&](const DrawCommand& d) {
        return d.kind == DrawCommand::Kind::fill && d.style == ShapeStyle(Color::red) && d.rect.contains({remove->rect.midX(), remove->rect.midY()});
    });
    EXPECT_TRUE(red) << "a destructive action is a red button";
    ASSERT_TRUE(ui.tapAt(centre(remove->rect)));
    EXPECT_EQ(done, std::vector<std::string>{"remove"});
    EXPECT_EQ(textCommand(ui.drawList(), "Remove"), nullptr) << "hidden once chosen";

    // The row swipes from beside its content too, as a finger takes it.
    const Rect text = ui.find(withIdentifier("row")).frame();
    // Begins at x 350, to the right of the short name, and takes just its height from the text.
    // The whole row must answer to the drag and not only the part its text covers.
    DragSession beside(ui.host(), {350, text.midY()});
    beside.moveTo({250, text.midY()});
    beside.end({250, text.midY()});
    ui.waitUntilIdle();
    auto swiped = ui.drawList();
    const DrawCommand* again = textCommand(swiped, "Remove");
    ASSERT_NE(again, nullptr);
    EXPECT_LT(again->rect.height, 25) << "the label keeps to one line";

    // A tap elsewhere, on another row or beside the list, only hides them.
    for (Point elsewhere : {centre(ui.find(withText("Bea Bishop")).frame()), Point{5, 700}}) {
        // Opened again for each of the two spots, since the tap is expected to hide the actions.
        ASSERT_TRUE(ui.drag(withIdentifier("row"), {-80, 0}));
        ASSERT_NE(textCommand(ui.drawList(), "Remove"), nullptr);
        EXPECT_TRUE(ui.tapAt(elsewhere));
        EXPECT_EQ(textCommand(ui.drawList(), "Remove"), nullptr) << elsewhere.x << "," << elsewhere.y;
        // The one entry is from the tap earlier in the test; a second would mean that the tap to
        // close had also run the action.
        EXPECT_EQ(done, std::vector<std::string>{"remove"}) << "no action runs";
    }
}

// A shown action is red when destructive; another takes the tint it was
// given, and is grey without one.
TEST(SwipeActions, AnActionIsFilledWithItsTintElseGrey) {
    VirtualRuntime rt;
    const Color amber = Color::hex(0xC98A1B);
    View row = Text("Cascade Credit Union")
                   .accessibilityIdentifier("row")
                   .swipeActions({Button("Delete", [] {}, ButtonRole::destructive), Button("Default", [] {}).tint(amber),
                                  Button("Pin", [] {})});
    ScreenDriver ui{List({row, Text("PayPal")})};
    ASSERT_TRUE(ui.drag(withIdentifier("row"), {-80, 0}));
    const auto shown = ui.drawList();
    // The style of the fill seen behind a label: commands are in drawing order, so of the fills
    // that cover the label's middle the last one is kept. The row and the list may fill the same
    // spot before the action does. No value is returned when the label was not drawn.
    auto fillBehind = [&](const std::string& label) -> std::optional<ShapeStyle> {
        const DrawCommand* text = textCommand(shown, label);
        if (!text) return std::nullopt;
        std::optional<ShapeStyle> found;
        for (const auto& d : shown)
            if (d.kind == DrawCommand::Kind::fill && d.rect.contains({text->rect.midX(), text->rect.midY()})) found = d.style;
        return found;
    };
    EXPECT_EQ(fillBehind("Delete"), std::optional<ShapeStyle>(Color::red));
    // The tint is set on the button itself and must be carried over to an action that the list,
    // not the button, draws.
    EXPECT_EQ(fillBehind("Default"), std::optional<ShapeStyle>(amber));
    EXPECT_EQ(fillBehind("Pin"), std::optional<ShapeStyle>(Color::gray));
}

// A shown action in a grouped list is clipped to its section's rounded
// corners, as the row's own background is; a plain list has no corners.
TEST(SwipeActions, InAGroupedListTheyTakeTheCornersOfTheirSection) {
    VirtualRuntime rt;
    // The shape a grouped section is clipped to, compared as a whole: corner radius and corner
    // style must both match.
    const ShapeValue section = RoundedRectangle(10, RoundedCornerStyle::continuous);
    for (ListStyle style : {ListStyle::insetGrouped, ListStyle::plain}) {
        const bool grouped = style == ListStyle::insetGrouped;
        SCOPED_TRACE(grouped ? "inset grouped" : "plain");
        View row = Text("Pia Porter").accessibilityIdentifier("row").swipeActions({Button("Remove", [] {}, ButtonRole::destructive)});
        ScreenDriver ui{List({Section({row, Text("Bea Bishop")})}).listStyle(style)};
        ASSERT_TRUE(ui.drag(withIdentifier("row"), {-80, 0}));
        const auto list = ui.drawList();
        // The clips open where the action's red button is filled.
        std::vector<const DrawCommand*> clips;
        // Stays null when no red fill is found, which the assertion after the loop catches before
        // it is used.
        const DrawCommand* button = nullptr;
        for (const auto& d : list) {
            // Clips nest, so they are followed as a stack: each push opens one and each pop closes
            // the latest. The walk stops at the red fill, and what is left then are the clips in
            // force for it, the innermost last.
            if (d.kind == DrawCommand::Kind::pushClip) clips.push_back(&d);
            if (d.kind == DrawCommand::Kind::popClip && !clips.empty()) clips.pop_back();
            if (d.kind == DrawCommand::Kind::fill && d.style == ShapeStyle(Color::red)) {
                button = &d;
                break;
            }
        }
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(clips.empty());
        const DrawCommand& innermost = *clips.back();
        // Tests both lists in one line: the grouped one must have the section's shape here, and
        // the plain one must have some other clip.
        EXPECT_EQ(innermost.shape == section, grouped);
        if (grouped) {
            // The section is set in 16 points from the window's edge, so the clip has to be that
            // of the section and not of the whole list.
            EXPECT_EQ(innermost.rect.x, 16);
            EXPECT_EQ(innermost.rect.maxX(), button->rect.maxX()) << "the action stands at the section's edge";
            EXPECT_TRUE(innermost.rect.contains({button->rect.midX(), button->rect.midY()}));
        }
    }
}

// A destructive button reads red wherever it stands, unless it has a colour
// of its own; a dialog centres its title and message line by line.
TEST(DestructiveButtons, AreRedAndADialogCentresItsTexts) {
    VirtualRuntime rt;
    View screen =
        Form({Button("Log out", [] {}, ButtonRole::destructive), Button("Edit profile", [] {}),
              Button(Text("Keep me").foregroundColor(Color::blue), [] {}, ButtonRole::destructive)})
            .confirmationDialog(Text("Log out?"), Binding<bool>::constant(true), Visibility::visible,
                                {Button("Log out now", [] {}, ButtonRole::destructive), Button("Cancel", [] {}, ButtonRole::cancel)},
                                Text("You'll need to sign in again to use your account, on this device and every other one."));
    ScreenDriver ui{screen};
    auto list = ui.drawList();
    // A text that was not drawn gives the clear colour, which matches none of the expected ones,
    // so it fails its check without a null pointer being read.
    auto styleOf = [&](const std::string& text) {
        const DrawCommand* d = textCommand(list, text);
        return d ? d->style : ShapeStyle(Color::clear);
    };
    EXPECT_EQ(styleOf("Log out"), ShapeStyle(Color::red));
    EXPECT_EQ(styleOf("Log out now"), ShapeStyle(Color::red));
    EXPECT_EQ(styleOf("Edit profile"), ShapeStyle(Color::accentColor));
    EXPECT_EQ(styleOf("Cancel"), ShapeStyle(Color::accentColor));
    // The colour is set on the label inside the button, and it wins over the red that the role
    // would bring.
    EXPECT_EQ(styleOf("Keep me"), ShapeStyle(Color::blue));
    for (const char* text : {"Log out?", "You'll need to sign in again to use your account, on this device and every other one."}) {
        const DrawCommand* d = textCommand(list, text);
        ASSERT_NE(d, nullptr) << text;
        EXPECT_EQ(d->alignment, TextAlignment::center) << text;
    }
}

namespace {

// The fill drawn behind the text `label`, if any: the last fill before it.
std::optional<DrawCommand> fillBehind(const std::vector<DrawCommand>& list, const std::string& label) {
    // Goes by drawing order alone and does not look at positions, so it suits a label whose
    // control comes first on the screen. A copy is returned and not a pointer, which lets a caller
    // pass in a temporary list.
    std::optional<DrawCommand> last;
    for (const auto& d : list) {
        if (d.kind == DrawCommand::Kind::text && d.text == label) return last;
        if (d.kind == DrawCommand::Kind::fill) last = d;
    }
    // Reached when the label itself was not drawn; a caller cannot tell this from a label without
    // a fill.
    return std::nullopt;
}

// The controls a button style dresses alike, each around a given label.
struct ButtonLikeKind {
    const char* what;
    // Builds the control around a label made by the test, so that styles and colours can be
    // applied inside the label or outside the control.
    std::function<View(View)> make;
};

// The plain button comes first on purpose: its size is what the links are measured against, and a
// further kind is put in right behind it by the test of label colours.
std::vector<ButtonLikeKind> buttonLikeKinds() {
    return {
        {"Button", [](View l) { return Button(std::move(l), [] {}); }},
        {"NavigationLink", [](View l) { return NavigationLink(Text("next"), std::move(l)); }},
        {"Link", [](View l) { return Link(std::move(l), "https://tundo.test/help"); }},
        {"ShareLink", [](View l) { return ShareLink("https://tundo.test/circles/join/abc", std::move(l)); }},
    };
}

} // namespace

TEST(BorderedStyle, ALinkIsPaddedAndFilledAsTheButtonItStandsFor) {
    VirtualRuntime rt;
    for (ButtonStyle style : {ButtonStyle::plain, ButtonStyle::bordered, ButtonStyle::borderedProminent}) {
        // Set by the first kind, the button, and started afresh for each style, so links are
        // compared with a button of their own style.
        std::optional<Rect> buttonFrame;
        for (const ButtonLikeKind& k : buttonLikeKinds()) {
            ScreenDriver ui{topLeading({k.make(Text("Share invite link")).buttonStyle(style).tint(Color::red), Text("below")})};
            const std::string at = std::string(k.what) + " in style " + std::to_string(int(style));
            const Rect label = ui.find(withText("Share invite link")).frame();
            const Rect below = ui.find(withText("below")).frame();
            auto fill = fillBehind(ui.drawList(), "Share invite link");
            // The plain style adds neither padding nor fill, so the checks below do not apply to
            // it: the label sits right at the top.
            if (style == ButtonStyle::plain) {
                EXPECT_EQ(label.y, 0) << at;
                EXPECT_FALSE(fill) << at << " has no fill\n" << ui.dump();
                continue;
            }
            // Padded as a button is, and nothing below it is drawn over.
            EXPECT_EQ(label.y, 7) << at;
            EXPECT_EQ(label.x, 12) << at;
            // The control reserves its lower padding in the layout, too. If it merely drew it, the
            // text below would start at the label's end and lie under the fill.
            EXPECT_EQ(below.y, label.maxY() + 7) << at;
            ASSERT_TRUE(fill) << at << "\n" << ui.dump();
            // The prominent style fills with the full tint, the bordered one with the same tint at
            // 15 percent.
            EXPECT_EQ(fill->style, ShapeStyle(style == ButtonStyle::borderedProminent ? Color::red : Color::red.opacity(0.15))) << at;
            // 12 points at each side and 7 above and below: a label of w by h gives a fill of w +
            // 24 by h + 14, starting in the corner.
            EXPECT_EQ(fill->rect, (Rect{0, 0, label.maxX() + 12, label.maxY() + 7})) << at;
            if (!buttonFrame) buttonFrame = fill->rect;
            else EXPECT_EQ(fill->rect, *buttonFrame) << at << " is as large as the button";
        }
    }
}

TEST(BorderedStyle, AFilledControlsLabelReadsOnItsFillUnlessTheAppColouredIt) {
    VirtualRuntime rt;
    std::vector<ButtonLikeKind> kinds = buttonLikeKinds();
    // The role brings a red of its own, so this kind shows that a prominent destructive button
    // still has a white label and that a colour chosen by the app still wins.
    kinds.insert(kinds.begin() + 1, {"destructive Button", [](View l) { return Button(std::move(l), [] {}, ButtonRole::destructive); }});
    struct Case {
        const char* what;
        ButtonStyle style;
        // The app can colour the label it passes in or the finished control. Either must win over
        // the style's own choice, and `shown` is what has to be drawn then.
        std::optional<Color> onLabel, onControl;
        Color shown;
    };
    const Color ink = Color::hex(0x1F2A24);
    const std::vector<Case> cases = {
        {"prominent", ButtonStyle::borderedProminent, std::nullopt, std::nullopt, Color::white},
        {"prominent, label coloured", ButtonStyle::borderedProminent, ink, std::nullopt, ink},
        {"prominent, control coloured", ButtonStyle::borderedProminent, std::nullopt, ink, ink},
        {"bordered", ButtonStyle::bordered, std::nullopt, std::nullopt, Color::hex(0x2F6F4E)},
        {"bordered, label coloured", ButtonStyle::bordered, ink, std::nullopt, ink},
    };
    for (const ButtonLikeKind& k : kinds) {
        for (const Case& c : cases) {
            View label = Label("Share invite link", "square.and.arrow.up");
            // Set before the label goes into the control, while the colour for the control is set
            // after the style and the tint. Together the two cover both places from which a colour
            // can come.
            if (c.onLabel) label = label.foregroundStyle(*c.onLabel);
            View control = k.make(label).buttonStyle(c.style).tint(Color::hex(0x2F6F4E));
            if (c.onControl) control = control.foregroundStyle(*c.onControl);
            ScreenDriver ui{topLeading({control, Text("below")})};
            const std::string at = std::string(k.what) + ", " + c.what;
            const auto list = ui.drawList();
            const DrawCommand* text = textCommand(list, "Share invite link");
            ASSERT_TRUE(text) << at << "\n" << ui.dump();
            if (std::string(k.what) == "destructive Button" && c.style == ButtonStyle::bordered) continue;  // red, as tested elsewhere
            EXPECT_EQ(text->style, ShapeStyle(c.shown)) << at;
            // The icon is a separate image command, so it can go wrong while the title is right;
            // it must have the same colour.
            const auto icon = std::find_if(list.begin(), list.end(), [](const DrawCommand& d) {
                return d.kind == DrawCommand::Kind::image && d.imageName == "square.and.arrow.up";
            });
            ASSERT_NE(icon, list.end()) << at;
            EXPECT_EQ(icon->style, ShapeStyle(c.shown)) << at << ": the icon";
            // The colour stays inside the control.
            EXPECT_EQ(textCommand(list, "below")->style, ShapeStyle(Color::primary)) << at;
        }
    }
}

TEST(ControlSize, ASmallBorderedButtonHasASmallerLabelUnlessAFontIsChosen) {
    VirtualRuntime rt;
    struct Case {
        ButtonStyle style;
        ControlSize size;
        std::optional<Font> chosen;
        Font shown;
    };
    // Small and mini shrink the label in the two bordered styles alone: small to subheadline, mini
    // to footnote. Plain and automatic stay at body whatever the size. A font the app chose stays
    // as it is, be it the small caption or the headline.
    const std::vector<Case> cases = {
        {ButtonStyle::bordered, ControlSize::regular, std::nullopt, Font::body},
        {ButtonStyle::bordered, ControlSize::small, std::nullopt, Font::subheadline},
        {ButtonStyle::borderedProminent, ControlSize::small, std::nullopt, Font::subheadline},
        {ButtonStyle::borderedProminent, ControlSize::mini, std::nullopt, Font::footnote},
        {ButtonStyle::plain, ControlSize::small, std::nullopt, Font::body},
        {ButtonStyle::automatic, ControlSize::mini, std::nullopt, Font::body},
        {ButtonStyle::bordered, ControlSize::small, Font::caption, Font::caption},
        {ButtonStyle::bordered, ControlSize::mini, Font::headline, Font::headline},
    };
    for (const Case& c : cases) {
        View button = Button(L("friends.accept", "Accept"), [] {}).buttonStyle(c.style).controlSize(c.size);
        // The font is set last, outside the style and the control size, and must still win over
        // the size those two would choose.
        if (c.chosen) button = button.font(*c.chosen);
        // The same holds for a link in a button style.
        View link = NavigationLink(Text("next"), Text("Decline")).buttonStyle(c.style).controlSize(c.size);
        if (c.chosen) link = link.font(*c.chosen);
        // Button and link are drawn in one screen, so a single list serves the checks of both.
        ScreenDriver ui{topLeading({HStack({button, link})})};
        const std::string at = "style " + std::to_string(int(c.style)) + ", size " + std::to_string(int(c.size));
        const auto list = ui.drawList();
        for (const char* label : {"Accept", "Decline"}) {
            const DrawCommand* text = textCommand(list, label);
            ASSERT_TRUE(text) << at << "\n" << ui.dump();
            // Only the point size is compared, so a label with the right size in another weight
            // would pass too.
            EXPECT_EQ(text->font.size, c.shown.size) << at << ", " << label;
        }
    }
}
