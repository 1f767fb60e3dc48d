/*
 * Checks public key pinning through real TLS handshakes against a loopback server. Each handshake
 * builds a fresh client context that trusts one given root, installs the pin check for a policy,
 * and reports both whether the connection was accepted and OpenSSL's verification code. The code
 * matters as much as the refusal: it tells a pin mismatch from an untrusted chain, an expired
 * certificate or a wrong host name. Pins can only narrow what ordinary verification accepts, and
 * they apply only to the host the policy names.
 */
#include "Platform/Security/CertificatePinning.h"

#include "tests/Support/LoopbackServer.h"
#include "tests/Support/TestCertificates.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tundo::platform;
using namespace tundo::testing;

namespace {

// If the TCP connection fails, these defaults are returned: refused, yet X509_V_OK. No case
// expects that pair, so such a failure cannot pass for a refusal by verification.
struct HandshakeResult {
    bool accepted = false;
    long verifyResult = X509_V_OK;
};

// A TLS client the way the realtime client uses the check: SNI and
// SSL_set1_host set on the connection, the pin check on the context.
HandshakeResult handshake(int port, const std::string& host, const Certificate& trustedRoot,
                          const std::optional<PinningPolicy>& policy) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    // The store holds this root alone, so the system's certificates have no influence. OpenSSL
    // takes its own reference, and the caller keeps its certificate.
    X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), trustedRoot.cert.get());
    // Without SSL_VERIFY_PEER a client completes the handshake even when verification fails, and
    // `accepted` would say nothing about the check.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    if (policy) installPinCheck(ctx, *policy);
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    HandshakeResult result;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        SSL_set_tlsext_host_name(ssl, host.c_str());
        // OpenSSL's name check does not take a trailing dot; the SNI name keeps it.
        std::string verifyHost = host.ends_with('.') ? host.substr(0, host.size() - 1) : host;
        SSL_set1_host(ssl, verifyHost.c_str());
        result.accepted = SSL_connect(ssl) == 1;
        // The code belongs to the connection, so it has to be read before SSL_free.
        result.verifyResult = SSL_get_verify_result(ssl);
        SSL_free(ssl);
    }
    // A refused handshake leaves entries in this thread's OpenSSL error queue, where later calls
    // could take them for their own.
    ERR_clear_error();
    ::close(fd);
    SSL_CTX_free(ctx);
    return result;
}

// The server needs a handler, but these clients stop after the handshake and send no request.
CannedResponse ok(const RecordedRequest&) { return {}; }

const std::string kUnknownPin = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

} // namespace

TEST(CertificatePinning, PublicKeyPinIsTheDigestOfTheWholeSubjectPublicKeyInfoForPinnableKinds) {
    struct Case {
        KeyKind kind;
        bool pinnable;
    };
    // RSA with 2048 or 4096 bits and the P-256 and P-384 curves give a pin; the other kinds give
    // nullopt rather than a pin that could match.
    for (const Case& c : {Case{KeyKind::rsa2048, true}, Case{KeyKind::rsa4096, true}, Case{KeyKind::ecP256, true},
                          Case{KeyKind::ecP384, true}, Case{KeyKind::rsa3072, false}, Case{KeyKind::ecP521, false},
                          Case{KeyKind::ed25519, false}}) {
        Certificate cert = makeCertificate({"key", {}, {}, false, -60, 3600}, makeKey(c.kind), nullptr);
        auto pin = publicKeyPin(cert.cert.get());
        SCOPED_TRACE(static_cast<int>(c.kind));
        if (c.pinnable) {
            // ASSERT rather than EXPECT, because the next checks dereference the pin.
            ASSERT_TRUE(pin.has_value());
            EXPECT_EQ(*pin, cert.spkiPin());
            EXPECT_EQ(pin->size(), 44u);
        } else {
            EXPECT_FALSE(pin.has_value());
        }
    }
}

