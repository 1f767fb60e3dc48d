#pragma once

// Just enough URL handling for the HTTP client and its configuration.

#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

struct UrlParts {
    std::string scheme; // lower case
    std::string authority;
    std::string host;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    std::string toString() const;
};

// An absolute URL: a scheme, "//" and an authority with a host. None for
// anything else, or for characters a URL cannot hold (spaces, controls).
std::optional<UrlParts> parseAbsoluteUrl(std::string_view text);

// Percent-encodes what a URL path does not allow; "/" separates segments and
// an existing "%XX" escape is kept as it is, so encoding twice changes nothing.
std::string percentEncodePath(std::string_view path);

// Encodes all but the unreserved characters: one path segment ("/" becomes
// "%2F") or one query name or value ("+", "&", "=" and spaces escaped).
std::string percentEncodeComponent(std::string_view text);

// Encodes only what no part of a URL may hold (spaces, controls, non-ASCII
// bytes, quotes...): every unreserved and reserved character stays, and so
// does "%", so a link typed or stored with its escapes keeps them.
std::string percentEncodeUnsafe(std::string_view text);

} // namespace tundo::platform
