/*
 * Checks how preferences are stored, how the user's folders are resolved and how preferred
 * languages are read from the locale environment. The storage tests write through one UserDefaults
 * and open another on the same path, so the values they compare have been through the JSON file,
 * and some read the files directly to see where a key landed. A test that touches the disk
 * declares its TempDir first, so its stores are destroyed before the folder is removed. The folder
 * and language tests are tables whose inputs are passed as arguments instead of being taken from
 * the process environment.
 */
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Preferences/PreferredLanguages.h"
#include "Platform/Preferences/UserFolders.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

using namespace tundo::platform;

namespace {
struct TempDir {
    // The process id and the test name keep parallel runs and neighbouring tests apart.
    // current_test_info() is null outside a running test, so a TempDir can only be made inside a
    // test body.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("tundo-defaults-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers but does not create the folder: a test that writes a file itself must first
    // make the folder or let a store do so.
    TempDir() { std::filesystem::remove_all(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
};
} // namespace

TEST(UserDefaults, KeepsTypedValuesAndReportsOtherTypesAsAbsent) {
    UserDefaults defaults;
    defaults.setString("TundoPreferredLanguage", "fr");
    defaults.setBool("tundo.push.osDenied", true);
    EXPECT_EQ(defaults.string("TundoPreferredLanguage"), "fr");
    EXPECT_EQ(defaults.boolean("tundo.push.osDenied"), true);
    // A value of another type reads as absent and is not converted, so the stored true does not
    // come back as a text.
    EXPECT_EQ(defaults.string("tundo.push.osDenied"), std::nullopt);
    EXPECT_EQ(defaults.boolean("TundoPreferredLanguage"), std::nullopt);
    defaults.setNumber("window.width", 1280.5);
    EXPECT_EQ(defaults.number("window.width"), 1280.5);
    EXPECT_EQ(defaults.number("tundo.push.osDenied"), std::nullopt);
    EXPECT_EQ(defaults.string("window.width"), std::nullopt);
    defaults.remove("TundoPreferredLanguage");
    EXPECT_EQ(defaults.string("TundoPreferredLanguage"), std::nullopt);
}

TEST(UserDefaults, SurvivesARestartThroughItsFileAndStartsEmptyFromABrokenOne) {
    TempDir dir;
    // Neither folder above the file exists yet, so the store has to make both when it writes.
    const auto file = dir.path / "tundo" / "defaults.json";
    {
        UserDefaults defaults(file);
        defaults.setString("TundoPreferredTheme", "dark");
        // A stored false must come back as false and not as nullopt, which would mean the key was
        // never set.
        defaults.setBool("tundo.push.needsApnsRetry", false);
        defaults.setNumber("window.x", -40);
    }
    {
        UserDefaults reopened(file);
        EXPECT_EQ(reopened.number("window.x"), -40);
        EXPECT_EQ(reopened.string("TundoPreferredTheme"), "dark");
        EXPECT_EQ(reopened.boolean("tundo.push.needsApnsRetry"), false);
    }
    // The iterator throws when the folder is missing, so this loop also fails if nothing was ever
    // written.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "defaults.json") << "a temporary file was left behind";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the next store reads it.
    std::ofstream(file) << "{ not json";
    UserDefaults broken(file);
    EXPECT_EQ(broken.string("TundoPreferredTheme"), std::nullopt);
}

TEST(UserDefaults, KeepsListsOfTextsAcrossARestartWithOtherElementsReadAsNone) {
    TempDir dir;
    const auto file = dir.path / "tundo" / "defaults.json";
    {
        UserDefaults defaults(file);
        defaults.setStringArray("AppleLanguages", {"fr-CA"});
        // A list with one element is still a list: reading it as a text does not yield that
        // element.
        EXPECT_EQ(defaults.string("AppleLanguages"), std::nullopt);
    }
    UserDefaults reopened(file);
    using List = std::vector<std::optional<std::string>>;
    EXPECT_EQ(reopened.stringArray("AppleLanguages"), (List{"fr-CA"}));
    EXPECT_EQ(reopened.stringArray("missing"), std::nullopt);

    std::ofstream(file) << R"({"AppleLanguages": [3, "en"], "empty": [], "text": "fr"})";
    UserDefaults mixed(file);
    // An element that is not a text keeps its place as nullopt, so [3, "en"] still has two entries
    // and "en" stays at index 1.
    EXPECT_EQ(mixed.stringArray("AppleLanguages"), (List{std::nullopt, "en"}));
    // An empty list is a value of its own, unlike a missing key or a plain text, which both give
    // nullopt.
    EXPECT_EQ(mixed.stringArray("empty"), List{});
    EXPECT_EQ(mixed.stringArray("text"), std::nullopt);
}

namespace {
// Reads the file without going through UserDefaults. A file that is missing, malformed or not a
// JSON object gives an empty object, so a comparison fails on its keys and not on a parse error.
boost::json::object fileObject(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code error;
    auto value = boost::json::parse(text.str(), error);
    return error || !value.is_object() ? boost::json::object{} : value.as_object();
}
// Sorted, so that comparisons do not depend on the order in which the store writes its keys.
std::vector<std::string> keysOf(const std::filesystem::path& file) {
    std::vector<std::string> keys;
    for (const auto& entry : fileObject(file)) keys.emplace_back(entry.key());
    std::sort(keys.begin(), keys.end());
    return keys;
}
// The match is by exact case and includes the dot: "tundo.push.osDenied" is state,
// "TundoPreferredTheme" is not.
bool isStateKey(std::string_view key) { return key.starts_with("tundo.push.") || key.starts_with("scene."); }
} // namespace

// An older store kept everything in defaults.json: its state keys move to the
// state file on loading, and from then on each key is written to its own file.
TEST(UserDefaults, KeepsStateInItsOwnFileAndMovesItThereFromAnOlderStore) {
    TempDir dir;
    const auto preferences = dir.path / "config" / "tundo" / "defaults.json";
    const auto state = dir.path / "state" / "tundo" / "state.json";
    // Only the preferences folder is made here. The state folder is left to the store, whose
    // choice of mode is checked below.
    std::filesystem::create_directories(preferences.parent_path());
    std::ofstream(preferences) << R"({"TundoPreferredTheme": "dark", "tundo.push.lastToken": "ab12",
                                      "scene.register.email": "p@x.test", "AppleLanguages": ["fr"]})";
    {
        UserDefaults defaults(preferences, state, isStateKey);
        EXPECT_EQ(defaults.string("TundoPreferredTheme"), "dark");
        EXPECT_EQ(defaults.string("tundo.push.lastToken"), "ab12");
        // No setter has run yet, so loading alone has split the four keys into two files.
        EXPECT_EQ(keysOf(preferences), (std::vector<std::string>{"AppleLanguages", "TundoPreferredTheme"}));
        EXPECT_EQ(keysOf(state), (std::vector<std::string>{"scene.register.email", "tundo.push.lastToken"}));
        struct stat st {};
        ASSERT_EQ(::stat(state.c_str(), &st), 0);
        // The mask keeps the permission bits and drops the file type that st_mode also holds.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the state file is the user's alone";
        ASSERT_EQ(::stat(state.parent_path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        defaults.setBool("tundo.push.osDenied", true);
        defaults.setString("TundoPreferredTheme", "light");
        defaults.remove("scene.register.email");
        // Writing a state key must not bring it back into the preferences file, whose set of keys
        // is unchanged although the theme's value is new.
        EXPECT_EQ(keysOf(preferences), (std::vector<std::string>{"AppleLanguages", "TundoPreferredTheme"}));
        EXPECT_EQ(keysOf(state), (std::vector<std::string>{"tundo.push.lastToken", "tundo.push.osDenied"}));
    }
    UserDefaults reopened(preferences, state, isStateKey);
    EXPECT_EQ(reopened.boolean("tundo.push.osDenied"), true);
    EXPECT_EQ(reopened.string("TundoPreferredTheme"), "light");
    EXPECT_EQ(reopened.string("scene.register.email"), std::nullopt);
}

TEST(UserDefaults, LosesNoStateWhenAMoveWasCutShortOrCannotBeWritten) {
    TempDir dir;
    const auto preferences = dir.path / "defaults.json";
    std::filesystem::create_directories(dir.path);
    // Cut short: the state file was written, the old copy not yet removed.
    const auto state = dir.path / "state.json";
    std::ofstream(preferences) << R"({"tundo.push.lastToken": "old", "TundoPreferredTheme": "dark"})";
    std::ofstream(state) << R"({"tundo.push.lastToken": "new"})";
    {
        UserDefaults defaults(preferences, state, isStateKey);
        // When both files hold a key, the state file wins, as its value may be newer than the copy
        // left behind. The stale copy is then removed.
        EXPECT_EQ(defaults.string("tundo.push.lastToken"), "new");
        EXPECT_EQ(keysOf(preferences), std::vector<std::string>{"TundoPreferredTheme"});
    }
    // The state folder cannot be made (a file is in its way): the old file keeps its copy.
    std::ofstream(dir.path / "blocked") << "";
    std::ofstream(preferences) << R"({"tundo.push.lastToken": "kept", "TundoPreferredTheme": "dark"})";
    UserDefaults defaults(preferences, dir.path / "blocked" / "state.json", isStateKey);
    EXPECT_EQ(defaults.string("tundo.push.lastToken"), "kept");
    // With no state file to take it, this is the only copy on disk. The call to at() throws if the
    // key is gone, which fails the test too.
    EXPECT_EQ(fileObject(preferences).at("tundo.push.lastToken"), "kept");
}

TEST(UserFolders, FollowTheBaseDirectoryRulesWithRelativeFoldersIgnored) {
    using R = UserFolders::Reported;
    const std::filesystem::path home = "/home/pat";
    struct Case {
        const char* what;
        R reported;
        UserFolders expected;
    };
    // The app's own folders get a "tundo" level below the base folder, while Desktop, Documents
    // and the like are used as they are.
    UserFolders defaults{home, home / ".config/tundo", home / ".cache/tundo", home / ".local/state/tundo",
                         home / "Desktop", home / "Documents", home / "Downloads", home / "Pictures"};
    // Starts from the defaults, so desktop and documents, reported as nullopt below, must keep
    // their places under home.
    UserFolders set = defaults;
    set.config = "/cfg/tundo";
    set.cache = "/var/cache/pat/tundo";
    set.state = "/st/tundo";
    set.pictures = "/media/photos";
    set.downloads = "/home/pat/Téléchargements";
    const Case cases[] = {
        {"nothing set", R{.home = "/home/pat"}, defaults},
        {"empty values", R{"/home/pat", "", "", "", "", "", "", ""}, defaults},
        {"relative values", R{"/home/pat", "cfg", "./cache", "st", "Desk", "docs", "dl", "pics"}, defaults},
        {"absolute values",
         R{"/home/pat", "/cfg", "/var/cache/pat", "/st", std::nullopt, std::nullopt, "/home/pat/Téléchargements",
           "/media/photos"},
         set},
    };
    // Compares field by field. A field added to UserFolders must be added to both ties, or a
    // difference in it goes unnoticed.
    auto same = [](const UserFolders& a, const UserFolders& b) {
        return std::tie(a.home, a.config, a.cache, a.state, a.desktop, a.documents, a.downloads, a.pictures) ==
               std::tie(b.home, b.config, b.cache, b.state, b.desktop, b.documents, b.downloads, b.pictures);
    };
    for (const Case& c : cases) EXPECT_TRUE(same(UserFolders::resolve(c.reported), c.expected)) << c.what;
    // No usable home: the temporary folder stands in, never the working directory.
    EXPECT_EQ(UserFolders::resolve(R{.home = "pat"}).config, std::filesystem::temp_directory_path() / ".config/tundo");
    EXPECT_TRUE(same(UserFolders::under(home), defaults));
}

TEST(PreferredLanguages, ComeFromTheLocaleEnvironmentAsLanguageTags) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        std::vector<std::string> expected;
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. LANGUAGE is a list that comes first,
    // followed by the locale's own tag: "pt_BR:pt:en" with en_US.UTF-8 gives pt-BR, pt, en, en-US.
    // The encoding and the "@euro" part are dropped, repeats are kept once, and C, POSIX or a
    // malformed name gives no language.
    const std::vector<Case> cases = {
        {{{"LANG", "fr_CA.UTF-8"}}, {"fr-CA"}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_MX"}}, {"es-MX"}},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "es_MX"}, {"LC_ALL", "it_IT@euro"}}, {"it-IT"}},
        {{{"LANGUAGE", "pt_BR:pt:en"}, {"LANG", "en_US.UTF-8"}}, {"pt-BR", "pt", "en", "en-US"}},
        {{{"LANGUAGE", "fr:fr"}, {"LANG", "fr"}}, {"fr"}},
        {{{"LANG", "es_419"}}, {"es-419"}},
        {{{"LANG", "x_garbage_value"}}, {}},
    };
    for (const Case& c : cases) {
        // The lookup stands in for the process environment, so the result does not depend on the
        // locale of the machine running the tests. A variable missing from the row reads as unset,
        // not as empty.
        auto languages = preferredLanguages([&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(languages, c.expected);
    }
}
