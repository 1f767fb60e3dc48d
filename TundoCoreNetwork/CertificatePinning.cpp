/*
 * Makes the pinning policy from two build settings on first use and returns the same object
 * afterwards. A build that lacks either setting stops at the checks below.
 */
#include "TundoCoreNetwork/CertificatePinning.h"

#include <string_view>

#ifndef TUNDO_PINNED_HOST
#error "TUNDO_PINNED_HOST comes from the build configuration"
#endif
#ifndef TUNDO_PINNED_SPKI_SHA256
#error "TUNDO_PINNED_SPKI_SHA256 comes from the build configuration"
#endif

namespace tundo {

namespace {
std::vector<std::string> splitPins(std::string_view list) {
    std::vector<std::string> pins;
    while (!list.empty()) {
        // Separators may be mixed or repeated: "a; b" gives "a", an empty piece that is dropped,
        // then "b".
        auto end = list.find_first_of(",; ");
        auto pin = list.substr(0, end);
        if (!pin.empty()) pins.emplace_back(pin);
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return pins;
}
} // namespace

const platform::PinningPolicy& CertificatePinning::policy() {
    static const platform::PinningPolicy policy{TUNDO_PINNED_HOST, splitPins(TUNDO_PINNED_SPKI_SHA256)};
    return policy;
}

} // namespace tundo
