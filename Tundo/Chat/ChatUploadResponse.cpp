/*
 * Supplies the record definitions for the upload answer its header declares.
 */
#include "Tundo/Chat/ChatUploadResponse.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(ChatUploadResponse)

} // namespace tundo
