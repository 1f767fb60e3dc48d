#pragma once

// The data by which a helper's tasks are matched and priced: the categories
// worked in (a fixed catalogue of twelve), free skill tags, the hourly rate
// and minimum charge, negotiable rate, instant offers, years of experience,
// certifications and the bio. Read from the user record on each appearance,
// written back in one call on Save, after which the screen closes.

#include "Platform/UI/UI.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "TundoCoreModel/AccountRecords.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
struct UserDocument;

struct MySkillsView : platform::ui::Component {
    // The chips in order; labels and stored values at once.
    static const std::vector<std::string>& skillCategories();

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<AssistantClearanceKey> assistantClearance;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::set<std::string>> selectedSkills;
    platform::ui::State<std::string> customSkillsText;
    platform::ui::State<std::string> rateHourly;
    platform::ui::State<std::string> rateMinimum;
    platform::ui::State<bool> rateNegotiable{false};
    platform::ui::State<bool> instantOffersEnabled{false};
    platform::ui::State<std::string> experienceYears;
    platform::ui::State<std::string> certifications;
    platform::ui::State<std::string> bio;
    platform::ui::State<std::string> currencySymbol{"$"};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<bool> didLoad{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> savedMessage;

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> save();

    // The form's fields as the user record fills them.
    struct FormValues {
        std::set<std::string> selectedSkills;
        std::string customSkillsText;
        std::string rateHourly;
        std::string rateMinimum;
        bool rateNegotiable = false;
        bool instantOffersEnabled = false;
        std::string experienceYears;
        std::string certifications;
        std::string bio;
        std::string currencySymbol;
    };
    static FormValues formValues(const UserDocument& user);
    // "Minimum charge must be at least your hourly rate" when both read as
    // amounts above zero and the minimum is the smaller.
    static std::optional<std::string> rateError(const std::string& rateHourly, const std::string& rateMinimum);
    // The tags of the comma-separated text, trimmed of spaces and tabs, empty ones dropped.
    static std::vector<std::string> tags(const std::string& customSkillsText);
    // Only the characters that are numbers in the Unicode sense.
    static std::string numericCharacters(const std::string& text);
    static SkillsUpdateRequest request(const FormValues& form);

private:
    platform::ui::View form();
    platform::ui::View skillsSection();
    platform::ui::View ratesSection(const std::optional<std::string>& error);
    platform::ui::View preferencesSection();
    platform::ui::View experienceSection();
    platform::ui::View bioSection();
    platform::ui::View actionBar(bool rateBlocked);
    FormValues current() const;
};

} // namespace tundo
