#pragma once

#include <exception>
#include <optional>
#include <string>

namespace tundo {

// The HTTP client's own failure, one of four cases.
class NetworkError : public std::exception {
public:
    enum class Kind {
        invalidURL,      // the request URL could not be formed; path()
        http,            // a status outside 200-299 (401 included); statusCode(), body()
        decoding,        // a 2xx answer did not decode; underlying(), body()
        nonHTTPResponse, // the answer was not HTTP
    };

    static NetworkError invalidURL(std::string path);
    static NetworkError http(int statusCode, std::optional<std::string> body);
    static NetworkError decoding(std::exception_ptr underlying, std::optional<std::string> body);
    static NetworkError nonHTTPResponse();

    Kind kind() const noexcept { return kind_; }
    // The path exactly as the caller passed it (invalidURL).
    const std::string& path() const noexcept { return path_; }
    int statusCode() const noexcept { return statusCode_; }
    // The answer's bytes as UTF-8 text; none when they are not valid UTF-8.
    const std::optional<std::string>& body() const noexcept { return body_; }
    // The decoder's error (decoding).
    std::exception_ptr underlying() const noexcept { return underlying_; }
    // The decoder's own description of its error (decoding).
    const std::string& underlyingDescription() const noexcept { return underlyingDescription_; }

    const char* what() const noexcept override { return what_.c_str(); }

    // The body as text, or none when the bytes are not valid UTF-8.
    static std::optional<std::string> bodyText(const std::string& bytes);

private:
    NetworkError(Kind kind, std::string what) : kind_(kind), what_(std::move(what)) {}

    Kind kind_;
    std::string what_;
    std::string path_;
    int statusCode_ = 0;
    std::optional<std::string> body_;
    std::exception_ptr underlying_;
    std::string underlyingDescription_;
};

} // namespace tundo
