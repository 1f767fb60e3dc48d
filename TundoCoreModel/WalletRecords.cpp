/*
 * Supplies the coding definitions behind TUNDO_RECORD for the wallet and transaction structs.
 */
#include "TundoCoreModel/WalletRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

// Names every record the header declares, nested ones before their holders.
TUNDO_DEFINE_RECORDS(WalletBucket, EarningsChartPoint, EarningsCategoryItem, WalletCurrencySummary, RecentJobTask,
                     RecentJobClient, RecentJobItem, WalletEnvelope, TransactionParty, TransactionDoc,
                     TransactionsEnvelope, TransactionDetailEnvelope)

}  // namespace tundo
