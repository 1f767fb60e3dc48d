// tundo-tls.so's pin check: public-key pins on OpenSSL's verification.

#include "Platform/Security/detail/TlsLibrary.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace tundo::platform {

namespace {

// DER prefixes that turn a key's raw form into its SubjectPublicKeyInfo.
constexpr std::array<std::uint8_t, 24> kRsa2048Prefix = {0x30, 0x82, 0x01, 0x22, 0x30, 0x0d, 0x06, 0x09,
                                                         0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01,
                                                         0x01, 0x05, 0x00, 0x03, 0x82, 0x01, 0x0f, 0x00};
// The lengths written inside a prefix are fixed, so each one fits keys of a single size;
// subjectPublicKeyInfo checks the size before it picks one.
constexpr std::array<std::uint8_t, 24> kRsa4096Prefix = {0x30, 0x82, 0x02, 0x22, 0x30, 0x0d, 0x06, 0x09,
                                                         0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01,
                                                         0x01, 0x05, 0x00, 0x03, 0x82, 0x02, 0x0f, 0x00};
constexpr std::array<std::uint8_t, 26> kEcP256Prefix = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86, 0x48,
                                                        0xce, 0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48,
                                                        0xce, 0x3d, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00};
constexpr std::array<std::uint8_t, 23> kEcP384Prefix = {0x30, 0x76, 0x30, 0x10, 0x06, 0x07, 0x2a, 0x86,
                                                        0x48, 0xce, 0x3d, 0x02, 0x01, 0x06, 0x05, 0x2b,
                                                        0x81, 0x04, 0x00, 0x22, 0x03, 0x62, 0x00};

using Bytes = std::vector<std::uint8_t>;

// Both hosts that verifyWithPins compares pass through here, so letter case and one trailing dot
// make no difference: "Example.COM." becomes "example.com". An empty host stays empty.
std::string normalisedHost(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    std::string out(host);
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Lets a BIGNUM be released on each return path, including the early ones of uncompressedPoint.
struct BignumDeleter {
    void operator()(BIGNUM* n) const { BN_free(n); }
};
using Bignum = std::unique_ptr<BIGNUM, BignumDeleter>;

// Given a null pointer, OpenSSL allocates the number and the caller owns it. Null is returned when
// the key does not yield the parameter.
Bignum bignumParam(const EVP_PKEY* key, const char* name) {
    BIGNUM* value = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &value) != 1) return nullptr;
    return Bignum(value);
}

// The uncompressed point 04 || X || Y, whatever form the certificate used.
std::optional<Bytes> uncompressedPoint(const EVP_PKEY* key, int coordinateBytes) {
    auto x = bignumParam(key, OSSL_PKEY_PARAM_EC_PUB_X);
    auto y = bignumParam(key, OSSL_PKEY_PARAM_EC_PUB_Y);
    if (!x || !y) return std::nullopt;
    // One form byte and two coordinates of equal width: 1 + 2 * 32 = 65 bytes for P-256, 1 + 2 *
    // 48 = 97 for P-384.
    Bytes point(1 + 2 * static_cast<std::size_t>(coordinateBytes));
    point[0] = 0x04;
    // Pads with leading zeros to the full width. Without that, a coordinate that happens to start
    // with a zero byte would come out shorter, and the same key would hash to another pin.
    if (BN_bn2binpad(x.get(), point.data() + 1, coordinateBytes) != coordinateBytes) return std::nullopt;
    if (BN_bn2binpad(y.get(), point.data() + 1 + coordinateBytes, coordinateBytes) != coordinateBytes)
        return std::nullopt;
    return point;
}

// Joins a fixed prefix and the key's own bytes into what modulePublicKeyPin hashes. Key types,
// sizes and curves without a prefix here give nullopt, so such a key never matches a pin.
std::optional<Bytes> subjectPublicKeyInfo(EVP_PKEY* key) {
    const int bits = EVP_PKEY_get_bits(key);
    if (EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA) {
        if (bits != 2048 && bits != 4096) return std::nullopt;
        // Starting from null makes i2d_PublicKey allocate the buffer, which then has to go back
        // through OPENSSL_free.
        unsigned char* raw = nullptr;
        const int length = i2d_PublicKey(key, &raw);
        if (length <= 0) return std::nullopt;
        Bytes out;
        if (bits == 2048) out.assign(kRsa2048Prefix.begin(), kRsa2048Prefix.end());
        else out.assign(kRsa4096Prefix.begin(), kRsa4096Prefix.end());
        out.insert(out.end(), raw, raw + length);
        OPENSSL_free(raw);
        return out;
    }
    if (EVP_PKEY_get_base_id(key) == EVP_PKEY_EC) {
        char group[64] = {};
        std::size_t groupLength = 0;
        if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &groupLength) != 1)
            return std::nullopt;
        const std::string_view curve(group, groupLength);
        Bytes out;
        std::optional<Bytes> point;
        // Prefix and coordinate width must belong to the same curve, so they are chosen together.
        if (curve == "prime256v1" && bits == 256) {
            out.assign(kEcP256Prefix.begin(), kEcP256Prefix.end());
            point = uncompressedPoint(key, 32);
        } else if (curve == "secp384r1" && bits == 384) {
            out.assign(kEcP384Prefix.begin(), kEcP384Prefix.end());
            point = uncompressedPoint(key, 48);
        } else {
            return std::nullopt;
        }
        if (!point) return std::nullopt;
        out.insert(out.end(), point->begin(), point->end());
        return out;
    }
    return std::nullopt;
}