TEST(CertificatePinning, DecidesByHostChainAndPins) {
    const TestChain& chain = sharedChain();
    // The server sends the leaf and the intermediate but not the root. The "root pin only" case
    // therefore passes only if pins are compared with the chain the client built, not just with
    // the certificates it received.
    LoopbackServer server(ok, TlsIdentity{chain.leaf, {chain.intermediate}});
    const Certificate otherRoot =
        makeCertificate({"Unrelated Root", {}, {}, true, -60, 3600}, makeKey(KeyKind::ecP256), nullptr);

    // connectHost goes into SNI and the name check, pinnedHost into the policy. Keeping them apart
    // shows how hosts are matched: with only an unknown pin, a refusal means that the policy
    // applied, as for "API.Pinned.TEST", and an acceptance that it did not, as for "other.test".
    struct Case {
        const char* name;
        std::string connectHost;
        std::string pinnedHost;
        std::vector<std::string> pins;
        const Certificate* trusted;
        bool accepted;
        long verifyResult;
    };
    const std::vector<Case> cases = {
        {"leaf pin", "api.pinned.test", "api.pinned.test", {kUnknownPin, chain.leaf.spkiPin()}, &chain.root, true,
         X509_V_OK},
        {"intermediate pin only", "api.pinned.test", "api.pinned.test", {chain.intermediate.spkiPin()}, &chain.root,
         true, X509_V_OK},
        {"root pin only", "api.pinned.test", "api.pinned.test", {chain.root.spkiPin(), kUnknownPin}, &chain.root, true,
         X509_V_OK},
        {"no pin matches", "api.pinned.test", "api.pinned.test", {kUnknownPin}, &chain.root, false,
         X509_V_ERR_APPLICATION_VERIFICATION},
        {"host in other case is the pinned host", "API.Pinned.TEST", "api.pinned.test", {kUnknownPin}, &chain.root,
         false, X509_V_ERR_APPLICATION_VERIFICATION},
        {"trailing dot is the pinned host", "api.pinned.test.", "api.pinned.test", {kUnknownPin}, &chain.root, false,
         X509_V_ERR_APPLICATION_VERIFICATION},
        {"other host is not pinned", "other.test", "api.pinned.test", {kUnknownPin}, &chain.root, true, X509_V_OK},
        {"empty pin set leaves ordinary verification", "api.pinned.test", "api.pinned.test", {}, &chain.root, true,
         X509_V_OK},
        {"pin matches but the chain is untrusted", "api.pinned.test", "api.pinned.test", {chain.leaf.spkiPin()},
         &otherRoot, false, X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY},
        {"unpinned host still needs a trusted chain", "other.test", "api.pinned.test", {chain.leaf.spkiPin()},
         &otherRoot, false, X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = handshake(server.port(), c.connectHost, *c.trusted, PinningPolicy{c.pinnedHost, c.pins});
        EXPECT_EQ(result.accepted, c.accepted);
        // With an untrusted root the code must stay the missing issuer error even when the leaf
        // pin matches: a pin does not stand in for trust.
        EXPECT_EQ(result.verifyResult, c.verifyResult);
    }
}

TEST(CertificatePinning, OrdinaryVerificationStillRefusesAWrongHostNameOrAnExpiredLeaf) {
    // The policy below names the right host and this leaf's own pin, so only the validity dates
    // are left to cause the refusal.
    const TestChain expired = makeChain(KeyKind::ecP256, {"api.pinned.test"}, KeyKind::ecP256, -7200, 3600);
    LoopbackServer expiredServer(ok, TlsIdentity{expired.leaf, {expired.intermediate}});
    auto result = handshake(expiredServer.port(), "api.pinned.test", expired.root,
                            PinningPolicy{"api.pinned.test", {expired.leaf.spkiPin()}});
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.verifyResult, X509_V_ERR_CERT_HAS_EXPIRED);

    const TestChain& chain = sharedChain();
    LoopbackServer server(ok, TlsIdentity{chain.leaf, {chain.intermediate}});
    // Policy and connection agree on the host and the pin matches, which leaves the certificate's
    // names as the only reason to refuse.
    result = handshake(server.port(), "wrong.pinned.test", chain.root,
                       PinningPolicy{"wrong.pinned.test", {chain.leaf.spkiPin()}});
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.verifyResult, X509_V_ERR_HOSTNAME_MISMATCH);
}

TEST(CertificatePinning, AChainOfUnpinnableKeysNeverMatches) {
    // Both key kinds are among those for which publicKeyPin gives nullopt.
    const TestChain chain = makeChain(KeyKind::ecP521, {"api.pinned.test"}, KeyKind::rsa3072);
    LoopbackServer server(ok, TlsIdentity{chain.leaf, {chain.intermediate}});
    auto result = handshake(server.port(), "api.pinned.test", chain.root,
                            PinningPolicy{"api.pinned.test",
                                          {chain.leaf.spkiPin(), chain.intermediate.spkiPin(), chain.root.spkiPin()}});
    // The policy lists the digest of every certificate in the chain, computed by the test helper,
    // and still nothing matches: a key of an unpinnable kind offers no pin to compare. The code is
    // the pin check's own, so the chain, dates and name were accepted.
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.verifyResult, X509_V_ERR_APPLICATION_VERIFICATION);
}
