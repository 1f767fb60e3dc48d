// The sections of the referral hub below its code card: totals and tier,
// the two link cards and the e-mail invitation, the invitation and reward
// lists, and how referrals work.

#include "Tundo/Referrals/ReferralsView.h"

#include "Platform/Pasteboard/Pasteboard.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoReferralsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

View title(const LocalizedString& text) { return Text(text).font(Font::subheadline.bold()).foregroundColor(tundoInk()); }

// The frame widens the column before the card style is applied, so the card spans the page even
// around short content.
View card16(std::vector<View> column, double spacing = 8) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = spacing}, std::move(column))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

View rowCard(View row) { return row.modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 10, .horizontalPadding = 12}); }

// The unlimited maximum width lets the two cells of totalsRow() share the row evenly, whatever the
// length of their texts.
View statCell(const std::string& value, const LocalizedString& label, const std::string& sub) {
    return VStack({.spacing = 2}, {Text(value).font(Font::title3.bold()).foregroundColor(tundoInk()),
                                   Text(label).font(Font::caption).foregroundColor(tundoInkSoft()),
                                   Text(sub).font(Font::caption2).foregroundColor(tundoInkMuted())})
        .frame({.maxWidth = infinity})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 14, .horizontalPadding = 10});
}

// Without a date the second line is left out, not drawn blank. displayDate() returns nothing for a
// missing or empty timestamp, so its result can be passed straight in.
View datedTitle(View name, const std::optional<std::string>& date) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 1},
                  {name.font(Font::subheadline).foregroundColor(tundoInk()),
                   when(date.has_value(), [&] { return Text(*date).font(Font::caption2).foregroundColor(tundoInkMuted()); })});
}

} // namespace

// Compared in lower case, so PENDING and pending read the same; a missing or empty status counts
// as pending.
std::string ReferralsView::statusLabel(const std::optional<std::string>& status) {
    const std::string lower = lowercased(status.value_or(""));
    if (lower.empty() || lower == "pending") return L("status_pending", "Pending").resolve();
    if (lower == "accepted") return L("status_accepted", "Accepted").resolve();
    if (lower == "sent") return L("status_sent", "Sent").resolve();
    if (lower == "failed") return L("status_failed", "Failed").resolve();
    // status holds a value here: a missing one became empty text and returned above. The formatter
    // gets it in the case it was received in, not the lowered copy.
    return StatusFormatting::label(*status);
}

// Matches the text exactly as received, case included. The envelope is the general answer: for a
// missing status, for sent and for values not listed.
std::string ReferralsView::statusSymbol(const std::optional<std::string>& status) {
    if (!status) return "envelope";
    if (*status == "accepted" || *status == "completed") return "checkmark.circle.fill";
    if (*status == "pending") return "clock";
    if (*status == "expired" || *status == "failed") return "xmark.octagon";
    return "envelope";
}

std::optional<std::string> ReferralsView::displayDate(const std::optional<std::string>& timestamp) {
    if (!timestamp || timestamp->empty()) return std::nullopt;
    // A timestamp that yields no medium date is cut to its first ten characters: 2024-05-01
    // followed by an unreadable time still shows 2024-05-01.
    if (auto medium = mediumDateText(std::optional<std::string_view>(*timestamp))) return medium;
    return firstTenCharacters(*timestamp);
}

// ---- totals and tier ---------------------------------------------------------------

View ReferralsView::totalsRow() {
    // An answer that has not arrived is replaced by an empty response, so the fields fall back one
    // by one: 0 invites, 0 joined, 0 earned and a dash for the tier.
    const ReferralStatsResponse shown = stats->value_or(ReferralStatsResponse{});
    return HStack({.spacing = 10},
                  {statCell(std::to_string(shown.totalInvites.value_or(0)), L("referrals.invites_sent", "Invites sent"),
                            L("referrals.joined_count", "%lld joined", shown.completedReferrals.value_or(0)).resolve()),
                   statCell(TaskDetailFormatting::formatMoney(shown.totalEarned.value_or(0), *preferredCurrency),
                            L("referrals.rewards_earned", "Rewards earned"),
                            shown.currentTier ? capitalizedWords(*shown.currentTier) : std::string("—"))});
}

