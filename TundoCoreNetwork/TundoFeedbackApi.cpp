#include "TundoCoreNetwork/TundoFeedbackApi.h"

#include "Platform/Text/Utf8.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <vector>

namespace tundo {

namespace {

void appendJsonString(std::string& out, std::string_view text) {
    if (!platform::isValidUtf8(text))
        throw EncodingError(EncodingError::Kind::invalidValue, "diagnostics text is not valid UTF-8");
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The diagnostics as the form carries them: compact JSON, keys in ascending
// byte order, every value a string, "/" written as "\/" as the server has
// always received it.
std::string diagnosticsJson(const std::map<std::string, std::string>& diagnostics) {
    std::string out = "{";
    for (const auto& [key, value] : diagnostics) {
        if (out.size() > 1) out += ',';
        appendJsonString(out, key);
        out += ':';
        appendJsonString(out, value);
    }
    return out += '}';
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
