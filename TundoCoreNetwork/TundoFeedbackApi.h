#pragma once

// The client of the server's feedback domain and its two input records. A
// submission travels as text fields of one multipart form, never as JSON.

#include "Platform/Runtime/Task.h"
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

class TundoFeedbackApi {
public:
    virtual ~TundoFeedbackApi() = default;

    // Fails with EncodingError, before anything is sent, when a diagnostics
    // text is not UTF-8; otherwise with ApiException.
    virtual platform::Task<MutationStatus> submitFeedback(FeedbackSubmission submission,
                                                          std::optional<FeedbackAttachment> attachment) = 0;
};

class TundoFeedbackApiImpl final : public TundoFeedbackApi {
public:
    explicit TundoFeedbackApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> submitFeedback(FeedbackSubmission submission,
                                                  std::optional<FeedbackAttachment> attachment) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
