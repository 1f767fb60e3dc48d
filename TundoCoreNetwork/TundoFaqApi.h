#pragma once

// The client of the server's help FAQ domain and its records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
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

class TundoFaqApi final {
public:
    explicit TundoFaqApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Faq.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
