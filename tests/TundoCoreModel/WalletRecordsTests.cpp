/*
 * Checks decoding, encoding and comparison of the wallet answer, its recent jobs and the
 * transaction records. Tables cover accepted and refused texts and pairs of records, each row
 * bringing the function for its own type. The remaining tests follow single values from the JSON
 * into the fields and, in part, back into text. A recurring concern is that currency codes are map
 * keys and so must survive untouched, while the field names around them are converted.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/WalletRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

class WalletDecoding : public testing::TestWithParam<DecodeCase> {};

// The outcome is either "ok" or one fault with its path; one bad amount in a nested list is enough
// to lose the whole wallet.
TEST_P(WalletDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// No top-level field is required, so an empty object is a valid wallet. Null is treated
// differently by place: "task":null is fine because the member is optional, but "CAD":null fails
// because a map entry needs a value. Whole-number fields such as periodChange refuse 12.5 as
// corrupted data, and the text "12" as a type mismatch.
const DecodeCase walletDecodingWallet[] = {
    DecodeCase{faultOf<WalletEnvelope>, R"({})", "ok"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"balances":{}})", "ok"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"balances":{"CAD":null}})", "value not found at balances.CAD"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"balances":{"CAD":3}})", "type mismatch at balances.CAD"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"balances":{"CAD":{"available_balance":"12"}}})",
               "type mismatch at balances.CAD.availableBalance"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"balances":[{"available_balance":1}]})", "type mismatch at balances"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"summaries":{"USD":{"period_change":12.5}}})",
               "data corrupted at summaries.USD.periodChange"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"summaries":{"USD":{"period_change":"12"}}})",
               "type mismatch at summaries.USD.periodChange"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"summaries":{"USD":{"chart_data":[{"height":3.5}]}}})",
               "data corrupted at summaries.USD.chartData[0].height"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"summaries":{"USD":{"earnings_by_category":[{"job_count":"2"}]}}})",
               "type mismatch at summaries.USD.earningsByCategory[0].jobCount"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"credits_balance":"10"})", "type mismatch at creditsBalance"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"recent_jobs":[]})", "ok"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"recent_jobs":[{"final_price":40},"job"]})",
               "type mismatch at recentJobs[1]"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"recent_jobs":[{"final_credits":1.5}]})",
               "data corrupted at recentJobs[0].finalCredits"},
    DecodeCase{faultOf<WalletEnvelope>, R"({"recent_jobs":[{"task":null,"client":{}}]})", "ok"}};
INSTANTIATE_TEST_SUITE_P(Wallet, WalletDecoding, testing::ValuesIn(walletDecodingWallet));

// A detail answer must contain its transaction, though that may be an empty object. In the list
// answer even the list is optional, so null is accepted there.
const DecodeCase walletDecodingTransactions[] = {
    DecodeCase{faultOf<TransactionDetailEnvelope>, R"({"transaction":{}})", "ok"},
    DecodeCase{faultOf<TransactionDetailEnvelope>, R"({})", "key not found at transaction"},
    DecodeCase{faultOf<TransactionDetailEnvelope>, R"({"transaction":null})", "value not found at transaction"},
    DecodeCase{faultOf<TransactionsEnvelope>, R"({"transactions":[{"amount":-4.5},{"amount":"12"}]})",
               "type mismatch at transactions[1].amount"},
    DecodeCase{faultOf<TransactionsEnvelope>, R"({"transactions":[{"other_user":"u1"}]})",
               "type mismatch at transactions[0].otherUser"},
    DecodeCase{faultOf<TransactionsEnvelope>, R"({"transactions":null})", "ok"}};
INSTANTIATE_TEST_SUITE_P(Transactions, WalletDecoding, testing::ValuesIn(walletDecodingTransactions));

TEST(WalletEnvelope, CurrencyCodesKeyTheMapsAsSent) {
    // "cad_usd" looks like a field name in snake case. It is there to show that a map key is not
    // converted to "cadUsd", even though "lifetimeEarned" inside it is matched to a member.
    auto wallet = TundoCoders::decode<WalletEnvelope>(
        R"({"preferred_currency":"CAD","balances":{"CAD":{"available_balance":12.5},"USD":{},"cad_usd":{"lifetimeEarned":3}},)"
        R"("summaries":{"CAD":{"totalEarned":40,"periodChange":-12,"chart_data":[{"label":"Mon","amount":10,"height":25}]}},)"
        R"("credits_balance":10,"promo_credits":2.5})");
    // The lines below go through this optional, so the test ends here if the balances were not
    // decoded.
    ASSERT_TRUE(wallet.balances);
    EXPECT_EQ(wallet.balances->size(), 3u);
    EXPECT_EQ(wallet.balances->at("CAD").availableBalance, 12.5);
    // An amount that was not sent stays absent instead of turning into 0, so a caller can tell an
    // unknown balance from an empty one.
    EXPECT_FALSE(wallet.balances->at("CAD").pendingBalance);
    // A currency sent with an empty object keeps its entry, holding a bucket with nothing set.
    EXPECT_EQ(wallet.balances->at("USD"), WalletBucket{});
    EXPECT_EQ(wallet.balances->at("cad_usd").lifetimeEarned, 3.0);
    const WalletCurrencySummary& cad = wallet.summaries->at("CAD");
    EXPECT_EQ(cad.totalEarned, 40.0);
    // The change is signed, so a fall against the earlier period is kept as a negative number.
    EXPECT_EQ(cad.periodChange, -12);
    EXPECT_EQ(cad.chartData->front().height, 25);
    EXPECT_EQ(wallet.creditsBalance, 10);
    EXPECT_EQ(wallet.promoCredits, 2.5);
}

TEST(WalletEnvelope, WritesMapKeysUnchangedAndFieldsInSnakeCase) {
    WalletEnvelope wallet;
    // WalletBucket is filled by position: the first value is written as available_balance, the
    // fourth as pending_balance and the fifth as refund_clawbacks_owed. Reordering its members
    // would shift these values without a compile error.
    wallet.balances = std::map<std::string, WalletBucket>{
        {"CAD", WalletBucket{12.5, std::nullopt, std::nullopt, 0, std::nullopt}},
        {"cad_usd", WalletBucket{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1}}};
    // An empty map is assigned, not left out, so the output must contain "summaries":{}. Wallet
    // fields that were not set do not appear.
    wallet.summaries = std::map<std::string, WalletCurrencySummary>{};
    // The pending balance of 0 is written because it is present; omission depends on absence, not
    // on the value.
    EXPECT_EQ(encodedRoundTrip(wallet), R"({"balances":{"CAD":{"available_balance":12.5,"pending_balance":0},)"
                                        R"("cad_usd":{"refund_clawbacks_owed":1}},"summaries":{}})");
}

TEST(RecentJobItem, KeepsNestedRecordsOnlyWhenSent) {
    auto wallet = TundoCoders::decode<WalletEnvelope>(
        R"({"recent_jobs":[{"task":null,"client":{},"final_price":40,"tip":5,"tip_currency":"USD","currency":"CAD"}]})");
    // Refers into the decoded wallet, which has to live as long as this reference is used.
    const RecentJobItem& job = wallet.recentJobs->front();
    EXPECT_FALSE(job.task);
    // The client was sent as an empty object, so it is a present record; the null task above it is
    // absent.
    EXPECT_EQ(job.client, RecentJobClient{});
    EXPECT_EQ(job.finalPrice, 40.0);
    EXPECT_EQ(job.tip, 5.0);
    // The tip has a currency of its own. Here it is USD while the job is in CAD, so neither may be
    // filled from the other.
    EXPECT_EQ(job.tipCurrency, "USD");
    // The null task disappears on the way out while the empty client stays. The keys come in the
    // record's own order, not the order received, and whole amounts are written without a decimal
    // point.
    EXPECT_EQ(TundoCoders::encode(job),
              R"({"client":{},"currency":"CAD","final_price":40,"tip":5,"tip_currency":"USD"})");
}

TEST(TransactionDoc, KeepsSignedAmountsAndReadsEitherSpelling) {
    // The first transaction mixes "_id" and "balanceAfter" with snake-case keys, so the spellings
    // are again matched for each key separately.
    auto list = TundoCoders::decode<TransactionsEnvelope>(
        R"({"transactions":[{"_id":"t1","type":"payout","amount":-4.5,"balanceAfter":7.5,)"
        R"("other_user":{"id":"u2","display_name":"Ana"},"receipt_id":"r1"},{"id":"t2","amount":12,"currency":"CREDITS"}]})");
    const TransactionDoc& payout = list.transactions->at(0);
    EXPECT_EQ(payout.id, "t1");
    // The sign belongs to the amount: a payout stays negative and is neither made positive nor
    // refused.
    EXPECT_EQ(payout.amount, -4.5);
    EXPECT_EQ(payout.balanceAfter, 7.5);
    EXPECT_EQ(payout.otherUser, (TransactionParty{"u2", "Ana"}));
    EXPECT_EQ(list.transactions->at(1).amount, 12.0);
    EXPECT_EQ(list.transactions->at(1).currency, "CREDITS");
    // Two fields in, two fields out: the fields that were not sent produce no nulls.
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<TransactionDoc>(R"({"id":"t1","amount":-4.5})")),
              R"({"id":"t1","amount":-4.5})");
    EXPECT_EQ(TundoCoders::encode(*payout.otherUser), R"({"id":"u2","display_name":"Ana"})");
    // An empty party and a null party must not be merged: the first yields a record with nothing
    // set, the second no record.
    EXPECT_EQ(TundoCoders::decode<TransactionDoc>(R"({"other_user":{}})").otherUser, TransactionParty{});
    EXPECT_FALSE(TundoCoders::decode<TransactionDoc>(R"({"other_user":null})").otherUser);
}

class WalletComparing : public testing::TestWithParam<CompareCase> {};

TEST_P(WalletComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

const CompareCase walletComparingPairs[] = {
    CompareCase{comparisonOf<WalletEnvelope>,
                R"({"balances":{"CAD":{"available_balance":1},"USD":{"available_balance":2}}})",
                R"({"balances":{"USD":{"available_balance":2},"CAD":{"available_balance":1}}})", "equal"},
    CompareCase{comparisonOf<WalletEnvelope>, R"({"balances":{}})", R"({})", "different"},
    CompareCase{comparisonOf<WalletEnvelope>, R"({"balances":{"CAD":{}}})", R"({"balances":{"cad":{}}})", "different"},
    CompareCase{comparisonOf<WalletEnvelope>, R"({"recent_jobs":[]})", R"({"recent_jobs":null})", "different"},
    CompareCase{comparisonOf<TransactionDoc>, R"({"amount":0.0})", R"({"amount":-0.0})", "equal"},
    CompareCase{comparisonOf<TransactionsEnvelope>, R"({"transactions":[]})", R"({})", "different"}};
INSTANTIATE_TEST_SUITE_P(Pairs, WalletComparing, testing::ValuesIn(walletComparingPairs));

}  // namespace
}  // namespace tundo
