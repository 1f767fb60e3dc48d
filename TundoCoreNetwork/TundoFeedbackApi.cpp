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

}  // namespace

platform::Task<MutationStatus> TundoFeedbackApiImpl::submitFeedback(FeedbackSubmission submission,
                                                                    std::optional<FeedbackAttachment> attachment) {
    std::map<std::string, std::string> fields = {
        {"type", std::move(submission.type)},
        {"message", std::move(submission.message)},
        {"contact_ok", queryText(submission.contactOk)},
        {"diagnostics", diagnosticsJson(submission.diagnostics)},
    };
    if (submission.subject) fields.emplace("subject", std::move(*submission.subject));
    if (submission.rating) fields.emplace("rating", queryText(*submission.rating));
    std::vector<MultipartFormFile> files;
    if (attachment)
        files.emplace_back("files", std::move(attachment->filename), std::move(attachment->mimeType),
                           std::move(attachment->data));
    co_return co_await client->uploadFormEnvelope<MutationStatus>("/api/feedback/with-attachments", std::move(fields),
                                                                  std::move(files));
}

}  // namespace tundo
