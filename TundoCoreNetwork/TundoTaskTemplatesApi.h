#pragma once

// The client of the server's task templates: the poster's own templates, the
// built-in ("system") ones, and posting a task from a template.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// One template as the server lists it: its display name arrives as "name",
// its category's name as "category_name".
struct TaskTemplateSummary {
    std::string id;
    std::optional<std::string> title;
    std::optional<std::string> category;
    std::optional<std::string> createdAt;
    std::optional<bool> isSystem;

    TUNDO_RECORD(TaskTemplateSummary, id, (title, key("name")), (category, key("categoryName")), createdAt,
                 isSystem)
};

struct TaskTemplatesListEnvelope {
    std::vector<TaskTemplateSummary> templates;

    TUNDO_RECORD(TaskTemplatesListEnvelope, templates)
};

struct TaskTemplateEnvelope {
    TaskTemplateSummary template_;  // `template` is a C++ keyword

    TUNDO_RECORD(TaskTemplateEnvelope, (template_, key("template")))
};

class TundoTaskTemplatesApi {
public:
    virtual ~TundoTaskTemplatesApi() = default;

    virtual platform::Task<TaskTemplatesListEnvelope> listTemplates() = 0;
    virtual platform::Task<TaskTemplateEnvelope> createTemplate(StringMapBody body) = 0;
    virtual platform::Task<TaskTemplatesListEnvelope> listSystemTemplates() = 0;
    virtual platform::Task<TaskTemplateEnvelope> getTemplate(std::string templateId) = 0;
    virtual platform::Task<TaskTemplateEnvelope> updateTemplate(std::string templateId, StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> deleteTemplate(std::string templateId) = 0;
    // The answer names no new task; the caller learns only its flags and status.
    virtual platform::Task<MutationStatus> createTaskFromTemplate(std::string templateId, StringMapBody body) = 0;
};

class TundoTaskTemplatesApiImpl final : public TundoTaskTemplatesApi {
public:
    explicit TundoTaskTemplatesApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<TaskTemplatesListEnvelope> listTemplates() override;
    platform::Task<TaskTemplateEnvelope> createTemplate(StringMapBody body) override;
    platform::Task<TaskTemplatesListEnvelope> listSystemTemplates() override;
    platform::Task<TaskTemplateEnvelope> getTemplate(std::string templateId) override;
    platform::Task<TaskTemplateEnvelope> updateTemplate(std::string templateId, StringMapBody body) override;
    platform::Task<MutationStatus> deleteTemplate(std::string templateId) override;
    platform::Task<MutationStatus> createTaskFromTemplate(std::string templateId, StringMapBody body) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
