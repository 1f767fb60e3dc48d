#pragma once

// The client of the server's feedback domain and its two input records. A
// submission travels as text fields of one multipart form, never as JSON.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

struct FeedbackSubmission {
    std::string type;
    std::string message;
    std::optional<std::string> subject;
    std::optional<std::int64_t> rating;
    // Whether the service may contact the user about it.
    bool contactOk;
    // Device diagnostics, sent as one JSON object text.
    std::map<std::string, std::string> diagnostics;
};

struct FeedbackAttachment {
    std::string filename;
    std::string mimeType;
    // The file's bytes.
    std::string data;
};

class TundoFeedbackApi final {
public:
    explicit TundoFeedbackApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Feedback.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
