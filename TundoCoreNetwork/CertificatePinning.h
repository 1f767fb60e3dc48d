#pragma once

#include "Platform/Security/CertificatePinning.h"

namespace tundo {

// The pinning of the API host: the host of the production API address and its
// two public-key pins, both set with the build (TUNDO_PINNED_HOST,
// TUNDO_PINNED_SPKI_SHA256). The HTTP client and the realtime client install
// it on their TLS contexts; other hosts get ordinary verification only.
struct CertificatePinning {
    static const platform::PinningPolicy& policy();
};

} // namespace tundo
