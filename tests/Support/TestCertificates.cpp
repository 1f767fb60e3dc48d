#include "tests/Support/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace tundo::testing {

namespace {

void check(int ok, const char* what) {
    if (ok <= 0) throw std::runtime_error(std::string("OpenSSL failed: ") + what);
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("OpenSSL failed: extension " + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

} // namespace

PrivateKey makeKey(KeyKind kind) {
    EVP_PKEY* key = nullptr;
    switch (kind) {
    case KeyKind::rsa2048: key = EVP_RSA_gen(2048); break;
    case KeyKind::rsa3072: key = EVP_RSA_gen(3072); break;
    case KeyKind::rsa4096: key = EVP_RSA_gen(4096); break;
    case KeyKind::ecP256: key = EVP_EC_gen("prime256v1"); break;
    case KeyKind::ecP384: key = EVP_EC_gen("secp384r1"); break;
    case KeyKind::ecP521: key = EVP_EC_gen("secp521r1"); break;
    case KeyKind::ed25519: key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"); break;
    }
    if (!key) throw std::runtime_error("OpenSSL failed: key generation");
    return PrivateKey{std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free)};
}

Certificate makeCertificate(const CertificateOptions& options, PrivateKey key, const Certificate* issuer) {
    static long serial = 1;
    std::shared_ptr<X509> cert(X509_new(), X509_free);
    X509* x = cert.get();
    check(X509_set_version(x, 2), "version");
    check(ASN1_INTEGER_set(X509_get_serialNumber(x), serial++), "serial");
    X509_gmtime_adj(X509_getm_notBefore(x), options.validFromSeconds);
    X509_gmtime_adj(X509_getm_notAfter(x), options.validFromSeconds + options.validForSeconds);
    check(X509_set_pubkey(x, key.key.get()), "public key");
    X509_NAME* name = X509_get_subject_name(x);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(options.commonName.c_str()), -1, -1, 0),
          "common name");
    X509* issuerCert = issuer ? issuer->cert.get() : x;
    check(X509_set_issuer_name(x, X509_get_subject_name(issuerCert)), "issuer");
    if (options.isCA) {
        addExtension(x, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(x, issuerCert, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(x, issuerCert, NID_ext_key_usage, "serverAuth");
    }
    addExtension(x, issuerCert, NID_subject_key_identifier, "hash");
    std::string san;
    for (const auto& dns : options.dnsNames) san += (san.empty() ? "" : ",") + std::string("DNS:") + dns;
    for (const auto& ip : options.ipAddresses) san += (san.empty() ? "" : ",") + std::string("IP:") + ip;
    if (!san.empty()) addExtension(x, issuerCert, NID_subject_alt_name, san);
    EVP_PKEY* signer = issuer ? issuer->key.key.get() : key.key.get();
    const bool needsDigest = EVP_PKEY_get_base_id(signer) != EVP_PKEY_ED25519;
    check(X509_sign(x, signer, needsDigest ? EVP_sha256() : nullptr), "signature");
    return Certificate{cert, std::move(key)};
}

std::string Certificate::spkiPin() const {
    unsigned char* der = nullptr;
    const int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &der);
    check(length, "SPKI encoding");
    unsigned char digest[32];
    unsigned int digestLength = 0;
    EVP_Digest(der, static_cast<std::size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    std::string out(48, '\0');
    out.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, 32)));
    return out;
}

std::string Certificate::pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert.get());
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return out;
}

TestChain makeChain(KeyKind leafKind, std::vector<std::string> extraNames, KeyKind caKind, long leafValidFromSeconds,
                    long leafValidForSeconds) {
    TestChain chain;
    chain.root = makeCertificate({"Tundo Test Root", {}, {}, true, -7200, 10 * 86400}, makeKey(caKind), nullptr);
    chain.intermediate =
        makeCertificate({"Tundo Test Intermediate", {}, {}, true, -7200, 10 * 86400}, makeKey(caKind), &chain.root);
    std::vector<std::string> names = {"localhost"};
    names.insert(names.end(), extraNames.begin(), extraNames.end());
    chain.leaf = makeCertificate({"localhost", names, {"127.0.0.1"}, false, leafValidFromSeconds, leafValidForSeconds},
                                 makeKey(leafKind), &chain.intermediate);
    return chain;
}

const TestChain& sharedChain() {
    static const TestChain chain = makeChain(KeyKind::ecP256, {"api.pinned.test", "other.test"});
    return chain;
}

} // namespace tundo::testing