std::string base64(const unsigned char* data, std::size_t length) {
    // Four characters for each started group of three bytes, plus the terminating NUL that
    // EVP_EncodeBlock writes. A 32-byte digest needs 4 * 11 + 1 = 45; the resize then drops the
    // NUL and leaves 44.
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(length));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// Owned by the SSL_CTX it is attached to, in the slot policyIndex() names. The host is stored
// normalised, as verifyWithPins compares it without converting it again.
struct InstalledPolicy {
    std::string host;
    std::unordered_set<std::string> pins;
};

// Reserves one slot for the whole process on the first call. The callback runs when an SSL_CTX is
// freed; a context without a policy passes null, which delete accepts.
int policyIndex() {
    static const int index = SSL_CTX_get_ex_new_index(
        0, nullptr, nullptr, nullptr, [](void*, void* data, CRYPTO_EX_DATA*, int, long, void*) {
            delete static_cast<InstalledPolicy*>(data);
        });
    return index;
}

std::string connectionHost(SSL* ssl) {
    if (const char* sni = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name)) return sni;
    if (X509_VERIFY_PARAM* param = SSL_get0_param(ssl))
        if (const char* host = X509_VERIFY_PARAM_get0_host(param, 0)) return host;
    return {};
}

// Walks the chain OpenSSL built, so a pin may name the leaf, an intermediate or the root, and one
// match is enough. A certificate whose key has no computable pin is passed over. The chain still
// belongs to the store context.
bool chainMatches(X509_STORE_CTX* store, const InstalledPolicy& policy) {
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(store);
    if (!chain) return false;
    for (int i = 0; i < sk_X509_num(chain); ++i) {
        auto pin = detail::modulePublicKeyPin(sk_X509_value(chain, i));
        if (pin && policy.pins.contains(*pin)) return true;
    }
    return false;
}

// OpenSSL calls this for the certificates of a chain in turn; 1 goes on and 0 ends the handshake.
// Pins can only narrow the ordinary result, and they apply to the policy's host alone: another
// host, or an empty pin set, keeps that result.
int verifyWithPins(int preverified, X509_STORE_CTX* store) {
    // Ordinary verification first: nothing is accepted that it refused.
    if (!preverified) return 0;
    // The leaf comes last; by then the whole chain has been verified.
    if (X509_STORE_CTX_get_error_depth(store) != 0) return 1;
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    if (!ssl) return 1;
    auto* policy = static_cast<const InstalledPolicy*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), policyIndex()));
    if (!policy || policy->pins.empty()) return 1;
    if (normalisedHost(connectionHost(ssl)) != policy->host) return 1;
    if (chainMatches(store, *policy)) return 1;
    // Gives the refusal an error code of its own; the store would otherwise still hold the result
    // of the successful ordinary check.
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
}

} // namespace

namespace detail {

// A context holds one policy, so a second call replaces the first. verifyWithPins reads the policy
// through a plain pointer and without a lock, so install it before handshakes on this context
// begin.
void moduleInstallPinCheck(ssl_ctx_st* context, PinningPolicy policy) {
    auto installed = std::make_unique<InstalledPolicy>();
    installed->host = normalisedHost(policy.host);
    installed->pins.insert(policy.pins.begin(), policy.pins.end());
    // Replacing an earlier policy frees it.
    auto* previous = static_cast<InstalledPolicy*>(SSL_CTX_get_ex_data(context, policyIndex()));
    // The new policy goes into the slot before the old one is deleted, so the context never points
    // at freed memory.
    SSL_CTX_set_ex_data(context, policyIndex(), installed.release());
    delete previous;
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, verifyWithPins);
}

// The pin is the base64 of the SHA-256 of the key's SubjectPublicKeyInfo. It depends on the key
// alone, so a certificate renewed with the same key keeps its pin.
std::optional<std::string> modulePublicKeyPin(x509_st* certificate) {
    EVP_PKEY* key = X509_get0_pubkey(certificate);
    if (!key) return std::nullopt;
    auto spki = subjectPublicKeyInfo(key);
    if (!spki) return std::nullopt;
    unsigned char digest[32];
    unsigned int digestLength = 0;
    if (EVP_Digest(spki->data(), spki->size(), digest, &digestLength, EVP_sha256(), nullptr) != 1) return std::nullopt;
    return base64(digest, digestLength);
}

} // namespace detail

} // namespace tundo::platform
