#include "TundoCoreNetwork/TundoAdminReportsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"
#include "TundoCoreNetwork/StringMapBody.h"

namespace tundo {

namespace {

// The actions post an empty JSON object, not an empty body.
using NoFields = StringMapBody;

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/AdminReports.h"
#undef TUNDO_OPERATION

}  // namespace tundo
