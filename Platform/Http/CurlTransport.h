#pragma once

// The production HTTP transport: libcurl's multi interface on one I/O thread
// with one shared connection pool. No cookie engine, no cache, no redirects
// followed (a 3xx is an answer like any other), no default Accept, Expect or
// form Content-Type headers of curl's own.

#include "Platform/Http/HttpTransport.h"
#include "Platform/Security/CertificatePinning.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo::platform {

class CurlTransport final : public HttpTransport {
public:
    struct Options {
        // The longest wait for further data (and for the connection itself).
        std::chrono::milliseconds dataTimeout{30'000};
        // The pin check for the pinned host; other hosts get ordinary
        // verification only.
        std::optional<PinningPolicy> pinning;
        // When set, the only trust anchors (PEM); else the system's.
        std::optional<std::string> trustedCertificatesPEM;
        // curl's host:port:address entries, for tests that name a host.
        std::vector<std::string> resolve;
    };

    explicit CurlTransport(Options options);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // The request's own timeout limits the whole exchange. Cancelling the
    // awaiting task aborts the transfer and throws TransportError(cancelled);
    // so does a refusal of the pinned host's certificates.
    Task<HttpResponse> perform(HttpRequest request) override;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace tundo::platform
