/*
 * Fetches the seven answers behind the referral hub side by side, keeps them in state fields and
 * draws a spinner, a full-page error or a stack of cards from them. body() starts load() as the
 * screen's task; pulling to refresh, the error page's retry and the invite sheet's callback run it
 * again. Each run writes every part anew, so a part whose call fails becomes empty while the
 * others still show. The code and the stats together decide which of the three looks appears.
 */
#include "Tundo/Referrals/ReferralsView.h"

#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Runtime/AsyncLet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenLinkCard.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Referrals/ReferralInviteSheet.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "TundoCoreNetwork/TundoReferralsApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// No slash is added before "join", so the link is well formed only if webBaseURL() ends in one.
// The code "AB12" gives a link ending in "join?ref=AB12".
std::string ReferralsView::shareLink() const { return ApiConfig::webBaseURL() + "join?ref=" + *code; }

// The first %@ takes the bare code and the second the whole link, so the code stands in the
// message twice.
std::string ReferralsView::shareText() const {
    return L("referrals.share_text", "I'm using Tundo to get things done with neighbors. Join with my code %@ and we both win: %@",
             *code, shareLink())
        .resolve();
}

// With an empty profileLink the text would end right after the colon; loaded() adds the profile
// card only when there is a link.
std::string ReferralsView::profileShareText() const {
    return L("referrals.share_profile_text", "Hire me directly on Tundo: %@", *profileLink).resolve();
}

namespace {

// A call whose failure (a cancellation too) leaves its part empty.
template <class T>
Task<std::optional<T>> answerOf(AsyncLet<T>& call) {
    // Since a cancelled call still returns here, load() runs on to its last line and clears
    // isLoading.
    return screenCall(call.value(), {.whenCancelled = WhenCancelled::carryOn});
}

} // namespace

// Starts all calls first and collects them afterwards. An empty string or list, or an absent
// optional, stands for a part that did not arrive, and the drawing methods test for just that.
Task<void> ReferralsView::load() {
    isLoading = true;
    // The old error goes at the start, so a retry from the error page shows the spinner again
    // while code and stats are both missing.
    errorMessage = std::nullopt;
    auto referrals = services->referralsApi;
    auto users = services->usersApi;
    // Kept for the end of the load, where a cancelled run must be told apart from one whose calls
    // really failed.
    const auto context = co_await currentContext();
    // None of these is awaited for its answer until all are started, so the wait is about that of
    // the slowest call: answers after 100 and 300 ms take some 300 ms, not 400.
    auto codeCall = co_await AsyncLet<ReferralCodeResponse>::start(referrals->getCode());
    auto statsCall = co_await AsyncLet<ReferralStatsResponse>::start(referrals->getStats());
    auto invitesCall = co_await AsyncLet<ReferralInvitesEnvelope>::start(referrals->listInvites());
    auto rewardsCall = co_await AsyncLet<ReferralRewardsEnvelope>::start(referrals->listRewards());
    auto tiersCall = co_await AsyncLet<ReferralTiersResponse>::start(referrals->getTiers());
    auto summaryCall = co_await AsyncLet<ReferralMeSummary>::start(referrals->getMyReferralSummary());
    auto meCall = co_await AsyncLet<UserEnvelope>::start(users->getMe());

    // Applied in this order whatever order the answers come in; a failed
    // call empties its part.
    auto codeAnswer = co_await answerOf(codeCall);
    code = codeAnswer ? codeAnswer->referralCode : std::string();
    stats = co_await answerOf(statsCall);
    auto invitesAnswer = co_await answerOf(invitesCall);
    // A failed call and an answer without a list both end as an empty vector, so loaded() needs
    // only one empty() test to leave the section out.
    invites = invitesAnswer ? invitesAnswer->invites.value_or(std::vector<ReferralInviteDoc>{}) : std::vector<ReferralInviteDoc>{};
    auto rewardsAnswer = co_await answerOf(rewardsCall);
    rewards = rewardsAnswer ? rewardsAnswer->rewards.value_or(std::vector<ReferralRewardDoc>{}) : std::vector<ReferralRewardDoc>{};
    tiers = co_await answerOf(tiersCall);
    auto summaryAnswer = co_await answerOf(summaryCall);
    profileLink = summaryAnswer ? summaryAnswer->profileReferralLink.value_or("") : std::string();
    auto meAnswer = co_await answerOf(meCall);
    // A failed call and a user without a preference both fall back to the same default, so the
    // field always holds a currency.
    preferredCurrency = meAnswer ? meAnswer->user.preferredCurrency.value_or(TaskDetailFormatting::defaultCurrency)
                                 : std::string(TaskDetailFormatting::defaultCurrency);

    // A load cut by leaving the screen tells nothing.
    if (!codeAnswer && !stats->has_value() && !context.isCancelled())
        errorMessage = L("referrals.error_load", "Couldn't load referrals. Pull to retry.").resolve();
    // Cleared only after errorMessage is settled. Were it cleared earlier, a first load that
    // failed would briefly show the cards with nothing in them instead of going from spinner to
    // error.
    isLoading = false;
}

