// Links from outside the app into routes: the app scheme, web links on the
// service's site and notification action URLs; a link that does not parse or
// names nothing known gives no route.

#include "Tundo/Shell/DeepLink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tundo;

namespace {

// One table row feeds one parameterised test: a link goes through DeepLink::route and the result
// is compared, as text, with the expected route. The tables cover in turn web links, the app
// scheme, the segment rules and malformed input, while action URLs from notifications have their
// own loop at the end because they are trimmed first. The name becomes part of the test's name, so
// it must be unique within its table and use letters and digits.
struct LinkCase {
    const char* name;
    // A std::string and not a char pointer, so that a NUL byte inside a link survives. The nulByte
    // row passes length 17 for this reason: 15 characters, the NUL and the "2" after it.
    std::string url;
    // No value means that the link must be refused.
    std::optional<Route> route;
};

// GoogleTest finds this overload through the argument's type and uses it when it prints a
// parameter. The angle brackets make spaces at the ends of a link visible.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name << " <" << c.url << ">"; }

class DeepLinkTest : public ::testing::TestWithParam<LinkCase> {};

// Turns both sides into text, so a mismatch reads as two route descriptions and a missing route as
// "nil". The comparison is therefore as fine as describe: two routes with the same description
// would count as equal.
std::string describeOptional(const std::optional<Route>& route) { return route ? describe(*route) : "nil"; }

// Short form for the tables; it converts to an empty optional in either row type.
const std::nullopt_t none = std::nullopt;

} // namespace

TEST_P(DeepLinkTest, LinkGivesItsRoute) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(describeOptional(DeepLink::route(c.url)), describeOptional(c.route));
}

