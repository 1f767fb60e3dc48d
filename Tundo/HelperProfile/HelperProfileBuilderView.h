#pragma once

// The helper's editor of the extended profile task posters see: bio, hourly
// rate, usual response time, availability note, hourly billing rules,
// portfolio, advanced skills, equipment, languages and insurance, with the
// completeness score the server computes. Items are added through small
// sheets and kept in the form; nothing reaches the server before Save. Each
// appearance reloads the form from the server.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/HelperProfileRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

// The editable fields of the profile, as typed.
struct HelperProfileForm {
    std::string bio;
    std::vector<std::string> languages;
    std::string hourlyRate;
    std::string responseMinutes;
    std::string availabilityNote;
    std::string insuranceProvider;
    std::string insurancePolicy;
    std::string insuranceCoverage;
    bool insuranceWasSet = false;  // the loaded profile had insurance; never reset
    std::int64_t billingMinBillableMinutes = 60;
    std::int64_t billingRoundingMinutes = 15;
    std::vector<HelperPortfolioItem> portfolio;
    std::vector<HelperAdvancedSkill> advancedSkills;
    std::vector<HelperEquipment> equipment;
};

struct HelperProfileBuilderView : platform::ui::Component {
    // The billing options: minutes and the label key with its English text.
    struct BillingOption {
        std::int64_t minutes;
        const char* key;
        const char* english;
    };
    static const std::vector<BillingOption>& minimumBillableOptions();
    static const std::vector<BillingOption>& roundingOptions();

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::optional<HelperEnhancedProfile>> profile;
    platform::ui::State<std::optional<HelperProfileCompleteness>> completeness;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> hasLoaded{false};
    platform::ui::State<std::optional<std::string>> loadError;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> saveMessage;
    platform::ui::State<std::optional<std::string>> preferredCurrency;
    platform::ui::State<HelperProfileForm> form;
    platform::ui::State<std::string> newLanguage;
    platform::ui::State<bool> showAddPortfolio{false};
    platform::ui::State<bool> showAddSkill{false};
    platform::ui::State<bool> showAddEquipment{false};

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> save();
    platform::ui::LocalizedString hourlyRateLabel() const;

    // The loaded profile written over the form (fields it lacks keep theirs).
    static void fill(HelperProfileForm& form, const HelperEnhancedProfile& profile);
    static UpdateHelperProfileRequest request(const HelperProfileForm& form);
    // The language typed into the add row, trimmed of spaces and tabs; none when blank.
    static std::optional<std::string> languageToAdd(const std::string& typed);

private:
    platform::ui::View formContent();
    platform::ui::View completenessSection();
    platform::ui::View bioSection();
    platform::ui::View ratesSection();
    platform::ui::View billingSection();
    platform::ui::View portfolioSection();
    platform::ui::View advancedSkillsSection();
    platform::ui::View equipmentSection();
    platform::ui::View languagesSection();
    platform::ui::View insuranceSection();
    platform::ui::Binding<std::string> formText(std::string HelperProfileForm::*field);
};

} // namespace tundo
