#pragma once

// One agreement as a card in the agreements list: the task's title with the
// status pill, the category and city, the other party's name and the price.
// No state and no actions of its own; the list makes it a link.

#include "Platform/UI/View.h"
#include "TundoCoreModel/AgreementRecords.h"

#include <optional>
#include <string>

namespace tundo {

struct AgreementRow {
    AgreementDocument agreement;

    explicit AgreementRow(AgreementDocument agreement) : agreement(std::move(agreement)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    std::string title() const;
    // "Cleaning • Montréal"; empty when neither is known.
    std::string placeLine() const;
    std::optional<std::string> nameLine() const;
    // The price text, or none.
    std::optional<std::string> compensation() const;
    // A known category's localised name ("Pet Care" reads as pet_care);
    // any other value as stored.
    static std::string localizedCategory(const std::string& category);
};

} // namespace tundo
