#include "TundoCoreNetwork/TundoFaqApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(FaqItemDto, FaqEnvelope)

platform::Task<FaqEnvelope> TundoFaqApiImpl::getFaq(std::optional<std::string> category, std::optional<std::string> q) {
    return client->getEnvelope<FaqEnvelope>("/api/help/faq",
                                            makeQuery({{"category", std::move(category)}, {"q", std::move(q)}}));
}

}  // namespace tundo
