#pragma once

// The screen of one task as the signed-in user sees it: the poster who owns
// it, or a helper who asked for it or holds its agreement. It loads the
// viewer's task detail each time it comes into view, shows what the viewer's
// role and the task's and agreement's status allow, and runs every action
// through its model (TaskDetailViewModel). The options menu opens the
// agreement actions hub, the detailed review and the report; payments go
// through the payment sheet.
//
// Route::taskDetail(taskId) opens it without an agreement; the agreement
// detail screen embeds it with the agreement to show.

#include "Platform/UI/UI.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;
class TaskDetailViewModel;
struct TaskDetailDocument;

struct TaskDetailView : platform::ui::Component {
    // `services` stands in for the environment's container when given.
    explicit TaskDetailView(std::string taskId, std::optional<std::string> agreementId = std::nullopt,
                            std::shared_ptr<AppServices> services = nullptr);

    std::string taskId;
    std::optional<std::string> agreementId;
    std::shared_ptr<AppServices> givenServices;
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<TaskDetailViewModel> model;

    platform::ui::View body() override;

private:
    using Model = std::shared_ptr<TaskDetailViewModel>;

    std::shared_ptr<AppServices> container() const;
    platform::ui::View optionsMenu(const Model& m) const;
    platform::ui::View presentations(const platform::ui::View& screen, const Model& m) const;
    // The sections for a loaded detail, by the viewer's role and the status.
    platform::ui::View content(const TaskDetailDocument& detail, const Model& m) const;
    platform::ui::View ownerOrPoster(const TaskDetailDocument& detail, const Model& m) const;
    // The interested helpers for the poster of an open task, else the request
    // card; none for the agreement's own helper.
    std::optional<platform::ui::View> requestsSection(const TaskDetailDocument& detail, const Model& m) const;
    platform::ui::View agreementSection(const TaskDetailDocument& detail, const Model& m) const;
    platform::ui::View reviewCard(const TaskDetailDocument& detail, const Model& m) const;
    platform::ui::View tipComposer(const TaskDetailDocument& detail, const Model& m) const;
    // The poster of a completed agreement in a paid mode with no tip yet.
    static bool canTip(const TaskDetailDocument& detail);
};

} // namespace tundo
