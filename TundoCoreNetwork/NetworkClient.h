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
#include <exception>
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
// segment: "a/b c" -> "a%2Fb%20c", ".." -> "%2E%2E". Domain clients build
// every path with it (through apiPath, ApiRequestParts.h).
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

    // A JSON body, written when the method is called. An encoding failure is
    // kept and thrown when the request is built, so that it ends the call
    // (before anything is sent) rather than the method's caller.
    struct JsonBody {
        std::string text;
        std::exception_ptr failure;
    };

    // A request as the methods describe it, or as a row of the operations
    // table builds it (ApiOperation.h); built into an HTTP request on the
    // background executor.
    struct Request {
        // Out of line, so that the many operations calling the client do
        // not each compile them.
        Request(std::string method, std::string path, Query query = {}, std::optional<JsonBody> body = {},
                HeaderMap extraHeaders = {});
        Request(Request&&) noexcept;
        ~Request();

        std::string method;
        std::string path;
        Query query;
        std::optional<JsonBody> body;
        HeaderMap extraHeaders;
        bool multipart = false;
        std::map<std::string, std::string> fields;
        std::vector<MultipartFormFile> files;
        // A part that could not be made: the call ends with it, unmapped,
        // before anything is sent.
        std::exception_ptr failure;

        template <class Body>
        void setBody(const Body& value) {
            body = jsonBody(value);
        }
        // Makes the request a multipart upload and adds the file.
        void addFile(std::string fieldName, std::string filename, std::string mimeType, std::string data);
        // Makes the request this multipart form, as `make` gives it.
        void setForm(const std::function<MultipartForm()>& make);
    };

    // Plain request methods.
    template <class T>
    platform::Task<T> get(std::string path, Query query = {}) {
        return decoded<T>(Request{"GET", std::move(path), std::move(query)});
    }
    template <class T, class Body>
        requires(!std::same_as<Body, Query>)
    platform::Task<T> post(std::string path, Body body, HeaderMap extraHeaders = {}) {
        return decoded<T>(Request{"POST", std::move(path), {}, jsonBody(body), std::move(extraHeaders)});
    }
    template <class T>
    platform::Task<T> post(std::string path) {
        return decoded<T>(Request{"POST", std::move(path)});
    }
    template <class T>
    platform::Task<T> post(std::string path, Query query) {
        return decoded<T>(Request{"POST", std::move(path), std::move(query)});
    }
    template <class T, class Body>
    platform::Task<T> put(std::string path, Body body) {
        return decoded<T>(Request{"PUT", std::move(path), {}, jsonBody(body)});
    }
    template <class T>
    platform::Task<T> put(std::string path) {
        return decoded<T>(Request{"PUT", std::move(path)});
    }
    template <class T, class Body>
    platform::Task<T> patch(std::string path, Body body) {
        return decoded<T>(Request{"PATCH", std::move(path), {}, jsonBody(body)});
    }
    // HTTP DELETE (`delete` is a C++ keyword).
    template <class T>
    platform::Task<T> delete_(std::string path) {
        return decoded<T>(Request{"DELETE", std::move(path)});
    }
    template <class T, class Body>
    platform::Task<T> delete_(std::string path, Body body) {
        return decoded<T>(Request{"DELETE", std::move(path), {}, jsonBody(body)});
    }
    // The answer's bytes as they came; no Accept header is sent.
    platform::Task<std::string> download(std::string path, Query query = {});
    template <class T>
    platform::Task<T> uploadFile(std::string path, std::string fieldName, std::string filename, std::string mimeType,
                                 std::string data) {
        return decoded<T>(fileUpload(std::move(path), std::move(fieldName), std::move(filename),
                                     std::move(mimeType), std::move(data)));
    }
    // Text fields in ascending order of their names, then the files in order.
    template <class T>
    platform::Task<T> uploadForm(std::string path, std::map<std::string, std::string> fields,
                                 std::vector<MultipartFormFile> files) {
        return decoded<T>(formUpload(std::move(path), std::move(fields), std::move(files)));
    }

    // Envelope forms: the plain method with ApiEnvelope<T>, wrapped as
    // safeApiCall wraps a call: the envelope's data, or ApiException.
    template <class T>
    platform::Task<T> getEnvelope(std::string path, Query query = {}) {
        return unwrapped<T>(Request{"GET", std::move(path), std::move(query)});
    }
    template <class T, class Body>
        requires(!std::same_as<Body, Query>)
    platform::Task<T> postEnvelope(std::string path, Body body, HeaderMap extraHeaders = {}) {
        return unwrapped<T>(Request{"POST", std::move(path), {}, jsonBody(body), std::move(extraHeaders)});
    }
    template <class T>
    platform::Task<T> postEnvelope(std::string path) {
        return unwrapped<T>(Request{"POST", std::move(path)});
    }
    template <class T>
    platform::Task<T> postEnvelope(std::string path, Query query) {
        return unwrapped<T>(Request{"POST", std::move(path), std::move(query)});
    }
    template <class T, class Body>
    platform::Task<T> putEnvelope(std::string path, Body body) {
        return unwrapped<T>(Request{"PUT", std::move(path), {}, jsonBody(body)});
    }
    template <class T>
    platform::Task<T> putEnvelopeNoBody(std::string path) {
        return unwrapped<T>(Request{"PUT", std::move(path)});
    }
    template <class T, class Body>
    platform::Task<T> patchEnvelope(std::string path, Body body) {
        return unwrapped<T>(Request{"PATCH", std::move(path), {}, jsonBody(body)});
    }
    template <class T>
    platform::Task<T> deleteEnvelope(std::string path) {
        return unwrapped<T>(Request{"DELETE", std::move(path)});
    }
    template <class T, class Body>
    platform::Task<T> deleteEnvelope(std::string path, Body body) {
        return unwrapped<T>(Request{"DELETE", std::move(path), {}, jsonBody(body)});
    }
    template <class T>
    platform::Task<T> uploadFileEnvelope(std::string path, std::string fieldName, std::string filename,
                                         std::string mimeType, std::string data) {
        return unwrapped<T>(fileUpload(std::move(path), std::move(fieldName), std::move(filename),
                                       std::move(mimeType), std::move(data)));
    }
    template <class T>
    platform::Task<T> uploadFormEnvelope(std::string path, std::map<std::string, std::string> fields,
                                         std::vector<MultipartFormFile> files) {
        return unwrapped<T>(formUpload(std::move(path), std::move(fields), std::move(files)));
    }

    // The forms of the operations table's rows: the envelope's data, every
    // failure an ApiException; a bare record, failures the client's own; the
    // body's bytes, as `download`.
    template <class T>
    platform::Task<T> envelope(Request request) {
        return unwrapped<T>(std::move(request));
    }
    template <class T>
    platform::Task<T> bare(Request request) {
        return decoded<T>(std::move(request));
    }
    platform::Task<std::string> rawBytes(Request request);

