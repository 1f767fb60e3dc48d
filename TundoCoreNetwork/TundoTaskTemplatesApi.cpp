#include "TundoCoreNetwork/TundoTaskTemplatesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TaskTemplateSummary, TaskTemplatesListEnvelope, TaskTemplateEnvelope)

using platform::Task;
using Impl = TundoTaskTemplatesApiImpl;

Task<TaskTemplatesListEnvelope> Impl::listTemplates() {
    return client->getEnvelope<TaskTemplatesListEnvelope>("/api/task-templates");
}

Task<TaskTemplateEnvelope> Impl::createTemplate(StringMapBody body) {
    return client->postEnvelope<TaskTemplateEnvelope>("/api/task-templates", std::move(body));
}

Task<TaskTemplatesListEnvelope> Impl::listSystemTemplates() {
    return client->getEnvelope<TaskTemplatesListEnvelope>("/api/task-templates/system");
}

Task<TaskTemplateEnvelope> Impl::getTemplate(std::string templateId) {
    return client->getEnvelope<TaskTemplateEnvelope>(apiPath("/api/task-templates/{}", templateId));
}

Task<TaskTemplateEnvelope> Impl::updateTemplate(std::string templateId, StringMapBody body) {
    return client->patchEnvelope<TaskTemplateEnvelope>(apiPath("/api/task-templates/{}", templateId),
                                                       std::move(body));
}

Task<MutationStatus> Impl::deleteTemplate(std::string templateId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/task-templates/{}", templateId));
}

Task<MutationStatus> Impl::createTaskFromTemplate(std::string templateId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/task-templates/{}/create-task", templateId),
                                                std::move(body));
}

}  // namespace tundo
