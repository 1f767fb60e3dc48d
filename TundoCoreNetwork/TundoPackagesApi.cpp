/*
 * Defines the package records' coding and expands the package operation list with the defining
 * macro.
 */
#include "TundoCoreNetwork/TundoPackagesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

// Names every record the header declares.
TUNDO_DEFINE_RECORDS(PackageSummary, PackagesListEnvelope, PackageEnvelope, PackageTaskItem, PackageCreateRequest)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Packages.h"
#undef TUNDO_OPERATION

}  // namespace tundo
