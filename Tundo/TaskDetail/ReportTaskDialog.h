#pragma once

// The form in which a task is reported: one of six reasons, an explanation,
// and Cancel / Submit in its bar. The caller holds the reason, the text and
// the presenting flag, presents the dialog as a sheet and sends the report.

#include "Platform/UI/Binding.h"
#include "Platform/UI/View.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

struct ReportTaskDialog {
    platform::ui::Binding<bool> isPresented;
    platform::ui::Binding<std::string> reason;
    platform::ui::Binding<std::string> details;
    bool isActing = false;
    std::function<void()> onSubmit;

    ReportTaskDialog(platform::ui::Binding<bool> isPresented, platform::ui::Binding<std::string> reason,
                     platform::ui::Binding<std::string> details, bool isActing, std::function<void()> onSubmit)
        : isPresented(std::move(isPresented)), reason(std::move(reason)), details(std::move(details)), isActing(isActing),
          onSubmit(std::move(onSubmit)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    // Not while acting, not without a reason, not with details that are
    // empty once spaces and tabs are cut from their ends.
    static bool canSubmit(const std::string& reason, const std::string& details, bool isActing);

private:
    // The reason keys the server receives, with their labels, in order.
    std::vector<std::pair<std::string, platform::ui::LocalizedString>> reasons() const;
};

} // namespace tundo
