// The feedback form: what one tap on Send puts into the multipart request,
// the rating, the screenshot, the failure and thank-you states.

#include "Tundo/Help/FeedbackView.h"

#include "Tundo/App/AppInfo.h"
#include "Tundo/Help/FeedbackDiagnostics.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

#include <map>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* feedbackPath = "/api/feedback/with-attachments";

// One decoded field. The two optionals stay empty for a part whose header names no file or content
// type.
struct FormPart {
    std::string value;
    std::optional<std::string> filename;
    std::optional<std::string> contentType;
};

// The parts of a multipart body by field name.
std::map<std::string, FormPart> formParts(const RecordedRequest& request) {
    // The boundary is taken as everything after "boundary=" (9 characters), so it has to be the
    // last parameter and unquoted. The body puts two dashes before it, which are added here once
    // for all the searches below.
    const std::string type = request.headers.value("Content-Type").value_or("");
    const std::string boundary = "--" + type.substr(type.find("boundary=") + 9);
    const std::string body = request.body.value_or("");
    std::map<std::string, FormPart> parts;
    std::size_t at = body.find(boundary);
    while (at != std::string::npos) {
        std::size_t start = at + boundary.size();
        // Two dashes straight after a delimiter mark the closing one, so no part follows.
        if (body.compare(start, 2, "--") == 0) break;
        start += 2;  // CRLF
        // The line break before the next delimiter belongs to the delimiter. Searching for both
        // together keeps it out of the value, while a newline that the user typed at the end of
        // the message stays in.
        std::size_t next = body.find("\r\n" + boundary, start);
        std::string part = body.substr(start, next - start);
        // The first blank line ends the part's headers; later blank lines belong to the value. The
        // 4 added below skips the two line breaks.
        std::size_t split = part.find("\r\n\r\n");
        std::string head = part.substr(0, split);
        FormPart parsed{part.substr(split + 4), std::nullopt, std::nullopt};
        // Returns the text between the quotes after label=, or nullopt if the label is missing.
        // The search takes the first hit, and "name" also occurs inside "filename", so the field
        // name must come first: in name="files"; filename="screenshot.jpg" the label "name" gives
        // files.
        auto quoted = [&](const std::string& label) -> std::optional<std::string> {
            auto p = head.find(label + "=\"");
            if (p == std::string::npos) return std::nullopt;
            p += label.size() + 2;
            return head.substr(p, head.find('"', p) - p);
        };
        parsed.filename = quoted("filename");
        // Takes the rest of the headers after the 14 characters of the label, so this must be the
        // part's last header line.
        if (auto ct = head.find("Content-Type: "); ct != std::string::npos) parsed.contentType = head.substr(ct + 14);
        // Each part needs a name, since the optional is dereferenced unchecked. If a name is
        // repeated, the last part wins.
        parts[*quoted("name")] = parsed;
        // Steps over the line break so that the position stands on the delimiter again, as it did
        // on entering the loop. If no delimiter follows, npos is passed on and ends the loop.
        at = next == std::string::npos ? next : next + 2;
    }
    return parts;
}

// Fixed values in place of the running machine's, so that tests can compare the diagnostics
// literally.
DeviceDiagnosticsSource fixedDevice() { return {"2.4.0", "118", "Linux", "6.1.0", "x86_64"}; }

// A signed-in app showing the form at the root of a navigation stack, with a successful answer
// ready for Send. The driver is declared after the app and is therefore destroyed before it.
struct FeedbackScreen {
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    explicit FeedbackScreen(View view = FeedbackView{}) {
        app.signIn();
        app.server->onData("POST", feedbackPath, R"({"ok": true})");
        // The driver is built by hand so that the fixed device source can be put into the
        // environment before the first settle.
        ui = std::make_unique<ScreenDriver>(NavigationStack(bind(app.navigationPath, &NavigationPathHolder::path), view),
                                            Size{390, 3000});
        app.install(*ui);
        ui->environment<FeedbackDiagnosticsKey>(&fixedDevice);
        ui->settle();
    }
    platform::ui::testing::Query send() const { return withText("Send"); }
    bool sendEnabled() { return ui->find(send()).isEnabled(); }
    void typeMessage(const std::string& text) { ui->typeText(withKey("feedback.message_placeholder"), text); }
    // Reads the latest request only, so after a retry these are the retry's fields. Looking up a
    // missing field with [] gives an empty part and adds it to the map; absence has to be tested
    // with count.
    std::map<std::string, FormPart> sent() { return formParts(app.server->last("POST", feedbackPath)); }
};

} // namespace

