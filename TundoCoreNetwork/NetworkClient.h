#pragma once

// The app's one HTTP client for its server.

#include "Platform/Http/HttpTransport.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreNetwork/EmptyResponse.h"
#include "TundoCoreNetwork/MultipartFormFile.h"
#include "TundoCoreNetwork/NetworkError.h"
#include "TundoCoreNetwork/SafeApiCall.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

namespace platform {
class UserDefaults;
}
class SessionCookieStore;

// Query parameters; entries without a value are left out.
using Query = std::map<std::string, std::optional<std::string>>;
// Further request headers, set after the common ones.
using HeaderMap = std::map<std::string, std::string>;

// One path argument (an id, a name) as exactly one percent-encoded path
// segment: "a/b c" -> "a%2Fb%20c". Domain clients build every path with it.
std::string pathSegment(std::string_view argument);

// Sends one HTTP exchange per call, off the caller's thread, and resumes the
// caller on its own executor. Adds the session cookie, takes new ones from
// every answer, applies the unauthorised rule and decodes the answer. The
// plain methods throw NetworkError, the encoder's error or TransportError;
// the envelope forms throw only ApiException.
//
// Every path is appended to the base URL as path text: characters a path
// cannot hold are percent-encoded and existing "%XX" escapes are kept, so a
// caller encodes each path argument once, as one segment, with pathSegment.
class NetworkClient final {
public:
    using UnauthorizedCallback = std::function<platform::Task<void>()>;

    // What the client talks to; the app takes the defaults.
    struct Dependencies {
        std::shared_ptr<platform::HttpTransport> transport;
        const SessionCookieStore* cookieStore = nullptr;
        // Null: UserDefaults::standard(), read afresh for each request.
        std::shared_ptr<platform::UserDefaults> userDefaults;
        std::function<std::vector<std::string>()> preferredLanguages;
    };

