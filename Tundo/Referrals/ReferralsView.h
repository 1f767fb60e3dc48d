#pragma once

// The referral hub: the personal code with copy and invite, the share link
// built from it, totals and tiers, the profile link, an e-mail invitation
// form, the recent invitations, the reward history and how referrals work.
// The sections of the hub live in ReferralsSections.cpp.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/ReferralRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct ReferralsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::ShareKey> share;
    platform::ui::State<std::string> code;
    platform::ui::State<std::string> profileLink;
    platform::ui::State<std::optional<ReferralStatsResponse>> stats;
    platform::ui::State<std::vector<ReferralInviteDoc>> invites;
    platform::ui::State<std::vector<ReferralRewardDoc>> rewards;
    platform::ui::State<std::optional<ReferralTiersResponse>> tiers;
    platform::ui::State<std::string> preferredCurrency{std::string("CAD")};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> actionMessage;
    platform::ui::State<std::string> emailInput;
    platform::ui::State<bool> isInviting{false};
    platform::ui::State<bool> showInviteSheet{false};

    platform::ui::View body() override;

    // The web base URL, "join?ref=" and the code, joined as they stand.
    std::string shareLink() const;
    std::string shareText() const;
    std::string profileShareText() const;

    // The display text of an invitation status.
    static std::string statusLabel(const std::optional<std::string>& status);
    // The symbol of an invitation status (exact, case-sensitive match).
    static std::string statusSymbol(const std::optional<std::string>& status);
    // An ISO-8601 timestamp as a medium date, else its first 10 characters;
    // none for absent or empty text.
    static std::optional<std::string> displayDate(const std::optional<std::string>& timestamp);

private:
    platform::Task<void> load();
    platform::Task<void> inviteEmail();
    void reloadInBackground();

    platform::ui::View loaded();
    platform::ui::View codeCard();
    // ReferralsSections.cpp
    platform::ui::View totalsRow();
    platform::ui::View tierCard(const ReferralTiersResponse& shown);
    platform::ui::View linkRow(const std::string& link);
    platform::ui::View shareButton(const platform::ui::LocalizedString& title, const std::string& text, bool recordsInvite);
    platform::ui::View profileCard();
    platform::ui::View shareLinkCard();
    platform::ui::View inviteEmailCard();
    platform::ui::View recentInvites();
    platform::ui::View rewardsHistory();
    platform::ui::View howItWorks();
};

} // namespace tundo
