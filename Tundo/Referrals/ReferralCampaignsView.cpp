/*
 * Loads the referral tier, analytics, currency and leaderboard into view state and draws the page
 * from what has arrived. load() runs when the page appears, on pull to refresh and on retry; it
 * ends with loadLeaderboard(), which a change of period also runs on its own. Only the leaderboard
 * call is handed errorMessage, so body() shows that message as a full page while there is no tier
 * and as a last caption once there is one. The tier, funnel and code cards are built only after
 * body() has found their data.
 */
#include "Tundo/Referrals/ReferralCampaignsView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

View heading(const LocalizedString& text) { return Text(text).font(Font::headline).foregroundColor(tundoInk()); }

View caption(const LocalizedString& text, Color color) { return Text(text).font(Font::caption).foregroundColor(color); }

// A missing count is drawn as 0, so a tile never goes blank when the server leaves a number out.
View stat(std::optional<std::int64_t> count, const LocalizedString& label) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                  {Text(std::to_string(count.value_or(0))).font(Font::title3.bold()).foregroundColor(tundoInk()),
                   caption(label, tundoInkSoft())})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

// Rows of a card with a divider between two rows (not after the last).
View dividedRows(std::vector<View> rows) {
    std::vector<View> column;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        column.push_back(rows[i].padding(Edges::vertical, 10).padding(Edges::horizontal, 4));
        // Three rows give row, divider, row, divider, row: the test is false for the last index,
        // and a single row gets no divider.
        if (i + 1 < rows.size()) column.push_back(Divider().background(tundoBorder()));
    }
    return VStack({.spacing = 0}, std::move(column))
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 4, .horizontalPadding = 12});
}

} // namespace

std::string ReferralCampaignsView::privacyName(const std::optional<std::string>& name) {
    if (!name) return "—";
    // The name is trimmed only for the split; when that yields nothing, the text goes out
    // untrimmed, exactly as it was received.
    return firstWordAndInitial(trimmingSpacesAndTabs(*name)).value_or(*name);
}

Task<void> ReferralCampaignsView::load() {
    // Stays true until the leaderboard has ended too. body() turns it into a loading page only
    // while no tier is held, so the cards are not replaced the moment a refresh begins.
    isLoading = true;
    auto campaigns = services->referralCampaignsApi;
    auto users = services->usersApi;
    // All three calls are started before the first answer is awaited, so no request has to wait
    // for the answer of the one before.
    auto tierCall = co_await AsyncLet<MyReferralTierResponse>::start(campaigns->getMyTier());
    auto analyticsCall = co_await AsyncLet<ReferralAnalyticsDetailed>::start(campaigns->getMyAnalytics());
    auto meCall = co_await AsyncLet<UserEnvelope>::start(users->getMe());

    // The three fail silently: a missing part simply is not shown.
    const ScreenCallRules silently{.whenCancelled = WhenCancelled::carryOn};
    tier = co_await screenCall(tierCall.value(), silently);
    analytics = co_await screenCall(analyticsCall.value(), silently);
    auto me = co_await screenCall(meCall.value(), silently);
    // The fallback covers both a missing answer and a user without a currency; the cash line of
    // the tier card is formatted with the result.
    preferredCurrency = (me ? me->user.preferredCurrency : std::nullopt).value_or(TaskDetailFormatting::defaultCurrency);
    co_await loadLeaderboard();
    isLoading = false;
}

