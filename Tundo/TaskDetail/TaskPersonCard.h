#pragma once

// People and facts on the task detail screen: a titled card around one
// person, the person's row (avatar, name, reputation facts), the avatar
// itself and a label-over-value row. Plain views: rebuilt from their inputs.

#include "Platform/UI/View.h"
#include "TundoCoreModel/TaskRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

// The photo on a tinted circle, else the name's first character; 48 points.
struct TaskPersonAvatar {
    std::optional<TaskPersonSummary> person;

    explicit TaskPersonAvatar(std::optional<TaskPersonSummary> person) : person(std::move(person)) {}
    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

struct TaskPersonInline {
    std::optional<TaskPersonSummary> person;

    explicit TaskPersonInline(std::optional<TaskPersonSummary> person) : person(std::move(person)) {}
    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    // "Completion 95% · 14 months on Tundo · 3 vouches", each part only when known;
    // empty when none is.
    static std::string factsLine(const std::optional<TaskPersonSummary>& person);
};

// Nothing at all without a person. With `onTap` the whole card is one button.
struct TaskPersonCard {
    platform::ui::LocalizedString title;
    std::optional<TaskPersonSummary> person;
    std::optional<std::string> supportingText;
    std::function<void()> onTap;

    TaskPersonCard(platform::ui::LocalizedString title, std::optional<TaskPersonSummary> person,
                   std::optional<std::string> supportingText = std::nullopt, std::function<void()> onTap = nullptr)
        : title(std::move(title)), person(std::move(person)), supportingText(std::move(supportingText)),
          onTap(std::move(onTap)) {}
    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

struct TaskKeyValueRow {
    platform::ui::LocalizedString label;
    std::string value;

    TaskKeyValueRow(platform::ui::LocalizedString label, std::string value) : label(std::move(label)), value(std::move(value)) {}
    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// The label every action button of the task cards shares: the text across
// the full width, centred, 6 points above and below.
platform::ui::View taskCardActionLabel(const platform::ui::LocalizedString& text);

} // namespace tundo