INSTANTIATE_TEST_SUITE_P(
    Web, DeepLinkTest,
    ::testing::Values(
        LinkCase{"emptyPath", "https://tundo.ca", Route::home()},
        LinkCase{"rootPath", "https://tundo.ca/", Route::home()},
        LinkCase{"upperCaseHost", "https://TUNDO.CA/wallet", Route::wallet()},
        LinkCase{"wwwHost", "https://www.Tundo.ca/earnings", Route::earnings()},
        LinkCase{"withPort", "https://tundo.ca:443/wallet", Route::wallet()},
        LinkCase{"otherHost", "https://evil.example/wallet", none},
        LinkCase{"lookalikeHost", "https://tundo.ca.evil.example/wallet", none},
        LinkCase{"userInfoDoesNotMakeTheHost", "https://tundo.ca@evil.example/wallet", none},
        LinkCase{"subdomain", "https://app.tundo.ca/wallet", none},
        LinkCase{"plainHttp", "http://tundo.ca/wallet", none},
        LinkCase{"schemeCaseDiffers", "HTTPS://tundo.ca/wallet", none},
        LinkCase{"noHost", "https:/wallet", none},
        LinkCase{"me", "https://tundo.ca/me", Route::profile()},
        LinkCase{"handle", "https://tundo.ca/@sam/reviews", Route::helperProfile("sam")},
        LinkCase{"encodedHandle", "https://tundo.ca/%40sam", Route::helperProfile("sam")},
        LinkCase{"bareAtSign", "https://tundo.ca/@", none},
        LinkCase{"unknownFirstSegment", "https://tundo.ca/about", none},
        LinkCase{"segmentCaseDiffers", "https://tundo.ca/Wallet", none},
        LinkCase{"extraSlashes", "https://tundo.ca//tasks///42/", Route::taskDetail("42")},
        LinkCase{"encodedSegment", "https://tundo.ca/tasks/a%2Fb%20c", Route::taskDetail("a/b c")},
        LinkCase{"fragmentIgnored", "https://tundo.ca/wallet#top", Route::wallet()}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    AppScheme, DeepLinkTest,
    ::testing::Values(
        LinkCase{"hostIsFirstSegment", "tundo://tasks/42", Route::taskDetail("42")},
        LinkCase{"emptyHost", "tundo:///tasks/42", Route::taskDetail("42")},
        LinkCase{"noAuthority", "tundo:tasks/42", Route::taskDetail("42")},
        LinkCase{"nothingAfterScheme", "tundo://", none},
        LinkCase{"meThroughTheTable", "tundo://me", Route::profile()},
        LinkCase{"noHandleRule", "tundo://@sam", none},
        LinkCase{"paymentReturn", "tundo://stripe-return", none},
        LinkCase{"schemeCaseDiffers", "Tundo://wallet", none},
        LinkCase{"otherScheme", "ftp://tundo.ca/wallet", none},
        LinkCase{"noScheme", "tasks/9", none},
        LinkCase{"empty", "", none}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// A task link with an agreementId opens the agreement: "tasks/42?agreementId=a9" gives a9, not 42.
// The key is case-sensitive, the first one wins, and an empty or missing value falls back to the
// task. The value is decoded after the query is split, so "a%26b" becomes "a&b" and does not end
// at the "&". The task list, agreements and inbox ignore the query. An unknown page below a known
// section falls back to that section, as "settings/theme" does to settings, and an entry without
// an id opens its list.
INSTANTIATE_TEST_SUITE_P(
    Segments, DeepLinkTest,
    ::testing::Values(
        LinkCase{"home", "tundo://home/anything", Route::home()},
        LinkCase{"taskList", "tundo://tasks", Route::tasks(0, std::nullopt)},
        LinkCase{"taskWithAgreement", "https://tundo.ca/tasks/42?agreementId=a9", Route::agreementDetail("a9")},
        LinkCase{"taskWithEmptyAgreement", "https://tundo.ca/tasks/42?agreementId=", Route::taskDetail("42")},
        LinkCase{"taskWithValuelessAgreement", "https://tundo.ca/tasks/42?agreementId", Route::taskDetail("42")},
        LinkCase{"firstAgreementIdWins", "tundo://tasks/42?x=1&agreementId=a1&agreementId=a2",
                 Route::agreementDetail("a1")},
        LinkCase{"agreementKeyIsExact", "tundo://tasks/42?agreementid=a1", Route::taskDetail("42")},
        LinkCase{"encodedAgreementId", "tundo://tasks/42?agreementId=a%26b", Route::agreementDetail("a&b")},
        LinkCase{"taskListIgnoresAgreement", "tundo://tasks?agreementId=a9", Route::tasks(0, std::nullopt)},
        LinkCase{"agreementList", "tundo://agreements", Route::agreements()},
        LinkCase{"agreementIgnoresQuery", "tundo://agreements/g1?agreementId=a9", Route::agreementDetail("g1")},
        LinkCase{"offers", "tundo://offers", Route::offers()},
        LinkCase{"offersOnTheSite", "https://tundo.ca/offers/o1", Route::offers()},
        LinkCase{"helperList", "tundo://helper", Route::helpers()},
        LinkCase{"helper", "tundo://helper/h1", Route::helperProfile("h1")},
        LinkCase{"findHelpers", "https://tundo.ca/find-helpers/near", Route::helpers()},
        LinkCase{"inbox", "tundo://inbox", Route::conversations()},
        LinkCase{"inboxIgnoresQuery", "tundo://inbox/c1?agreementId=a9", Route::chat("c1")},
        LinkCase{"profile", "tundo://profile", Route::profile()},
        LinkCase{"settings", "tundo://settings", Route::settings()},
        LinkCase{"changePassword", "tundo://settings/password", Route::changePassword()},
        LinkCase{"settingsOtherPage", "tundo://settings/theme", Route::settings()},
        LinkCase{"accountSubscription", "tundo://account/subscription", Route::subscription()},
        LinkCase{"accountOther", "tundo://account/billing", Route::settings()},
        LinkCase{"email", "tundo://email", Route::email()},
        LinkCase{"badges", "tundo://badges", Route::badges()},
        LinkCase{"reviews", "tundo://reviews", Route::reviews()},
        LinkCase{"vouches", "tundo://vouches", Route::vouches()},
        LinkCase{"emergency", "tundo://emergency", Route::emergency()},
        LinkCase{"supportTicketsTwoSegments", "https://tundo.ca/support/tickets", Route::supportTickets()},
        LinkCase{"supportTicket", "https://tundo.ca/support/tickets/77", Route::supportTicketDetail("77")},
        LinkCase{"supportAlone", "tundo://support", Route::supportTickets()},
        LinkCase{"savedSearches", "tundo://search/saved", Route::savedSearches()},
        LinkCase{"search", "tundo://search/other", Route::search()},
        LinkCase{"invoiceList", "tundo://invoices", Route::directInvoices()},
        LinkCase{"invoice", "tundo://direct-invoices/inv1", Route::directInvoiceDetail("inv1")},
        LinkCase{"invoiceQr", "https://tundo.ca/invoices/inv1/qr", Route::directInvoiceQr("inv1")},
        LinkCase{"invoicePdf", "https://tundo.ca/invoices/inv1/pdf", Route::directInvoiceDetail("inv1")},
        LinkCase{"communityFeed", "tundo://community", Route::communityFeed()},
        LinkCase{"people", "tundo://community/people", Route::friends(FriendsTab::friends)},
        LinkCase{"peopleOther", "tundo://community/people/x", Route::friends(FriendsTab::friends)},
        LinkCase{"peopleRequests", "tundo://community/people/requests", Route::friends(FriendsTab::requests)},
        LinkCase{"postsTwoSegments", "tundo://community/posts", Route::communityFeed()},
        LinkCase{"post", "tundo://community/posts/p1", Route::communityPostDetail("p1")},
        LinkCase{"tag", "tundo://community/tags/garden", Route::communityTagFeed("garden")},
        LinkCase{"communityOther", "tundo://community/events/e1", Route::communityFeed()}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Outside input that is not a well-formed URL gives no route.
INSTANTIATE_TEST_SUITE_P(
    Malformed, DeepLinkTest,
    ::testing::Values(
        LinkCase{"spaceInside", "https://tundo.ca/tasks/4 2", none},
        LinkCase{"controlCharacter", "tundo://tasks/4\n2", none},
        LinkCase{"nulByte", std::string("tundo://tasks/4\0" "2", 17), none},
        LinkCase{"brokenEscape", "tundo://tasks/%4", none},
        LinkCase{"nonHexEscape", "tundo://tasks/%zz", none},
        LinkCase{"escapeNotUtf8", "tundo://tasks/%FF", none},
        LinkCase{"brokenEscapeInQuery", "tundo://tasks/42?agreementId=a%g1", none},
        LinkCase{"brokenEscapeInFragment", "tundo://wallet#%", none},
        LinkCase{"rawNonAscii", "tundo://tasks/\xC3\xA9", none},
        LinkCase{"badPort", "https://tundo.ca:x/wallet", none},
        LinkCase{"unclosedIpv6", "https://[::1/wallet", none},
        LinkCase{"twoFragments", "https://tundo.ca/wallet#a#b", none},
        LinkCase{"colonOnly", ":", none},
        LinkCase{"schemeStartsWithDigit", "1tundo://wallet", none}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Action URLs come as optional text, so absent, empty and blank values must all give no route.
// After trimming, a text that starts with a slash is read as a path on the service's site; the
// rest goes by the same rules as other links.
TEST(DeepLinkActionURL, TrimsAndTakesBarePathsAsWebPaths) {
    struct Row {
        const char* name;
        std::optional<std::string> actionURL;
        std::optional<Route> route;
    };
    // Trimming covers more than ASCII blanks: one row has a no-break space in front and a Unicode
    // line separator behind, both written as UTF-8 bytes. A lone "/" is the site's root and gives
    // home. "//evil.example/wallet" starts with a slash, so it counts as a path whose first
    // segment, "evil.example", names nothing known. "tasks/9" has neither a slash nor a scheme and
    // is refused, while the agreementId rule holds for bare paths too.
    for (const Row& row : std::vector<Row>{
             {"absent", std::nullopt, none},
             {"empty", "", none},
             {"onlySpaces", "   ", none},
             {"onlyLineBreaks", "\n\r\t", none},
             {"barePath", "/tasks/9", Route::taskDetail("9")},
             {"barePathWithSpaces", "  /wallet \n", Route::wallet()},
             {"barePathNoBreakSpace", "\xC2\xA0/wallet\xE2\x80\xA8", Route::wallet()},
             {"rootPath", "/", Route::home()},
             {"protocolRelativeStaysOnSite", "//evil.example/wallet", none},
             {"noLeadingSlashNoScheme", "tasks/9", none},
             {"fullWebLink", " https://tundo.ca/inbox/c1 ", Route::chat("c1")},
             {"appScheme", "tundo://wallet", Route::wallet()},
             {"otherSite", "https://evil.example/tasks/9", none},
             {"barePathWithAgreement", "/tasks/9?agreementId=a1", Route::agreementDetail("a1")},
         }) {
        // The rows share one test, so the name in the failure text is what tells them apart, and
        // the loop goes on after a mismatch.
        EXPECT_EQ(describeOptional(DeepLink::routeFromActionURL(row.actionURL)), describeOptional(row.route))
            << row.name;
    }
}
