#pragma once

// The sheets in which a user says why a post (or a comment) should be
// reviewed: one of six reasons and optional details. The sheet only collects
// the two texts: Submit awaits the presenter's action with them, as typed,
// and then closes itself; the presenter sends the report and shows the
// outcome. Cancel, or closing by the system, sends nothing.

#include "Platform/UI/UI.h"

#include <functional>
#include <string>

namespace tundo {

// The form both report sheets share; only the reasons' header differs.
struct CommunityReportSheetBase : platform::ui::Component {
    using Submit = std::function<platform::Task<void>(std::string reason, std::string details)>;

    Submit onSubmit;
    platform::ui::State<std::string> reason{std::string("spam")};
    platform::ui::State<std::string> details;
    platform::ui::State<bool> isSaving{false};
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    CommunityReportSheetBase(Submit onSubmit, std::string reason, std::string details, bool isSaving);

protected:
    platform::ui::View form(const platform::ui::LocalizedString& reasonsHeader);

private:
    platform::Task<void> submit();
};

struct ReportPostSheet : CommunityReportSheetBase {
    explicit ReportPostSheet(Submit onSubmit, std::string reason = "spam", std::string details = "", bool isSaving = false)
        : CommunityReportSheetBase(std::move(onSubmit), std::move(reason), std::move(details), isSaving) {}

    platform::ui::View body() override;
};

} // namespace tundo