View ReferralsView::tierCard(const ReferralTiersResponse& shown) {
    std::vector<View> column{HStack({Text(L("referrals.current_tier", "Current tier")).font(Font::caption).foregroundColor(tundoInkSoft()),
                                     Spacer(),
                                     Text(shown.currentTier ? capitalizedWords(*shown.currentTier) : std::string("—"))
                                         .font(Font::subheadline.bold())
                                         .foregroundColor(tundoInk())})};
    // The next tier row needs a name and at least one referral to go. A missing count becomes 0
    // and hides the row, so the dereference below always finds a value.
    if (shown.nextTier && shown.referralsToNext.value_or(0) >= 1) {
        const std::int64_t toGo = *shown.referralsToNext;
        column.push_back(HStack({Text(L("referrals.next_tier", "Next tier")).font(Font::caption).foregroundColor(tundoInkSoft()),
                                 Spacer(),
                                 Text(L("referrals.next_tier_progress", "%@ · %lld to go", capitalizedWords(*shown.nextTier), toGo))
                                     .font(Font::caption)
                                     .foregroundColor(tundoPrimary())}));
        // The map is searched with the name as received; the capitalised form is only for display.
        // A tier that is absent or needs no referrals gets no bar, which also keeps the bar's
        // total above 0.
        if (shown.tiers)
            if (auto it = shown.tiers->find(*shown.nextTier); it != shown.tiers->end() && it->second.minReferrals.value_or(0) > 0) {
                const std::int64_t needed = *it->second.minReferrals;
                // With 10 needed and 3 to go the bar stands at 7 of 10. With 12 to go the
                // difference is -2, and the bar is held at 0.
                const std::int64_t done = needed - toGo;
                column.push_back(ProgressView(double(std::max<std::int64_t>(done, 0)), double(needed)).tint(tundoPrimary()));
            }
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6}, std::move(column))
        .padding(12)
        .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(12, RoundedCornerStyle::continuous))
        .overlay(RoundedRectangle(12, RoundedCornerStyle::continuous).stroke(tundoPrimary().opacity(0.2), 1));
}

// ---- links and the e-mail invitation ---------------------------------------------------

View ReferralsView::linkRow(const std::string& link) {
    // The visible text is limited to one line, while the button copies the whole link.
    return HStack({.spacing = 8},
                  {Text(link).font(Font::caption).foregroundColor(tundoInkSoft()).lineLimit(1), Spacer(),
                   Button(Text(L("referrals.copy_link", "Copy link")).font(Font::caption.bold()).foregroundColor(tundoPrimary()),
                          [this, link] {
                              // The link was captured by value: the tap comes after linkRow() has
                              // returned, when the string its parameter referred to may be gone.
                              Pasteboard::general().setString(link);
                              actionMessage = L("referrals.copied_link", "Copied link to clipboard").resolve();
                          })
                       .buttonStyle(ButtonStyle::plain)})
        .padding(EdgeInsets{10, 12, 10, 12})
        .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(10, RoundedCornerStyle::continuous))
        .overlay(RoundedRectangle(10, RoundedCornerStyle::continuous).stroke(tundoBorder(), 1));
}

