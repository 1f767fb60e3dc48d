#pragma once

// The form that names and describes a helper team, for creating one and for
// editing one. It makes no call: Save hands both texts to the presenter's
// `save`, which makes the call and closes the sheet after a success.

#include "Platform/UI/UI.h"

#include <functional>
#include <string>

namespace tundo {

struct TeamEditorSheet : platform::ui::Component {
    using Save = std::function<platform::Task<void>(std::string name, std::string description)>;

    platform::ui::LocalizedString title;
    std::string initialName;
    std::string initialDescription;
    Save save;

    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::string> name;
    platform::ui::State<std::string> description;

    TeamEditorSheet(platform::ui::LocalizedString title, std::string initialName, std::string initialDescription, Save save)
        : title(std::move(title)), initialName(initialName), initialDescription(initialDescription), save(std::move(save)),
          name(std::move(initialName)), description(std::move(initialDescription)) {}

    platform::ui::View body() override;
    // Hands the texts over unless the name is blank.
    void saveTapped();
};

} // namespace tundo
