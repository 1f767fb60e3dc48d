#include "TundoCoreNetwork/TundoHelpersApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <map>
#include <vector>

namespace tundo {

namespace {

// The data of the captains and mentors answers, read only here.
struct CaptainsWrapper {
    std::optional<std::vector<UserDocument>> captains;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(CaptainsWrapper, captains)
};

struct MentorsWrapper {
    std::optional<std::vector<UserDocument>> mentors;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(MentorsWrapper, mentors)
};

TUNDO_DEFINE_RECORDS(CaptainsWrapper, MentorsWrapper)

// The list as the helpers of a HelpersEnvelope, read back through the shared
// coders as every helper list is read.
HelpersEnvelope asHelpersEnvelope(std::optional<std::vector<UserDocument>> users) {
    const std::map<std::string, std::vector<UserDocument>> helpers = {
        {"helpers", std::move(users).value_or(std::vector<UserDocument>{})}};
    return TundoCoders::decode<HelpersEnvelope>(TundoCoders::encode(helpers));
}

platform::Task<HelpersEnvelope> captainsAsHelpers(platform::Task<CaptainsWrapper> answer) {
    co_return asHelpersEnvelope((co_await std::move(answer)).captains);
}

platform::Task<HelpersEnvelope> mentorsAsHelpers(platform::Task<MentorsWrapper> answer) {
    co_return asHelpersEnvelope((co_await std::move(answer)).mentors);
}

}  // namespace

using platform::Task;

namespace {

// A flat JSON object of the row's values.
using FlagsBody = std::map<std::string, bool>;

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Helpers.h"
#undef TUNDO_OPERATION

}  // namespace tundo
