#pragma once

// The address of a community picture (a post's image, an author's photo):
// the server sends either a full URL or a path on the API host.

#include <optional>
#include <string>
#include <string_view>

namespace tundo {

// The text trimmed and resolved against the API base URL as a URL reference
// (RFC 3986): an absolute URL stays as it is, "/path" replaces the base's
// path, any other relative text is resolved against the base. Characters a
// URL cannot hold are percent-encoded first. No URL for absent or blank text,
// or when no absolute http(s) URL results.
std::optional<std::string> tundoMediaURL(const std::optional<std::string>& text);
// The same against any base.
std::optional<std::string> resolveMediaURL(std::string_view text, std::string_view baseURL);

} // namespace tundo
