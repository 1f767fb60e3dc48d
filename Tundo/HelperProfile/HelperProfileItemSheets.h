#pragma once

// The three small forms of the helper profile builder. Each collects one
// portfolio item, advanced skill or piece of equipment, hands the record to
// `onAdd` and closes; none calls the server. Presented inside a navigation
// stack of their own, for the title bar and its buttons.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/HelperProfileRecords.h"

#include <functional>
#include <string>

namespace tundo {

struct AddPortfolioItemSheet : platform::ui::Component {
    std::function<void(HelperPortfolioItem)> onAdd;

    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> title;
    platform::ui::State<std::string> description;
    platform::ui::State<std::string> category;

    explicit AddPortfolioItemSheet(std::function<void(HelperPortfolioItem)> onAdd) : onAdd(std::move(onAdd)) {}
    platform::ui::View body() override;

    // Add needs a title that is not blank (spaces and tabs).
    static bool canAdd(const std::string& title);
    static HelperPortfolioItem item(const std::string& title, const std::string& description, const std::string& category);
};

struct AddAdvancedSkillSheet : platform::ui::Component {
    // The proficiency values in picker order, with their label keys and English texts.
    struct Proficiency {
        const char* value;
        const char* key;
        const char* english;
    };
    static const std::vector<Proficiency>& proficiencies();

    std::function<void(HelperAdvancedSkill)> onAdd;

    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> category;
    platform::ui::State<std::string> skill;
    platform::ui::State<std::string> proficiency{"intermediate"};
    platform::ui::State<std::string> years;

    explicit AddAdvancedSkillSheet(std::function<void(HelperAdvancedSkill)> onAdd) : onAdd(std::move(onAdd)) {}
    platform::ui::View body() override;

    // Category and skill both typed (a space counts).
    static bool canAdd(const std::string& category, const std::string& skill);
    static HelperAdvancedSkill item(const std::string& category, const std::string& skill, const std::string& proficiency,
                                    const std::string& years);
};

struct AddEquipmentSheet : platform::ui::Component {
    std::function<void(HelperEquipment)> onAdd;

    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> name;
    platform::ui::State<std::string> category;

    explicit AddEquipmentSheet(std::function<void(HelperEquipment)> onAdd) : onAdd(std::move(onAdd)) {}
    platform::ui::View body() override;

    static HelperEquipment item(const std::string& name, const std::string& category);
};

} // namespace tundo
