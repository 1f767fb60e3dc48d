#pragma once

// One row of the helper directory: a card with the helper's avatar, the
// shortened name, where they work, the first skills, rating, jobs, years of
// experience and hourly rate. A pure presentation: no state, no calls, no
// action of its own (the directory wraps it in a link to the profile).

#include "Platform/UI/View.h"
#include "TundoCoreModel/UserRecords.h"

#include <string>

namespace tundo {

struct HelperRowView {
    UserDocument helper;

    explicit HelperRowView(UserDocument helper) : helper(std::move(helper)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

private:
    platform::ui::View avatar() const;
    // The letters of the placeholder circle (display name, else username, else "?").
    std::string initials() const;
    static std::string helperLocation(const UserDocument& helper);
    platform::ui::View statsLine() const;
};

} // namespace tundo
