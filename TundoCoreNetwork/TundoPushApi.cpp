/*
 * Defines the coders of the push request bodies and expands the push operation list into method
 * definitions; the bodies in the unnamed namespace serve this source alone.
 */
#include "TundoCoreNetwork/TundoPushApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(RegisterPushTokenRequest)

namespace {

struct UnregisterBody {
    std::string token;

    TUNDO_RECORD(UnregisterBody, token)
};

struct TestPushBody {
    std::string title;
    std::string body;

    TUNDO_RECORD(TestPushBody, title, body)
};

TUNDO_DEFINE_RECORDS(UnregisterBody, TestPushBody)

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Push.h"
#undef TUNDO_OPERATION

}  // namespace tundo
