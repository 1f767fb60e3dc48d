#pragma once

// One circle: its name, privacy and size, an invite link to create and share,
// the members with an options menu for the circle's managers, and leaving
// the circle.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/CircleRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct CircleDetailView : platform::ui::Component {
    std::string circleId;

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::optional<CircleDocument>> circle;
    platform::ui::State<std::vector<CircleMemberDoc>> members;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> actionMessage;
    platform::ui::State<bool> isActing{false};
    platform::ui::State<std::optional<CircleMemberDoc>> memberActionTarget;
    platform::ui::State<bool> showLeaveConfirm{false};
    platform::ui::State<std::optional<std::string>> inviteLink;

    explicit CircleDetailView(std::string circleId) : circleId(std::move(circleId)) {}

    platform::ui::View body() override;

    platform::Task<void> load();
    platform::Task<void> leaveCircle();
    platform::Task<void> removeMember(CircleMemberDoc member);
    platform::Task<void> createInviteLink();

    // Managers ("admin" or "moderator", exactly) remove members.
    bool canManage() const;
    // The circle's own count, else the number of members listed.
    std::int64_t memberCount() const;

    // A name of several words as its first word and the initial of its
    // last: "Ana Maria Lopez" is "Ana L.".
    static std::string privacyName(const std::string& name);
    static platform::ui::LocalizedString privacyName(const std::optional<std::string>& privacy);
    static platform::ui::LocalizedString roleName(const std::optional<std::string>& role);

private:
    platform::ui::View content(const CircleDocument& circle);
    platform::ui::View inviteCard();
    platform::ui::View memberRow(const CircleMemberDoc& member);
};

} // namespace tundo
