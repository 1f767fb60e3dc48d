#include "TundoCoreNetwork/TundoFeedbackApi.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <vector>

namespace tundo {

namespace {

// The diagnostics as the form carries them: compact JSON, keys in ascending
// byte order, every value a string, "/" written as "\/" as the server has
// always received it. Every value is a string, so a "/" in the compact text
// can only stand inside one.
std::string diagnosticsJson(const std::map<std::string, std::string>& diagnostics) {
    std::string compact;
    coding::JsonWriter writer(compact);
    writer.beginObject();
    for (const auto& [key, value] : diagnostics) {
        writer.key(key);
        writer.writeString(value);
    }
    writer.endObject();
    std::string out;
    out.reserve(compact.size());
    for (const char c : compact) {
        if (c == '/') out += '\\';
        out += c;
    }
    return out;
}

// The form: its texts, and the attachment as the one file part "files".
MultipartForm feedbackForm(FeedbackSubmission submission, std::optional<FeedbackAttachment> attachment) {
    MultipartForm form;
    form.fields = {
        {"type", std::move(submission.type)},
        {"message", std::move(submission.message)},
        {"contact_ok", queryText(submission.contactOk)},
        {"diagnostics", diagnosticsJson(submission.diagnostics)},
    };
    if (submission.subject) form.fields.emplace("subject", std::move(*submission.subject));
    if (submission.rating) form.fields.emplace("rating", queryText(*submission.rating));
    if (attachment)
        form.files.emplace_back("files", std::move(attachment->filename), std::move(attachment->mimeType),
                                std::move(attachment->data));
    return form;
}

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Feedback.h"
#undef TUNDO_OPERATION

}  // namespace tundo
