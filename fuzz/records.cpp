// The decoders of the largest records the server sends, and of two with
// fields read by their own codecs (a lenient timestamp, a bare-string
// record). Every input is decoded as each of them; see RecordOracles.h for
// what is checked.

#include "fuzz/RecordOracles.h"
#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/OfferRecords.h"
#include "TundoCoreModel/ReceiptRecords.h"
#include "TundoCoreModel/ReviewRecords.h"
#include "TundoCoreModel/SubscriptionRecords.h"
#include "TundoCoreModel/TaskDetailRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tundo;
    const auto json = fuzz::asText(data, size);
    fuzz::checkDecoders<UserDocument>(json);
    fuzz::checkDecoders<UserNotificationSettings>(json);
    fuzz::checkDecoders<CommunityPost>(json);
    fuzz::checkDecoders<AgreementDocument>(json);
    fuzz::checkDecoders<TaskDocument>(json);
    fuzz::checkDecoders<TaskDetailDocument>(json);
    fuzz::checkDecoders<OfferDocument>(json);
    fuzz::checkDecoders<ReceiptDoc>(json);
    fuzz::checkDecoders<HelperDocument>(json);
    fuzz::checkDecoders<SubscriptionStatusEnvelope>(json);
    fuzz::checkDecoders<ReviewDocument>(json);
    return 0;
}
