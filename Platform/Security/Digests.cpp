/*
 * Wraps GLib's checksum and HMAC functions and the kernel's getrandom in standard C++ types, with
 * GLib's allocations owned by smart pointers.
 */
#include "Platform/Security/Digests.h"

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <sys/random.h>

namespace tundo::platform {

std::string sha256Hex(std::string_view data) {
    const std::unique_ptr<gchar, decltype(&g_free)> hex(
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(data.data()), data.size()), g_free);
    // Copied into the returned string before the pointer frees GLib's buffer.
    return hex.get();
}

std::array<std::uint8_t, 32> hmacSha256(std::string_view key, std::string_view data) {
    const std::unique_ptr<GHmac, decltype(&g_hmac_unref)> hmac(
        g_hmac_new(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(key.data()), key.size()), g_hmac_unref);
    g_hmac_update(hmac.get(), reinterpret_cast<const guchar*>(data.data()), gssize(data.size()));
    std::array<std::uint8_t, 32> digest{};
    // Passed in as the buffer's size and overwritten with the digest's length, 32 for SHA-256.
    gsize length = digest.size();
    g_hmac_get_digest(hmac.get(), digest.data(), &length);
    return digest;
}

void fillRandomBytes(void* data, std::size_t size) {
    auto* out = static_cast<unsigned char*>(data);
    while (size > 0) {
        // May deliver fewer bytes than asked for, so the loop moves on by what came: 100 of 300
        // leaves 200 to fetch.
        const ssize_t got = ::getrandom(out, size, 0);
        if (got < 0) {
            // A signal came before any bytes did; ask again.
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("no random bytes: ") + std::strerror(errno));
        }
        out += got;
        size -= std::size_t(got);
    }
}

} // namespace tundo::platform
