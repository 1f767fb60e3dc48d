// The terms of service and the privacy policy: fixed texts in a fixed order.

#include "Tundo/Help/PrivacyPolicyView.h"
#include "Tundo/Help/TermsView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The texts whose key starts with `prefix` and ends with `suffix`, in drawing order.
std::vector<std::string> textsOfKeys(ScreenDriver& ui, const std::string& prefix, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : ui.findAll(ofKind(ViewKind::text))) {
        // The key is optional, so a text without one is passed over before its key is looked into.
        auto key = e.key();
        if (key && key->starts_with(prefix) && key->ends_with(suffix)) out.push_back(e.text());
    }
    return out;
}

// Knows a bullet by how its text begins, "•" and two spaces, so it needs no keys. A paragraph with
// a bullet sign further in is not counted.
std::vector<std::string> bulletLines(ScreenDriver& ui) {
    std::vector<std::string> out;
    for (auto& e : ui.findAll(ofKind(ViewKind::text)))
        if (e.text().starts_with("•  ")) out.push_back(e.text());
    return out;
}

} // namespace

TEST(TermsView, ShowsTheHeaderAndNineteenNumberedSectionsInOrder) {
    AppHarness app;
    app.signIn();
    // The very tall viewport gives the long page room, as the checks below reach from the first
    // heading to the last.
    auto ui = app.showInStack(TermsView{}, {390, 20000});
    ui->settle();
    EXPECT_EQ(ui->navigation().title, "Terms of Service");
    EXPECT_TRUE(ui->exists(withText("Effective Date: April 12, 2025")));

    // The prefix leaves out keys such as terms.important_notice, and the suffix leaves out
    // paragraphs such as terms.s4_p1.
    auto headings = textsOfKeys(*ui, "terms.s", "_title");
    // A fatal check, because front(), back() and [3] below would be undefined on a list that is
    // too short.
    ASSERT_EQ(headings.size(), 19u);
    EXPECT_EQ(headings.front(), "1. Agreement & Operating Entity");
    EXPECT_EQ(headings[3], "4. Independent Contractor Status");
    EXPECT_EQ(headings.back(), "19. Contact");
    // The number is the zero-based index plus one. The dot and space are part of the match, so "1.
    // " does not accept "19. Contact".
    for (std::size_t i = 0; i < headings.size(); ++i)
        EXPECT_TRUE(headings[i].starts_with(std::to_string(i + 1) + ". ")) << headings[i];
    // Begins below zero so that a first heading at the very top still passes. Each heading must
    // then lie strictly lower than the one before it.
    double lastY = -1;
    for (const auto& h : headings) {
        double y = ui->find(withText(h)).frame().y;
        EXPECT_GT(y, lastY) << h;
        lastY = y;
    }
    // Sections 2, 4 (eight), 5 and 6 (eight) have bullets: 5 + 8 + 5 + 8.
    EXPECT_EQ(bulletLines(*ui).size(), 26u);
    // The terms are fixed text, so neither signing in nor showing the page may leave a request at
    // the server.
    EXPECT_TRUE(app.server->requests().empty());
}

TEST(TermsView, TheNoticeIsBoldInThePrimaryTextColourWhileParagraphsAreSoft) {
    AppHarness app;
    app.signIn();
    auto ui = app.showInStack(TermsView{}, {390, 20000});
    ui->settle();
    auto notice = ui->find(withKey("terms.important_notice"));
    EXPECT_EQ(notice.font().weight, FontWeight::bold);
    EXPECT_EQ(notice.foregroundStyle(), ShapeStyle(Color::primary));
    auto paragraph = ui->find(withKey("terms.s4_p1"));
    EXPECT_EQ(paragraph.foregroundStyle(), ShapeStyle(tundoInkSoft()));
    EXPECT_EQ(paragraph.font().style, TextStyle::caption);
}

TEST(PrivacyPolicyView, ShowsTwelveSectionsWithBulletsOnlyInThreeOfThem) {
    AppHarness app;
    app.signIn();
    auto ui = app.showInStack(PrivacyPolicyView{}, {390, 20000});
    ui->settle();
    EXPECT_EQ(ui->navigation().title, "Privacy Policy");
    auto titles = textsOfKeys(*ui, "privacy_policy.", "_title");
    // Comparing the whole list checks wording, number and order together, since the texts come in
    // drawing order.
    EXPECT_EQ(titles, (std::vector<std::string>{"Overview", "Consent", "Information We Collect", "How We Use Your Information",
                                                "Information Sharing", "Data Retention", "Data Security",
                                                "Your Rights Under PIPEDA", "Electronic Communications (CASL)",
                                                "Cookies & Tracking", "Children's Privacy", "Contact & Complaints"}));
    // The terms are the bullets of the three sections that have them, 15 in all.
    EXPECT_EQ(bulletLines(*ui).size(), 6u + 5u + 4u);

    // The closing line of the rights follows the last bullet, without the bullet or its inset.
    auto lastRight = ui->find(containingText("Office of the Privacy Commissioner of Canada.") && containingText("•  "));
    auto closing = ui->find(withKey("privacy_policy.rights_contact"));
    EXPECT_GT(closing.frame().y, lastRight.frame().y);
    // The inset shows as the closing line's content starting further left than the bullet's.
    EXPECT_LT(closing.contentFrame().x, lastRight.contentFrame().x);
    EXPECT_FALSE(closing.text().starts_with("•"));
}