// Builds the button for both share cards. recordsInvite separates them: the invite share also
// reports a link invitation to the server, the profile share does not.
View ReferralsView::shareButton(const LocalizedString& text, const std::string& item, bool recordsInvite) {
    View label = HStack({SystemImage("square.and.arrow.up").accessibilityHidden(), Text(text)})
                     .font(Font::subheadline.bold())
                     .frame({.maxWidth = infinity})
                     .padding(Edges::vertical, 12)
                     .background(ShapeStyle(tundoPrimary()), RoundedRectangle(12, RoundedCornerStyle::continuous))
                     .foregroundColor(tundoOnPrimary());
    return Button(label, [this, item, recordsInvite] {
        // The item and the message are one text here.
        share(std::vector<std::string>{item}, L("referrals.join_subject", "Join me on Tundo").resolve());
        if (!recordsInvite) return;
        // Taken out of the services first, so that the task below captures the api and not this,
        // and does not touch the view.
        auto api = services->referralsApi;
        // Recorded at the tap, whether or not the share is completed; the answer is not read.
        runTask([api]() -> Task<void> {
            // No failure target is given, so an invitation that could not be recorded leaves no
            // message on the page.
            co_await screenCall(api->invite(ReferralInviteRequest{"link", std::nullopt}),
                                {.whenCancelled = WhenCancelled::carryOn});
        });
    });
}

View ReferralsView::profileCard() {
    // Copying and sharing hand out different texts: the row copies profileLink alone, the button
    // shares what profileShareText() returns.
    return card16({title(L("referrals.share_profile_title", "Share your profile")),
                   Text(L("referrals.share_profile_hint", "Send this link to hire you directly and earn referral credit."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft()),
                   linkRow(*profileLink),
                   shareButton(L("referrals.share_profile_button", "Share profile"), profileShareText(), false)});
}

View ReferralsView::shareLinkCard() {
    // The share button is left out while the code is empty; the row with the link to copy stays.
    return card16({title(L("referrals.share_link", "Share your link")), linkRow(shareLink()),
                   when(!code->empty(), [&] { return shareButton(L("referrals.share_invite", "Share invite"), shareText(), true); })});
}

Task<void> ReferralsView::inviteEmail() {
    // Trimmed as the check that let it through trims it: a line break pasted
    // with the address is no part of it.
    const std::string address(trimmingWhitespaceAndNewlines(*emailInput));
    // The button is disabled for text that fails the format check; this return also covers a call
    // that comes with a blank field.
    if (address.empty()) co_return;
    // Held until the reload below has ended, so the button stays disabled and reads as sending
    // across both the request and load().
    isInviting = true;
    if (!co_await screenCall(services->referralsApi->invite(ReferralInviteRequest{"email", address}),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        // The address stays in the field after a failure, ready for another try, and actionMessage
        // is where the reason goes.
        isInviting = false;
        co_return;
    }
    // Cleared only after a success. An empty field also hides the format hint, since that needs
    // typed text.
    emailInput = std::string();
    actionMessage = L("referrals.invite_sent", "Invite sent").resolve();
    co_await load();
    isInviting = false;
}

View ReferralsView::inviteEmailCard() {
    // Computed once per drawing and used for both the button and the hint, so the two cannot
    // disagree.
    const bool valid = isValidEmailFormat(*emailInput);
    const bool inviting = *isInviting;
    View send = Button(Text(inviting ? L("common.sending", "Sending…") : L("common.send", "Send"))
                           .font(Font::subheadline.bold())
                           .padding(EdgeInsets{9, 14, 9, 14})
                           .background(ShapeStyle(tundoPrimary()), RoundedRectangle(10, RoundedCornerStyle::continuous))
                           .foregroundColor(tundoOnPrimary()),
                       [this] { runTask([this] { return inviteEmail(); }); })
                    .buttonStyle(ButtonStyle::plain)
                    .disabled(inviting || !valid);
    // Three states follow: a blank field disables Send without a hint, an incomplete address adds
    // the hint, and a valid one enables Send unless a request is running.
    const bool showHint = !trimmingWhitespaceAndNewlines(*emailInput).empty() && !valid;
    return card16({title(L("referrals.invite_email_title", "Invite by email")),
                   HStack({.spacing = 8},
                          {TextField(L("referrals.email_placeholder", "friend@example.com"), emailInput.binding())
                               .textFieldStyle(TextFieldStyle::roundedBorder)
                               .keyboardType(KeyboardType::emailAddress)
                               .autocorrectionDisabled()
                               .textInputAutocapitalization(TextInputAutocapitalization::never),
                           send}),
                   when(showHint, [] {
                       return Text(L("auth.email_invalid", "Please enter a valid email address"))
                           .font(Font::caption)
                           .foregroundColor(tundoError());
                   })});
}

// ---- history and the explanation ----------------------------------------------------------

View ReferralsView::recentInvites() {
    std::vector<View> column{title(L("referrals.recent_invites", "Recent invites"))};
    column.push_back(ForEachIndexed(*invites, [](int, const ReferralInviteDoc& invite) {
        const Color color = StatusFormatting::color(invite.status);
        // One text serves the chip and the spoken label of the symbol, so the screen reader gives
        // the same status as the page.
        const std::string label = statusLabel(invite.status);
        // The first name found wins: the invitee's display name, then the contact, then the e-mail
        // field, and a general word when all are missing. The invitee is tested before its
        // displayName is read, as it may be absent.
        View name = invite.invitee && invite.invitee->displayName ? Text(*invite.invitee->displayName)
                    : invite.inviteeContact                       ? Text(*invite.inviteeContact)
                    : invite.email                                ? Text(*invite.email)
                                                                  : Text(L("referrals.invite_fallback", "Invite"));
        return rowCard(HStack({.spacing = 10},
                              {SystemImage(statusSymbol(invite.status))
                                   .foregroundColor(color)
                                   .accessibilityLabel(L("referrals.invite_status_label", "Invite status: %@", label)),
                               datedTitle(name, displayDate(invite.createdAt)), Spacer(),
                               Text(label)
                                   .font(Font::caption2.bold())
                                   .padding(EdgeInsets{3, 8, 3, 8})
                                   .background(ShapeStyle(color.opacity(0.15)), Capsule())
                                   .foregroundColor(color)}));
    }));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column));
}

