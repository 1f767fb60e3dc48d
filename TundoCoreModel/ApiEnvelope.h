#pragma once
// The envelope of every answer of the server's API, its error object and the
// list metadata.

#include <cstdint>
#include <optional>
#include <string>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/SchemaBuilder.h"

namespace tundo {

// The failure that the server reports; both fields are required.
struct ApiError {
    std::string code;
    std::string message;

    TUNDO_RECORD(ApiError, code, message)
};

// List metadata.
struct ApiMeta {
    std::optional<std::string> q;
    std::optional<std::int64_t> count;

    TUNDO_RECORD(ApiMeta, q, count)
};

// Every answer: {ok, data, error}, each optional and decoded independently,
// so a `data` that does not fit T fails the answer whatever `ok` says. T is a
// record, a list of records or a map from text to a value. Decodes only.
template <class T> struct ApiEnvelope {
    std::optional<bool> ok;
    std::optional<T> data;
    std::optional<ApiError> error;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD_TEMPLATE(ApiEnvelope, ok, data, error)
};

}  // namespace tundo
