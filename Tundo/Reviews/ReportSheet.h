#pragma once

// The sheet in which the user reports someone or something to the trust
// team: one of six reasons and at least five characters of details. The
// target is only two texts, passed on unchanged.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct ReportSheet : platform::ui::Component {
    static constexpr std::size_t minDetails = 5;

    std::string targetType;
    std::string targetId;
    std::size_t maxDetails = 2000;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::string> reason{"inappropriate"};
    platform::ui::State<std::string> details;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> submitted{false};

    ReportSheet(std::string targetType, std::string targetId)
        : targetType(std::move(targetType)), targetId(std::move(targetId)) {}

    platform::ui::View body() override;
    platform::Task<void> submit();
    bool canSubmit() const;
};

} // namespace tundo
