#pragma once

// The client of the server's categories domain: the category reads and the
// suggestions for a task being written.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// A suggested category; the server may leave its name out.
struct CategorySuggestion {
    std::optional<std::string> name;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(CategorySuggestion, name)
};

struct CategorySuggestionsEnvelope {
    std::vector<CategorySuggestion> suggestions;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(CategorySuggestionsEnvelope, suggestions)
};

class TundoCategoriesApi final {
public:
    explicit TundoCategoriesApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Categories.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
