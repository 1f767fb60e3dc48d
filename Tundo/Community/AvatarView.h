#pragma once

// The round picture of a post's author, 38 points: the photo when there is
// one with a usable address (the plain brand circle while it loads or when it
// fails), else the first letter of the name on the brand colour ("T" for an
// author without a name).

#include "Platform/UI/View.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <optional>
#include <string>

namespace tundo {

struct AvatarView {
    std::optional<CommunityAuthor> author;

    static constexpr double size = 38;

    // The letter of the letter case: the name's first character upper-cased.
    static std::string initial(const std::optional<CommunityAuthor>& author);

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
