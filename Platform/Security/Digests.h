#pragma once

// SHA-256 digests and random bytes, through GLib and the kernel: the program
// needs no TLS library for them (OpenSSL is a module, detail/TlsLibrary.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tundo::platform {

// The SHA-256 digest of `data` in lowercase hexadecimal.
std::string sha256Hex(std::string_view data);

// HMAC-SHA-256 of `data` under `key`.
std::array<std::uint8_t, 32> hmacSha256(std::string_view key, std::string_view data);

// Fills `size` bytes from the kernel's random source (getrandom); throws
// std::runtime_error when it cannot.
void fillRandomBytes(void* data, std::size_t size);

} // namespace tundo::platform
