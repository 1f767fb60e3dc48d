#pragma once

// The service's announcements: a list filtered by type, each row opening a
// detail sheet, with a "Learn more" link outside the app and a dismissal
// that removes the row once the server has accepted it.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AnnouncementRecords.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

struct AnnouncementsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<AnnouncementDoc>> items;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> actionMessage;
    platform::ui::State<std::string> selectedType{std::string("all")};
    platform::ui::State<std::optional<AnnouncementDoc>> selected;

    platform::ui::View body() override;

    // "all", then each of "update", "alert", "event", "maintenance" that is
    // the exact type of some announcement.
    static std::vector<std::string> categories(const std::vector<AnnouncementDoc>& items);
    // Under "all" every one; otherwise those of that type, a missing type read as "update".
    static bool passes(const AnnouncementDoc& item, const std::string& selectedType);
    // The theme colour of a priority (compared in lower case), if it has one.
    static std::optional<platform::ui::Color> priorityColor(const std::optional<std::string>& priority);
    // The first 10 characters of the timestamp: its calendar date.
    static std::string shownDate(const std::string& createdAt);

private:
    platform::Task<void> load();
    platform::Task<void> dismissAnnouncement(AnnouncementDoc announcement);
    platform::Task<void> dismissFromSheet(AnnouncementDoc announcement);

    platform::ui::View content();
    platform::ui::View row(const AnnouncementDoc& announcement);
    platform::ui::View typePill(const AnnouncementDoc& announcement);
    platform::ui::View detailSheet(const AnnouncementDoc& announcement);
};

} // namespace tundo
