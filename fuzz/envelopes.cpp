// The answers that carry lists: the envelope {ok, data, error} around the
// list records (and a bare list). Every input is decoded as each of them; see
// RecordOracles.h for what is checked. The envelope only decodes, so the
// round trip is checked on its data.

#include "fuzz/RecordOracles.h"
#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreModel/ChatRecords.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreModel/HelperProfileRecords.h"
#include "TundoCoreModel/OfferRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"
#include "TundoCoreNetwork/TundoNotificationsApi.h"

#include <vector>

namespace {

template <class T> void checkEnvelope(std::string_view json) {
    auto envelope = tundo::fuzz::checkDecoders<tundo::ApiEnvelope<T>>(json);
    if (envelope && envelope->data) tundo::fuzz::checkRoundTrip(*envelope->data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tundo;
    const auto json = fuzz::asText(data, size);
    checkEnvelope<TasksEnvelope>(json);
    checkEnvelope<HelpersEnvelope>(json);
    checkEnvelope<OffersEnvelope>(json);
    checkEnvelope<CommunityFeedResponse>(json);
    checkEnvelope<AgreementsEnvelope>(json);
    checkEnvelope<ConversationsEnvelope>(json);
    checkEnvelope<MessagesEnvelope>(json);
    checkEnvelope<NotificationsListEnvelope>(json);
    checkEnvelope<std::vector<HelperEnhancedProfile>>(json);
    return 0;
}