// For callbacks that cannot wait for a task, such as the retry button's; the refresh handlers
// return load() itself instead.
void ReferralsView::reloadInBackground() {
    runTask([this] { return load(); });
}

// Also drawn without a code, when the stats alone have arrived: "…" then stands in for the code
// and both buttons are disabled.
View ReferralsView::codeCard() {
    const bool noCode = code->empty();
    // Shared by both buttons so that they keep the same font and padding; only the colours and the
    // capsule are set apart.
    auto label = [](const LocalizedString& title, const char* symbol) {
        return Label(Text(title), SystemImage(symbol)).font(Font::subheadline.bold()).padding(EdgeInsets{8, 14, 8, 14});
    };
    View copy = Button(label(L("referrals.copy_code", "Copy code"), "doc.on.doc")
                           .foregroundColor(tundoPrimary())
                           .overlay(Capsule().stroke(tundoPrimary(), 1)),
                       [this] {
                           Pasteboard::general().setString(*code);
                           // loaded() shows this line above the cards. load() does not touch it,
                           // so it outlasts a refresh.
                           actionMessage = L("referrals.copied_code", "Copied code to clipboard").resolve();
                       })
                    .buttonStyle(ButtonStyle::plain)
                    .disabled(noCode);
    // The button only raises the flag; the sheet that body() binds to it does the presenting.
    View invite = Button(label(L("referrals.invite_friend", "Invite a friend"), "paperplane.fill")
                             .foregroundColor(tundoOnPrimary())
                             .background(ShapeStyle(tundoPrimary()), Capsule()),
                         [this] { showInviteSheet = true; })
                      .buttonStyle(ButtonStyle::plain)
                      .disabled(noCode);
    return VStack({.spacing = 10},
                  {Text(L("referrals.your_code", "Your referral code")).font(Font::caption).foregroundColor(tundoInkSoft()),
                   Text(noCode ? std::string("…") : *code)
                       .font(Font::textStyle(TextStyle::largeTitle, FontDesign::monospaced).bold())
                       .foregroundColor(tundoInk()),
                   HStack({.spacing = 8}, {copy, invite})})
        .frame({.maxWidth = infinity})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 18, .horizontalPadding = 18});
}

// The order of the push_back calls is the order on screen. Parts that may be missing are tested
// first, and the rest are added in every case.
View ReferralsView::loaded() {
    std::vector<View> sections;
    // The arrow and the first star reach through the State to the optional, and the second star
    // reaches the text, so has_value() must come first.
    if (actionMessage->has_value())
        sections.push_back(Text(**actionMessage).font(Font::caption).foregroundColor(tundoPrimary()));
    // When code and stats are both missing, body() gives the error the whole page. This line is
    // for an error held while the stats are there but the code is not.
    if (errorMessage->has_value() && code->empty())
        sections.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    sections.push_back(codeCard());
    sections.push_back(totalsRow());
    if (tiers->has_value()) sections.push_back(tierCard(**tiers));
    if (!profileLink->empty()) sections.push_back(profileCard());
    sections.push_back(shareLinkCard());
    sections.push_back(inviteEmailCard());
    if (!invites->empty()) sections.push_back(recentInvites());
    if (!rewards->empty()) sections.push_back(rewardsHistory());
    sections.push_back(howItWorks());
    // The running campaigns, their tiers and the leaderboard of referrers.
    sections.push_back(screenLinkCard(Route::referralCampaigns(), "megaphone", L("referral_campaigns.title", "Referral campaigns")));
    return ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 16}, std::move(sections)).padding(16))
        .background(tundoSurfaceVariant())
        .refreshable([this] { return load(); });
}

View ReferralsView::body() {
    View content;
    // The spinner needs all three conditions: a refresh with a code or stats already held keeps
    // the cards on screen while isLoading is true.
    if (*isLoading && code->empty() && !stats->has_value()) {
        content = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (code->empty() && !stats->has_value() && errorMessage->has_value()) {
        // The error sits in a scroll view so that the pull its text may ask for works here too,
        // beside the retry button.
        content = ScrollView(View(TundoErrorState(**errorMessage, [this] { reloadInBackground(); })).padding(Edges::top, 40))
                      .refreshable([this] { return load(); });
    } else {
        content = loaded();
    }
    // The load and the sheet hang on a container that stays while the
    // content changes between spinner, error and sections.
    View screen = ZStack({content})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .task([this] { return load(); })
                      .sheet(showInviteSheet.binding(), [this] {
                          // The callback uses this component, so it also captures self to keep it
                          // alive as long as the sheet holds the callback. The services are handed
                          // on to the sheet explicitly.
                          return View(ReferralInviteSheet([this, self = keepAlive()] { reloadInBackground(); }))
                              .environmentObject(services.shared());
                      });
    return tundoToolbar(screen, L("referrals.title", "Referrals"));
}

} // namespace tundo
