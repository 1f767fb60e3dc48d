#pragma once

// Public-key pinning for TLS connections made with OpenSSL (curl's and Asio's).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ssl_ctx_st;
struct x509_st;

namespace tundo::platform {

struct PinningPolicy {
    // The one pinned host; compared without regard to letter case, a trailing
    // dot ignored.
    std::string host;
    // Base64 SHA-256 digests of DER SubjectPublicKeyInfo structures. An empty
    // set leaves the host to ordinary verification.
    std::vector<std::string> pins;

    bool appliesTo(std::string_view connectionHost) const;
};

// Installs on `context` a verify callback that first requires ordinary chain
// verification and then, for connections to the policy's host, a certificate
// of the verified chain (leaf, intermediates or root) whose key is one of the
// pins. A refused pin is reported as X509_V_ERR_APPLICATION_VERIFICATION.
//
// The connection's host is its SNI name (SSL_set_tlsext_host_name), else the
// first host set with SSL_set1_host. Host-name verification stays with the
// caller: curl does its own; other users set SSL_set1_host, not a verify
// callback of their own on the SSL object, which would replace this one.
void installPinCheck(ssl_ctx_st* context, PinningPolicy policy);

// The pin of a certificate's public key, for the key kinds that can be pinned
// (RSA 2048 and 4096 bits, EC P-256 and P-384); none for any other kind.
std::optional<std::string> publicKeyPin(x509_st* certificate);

} // namespace tundo::platform
