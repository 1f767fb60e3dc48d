#pragma once

// The vouches the signed-in user received and gave, how many of their ten
// remain, and the vouch requests waiting for an answer. Received and given
// vouches are filtered by status chips; a vouch opens in a half-height
// sheet that offers Vouch back (received) or Withdraw (given); a request is
// approved or declined on its card. Every action reports in one notice
// line. Loaded on each appearance and on pull to refresh. Opened for
// Route::vouches().

#include "Platform/UI/UI.h"
#include "TundoCoreModel/VouchRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

class AppServices;

struct VouchesView : platform::ui::Component {
    enum class StatusFilter { all, active, pending, withdrawn };

    static constexpr std::int64_t vouchLimit = 10;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<VouchWithName>> received;
    platform::ui::State<std::vector<VouchWithName>> given;
    platform::ui::State<std::vector<VouchRequestSummary>> pending;
    // 0 received, 1 given, 2 pending requests.
    platform::ui::State<int> tab{0};
    platform::ui::State<StatusFilter> filter{StatusFilter::all};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> actionMessage;
    platform::ui::State<bool> actionIsError{false};
    platform::ui::State<std::optional<VouchWithName>> selected;
    platform::ui::State<bool> isActing{false};

    platform::ui::View body() override;

    // The chips, in order; a raw value names exactly one.
    static const std::array<StatusFilter, 4>& allFilters();
    static std::string rawValue(StatusFilter filter);
    static std::optional<StatusFilter> filterFromRawValue(std::string_view raw);
    static platform::ui::LocalizedString label(StatusFilter filter);

    // The cards of the vouch list: given unless `tab` is 0, those of the
    // filter's status (a vouch without one counts as active; exact match).
    static std::vector<VouchWithName> currentList(const std::vector<VouchWithName>& received,
                                                  const std::vector<VouchWithName>& given, int tab, StatusFilter filter);
    // Ten less every given vouch, never below 0.
    static std::int64_t availableCount(std::size_t givenCount);
    // "Mary Jane Smith" -> "Mary S."; a single word comes back as it was.
    static std::string privacyName(std::string_view name);

    platform::Task<void> load();
    platform::Task<void> approve(std::string requestId);
    platform::Task<void> decline(std::string requestId);
    platform::Task<void> vouchBack(VouchWithName vouch);
    platform::Task<void> withdraw(VouchWithName vouch);

private:
    platform::ui::View content();
    platform::ui::View summaryCard();
    platform::ui::View chip(const platform::ui::LocalizedString& label, bool isSelected, std::function<void()> action);
    platform::ui::View row(const VouchWithName& vouch);
    platform::ui::View pendingRequestsList();
    platform::ui::View detailSheet(const VouchWithName& vouch);
};

} // namespace tundo
