#include "tests/MenuWalk/TextCheck.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/DesktopWindow.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Platform/UI/Accessibility.h"

#include <boost/json.hpp>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tundo::testing {

using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

struct Tables {
    // The app's English texts that hold no placeholder.
    std::set<std::string> english;
    // The keys the French table has, and its texts; the keys whose English
    // has nothing to translate ("· %@").
    std::set<std::string> frenchKeys;
    std::set<std::string> wordless;
    std::set<std::string> french;
    // The stand-in's English texts without values whose French differs.
    std::set<std::string> serverEnglish;
};

boost::json::value readJson(const std::string& text, const std::string& what) {
    boost::system::error_code ec;
    auto value = boost::json::parse(text, ec);
    if (ec) throw std::runtime_error(what + " is not JSON: " + ec.message());
    return value;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A text or each of its plural forms.
void addTexts(const boost::json::value& value, std::set<std::string>& into, bool withoutPlaceholders) {
    auto add = [&](const boost::json::value& v) {
        if (!v.is_string()) return;
        std::string text(v.as_string());
        if (!withoutPlaceholders || text.find('%') == std::string::npos) into.insert(std::move(text));
    };
    if (value.is_object())
        for (const auto& [category, form] : value.as_object()) add(form);
    else add(value);
}

// Letters beside its placeholders ("%@", "%lld", "%.1f", "%1$@").
bool hasWords(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            std::size_t j = i + 1;
            while (j < text.size() && std::strchr("0123456789$.lqh", text[j])) ++j;
            i = j;  // the conversion letter
            continue;
        }
        if (c < 0x80) {
            if (std::isalpha(c)) return true;
            continue;
        }
        int32_t at = int32_t(i);
        UChar32 code = 0;
        U8_NEXT(text.data(), at, int32_t(text.size()), code);
        if (code >= 0 && u_isalpha(code)) return true;
        i = std::size_t(at) - 1;
    }
    return false;
}

const Tables& tables() {
    static const Tables loaded = [] {
        Tables t;
        const std::filesystem::path root(TUNDO_SOURCE_DIR);
        // Every key the app uses with its English, as the tables' check reads them.
        const std::string command = "python3 '" + (root / "scripts" / "l10n-keys").string() + "' --json --root '" + root.string() + "'";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[65536];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
            ::pclose(pipe);
        }
        // (Each parsed value is named: a loop over a temporary's member would outlive it.)
        const auto keys = readJson(out, "scripts/l10n-keys --json");
        for (const auto& [key, text] : keys.as_object()) {
            addTexts(text, t.english, true);
            std::set<std::string> forms;
            addTexts(text, forms, false);
            if (std::none_of(forms.begin(), forms.end(), hasWords)) t.wordless.insert(std::string(key));
        }
        for (const auto& entry : std::filesystem::directory_iterator(root / "resources" / "localization" / "fr")) {
            if (entry.path().extension() != ".json") continue;
            const auto table = readJson(readFile(entry.path()), entry.path().string());
            for (const auto& [key, text] : table.as_object()) {
                t.frenchKeys.insert(std::string(key));
                addTexts(text, t.french, false);
            }
        }
        const auto server = root / "service" / "lib" / "texts-fr.json";
        const auto serverTexts = readJson(readFile(server), server.string());
        for (const auto& [key, text] : serverTexts.as_object()) {
            const std::string english(key);
            if (english.find('{') == std::string::npos && text.is_string() && text.as_string() != english) t.serverEnglish.insert(english);
        }
        return t;
    }();
    return loaded;
}

// English a French reader meets: a text of the app's English table that is
// no French text too (names, brands and shared words are both), or one of
// the stand-in's.
std::optional<std::string> englishIn(const std::string& text) {
    const Tables& t = tables();
    if (t.english.count(text) && !t.french.count(text)) return "English text \"" + text + "\"";
    if (t.serverEnglish.count(text)) return "the stand-in's English \"" + text + "\"";
    return std::nullopt;
}

std::shared_ptr<platform::desktop::PangoTextMeasurer> realFonts() {
    static auto measurer = std::make_shared<platform::desktop::PangoTextMeasurer>();
    return measurer;
}

