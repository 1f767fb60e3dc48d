#pragma once

// The circles of the user's neighbourhood: search, join by code or pasted
// link, the user's own invite links and the create sheet. A card opens the
// circle's detail screen by route.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/CircleRecords.h"
#include "TundoCoreModel/Coding/TundoCoders.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct CirclesView : platform::ui::Component {
    // The data of GET /api/circles/invites as this screen reads it.
    struct CircleInvitesEnvelope {
        struct Invite {
            std::optional<std::string> token;
            std::optional<CircleDocument> circle;

            TUNDO_RECORD(Invite, token, circle)
        };
        std::optional<std::vector<Invite>> invites;

        TUNDO_RECORD(CircleInvitesEnvelope, invites)
    };

    // One invite link the user holds; told apart by its token.
    struct CircleInvite {
        std::string token;
        std::optional<CircleDocument> circle;
    };

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<CircleDocument>> circles;
    platform::ui::State<std::vector<CircleInvite>> invites;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> actionMessage;
    platform::ui::State<bool> showCreate{false};
    platform::ui::State<std::string> searchQuery;
    platform::ui::State<std::string> inviteCode;
    platform::ui::State<bool> isJoining{false};
    platform::ui::State<std::optional<std::string>> neighborhoodLabel;

    platform::ui::View body() override;

    platform::Task<void> load();
    platform::Task<void> join();
    std::vector<CircleDocument> filtered() const;

    static platform::ui::LocalizedString privacyLabel(const std::optional<std::string>& privacy);
    static platform::ui::LocalizedString roleName(const std::optional<std::string>& role);
    // The token of a typed code or a pasted link: no query part, the last
    // path segment of a link.
    static std::string inviteToken(std::string_view typed);
    // A description past 80 characters is cut to 80 and "…".
    static std::string shortDescription(const std::string& description);

private:
    platform::ui::View content();
    platform::ui::View joinRow();
    platform::ui::View inviteLinksSection();
    platform::ui::View list();
    platform::ui::View emptyState();
    platform::ui::View circleRow(const CircleDocument& circle);
};

} // namespace tundo
