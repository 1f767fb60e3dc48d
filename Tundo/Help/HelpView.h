#pragma once

// The help centre: the server's FAQ, loaded whole, searched and filtered by
// category on the device, with answers that open in place and the ways on to
// the feedback form.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoFaqApi.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

struct HelpView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<FaqItemDto>> items;
    platform::ui::State<std::vector<std::string>> categories;
    platform::ui::State<std::string> selectedCategory{std::string("all")};
    platform::ui::State<std::string> search;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::set<std::string>> expandedIds;
    platform::ui::State<bool> showReportIssue{false};

    platform::ui::View body() override;

    // The entries that pass the chip and the search text, in their order.
    static std::vector<FaqItemDto> filtered(const std::vector<FaqItemDto>& items, const std::string& selectedCategory,
                                            const std::string& search);
    // By category ("general" for none), sorted by key in code-point order.
    static std::vector<std::pair<std::string, std::vector<FaqItemDto>>> grouped(const std::vector<FaqItemDto>& entries);
    // "-" as spaces, then every word capitalised.
    static std::string displayName(const std::string& categoryKey);
    // The id, else the question, else a new UUID.
    static std::string rowKey(const FaqItemDto& item);

private:
    platform::Task<void> load();
    platform::ui::View content();
    platform::ui::View categoryChips();
    platform::ui::View chip(const std::string& title, const std::string& value);
    platform::ui::View faqRow(const FaqItemDto& item);
    platform::ui::View stillNeedHelpSection();
};

} // namespace tundo
