#pragma once

// The answer of the chat picture upload: where the stored picture can be
// fetched. Without a URL the upload counts as failed.

#include "TundoCoreModel/Coding/TundoCoders.h"

#include <optional>
#include <string>

namespace tundo {

struct ChatUploadResponse {
    std::optional<std::string> url;

    TUNDO_RECORD(ChatUploadResponse, url)
};

} // namespace tundo
