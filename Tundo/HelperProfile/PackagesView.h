#pragma once

// A helper's fixed-price service packages: a form that creates one (a name,
// a description, a total price in one currency and two to ten task titles)
// above the list of the packages the server holds, each deleted by a swipe.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoPackagesApi.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct PackagesView : platform::ui::Component {
    static const std::vector<std::string>& currencies();

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<PackageSummary>> packages;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> saveMessage;
    platform::ui::State<std::string> title;
    platform::ui::State<std::string> description;
    platform::ui::State<std::string> priceText;
    platform::ui::State<std::string> currency{"CAD"};
    platform::ui::State<std::vector<std::string>> tasks{std::vector<std::string>{"", ""}};
    platform::ui::State<bool> isSaving{false};

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> submit();
    platform::Task<void> remove(std::string packageId);

    // The task rows trimmed of spaces and tabs, empty ones dropped.
    static std::vector<std::string> validTaskTitles(const std::vector<std::string>& tasks);
    static bool canCreate(bool isSaving, const std::string& title, const std::string& priceText,
                          const std::vector<std::string>& tasks);

private:
    platform::ui::View createSection();
    platform::ui::View listSection();
    platform::ui::View packageRow(const PackageSummary& package);
};

} // namespace tundo