private:
    // Where the send-and-decode step puts the answer: a value of the
    // expected type and its codec, or no codec when the body is of no
    // interest (EmptyResponse).
    struct AnswerSlot {
        void* value;
        const coding::Codec* codec;
    };

    template <class Body>
    static std::optional<JsonBody> jsonBody(const Body& body) {
        static_assert(coding::Directions<Body>::encodes, "this record only decodes");
        return encodeBody(&body, coding::codecOf<Body>);
    }
    static JsonBody encodeBody(const void* body, const coding::Codec& codec);

    template <class T>
    static AnswerSlot answerSlot(T& value) {
        if constexpr (std::is_same_v<T, EmptyResponse>) {
            return {&value, nullptr};
        } else {
            static_assert(coding::Directions<T>::decodes, "this record only encodes");
            return {&value, &coding::codecOf<T>};
        }
    }

    // The typed ends of the one send-and-decode step: everything but holding
    // the value is done once, for every type, by performAndDecode.
    template <class T>
    platform::Task<T> decoded(Request request) {
        T value{};
        co_await performAndDecode(std::move(request), answerSlot(value));
        co_return value;
    }
    template <class T>
    platform::Task<T> unwrapped(Request request) {
        ApiEnvelope<T> envelope{};
        co_await performAndDecodeWrapped(std::move(request), answerSlot(envelope));
        co_return envelopeData(std::move(envelope));
    }

    // The send-and-decode step: on the background executor, builds the
    // request, sends it with the session cookie, keeps the answer's cookie,
    // applies the unauthorised rule and the 2xx test, and decodes the body
    // into `answer`. Throws NetworkError, the encoder's error or
    // TransportError.
    platform::Task<void> performAndDecode(Request request, AnswerSlot answer);
    // The same, every failure mapped to ApiException as safeApiCall maps it.
    platform::Task<void> performAndDecodeWrapped(Request request, AnswerSlot answer);

    static Request fileUpload(std::string path, std::string fieldName, std::string filename, std::string mimeType,
                              std::string data);
    static Request formUpload(std::string path, std::map<std::string, std::string> fields,
                              std::vector<MultipartFormFile> files);
    platform::HttpRequest buildRequest(Request request) const;

    // The request URL for a path and query under the base URL. Throws
    // NetworkError::invalidURL with the caller's path.
    std::string buildURL(std::string_view path, const Query& query) const;
    void applyAcceptLanguageHeader(platform::HttpRequest& request) const;
    // Sends, captures the cookie and checks the status; the 2xx body.
    platform::Task<std::string> performChecked(platform::HttpRequest request);

    std::string baseURL_;
    UnauthorizedCallback onUnauthorized_;
    Dependencies dependencies_;
};

} // namespace tundo
