/*
 * Expands the shared list of support operations into their definitions; the header expands the
 * same list into declarations.
 */
#include "TundoCoreNetwork/TundoSupportApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"
#include "TundoCoreNetwork/StringMapBody.h"

namespace tundo {

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Support.h"
#undef TUNDO_OPERATION

}  // namespace tundo