// Interface texts cut at the narrowest window, drawn with real fonts: a text
// that needs more lines than it is given, or is ellipsized. Texts from the
// data (a task's long title in a row of two lines) may be cut by design.
// TUNDO_MENU_WALK_SHOTS=<folder> keeps each screen so laid out as <name>.png.
void cutTexts(ScreenDriver& ui, const std::set<std::string>& interfaceTexts, const std::string& name, std::set<std::string>& problems) {
    const Size before = ui.host().viewport();
    ui.host().setTextMeasurer(realFonts());
    ui.resizeWindow({platform::desktop::DesktopWindow::minimumSize.width, before.height});
    ui.waitUntilIdle(10s);
    const Tables& t = tables();
    const auto list = ui.drawList();
    if (const char* shots = std::getenv("TUNDO_MENU_WALK_SHOTS"); shots && *shots) {
        std::filesystem::create_directories(shots);
        platform::desktop::Renderer renderer(realFonts());
        const Size size = ui.host().viewport();
        platform::desktop::Canvas canvas(int(size.width), int(size.height));
        renderer.paint(list, canvas, 1, ui.host().backgroundColor());
        canvas.writePng((std::filesystem::path(shots) / (name + ".png")).string());
    }
    for (const DrawCommand& c : list) {
        if (c.kind != DrawCommand::Kind::text || c.text.empty() || c.rect.width <= 0) continue;
        if (!interfaceTexts.count(c.text) && !t.english.count(c.text) && !t.french.count(c.text)) continue;
        const auto fit = realFonts()->measure(c.text, c.font, c.rect.width, c.lineLimit);
        // A text's one line always shows; one of more lines than room has loses them.
        const std::string given = std::to_string(int(c.rect.width)) + " x " + std::to_string(int(c.rect.height)) + " pt given";
        if (fit.truncated || (fit.lines > 1 && fit.size.height > c.rect.height + 0.5)) {
            const auto whole = realFonts()->measure(c.text, c.font, std::nullopt, std::nullopt);
            problems.insert("cut text \"" + c.text + "\": " + std::to_string(int(std::ceil(whole.size.width))) + " pt on one line, " + given);
        } else if (fit.lines > 1) {
            // Wrapped, each word whole on its line.
            std::size_t start = 0;
            while (start < c.text.size()) {
                std::size_t end = c.text.find(' ', start);
                if (end == std::string::npos) end = c.text.size();
                const std::string word = c.text.substr(start, end - start);
                if (!word.empty() && realFonts()->measure(word, c.font, std::nullopt, 1).size.width > c.rect.width + 0.5)
                    problems.insert("a word broken in \"" + c.text + "\": \"" + word + "\", " + given);
                start = end + 1;
            }
        }
    }
    // Back as the walk lays screens out (the host's own measurer).
    ui.host().setTextMeasurer(std::make_shared<FixedTextMeasurer>());
    ui.resizeWindow(before);
    ui.waitUntilIdle(10s);
}

} // namespace

std::vector<std::string> textProblems(ScreenDriver& ui, const platform::ui::testing::Query& screen, const std::string& language, const std::string& name) {
    const auto started = std::chrono::steady_clock::now();
    std::set<std::string> problems;
    std::set<std::string> interfaceTexts;
    const bool french = language == "fr";
    const auto title = ui.navigation().title;
    if (title) {
        interfaceTexts.insert(*title);
        if (auto english = french ? englishIn(*title) : std::nullopt) problems.insert("title: " + *english);
    }
    for (auto& e : ui.findAll(anything().inside(screen))) {
        if (!e.isVisible() || e.kind() != ViewKind::text) continue;
        const std::string text = e.text();
        for (const auto& run : e.textRuns()) {
            if (!run.key) continue;
            interfaceTexts.insert(text);
            if (french && !tables().frenchKeys.count(*run.key) && !tables().wordless.count(*run.key) && hasWords(*run.key)) problems.insert("no French for \"" + *run.key + "\" (\"" + run.text + "\")");
        }
        if (auto english = french ? englishIn(text) : std::nullopt) problems.insert(*english);
    }
    if (french) {
        // What a screen reader reads out.
        for (const AccessibleNode& n : accessibilitySnapshot(ui.host()).nodes)
            for (const std::string* said : {&n.name, &n.description, &n.value})
                if (auto english = englishIn(*said)) problems.insert("read aloud: " + *english);
    }
    cutTexts(ui, interfaceTexts, name, problems);
    if (std::getenv("TUNDO_MENU_WALK_VERBOSE"))
        std::printf("text check %s: %lld ms\n", name.c_str(),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()));
    return {problems.begin(), problems.end()};
}

} // namespace tundo::testing