View ReferralsView::rewardsHistory() {
    // Copied into a plain string for the row builder, which captures the currency by value and
    // needs no access to the view.
    const std::string currency = *preferredCurrency;
    std::vector<View> column{title(L("referrals.rewards_history", "Rewards history"))};
    column.push_back(ForEachIndexed(*rewards, [currency](int, const ReferralRewardDoc& reward) {
        // A cash amount wins whenever it is present, even if it is 0: with amountCash 0 and amount
        // 25 the row shows a zero sum. Without it amount is used, and without either the row shows
        // 0.
        const double value = reward.amountCash ? *reward.amountCash : reward.amount.value_or(0);
        View name = reward.description ? Text(*reward.description) : Text(L("referrals.reward_fallback", "Reward"));
        return rowCard(HStack({datedTitle(name, displayDate(reward.createdAt)), Spacer(),
                               Text("+" + TaskDetailFormatting::formatMoney(value, currency))
                                   .font(Font::subheadline.bold())
                                   .foregroundColor(tundoSuccess())}));
    }));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column));
}

View ReferralsView::howItWorks() {
    // The symbols are hidden from the screen reader, since the label under each already names the
    // step. The unlimited maximum width spreads the four steps in even columns.
    auto step = [](const char* icon, const LocalizedString& label) {
        return VStack({.spacing = 4}, {SystemImage(icon).font(Font::title3).foregroundColor(tundoPrimary()).accessibilityHidden(),
                                       Text(label).font(Font::caption2).foregroundColor(tundoInkSoft())})
            .frame({.maxWidth = infinity});
    };
    // The steps are aligned at the top, so that a label wrapping to two lines does not push its
    // symbol out of line with the others.
    return card16({title(L("referrals.how_it_works", "How it works")),
                   HStack({.alignment = VerticalAlignment::top},
                          {step("square.and.arrow.up", L("referrals.step_share", "Share")),
                           step("person.fill.badge.plus", L("referrals.step_signup", "Sign up")),
                           step("checkmark.circle", L("referrals.step_complete", "Complete")),
                           step("gift", L("referrals.step_earn", "Earn"))}),
                   Text(L("referrals.how_it_works_body",
                          "Earn rewards when friends join Tundo with your code and complete their first task."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft())
                       .padding(Edges::top, 4)},
                  10);
}

} // namespace tundo
