#pragma once

// What the lists of saved payment and payout methods share: the section shown
// before there are rows, rows keyed so that repeated or missing ids stay
// apart, the "Default" badge, the message line and the removal dialog's
// binding.

#include "Platform/UI/UI.h"
#include "Tundo/Components/ScreenCall.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

// A spinner while a load runs with no rows yet, the failure with Retry, or the
// empty text; none once there are rows.
std::optional<platform::ui::View> savedMethodsStateSection(bool isLoading, bool isEmpty,
                                                           const std::optional<std::string>& message,
                                                           const platform::ui::LocalizedString& emptyText,
                                                           std::function<void()> retry);

// The warning sign over the message and Retry.
platform::ui::View savedMethodsErrorBlock(const std::string& message, std::function<void()> retry);

// The capsule that marks the default method.
platform::ui::View savedMethodDefaultBadge(const platform::ui::LocalizedString& text);

// The list's message line under the rows, when there is one.
std::optional<platform::ui::View> savedMethodsMessageSection(const std::optional<std::string>& message);

// True while the optional holds a value; setting false clears it.
template <class T>
platform::ui::Binding<bool> whileSet(platform::ui::Binding<std::optional<T>> value) {
    return platform::ui::Binding<bool>([value] { return value.get().has_value(); },
                                       [value](const bool& shown) {
                                           if (!shown) value.set(std::nullopt);
                                       });
}

// Rows keyed by id; repeated or missing ids are told apart by their order.
template <class T>
std::vector<std::pair<std::string, T>> keyedByIdAndOrder(const std::vector<T>& items) {
    std::map<std::string, int> seen;
    std::vector<std::pair<std::string, T>> keyed;
    for (const auto& item : items) {
        const std::string id = item.id.value_or("");
        keyed.emplace_back(id + "#" + std::to_string(seen[id]++), item);
    }
    return keyed;
}

// The rows, one per item, keyed by keyedByIdAndOrder.
template <class T, class Row>
platform::ui::View savedMethodRows(const std::vector<T>& items, Row row) {
    return platform::ui::Section({platform::ui::ForEach(
        keyedByIdAndOrder(items), [](const auto& entry) { return entry.first; },
        [row](const auto& entry) { return row(entry.second); })});
}

// The state section while there are no rows, else the rows.
template <class T, class Row>
platform::ui::View savedMethodsSection(bool isLoading, const std::vector<T>& items, const std::optional<std::string>& message,
                                       const platform::ui::LocalizedString& emptyText, std::function<void()> retry, Row row) {
    if (auto state = savedMethodsStateSection(isLoading, items.empty(), message, emptyText, std::move(retry))) return *state;
    return savedMethodRows(items, std::move(row));
}

// The inset of every row of the lists.
platform::ui::EdgeInsets savedMethodRowInsets();

// An add sheet's save, one at a time: `isSaving` while the request runs
// (a second press meanwhile does nothing), its failure into `errorMessage`;
// once the server has taken it, the presenter's `onAdded`, then the sheet
// closes. It outlives the sheet.
template <class Answer>
platform::Task<void> saveNewMethod(platform::Task<Answer> call, platform::ui::State<bool>& isSaving,
                                   platform::ui::State<std::optional<std::string>>& errorMessage,
                                   const std::function<void()>& onAdded, std::function<void()> close) {
    if (*isSaving) co_return;
    isSaving = true;
    const bool added =
        bool(co_await screenCall(std::move(call), {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}));
    if (added && onAdded) onAdded();
    if (added) close();
    isSaving = false;
}

// The list under the standard bar, with "+" opening the add sheet.
platform::ui::View savedMethodsToolbar(const platform::ui::View& list, const platform::ui::LocalizedString& title,
                                       const platform::ui::LocalizedString& addLabel,
                                       platform::ui::Binding<bool> showAdd);

} // namespace tundo