TEST(FeedbackView, OneSendPostsTheFormWithTrimmedSubjectUntrimmedMessageRatingAndDiagnostics) {
    FeedbackScreen s;
    EXPECT_EQ(s.ui->navigation().title, "Feedback");
    EXPECT_EQ(s.ui->find(ofKind(ViewKind::picker)).value(), "Suggestion");
    s.ui->typeText(withKey("feedback.subject"), "  Map pins  ");
    s.typeMessage("  The map is slow \n");
    s.ui->tap(withLabel("3 stars"));
    // A second tap on the same star keeps the rating at 3 and does not clear it.
    s.ui->tap(withLabel("3 stars"));
    s.ui->toggle(withText("You can contact me about this feedback"));
    ASSERT_TRUE(s.ui->tap(s.send()));

    ASSERT_EQ(s.app.server->count("POST", feedbackPath), 1);
    auto parts = s.sent();
    EXPECT_EQ(parts["type"].value, "suggestion");
    EXPECT_EQ(parts["subject"].value, "Map pins");
    EXPECT_EQ(parts["message"].value, "  The map is slow \n");
    EXPECT_EQ(parts["rating"].value, "3");
    EXPECT_EQ(parts["contact_ok"].value, "true");
    // The keys come in alphabetical order, and the system's name and version are joined into one
    // "os" value.
    EXPECT_EQ(parts["diagnostics"].value, R"({"app_version":"2.4.0","build":"118","device":"x86_64","os":"Linux 6.1.0"})");
    EXPECT_EQ(parts.count("files"), 0u);

    EXPECT_TRUE(s.ui->exists(withText("Thanks for the feedback")));
    // The thank-you state replaces the form, so Send is gone and not merely disabled.
    EXPECT_FALSE(s.ui->exists(s.send()));
}

TEST(FeedbackView, SendNeedsAMessageWithSomethingBesidesWhiteSpace) {
    FeedbackScreen s;
    EXPECT_FALSE(s.sendEnabled());
    s.typeMessage(" \n  ");
    EXPECT_FALSE(s.sendEnabled());
    // A filled subject does not make up for a blank message.
    s.ui->typeText(withKey("feedback.subject"), "Only a subject");
    EXPECT_FALSE(s.sendEnabled());
    s.typeMessage("x");
    EXPECT_TRUE(s.sendEnabled());
}

TEST(FeedbackView, BlankSubjectAndNoStarsAreLeftOut) {
    struct Case {
        const char* name;
        std::function<void(ScreenDriver&)> act;
    };
    // Never rating and rating then clearing must lead to the same request. "Clear" is there only
    // while a rating is set, hence the checks before and after.
    const std::vector<Case> cases = {
        {"nothing chosen", [](ScreenDriver&) {}},
        {"stars cleared",
         [](ScreenDriver& ui) {
             EXPECT_FALSE(ui.exists(withText("Clear")));
             ui.tap(withLabel("3 stars"));
             ui.tap(withText("Clear"));
             EXPECT_FALSE(ui.exists(withText("Clear")));
         }},
    };
    for (const auto& c : cases) {
        // A new screen for each case keeps the input and recorded requests of one out of the next.
        FeedbackScreen s;
        s.ui->typeText(withKey("feedback.subject"), " \t ");
        s.typeMessage("Hello");
        c.act(*s.ui);
        s.ui->tap(s.send());
        auto parts = s.sent();
        // A subject that trims to nothing is omitted, not sent empty. The contact choice differs:
        // it is sent as "false" even when untouched.
        EXPECT_EQ(parts.count("subject"), 0u) << c.name;
        EXPECT_EQ(parts.count("rating"), 0u) << c.name;
        EXPECT_EQ(parts["contact_ok"].value, "false") << c.name;
    }
}

TEST(FeedbackView, StarsFillUpToTheRatingAndAreLabelledByCount) {
    FeedbackScreen s;
    EXPECT_TRUE(s.ui->exists(withLabel("1 star")));
    EXPECT_TRUE(s.ui->exists(withLabel("5 stars")));
    s.ui->tap(withLabel("4 stars"));
    // Four filled and one outlined star make up the row of five.
    EXPECT_EQ(s.ui->count(withSystemImage("star.fill")), 4u);
    EXPECT_EQ(s.ui->count(withSystemImage("star")), 1u);
    EXPECT_EQ(s.ui->find(withSystemImage("star.fill").first()).foregroundStyle(), ShapeStyle(tundoWarning()));
}

