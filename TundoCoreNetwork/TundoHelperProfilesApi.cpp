/*
 * Expands the helper profile operation list with the defining macro and supplies completenessOf,
 * which awaits a decoded Wrapper and hands on just the completeness inside it.
 */
#include "TundoCoreNetwork/TundoHelperProfilesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

namespace {

// The data of the update answer.
struct Wrapper {
    std::optional<HelperProfileCompleteness> completeness;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(Wrapper, completeness)
};

TUNDO_DEFINE_RECORDS(Wrapper)

platform::Task<HelperProfileCompleteness> completenessOf(platform::Task<Wrapper> call) {
    auto wrapper = co_await std::move(call);
    // An answer without completeness yields a default-constructed HelperProfileCompleteness, so a
    // caller cannot tell it from one holding default values.
    co_return wrapper.completeness.value_or(HelperProfileCompleteness{});
}

}  // namespace

using platform::Task;

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/HelperProfiles.h"
#undef TUNDO_OPERATION

}  // namespace tundo
