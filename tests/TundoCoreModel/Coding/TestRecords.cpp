/*
 * Passes the records declared in TestRecords.h to TUNDO_DEFINE_RECORDS, once for all tests.
 */
#include "TestRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo::testing_records {

TUNDO_DEFINE_RECORDS(Scalars, Required, Item, Containers, Wrapper, TextsAndKeys)

}  // namespace tundo::testing_records