TEST(FeedbackView, APickedScreenshotIsSentAsAJpegFileAndCanBeRemoved) {
    FeedbackScreen s;
    // The bytes are not valid text, so the comparison after sending also shows that they travel
    // raw and unchanged.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0xFF, 0xD8, 0x01, 0x02});
    s.ui->pickPhotos({PhotoPickerItem{"shot-1", bytes}});
    // The name shown and sent is a fixed one; the picked item's own "shot-1" is not used.
    EXPECT_TRUE(s.ui->exists(withText("screenshot.jpg")));
    EXPECT_TRUE(s.ui->exists(withSystemImage("checkmark.circle.fill")));
    EXPECT_EQ(s.ui->find(withText("screenshot.jpg")).foregroundStyle(), ShapeStyle(tundoSuccess()));
    EXPECT_TRUE(s.ui->exists(withText("Remove attachment")));

    // A photo whose bytes cannot be had leaves the earlier one in place.
    s.ui->pickPhotos({PhotoPickerItem{"shot-2", nullptr}});
    EXPECT_TRUE(s.ui->exists(withText("screenshot.jpg")));

    s.typeMessage("See the picture");
    s.ui->tap(s.send());
    auto files = s.sent()["files"];
    EXPECT_EQ(files.filename, "screenshot.jpg");
    EXPECT_EQ(files.contentType, "image/jpeg");
    EXPECT_EQ(files.value, std::string("\xFF\xD8\x01\x02", 4));

    // Starting another submission drops the attachment too, so the old picture cannot go out with
    // the next message.
    s.ui->tap(withText("Send another"));
    EXPECT_FALSE(s.ui->exists(withText("screenshot.jpg")));
    EXPECT_TRUE(s.ui->exists(withText("Attach a screenshot (optional)")));

    s.ui->pickPhotos({PhotoPickerItem{"shot-3", bytes}});
    s.ui->tap(withText("Remove attachment"));
    EXPECT_TRUE(s.ui->exists(withText("Attach a screenshot (optional)")));
    EXPECT_FALSE(s.ui->exists(withText("Remove attachment")));
    s.typeMessage("No picture now");
    s.ui->tap(s.send());
    // This reads the second request; the first one did carry a file.
    EXPECT_EQ(s.sent().count("files"), 0u);
}