Task<void> ReferralCampaignsView::loadLeaderboard() {
    // Rows are replaced only by an answer; after a failure the previous ones stay listed beside
    // the message.
    if (auto rows = co_await screenCall(services->referralCampaignsApi->getLeaderboard(*timeframe, leaderboardLimit),
                                        {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        leaderboard = std::move(*rows);
}

// current is the tier inside shown; body() passes both after checking that it is there. The lines
// for credits, cash and next tier depend on their own values, so the card can shrink to the
// heading and the tier row.
View ReferralCampaignsView::tierCard(const ReferralCampaignTier& current, const MyReferralTierResponse& shown) {
    std::vector<View> column{
        heading(L("referral_campaigns.your_tier", "Your tier")),
        HStack({.alignment = VerticalAlignment::firstTextBaseline},
               {Text(current.name ? capitalizedWords(*current.name) : std::string("—"))
                    .font(Font::title2.bold())
                    .foregroundColor(tundoPrimary()),
                Spacer(),
                caption(L("referral.tier_successful", "%lld successful", shown.successfulReferrals.value_or(0)), tundoInkSoft())})};
    // A reward of 0 is still printed, since the test asks whether the value is present and not how
    // large it is.
    if (current.rewardCredits)
        column.push_back(caption(L("referral.credits_per_referral", "%lld credits per referral", *current.rewardCredits), tundoInkSoft()));
    if (current.rewardCash)
        column.push_back(caption(L("referral.cash_per_referral", "%@ cash per referral",
                                   TaskDetailFormatting::formatMoney(*current.rewardCash, *preferredCurrency)),
                                 tundoInkSoft()));
    if (shown.nextTier)
        column.push_back(caption(L("referral_campaigns.next_tier", "Next tier: %@", capitalizedWords(*shown.nextTier)), tundoInkMuted()));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6}, std::move(column))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

View ReferralCampaignsView::funnel(const ReferralFunnelStats& stats) {
    std::vector<View> tiles{stat(stats.totalInvites, L("referral_campaigns.invites", "Invites")),
                            stat(stats.clickedLinks, L("referral_campaigns.clicks", "Clicks")),
                            stat(stats.signups, L("referral_campaigns.signups", "Signups")),
                            stat(stats.successful, L("referral_campaigns.successful", "Successful"))};
    // The fifth tile appears from one flagged referral on; a missing count and 0 both leave the
    // grid at four tiles, two rows of two.
    if (stats.fraudulent.value_or(0) >= 1) tiles.push_back(stat(stats.fraudulent, L("referral_campaigns.flagged", "Flagged")));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {heading(L("referral_campaigns.funnel", "Referral funnel")),
                   LazyVGrid({GridItem::flexible(), GridItem::flexible()}, {.spacing = 10}, std::move(tiles))});
}

View ReferralCampaignsView::byCode(const std::vector<ReferralByCodeBreakdown>& codes) {
    std::vector<View> rows;
    for (const auto& c : codes)
        rows.push_back(HStack({Text(c.code.value_or("—")).font(Font::caption.withDesign(FontDesign::monospaced)).foregroundColor(tundoInk()),
                               Spacer(), caption(L("referral.code_signups", "%lld signups", c.signups.value_or(0)), tundoInkSoft()),
                               Text(L("referral.code_success", "%lld success", c.successful.value_or(0)))
                                   .font(Font::caption.bold())
                                   .foregroundColor(tundoSuccess())}));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {heading(L("referral_campaigns.by_code", "By code")), dividedRows(std::move(rows))});
}

View ReferralCampaignsView::leaderboardSection() {
    // Rows keep the order of the answer and print the rank they came with; nothing is sorted or
    // numbered here. A row without a rank reads #0.
    std::vector<View> rows;
    for (const auto& row : *leaderboard)
        rows.push_back(HStack({Text("#" + std::to_string(row.rank.value_or(0)))
                                   .font(Font::caption.bold())
                                   .foregroundColor(tundoInkSoft())
                                   .frame({.width = 32, .alignment = Alignment::leading}),
                               Text(privacyName(row.displayName)).font(Font::subheadline).foregroundColor(tundoInk()), Spacer(),
                               Text(std::to_string(row.successfulReferrals.value_or(0)))
                                   .font(Font::caption.bold())
                                   .foregroundColor(tundoPrimary())}));
    // The tags are the strings loadLeaderboard() sends as the period, so a tag and the value the
    // API expects must change together. A new choice fetches only the leaderboard again, not the
    // tier or the funnel.
    View picker = Picker(Text(""), timeframe.binding(),
                         {Text(L("referral_campaigns.all_time", "All time")).tag(std::string("all_time")),
                          Text(L("referral_campaigns.month", "Month")).tag(std::string("month")),
                          Text(L("referral_campaigns.week", "Week")).tag(std::string("week"))})
                      // Under the heading, across the card: its three periods read whole.
                      .pickerStyle(PickerStyle::segmented)
                      .onChange(*timeframe, [this] { runTask([this] { return loadLeaderboard(); }); });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {heading(L("leaderboard.title", "Leaderboard")), picker, dividedRows(std::move(rows))});
}

View ReferralCampaignsView::body() {
    std::vector<View> column;
    // The order of the tests matters: a retry sets isLoading while the old message may still be
    // there, and the loading page has to win then.
    if (*isLoading && !tier->has_value()) {
        column.push_back(TundoLoadingState());
    } else if (!tier->has_value() && errorMessage->has_value()) {
        column.push_back(TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }));
    } else {
        if (*tier && (*tier)->currentTier) column.push_back(tierCard(*(*tier)->currentTier, **tier));
        if (*analytics && (*analytics)->summary) column.push_back(funnel(*(*analytics)->summary));
        if (*analytics && (*analytics)->byCode && !(*analytics)->byCode->empty()) column.push_back(byCode(*(*analytics)->byCode));
        // Added without a condition, so that the period picker stays within reach when the chosen
        // period has no rows.
        column.push_back(leaderboardSection());
        if (errorMessage->has_value()) column.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    }
    View page = ScrollView(Axis::vertical,
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 16}, std::move(column))
                               .padding(Edges::vertical, 16)
                               .modifier(TundoPageGutter{}),
                           true)
                    .refreshable([this] { return load(); })
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); });
    return tundoToolbar(page, L("referral_campaigns.title", "Referral campaigns"));
}

} // namespace tundo
