#pragma once

// The form that creates one saved task search: a name, keywords, a budget
// range, urgent only, and whether and how often the server alerts about new
// matches. It saves the search itself, then calls `onSaved` and closes.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/SavedSearchRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct CreateSavedSearchSheet : platform::ui::Component {
    std::function<void()> onSaved;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::string> name;
    platform::ui::State<std::string> query;
    platform::ui::State<std::string> minBudget;
    platform::ui::State<std::string> maxBudget;
    platform::ui::State<bool> urgentOnly{false};
    platform::ui::State<bool> alertEnabled{true};
    // "instant", "daily" or "weekly".
    platform::ui::State<std::string> alertFrequency{"daily"};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    explicit CreateSavedSearchSheet(std::function<void()> onSaved) : onSaved(std::move(onSaved)) {}

    platform::ui::View body() override;
    platform::Task<void> save();

    // The request the form's fields make (amounts read with parseAmount).
    static CreateSavedSearchRequest request(const std::string& name, const std::string& query, const std::string& minBudget,
                                            const std::string& maxBudget, bool urgentOnly, bool alertEnabled,
                                            const std::string& alertFrequency);
};

} // namespace tundo