TEST(FeedbackView, AFailedSendKeepsEveryInputAndARetryThanks) {
    FeedbackScreen s;
    // The final 1 limits the error to one request. The next one gets the successful answer set up
    // by the fixture, which lets the retry below go through.
    s.app.server->onError("POST", feedbackPath, 500, "server_error", "Feedback is down", 1);
    s.ui->pick(ofKind(ViewKind::picker), "Compliment");
    s.ui->typeText(withKey("feedback.subject"), "Great");
    s.typeMessage("Lovely app");
    s.ui->tap(withLabel("5 stars"));
    s.ui->tap(s.send());
    EXPECT_TRUE(s.ui->exists(withText("Feedback is down")));
    EXPECT_EQ(s.ui->find(withText("Feedback is down")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_EQ(s.ui->find(withKey("feedback.subject")).value(), "Great");
    EXPECT_EQ(s.ui->find(withKey("feedback.message_placeholder")).value(), "Lovely app");
    EXPECT_EQ(s.ui->count(withSystemImage("star.fill")), 5u);

    s.ui->tap(s.send());
    // The failed attempt is counted as well.
    EXPECT_EQ(s.app.server->count("POST", feedbackPath), 2);
    EXPECT_EQ(s.sent()["type"].value, "compliment");
    EXPECT_TRUE(s.ui->exists(withText("Thanks for the feedback")));
    EXPECT_FALSE(s.ui->exists(withText("Feedback is down")));

    // Another submission starts empty, on the same type.
    s.ui->tap(withText("Send another"));
    // The type is the one choice that outlives a submission; message, subject, stars and contact
    // consent are reset.
    EXPECT_EQ(s.ui->find(ofKind(ViewKind::picker)).value(), "Compliment");
    EXPECT_EQ(s.ui->find(withKey("feedback.message_placeholder")).value(), "");
    EXPECT_EQ(s.ui->find(withKey("feedback.subject")).value(), "");
    EXPECT_EQ(s.ui->count(withSystemImage("star.fill")), 0u);
    EXPECT_FALSE(s.ui->find(withText("You can contact me about this feedback")).isOn());
}

TEST(FeedbackView, TheFormIsDisabledWhileSending) {
    FeedbackScreen s;
    // The answer is withheld until release, which keeps the form in its sending state for the
    // checks in between.
    s.app.server->hold("POST", feedbackPath);
    s.typeMessage("Hello");
    s.ui->tap(s.send());
    EXPECT_FALSE(s.sendEnabled());
    EXPECT_FALSE(s.ui->find(withKey("feedback.subject")).isEnabled());
    // A tap during sending must not post again; the count of 1 after the release proves it.
    s.ui->tap(s.send());
    s.app.server->release("POST", feedbackPath);
    s.ui->settle();
    EXPECT_EQ(s.app.server->count("POST", feedbackPath), 1);
    EXPECT_TRUE(s.ui->exists(withText("Thanks for the feedback")));
}

TEST(FeedbackView, TheInitialTypeIsUsedAsGiven) {
    {
        // Here the given type selects the matching picker entry, while "praise" below is followed
        // into the request, where it arrives unchanged.
        FeedbackScreen s(FeedbackView("bug"));
        EXPECT_EQ(s.ui->find(ofKind(ViewKind::picker)).value(), "Bug report");
    }
    FeedbackScreen s(FeedbackView("praise"));
    s.typeMessage("Hi");
    s.ui->tap(s.send());
    EXPECT_EQ(s.sent()["type"].value, "praise");
}

TEST(FeedbackView, TheMessageKeepsItsFirstFiveThousandCharacters) {
    FeedbackScreen s;
    // Three characters over the limit: the text is shortened, not refused, and the counter shows
    // the shortened length.
    s.ui->replaceText(withKey("feedback.message_placeholder"), std::string(5003, 'a'));
    EXPECT_EQ(s.ui->find(withKey("feedback.message_placeholder")).value(), std::string(5000, 'a'));
    EXPECT_TRUE(s.ui->exists(withText("5000/5000")));
}

TEST(FeedbackView, ShowsTheDiagnosticValuesAndLinksToTheSupportRequests) {
    FeedbackScreen s;
    // The build stands before the version because the line is sorted by value: "1", "2", "L", "x".
    EXPECT_TRUE(s.ui->exists(withText("118 · 2.4.0 · Linux 6.1.0 · x86_64")));
    s.ui->tap(withText("View your support requests"));
    EXPECT_EQ(*s.app.navigationPath->path, std::vector<Route>{Route::supportTickets()});
}

TEST(FeedbackDiagnostics, MissingVersionsReadAsAQuestionMarkAndTheLineSortsValues) {
    auto diagnostics = deviceDiagnostics({std::nullopt, std::nullopt, "Linux", "6.1", "aarch64"});
    EXPECT_EQ(diagnostics, (std::map<std::string, std::string>{
                               {"app_version", "?"}, {"build", "?"}, {"os", "Linux 6.1"}, {"device", "aarch64"}}));
    // Equal values are not merged, so both question marks stay. "?" sorts before letters, which
    // puts them in front.
    EXPECT_EQ(diagnosticsLine(diagnostics), "? · ? · Linux 6.1 · aarch64");
    // Plain string order: digits, then capitals, then lower case.
    EXPECT_EQ(diagnosticsLine({{"a", "beta"}, {"b", "Alpha"}, {"c", "9"}}), "9 · Alpha · beta");
}

// On the desktop nothing but the build gives the app its version and build
// number: neither may read "?" in the form's diagnostics.
TEST(FeedbackDiagnostics, ThisBuildReportsItsVersionAndBuildNumber) {
    const DeviceDiagnosticsSource device = DeviceDiagnosticsSource::current();
    // Must stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(device.buildVersion.has_value());
    EXPECT_FALSE(device.buildVersion->empty());
    auto diagnostics = deviceDiagnostics(device);
    EXPECT_EQ(diagnostics.at("app_version"), AppInfo::version());
    EXPECT_NE(diagnostics.at("build"), "?");
}
