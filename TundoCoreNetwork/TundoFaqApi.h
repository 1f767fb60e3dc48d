#pragma once

// The client of the server's help FAQ domain and its records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/Coding/TundoCoders.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// One question with its answer.
struct FaqItemDto {
    std::optional<std::string> id;
    std::optional<std::string> question;
    std::optional<std::string> answer;
    std::optional<std::string> category;

    TUNDO_RECORD(FaqItemDto, id, question, answer, category)
};

// The data of the FAQ answer (inside the common envelope, despite its name).
struct FaqEnvelope {
    std::optional<std::vector<FaqItemDto>> items;
    std::optional<std::vector<std::string>> categories;

    TUNDO_RECORD(FaqEnvelope, items, categories)
};

class TundoFaqApi {
public:
    virtual ~TundoFaqApi() = default;

    // Both narrowings are sent only when given, as given.
    virtual platform::Task<FaqEnvelope> getFaq(std::optional<std::string> category, std::optional<std::string> q) = 0;
};

class TundoFaqApiImpl final : public TundoFaqApi {
public:
    explicit TundoFaqApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<FaqEnvelope> getFaq(std::optional<std::string> category, std::optional<std::string> q) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
