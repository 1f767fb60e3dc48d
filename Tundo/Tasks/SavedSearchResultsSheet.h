#pragma once

// What one run of a saved search found: the matching tasks (each opening its
// page inside the sheet's own navigation stack, so Back returns here) and the
// matching helpers by name. Makes no call and keeps nothing.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <string>
#include <vector>

namespace tundo {

struct SavedSearchResultsSheet : platform::ui::Component {
    std::string title;
    std::vector<TaskDocument> tasks;
    std::vector<UserDocument> helpers;

    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    SavedSearchResultsSheet(std::string title, std::vector<TaskDocument> tasks, std::vector<UserDocument> helpers)
        : title(std::move(title)), tasks(std::move(tasks)), helpers(std::move(helpers)) {}

    platform::ui::View body() override;

    // The first present of display name, first name and user name; else "Helper".
    static std::string helperName(const UserDocument& helper);
};

} // namespace tundo
