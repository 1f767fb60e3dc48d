// The operations of TundoTaskTemplatesApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(TaskTemplates, listTemplates, (), ENVELOPE(TaskTemplatesListEnvelope), GET("/api/task-templates"))
TUNDO_OPERATION(TaskTemplates, createTemplate, (StringMapBody body), ENVELOPE(TaskTemplateEnvelope),
                POST("/api/task-templates"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(TaskTemplates, listSystemTemplates, (), ENVELOPE(TaskTemplatesListEnvelope),
                GET("/api/task-templates/system"))
TUNDO_OPERATION(TaskTemplates, getTemplate, (std::string templateId), ENVELOPE(TaskTemplateEnvelope),
                GET("/api/task-templates/{}", templateId))
TUNDO_OPERATION(TaskTemplates, updateTemplate, (std::string templateId, StringMapBody body),
                ENVELOPE(TaskTemplateEnvelope), PATCH("/api/task-templates/{}", templateId),
                BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(TaskTemplates, deleteTemplate, (std::string templateId), ENVELOPE(MutationStatus),
                DELETE("/api/task-templates/{}", templateId))
// The answer names no new task; the caller learns only its flags and status.
TUNDO_OPERATION(TaskTemplates, createTaskFromTemplate, (std::string templateId, StringMapBody body),
                ENVELOPE(MutationStatus), POST("/api/task-templates/{}/create-task", templateId),
                BODY(StringMapBody, std::move(body)))
