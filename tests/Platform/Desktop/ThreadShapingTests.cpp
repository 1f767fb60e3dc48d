// A long thread's opening with real text: the passes that build its end,
// place it there and catch up, and the paints after them, lay each text out
// once.

#include "Offscreen.h"

#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;
using tundo::platform::ui::testing::ScreenDriver;
using tundo::platform::ui::testing::withText;

namespace {

// Forwards to the desktop's measurer, noting each text asked for, in the
// font it was asked in.
class NotingMeasurer final : public TextMeasurer {
public:
    explicit NotingMeasurer(std::shared_ptr<PangoTextMeasurer> m) : m_(std::move(m)) {}
    Result measure(const std::string& text, const Font& font, std::optional<double> width,
                   std::optional<int> lineLimit) const override {
        ++asked[text + "\n" + font.describe()];
        return m_->measure(text, font, width, lineLimit);
    }
    Rect caretRect(const std::string& text, const Font& font, std::optional<double> width, std::size_t index) const override {
        return m_->caretRect(text, font, width, index);
    }
    std::size_t indexAt(const std::string& text, const Font& font, std::optional<double> width, Point point) const override {
        return m_->indexAt(text, font, width, point);
    }
    std::vector<std::size_t> lineStarts(const std::string& text, const Font& font, std::optional<double> width) const override {
        return m_->lineStarts(text, font, width);
    }
    mutable std::map<std::string, int> asked;

private:
    std::shared_ptr<PangoTextMeasurer> m_;
};

const char* const kSentences[] = {
    "Could you also have a look at the loose step on the porch?",
    "Sure, I will bring the drill and some longer screws.",
    "Thanks! The gate code is 4711, the key is under the blue pot.",
    "I am running about ten minutes late, sorry about that.",
};

// A message: its text in a bubble of at most 70 % of the room, its time
// under it, the user's own on the right.
View bubble(int i) {
    const bool mine = i % 3 == 0;
    View text = Text(std::string(kSentences[i % 4]) + " (" + std::to_string(i) + ")")
                    .padding(EdgeInsets{8, 12, 8, 12})
                    .background(ShapeStyle(mine ? Color{0.2, 0.4, 0.9, 1} : Color{0.92, 0.92, 0.94, 1}), RoundedRectangle(16));
    View time = Text(std::to_string(8 + i / 60 % 12) + ":" + (i % 60 < 10 ? "0" : "") + std::to_string(i % 60))
                    .font(Font::caption2);
    View column = VStack({.alignment = mine ? HorizontalAlignment::trailing : HorizontalAlignment::leading, .spacing = 2},
                         {text, time});
    return HStack({.spacing = 0}, mine ? std::vector<View>{Spacer(), column} : std::vector<View>{column, Spacer()})
        .padding(EdgeInsets{4, 16, 4, 16});
}

// First a placeholder, then 400 messages in a scroll view resting at its
// end that also scrolls to its last message as it appears, as a chat opens.
struct OpeningThread : Component {
    std::shared_ptr<std::function<void()>> load;
    State<bool> loaded{false};
    explicit OpeningThread(std::shared_ptr<std::function<void()>> f) : load(std::move(f)) {}
    View body() override {
        *load = [this] { loaded = true; };
        if (!*loaded) return Text("Loading messages");
        return ScrollViewReader([](ScrollViewProxy proxy) {
            return ScrollView(LazyVStack({.spacing = 0}, {ForEach(400, keptRows([](int i) { return bubble(i); }))}))
                .defaultScrollAnchor(UnitPoint::bottom)
                .onAppear([proxy] { proxy.scrollTo(std::int64_t(399), UnitPoint::bottom); });
        });
    }
};

} // namespace

TEST(ThreadShaping, AThreadsOpeningLaysOutEachTextItShowsOnceThroughItsPassesAndPaints) {
    VirtualRuntime rt;
    auto pango = std::make_shared<PangoTextMeasurer>(std::filesystem::path());
    auto noting = std::make_shared<NotingMeasurer>(pango);
    auto load = std::make_shared<std::function<void()>>();
    const Size size{1280, 800};
    ScreenDriver ui(VStack({.spacing = 0}, {Text("Hector").font(Font::headline), View(OpeningThread(load))}), size);
    ui.host().setTextMeasurer(noting);
    ui.settle();
    Renderer renderer(pango, std::filesystem::path());
    Canvas once(int(size.width), int(size.height)), twice(2 * int(size.width), 2 * int(size.height));
    renderer.paint(ui.host().drawList(), once, 1);
    ASSERT_TRUE(*load);

    const auto askedBefore = noting->asked;
    const std::uint64_t before = pango->layoutsMade();
    (*load)();
    ui.settle();
    renderer.paint(ui.host().drawList(), once, 1);
    renderer.paint(ui.host().drawList(), twice, 2);
    ui.settle();
    renderer.paint(ui.host().drawList(), once, 1);

    std::set<std::string> asked;
    for (const auto& [text, n] : noting->asked)
        if (!askedBefore.contains(text)) asked.insert(text);
    ASSERT_TRUE(ui.find(withText(std::string(kSentences[399 % 4]) + " (399)")).isVisible());
    ASSERT_GT(asked.size(), 10u) << "the thread's rows are new texts";
    EXPECT_EQ(pango->layoutsMade() - before, asked.size()) << "a text laid out more than once";
    for (const std::string& text : asked) EXPECT_EQ(text.find(" (1)"), std::string::npos) << "a row at the top was built: " << text;
}