    // The app's client: libcurl with the API host's pin check, the shared
    // session cookie store, the standard user defaults and the system's
    // languages. `onUnauthorized` is awaited after a session-ending 401.
    NetworkClient(std::string baseURL, UnauthorizedCallback onUnauthorized);
    NetworkClient(std::string baseURL, UnauthorizedCallback onUnauthorized, Dependencies dependencies);
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Plain request methods.
    template <class T>
    platform::Task<T> get(std::string path, Query query = {}) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendNoBody(std::move(path), "GET", std::move(query)));
    }
    template <class T, class Body>
        requires(!std::same_as<Body, Query>)
    platform::Task<T> post(std::string path, Body body, HeaderMap extraHeaders = {}) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendWithBody(std::move(path), "POST", {}, encoder(std::move(body)),
                                                        std::move(extraHeaders)));
    }
    template <class T>
    platform::Task<T> post(std::string path) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendNoBody(std::move(path), "POST", {}));
    }
    template <class T>
    platform::Task<T> post(std::string path, Query query) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendNoBody(std::move(path), "POST", std::move(query)));
    }
    template <class T, class Body>
    platform::Task<T> put(std::string path, Body body) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendWithBody(std::move(path), "PUT", {}, encoder(std::move(body)), {}));
    }
    template <class T>
    platform::Task<T> put(std::string path) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendNoBody(std::move(path), "PUT", {}));
    }
    template <class T, class Body>
    platform::Task<T> patch(std::string path, Body body) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendWithBody(std::move(path), "PATCH", {}, encoder(std::move(body)), {}));
    }
    // HTTP DELETE (`delete` is a C++ keyword).
    template <class T>
    platform::Task<T> delete_(std::string path) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendNoBody(std::move(path), "DELETE", {}));
    }
    template <class T, class Body>
    platform::Task<T> delete_(std::string path, Body body) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendWithBody(std::move(path), "DELETE", {}, encoder(std::move(body)), {}));
    }
    // The answer's bytes as they came; no Accept header is sent.
    platform::Task<std::string> download(std::string path, Query query = {});
    template <class T>
    platform::Task<T> uploadFile(std::string path, std::string fieldName, std::string filename, std::string mimeType,
                                 std::string data) {
        std::vector<MultipartFormFile> files;
        files.emplace_back(std::move(fieldName), std::move(filename), std::move(mimeType), std::move(data));
        co_return co_await uploadForm<T>(std::move(path), {}, std::move(files));
    }
    // Text fields in ascending order of their names, then the files in order.
    template <class T>
    platform::Task<T> uploadForm(std::string path, std::map<std::string, std::string> fields,
                                 std::vector<MultipartFormFile> files) {
        co_await platform::onBackground();
        co_return decodeAnswer<T>(co_await sendMultipart(std::move(path), std::move(fields), std::move(files)));
    }

    // Envelope forms: the plain method with ApiEnvelope<T> inside safeApiCall.
    template <class T>
    platform::Task<T> getEnvelope(std::string path, Query query = {}) {
        return wrapped<T>([=, this] { return get<ApiEnvelope<T>>(path, query); });
    }
    template <class T, class Body>
        requires(!std::same_as<Body, Query>)
    platform::Task<T> postEnvelope(std::string path, Body body, HeaderMap extraHeaders = {}) {
        return wrapped<T>([=, this] { return post<ApiEnvelope<T>>(path, body, extraHeaders); });
    }
    template <class T>
    platform::Task<T> postEnvelope(std::string path) {
        return wrapped<T>([=, this] { return post<ApiEnvelope<T>>(path); });
    }
    template <class T>
    platform::Task<T> postEnvelope(std::string path, Query query) {
        return wrapped<T>([=, this] { return post<ApiEnvelope<T>>(path, query); });
    }
    template <class T, class Body>
    platform::Task<T> putEnvelope(std::string path, Body body) {
        return wrapped<T>([=, this] { return put<ApiEnvelope<T>>(path, body); });
    }
    template <class T>
    platform::Task<T> putEnvelopeNoBody(std::string path) {
        return wrapped<T>([=, this] { return put<ApiEnvelope<T>>(path); });
    }
    template <class T, class Body>
    platform::Task<T> patchEnvelope(std::string path, Body body) {
        return wrapped<T>([=, this] { return patch<ApiEnvelope<T>>(path, body); });
    }
    template <class T>
    platform::Task<T> deleteEnvelope(std::string path) {
        return wrapped<T>([=, this] { return delete_<ApiEnvelope<T>>(path); });
    }
    template <class T, class Body>
    platform::Task<T> deleteEnvelope(std::string path, Body body) {
        return wrapped<T>([=, this] { return delete_<ApiEnvelope<T>>(path, body); });
    }
    template <class T>
    platform::Task<T> uploadFileEnvelope(std::string path, std::string fieldName, std::string filename,
                                         std::string mimeType, std::string data) {
        return wrapped<T>([=, this] { return uploadFile<ApiEnvelope<T>>(path, fieldName, filename, mimeType, data); });
    }
    template <class T>
    platform::Task<T> uploadFormEnvelope(std::string path, std::map<std::string, std::string> fields,
                                         std::vector<MultipartFormFile> files) {
        return wrapped<T>([=, this] { return uploadForm<ApiEnvelope<T>>(path, fields, files); });
    }

private:
    using Encoder = std::function<std::string()>;

    template <class Body>
    static Encoder encoder(Body body) {
        return [body = std::move(body)] { return TundoCoders::encode(body); };
    }

    template <class T>
    static T decodeAnswer(const std::string& body) {
        if constexpr (std::is_same_v<T, EmptyResponse>) {
            // Whatever the body holds, it is of no interest.
            return EmptyResponse{};
        } else {
            try {
                return TundoCoders::decode<T>(body);
            } catch (...) {
                throw NetworkError::decoding(std::current_exception(), NetworkError::bodyText(body));
            }
        }
    }

    template <class T>
    platform::Task<T> wrapped(std::function<platform::Task<ApiEnvelope<T>>()> call) {
        co_await platform::onBackground();
        co_return co_await safeApiCall<T>(std::move(call));
    }

    platform::Task<std::string> sendNoBody(std::string path, std::string method, Query query);
    platform::Task<std::string> sendWithBody(std::string path, std::string method, Query query, Encoder body,
                                             HeaderMap extraHeaders);
    platform::Task<std::string> sendMultipart(std::string path, std::map<std::string, std::string> fields,
                                              std::vector<MultipartFormFile> files);

    // The request URL for a path and query under the base URL. Throws
    // NetworkError::invalidURL with the caller's path.
    std::string buildURL(std::string_view path, const Query& query) const;
    void applyAcceptLanguageHeader(platform::HttpRequest& request) const;
    // Sends, captures the cookie and checks the status; the 2xx body.
    platform::Task<std::string> performChecked(platform::HttpRequest request);
    platform::Task<void> rejectUnauthorized(const std::string& body, const std::optional<std::string>& carriedCookie);

    std::string baseURL_;
    UnauthorizedCallback onUnauthorized_;
    Dependencies dependencies_;
};

} // namespace tundo
