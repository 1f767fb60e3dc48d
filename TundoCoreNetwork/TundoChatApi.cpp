/*
 * Generates the chat operations' definitions by expanding their list with the defining macro.
 */
#include "TundoCoreNetwork/TundoChatApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Chat.h"
#undef TUNDO_OPERATION

}  // namespace tundo
