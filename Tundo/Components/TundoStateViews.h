#pragma once

// The same look, on every screen, for content that is loading, empty or failed
// to load. Plain view values: they keep no state and make no calls.

#include "Platform/UI/View.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

// A spinner over an optional caption (shown as it stands), at least 200 points tall.
struct TundoLoadingState {
    std::optional<std::string> title;

    TundoLoadingState() = default;
    explicit TundoLoadingState(std::optional<std::string> title) : title(std::move(title)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// An illustrated placeholder card; the button shows only when both its label
// and its action are given.
struct TundoEmptyState {
    std::string icon;  // a system symbol
    platform::ui::LocalizedString title;
    std::optional<platform::ui::LocalizedString> subtitle = std::nullopt;
    std::optional<platform::ui::LocalizedString> actionLabel = std::nullopt;
    std::function<void()> onAction = nullptr;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// The error text (as it stands) under a warning badge, with a Retry button
// when there is something to retry.
struct TundoErrorState {
    std::string message;
    std::function<void()> onRetry;

    TundoErrorState(std::string message, std::function<void()> onRetry)
        : message(std::move(message)), onRetry(std::move(onRetry)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// One list section showing the spinner while loading, else the error (even an
// empty one) with Retry, else the empty text. Each tap on Retry starts one
// more run of `retry`; the caller's isLoading shows its progress.
struct TundoListStateSection {
    bool isLoading;
    std::optional<std::string> errorMessage;
    std::string emptyText;
    std::function<platform::Task<void>()> retry;

    TundoListStateSection(bool isLoading, std::optional<std::string> errorMessage, std::string emptyText,
                          std::function<platform::Task<void>()> retry)
        : isLoading(isLoading), errorMessage(std::move(errorMessage)), emptyText(std::move(emptyText)), retry(std::move(retry)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
