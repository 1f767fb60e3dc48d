#pragma once

// Keys and certificates made at test time with OpenSSL, for the loopback TLS
// server and the pinning tests. Not part of the app.

#include <memory>
#include <string>
#include <vector>

struct evp_pkey_st;
struct x509_st;

namespace tundo::testing {

enum class KeyKind { rsa2048, rsa3072, rsa4096, ecP256, ecP384, ecP521, ed25519 };

struct PrivateKey {
    std::shared_ptr<evp_pkey_st> key;
};

struct Certificate {
    std::shared_ptr<x509_st> cert;
    PrivateKey key;
    // Base64 SHA-256 of the certificate's DER SubjectPublicKeyInfo, computed
    // straight from OpenSSL's encoding (independent of the code under test).
    std::string spkiPin() const;
    std::string pem() const;
};

PrivateKey makeKey(KeyKind kind);

struct CertificateOptions {
    std::string commonName;
    std::vector<std::string> dnsNames;   // subjectAltName DNS entries
    std::vector<std::string> ipAddresses; // subjectAltName IP entries
    bool isCA = false;
    long validFromSeconds = -3600; // relative to now
    long validForSeconds = 86400;
};

// Self-signed when `issuer` is null.
Certificate makeCertificate(const CertificateOptions& options, PrivateKey key, const Certificate* issuer);

// A root, an intermediate signed by it and a leaf for localhost, 127.0.0.1 and
// the given extra names, signed by the intermediate.
struct TestChain {
    Certificate root;
    Certificate intermediate;
    Certificate leaf;
};
TestChain makeChain(KeyKind leafKind = KeyKind::ecP256, std::vector<std::string> extraNames = {},
                    KeyKind caKind = KeyKind::ecP256, long leafValidFromSeconds = -3600,
                    long leafValidForSeconds = 86400);

// A fixed chain made once per test process (key generation takes time).
const TestChain& sharedChain();

} // namespace tundo::testing
