#pragma once

// The client of the server's task templates: the poster's own templates, the
// built-in ("system") ones, and posting a task from a template.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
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

class TundoTaskTemplatesApi final {
public:
    explicit TundoTaskTemplatesApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/TaskTemplates.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
