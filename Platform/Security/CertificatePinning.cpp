/*
 * Decides which hosts a pinning policy covers, and hands the certificate work to the TLS module.
 */
#include "Platform/Security/CertificatePinning.h"

#include "Platform/Security/detail/TlsLibrary.h"

#include <algorithm>
#include <cctype>

namespace tundo::platform {

namespace {

std::string normalisedPinHost(std::string_view host) {
    // Drops one trailing dot, so "Example.COM." and "example.com" compare equal.
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    std::string out(host);
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

bool PinningPolicy::appliesTo(std::string_view connectionHost) const {
    // An empty host or pin set matches no connection.
    return !pins.empty() && !host.empty() && normalisedPinHost(connectionHost) == normalisedPinHost(host);
}

// OpenSSL stays in tundo-tls.so: these load it with their first call.
void installPinCheck(ssl_ctx_st* context, PinningPolicy policy) { detail::tlsLibrary().installPinCheck(context, std::move(policy)); }

std::optional<std::string> publicKeyPin(x509_st* certificate) { return detail::tlsLibrary().publicKeyPin(certificate); }

} // namespace tundo::platform
