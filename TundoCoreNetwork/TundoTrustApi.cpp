/*
 * Defines two request bodies private to this source file, for a review reply and a helpful vote,
 * then expands the trust operation list, which can use them.
 */
#include "TundoCoreNetwork/TundoTrustApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

namespace {

struct ReviewReplyBody {
    std::string response;

    TUNDO_RECORD(ReviewReplyBody, response)
};

struct HelpfulVoteBody {
    bool helpful = false;

    TUNDO_RECORD(HelpfulVoteBody, helpful)
};

TUNDO_DEFINE_RECORDS(ReviewReplyBody, HelpfulVoteBody)

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Trust.h"
#undef TUNDO_OPERATION

}  // namespace tundo
