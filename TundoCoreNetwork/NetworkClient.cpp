/*
 * Sends requests to the server and turns answers into decoded records, raw bytes or errors. The
 * calls that decode go through performAndDecode, where buildRequest makes the URL, headers and
 * body; download sets up its own GET. Both end in performChecked, which adds the session cookie,
 * sends, stores new cookies and throws for a status outside 200 to 299. The wrapped form then maps
 * errors to ApiException. The cookie store is the state that requests share, and its order of use
 * in performChecked decides whether a 401 ends the session.
 */
#include "TundoCoreNetwork/NetworkClient.h"

#include "Platform/Http/CurlTransport.h"
#include "Platform/Http/Url.h"
#include "Platform/Preferences/PreferredLanguages.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Text/UUID.h"
#include "TundoCoreNetwork/CertificatePinning.h"
#include "TundoCoreNetwork/ParsedApiErrorBody.h"
#include "TundoCoreNetwork/SessionCookieStore.h"

#include <set>

namespace tundo {

namespace {

constexpr std::chrono::milliseconds kRequestTimeout{60'000};

// These server codes in a 401 answer end the session.
const std::set<std::string, std::less<>>& sessionInvalidating401Codes() {
    // Compared with the code in the server's body only. The "unauthorized" that ApiException gives
    // a 401 without a code is chosen later and plays no part here.
    static const std::set<std::string, std::less<>> codes = {
        "not_authenticated", "invalid_session",  "session_expired", "session_ip_changed",
        "session_ua_changed", "user_not_found", "account_deleted", "unauthorized",
    };
    return codes;
}

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto start = s.find_first_not_of(space);
    if (start == std::string_view::npos) return {};
    return s.substr(start, s.find_last_not_of(space) - start + 1);
}

// Keeps the name inside its quoted header parameter: a line break would end the header line and a
// quote would end the value. 'my "cat".png' becomes 'my _cat_.png'.
std::string cleanedFilename(std::string_view filename) {
    std::string out;
    out.reserve(filename.size());
    for (char c : filename) {
        if (c == '\r' || c == '\n') continue;
        out += c == '"' ? '_' : c;
    }
    return out;
}

std::string multipartBody(const std::string& boundary, const std::map<std::string, std::string>& fields,
                          const std::vector<MultipartFormFile>& files) {
    // An estimate that spares regrowth while file data is appended: one file of 1000 bytes
    // reserves 1320. Text fields are not counted; the string grows if they need more.
    std::size_t size = 64;
    for (const auto& file : files) size += file.data.size() + 256;
    std::string body;
    body.reserve(size);
    // std::map keeps the names in ascending byte (code point) order.
    for (const auto& [name, value] : fields) {
        // Runs before the name is written, since a line break in it would start a header of its
        // own.
        platform::requireSafeHeaderValue("the multipart field name \"" + name + "\"", name);
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
        body += value;
        body += "\r\n";
    }
    for (const auto& file : files) {
        platform::requireSafeHeaderValue("the multipart field name \"" + file.fieldName + "\"", file.fieldName);
        // The MIME type goes into a header line unquoted, so it is checked like the name. The file
        // name needs no check because cleanedFilename drops its line breaks.
        platform::requireSafeHeaderValue("the MIME type of \"" + file.fieldName + "\"", file.mimeType);
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + file.fieldName + "\"; filename=\"" +
                cleanedFilename(file.filename) + "\"\r\n";
        body += "Content-Type: " + file.mimeType + "\r\n\r\n";
        body += file.data;
        body += "\r\n";
    }
    // The two dashes after the boundary mark the end of the form. It is written even when there
    // are no fields or files.
    body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace

namespace {
// The policy has to be in the options before the transport is made from them.
std::shared_ptr<platform::HttpTransport> pinnedTransport() {
    platform::CurlTransport::Options options;
    options.pinning = CertificatePinning::policy();
    return std::make_shared<platform::CurlTransport>(std::move(options));
}
} // namespace

// Used for each argument of an operation's path. A slash in an argument is encoded, so it stays
// within its segment.
std::string pathSegment(std::string_view argument) {
    // Left as they are, "." and ".." would be dot segments and climb the path.
    if (argument == ".") return "%2E";
    if (argument == "..") return "%2E%2E";
    return platform::percentEncodeComponent(argument);
}

// Supplies the pinned transport, the shared cookie store and the system's languages, then leaves
// the checks to the constructor below.
NetworkClient::NetworkClient(std::string baseURL, UnauthorizedCallback onUnauthorized)
    : NetworkClient(std::move(baseURL), std::move(onUnauthorized),
                    Dependencies{pinnedTransport(), &SessionCookieStore::shared(), nullptr,
                                 [] { return platform::preferredLanguages(); }}) {}

NetworkClient::NetworkClient(std::string baseURL, UnauthorizedCallback onUnauthorized, Dependencies dependencies)
    : baseURL_(std::move(baseURL)), onUnauthorized_(std::move(onUnauthorized)),
      dependencies_(std::move(dependencies)) {
    // The transport is the one dependency without a fallback here: a default would hide that a
    // caller forgot to pass its own. The others are filled in when absent.
    if (!dependencies_.transport) throw std::invalid_argument("NetworkClient needs a transport");
    // Held as a plain pointer, so a store passed in must outlive the client.
    if (!dependencies_.cookieStore) dependencies_.cookieStore = &SessionCookieStore::shared();
    if (!dependencies_.preferredLanguages) dependencies_.preferredLanguages = [] { return platform::preferredLanguages(); };
}

NetworkClient::~NetworkClient() = default;

// Joins the base address, the path and the query items that have a value. With a base path of
// "/v1", "/api/tasks" gives "/v1/api/tasks". Throws invalidURL when the base or the result does
// not parse.
std::string NetworkClient::buildURL(std::string_view path, const Query& query) const {
    // Kept because path loses its leading slash next, while the error should name what the caller
    // passed.
    const std::string callerPath(path);
    // Without this the joined path would hold two slashes in a row.
    if (path.starts_with('/')) path.remove_prefix(1);
    auto url = platform::parseAbsoluteUrl(baseURL_);
    if (!url) throw NetworkError::invalidURL(callerPath);
    // The base keeps one "/" before the appended path.
    if (!url->path.ends_with('/')) url->path += '/';
    url->path += platform::percentEncodePath(path);
    // A query or fragment in the base address is dropped; only the items passed in count.
    url->query.reset();
    url->fragment.reset();
    std::string encodedQuery;
    for (const auto& [name, value] : query) {
        // An absent value leaves out the whole key, whereas an empty text is sent as "key=".
        if (!value) continue;
        if (!encodedQuery.empty()) encodedQuery += '&';
        encodedQuery += platform::percentEncodeComponent(name) + "=" + platform::percentEncodeComponent(*value);
    }
    // A plus sign must reach the server as itself, never as a space.
    for (std::size_t at = encodedQuery.find('+'); at != std::string::npos; at = encodedQuery.find('+', at))
        encodedQuery.replace(at, 1, "%2B");
    // With no items the query stays unset, so the URL gets no trailing question mark.
    if (!encodedQuery.empty()) url->query = std::move(encodedQuery);
    std::string built = url->toString();
    if (!platform::parseAbsoluteUrl(built)) throw NetworkError::invalidURL(callerPath);
    return built;
}

// The stored choice wins over the system's first language, and is read anew for each request, so a
// change applies from the next one. "fr-CA" is sent as "fr-CA, en;q=0.8", with English as the
// weaker choice.
void NetworkClient::applyAcceptLanguageHeader(platform::HttpRequest& request) const {
    platform::UserDefaults& defaults =
        dependencies_.userDefaults ? *dependencies_.userDefaults : platform::UserDefaults::standard();
    std::string language;
    if (auto stored = defaults.string("TundoPreferredLanguage")) language = std::string(trimmed(*stored));
    // A stored value of only blanks counts as no choice.
    if (language.empty()) {
        auto system = dependencies_.preferredLanguages();
        // No language known: the header is left out and the server decides.
        if (system.empty() || system.front().empty()) return;
        language = system.front();
    }
    // Refuses a language holding a line break rather than sending it.
    request.headers.set("Accept-Language", language + ", en;q=0.8");
}

NetworkClient::Request::Request(std::string method, std::string path, Query query, std::optional<JsonBody> body,
                                HeaderMap extraHeaders)
    : method(std::move(method)), path(std::move(path)), query(std::move(query)), body(std::move(body)),
      extraHeaders(std::move(extraHeaders)) {}

NetworkClient::Request::Request(Request&&) noexcept = default;

NetworkClient::Request::~Request() = default;

// Each call appends one more file and makes the request multipart.
void NetworkClient::Request::addFile(std::string fieldName, std::string filename, std::string mimeType,
                                     std::string data) {
    multipart = true;
    files.emplace_back(std::move(fieldName), std::move(filename), std::move(mimeType), std::move(data));
}

// Calls make at once, so the macro's lambda may capture the operation's parameters by reference.
// The operation builds its request before it returns a task; an error kept in failure therefore
// surfaces when the task runs, not from the call that creates it.
void NetworkClient::Request::setForm(const std::function<MultipartForm()>& make) {
    multipart = true;
    try {
        MultipartForm form = make();
        fields = std::move(form.fields);
        // The vector is moved as a whole because its elements have const members and can't be
        // assigned one by one.
        files = std::move(form.files);
    } catch (...) {
        failure = std::current_exception();
    }
}

NetworkClient::Request NetworkClient::fileUpload(std::string path, std::string fieldName, std::string filename,
                                                 std::string mimeType, std::string data) {
    std::vector<MultipartFormFile> files;
    files.emplace_back(std::move(fieldName), std::move(filename), std::move(mimeType), std::move(data));
    return formUpload(std::move(path), {}, std::move(files));
}

NetworkClient::Request NetworkClient::formUpload(std::string path, std::map<std::string, std::string> fields,
                                                 std::vector<MultipartFormFile> files) {
    Request request("POST", std::move(path));
    request.multipart = true;
    request.fields = std::move(fields);
    request.files = std::move(files);
    return request;
}

// Takes the request by value, as its parts are moved into the result. Errors kept while the
// request was put together are thrown from here, before anything is sent.
platform::HttpRequest NetworkClient::buildRequest(Request request) const {
    if (request.failure) std::rethrow_exception(request.failure);
    platform::HttpRequest built;
    // A multipart request takes no query items; its text values travel as form fields.
    built.url = buildURL(request.path, request.multipart ? Query{} : request.query);
    built.timeout = kRequestTimeout;
    built.method = std::move(request.method);
    if (request.multipart) {
        // Made anew for each request. The header and the body must use the same string, or the
        // server can't find the parts.
        const std::string boundary = "Boundary-" + platform::makeUUID();
        built.headers.set("Content-Type", "multipart/form-data; boundary=" + boundary);
        built.headers.set("Accept", "application/json");
        applyAcceptLanguageHeader(built);
        built.body = multipartBody(boundary, request.fields, request.files);
        return built;
    }
    built.headers.set("Accept", "application/json");
    // Set only with a body, so a plain GET announces no content type.
    if (request.body) built.headers.set("Content-Type", "application/json");
    applyAcceptLanguageHeader(built);
    // Set after the client's own headers, so that an operation has the last word.
    for (const auto& [name, value] : request.extraHeaders) built.headers.set(name, value);
    if (request.body) {
        // The counterpart of encodeBody, which kept this error instead of throwing it.
        if (request.body->failure) std::rethrow_exception(request.body->failure);
        built.body = std::move(request.body->text);
    }
    return built;
}

// Never lets an encoding error out: it returns either the text with a null failure or an empty
// text with the error, which buildRequest rethrows once the task runs.
NetworkClient::JsonBody NetworkClient::encodeBody(const void* body, const coding::Codec& codec) {
    try {
        return {coding::encodeJson(body, codec), nullptr};
    } catch (...) {
        return {{}, std::current_exception()};
    }
}

// Writes the decoded record through answer.value, so that object must live until the task ends.
// Errors leave here as they are: NetworkError, a transport failure or the kept error of the body.
platform::Task<void> NetworkClient::performAndDecode(Request request, AnswerSlot answer) {
    // Stamped before the hop: calls made together go out in the order made.
    const auto askedAt = std::chrono::steady_clock::now();
    co_await platform::onBackground();
    // Done after the hop, so building a large upload does not hold up the caller's thread.
    platform::HttpRequest built = buildRequest(std::move(request));
    built.askedAt = askedAt;
    const std::string body = co_await performChecked(std::move(built));
    // No codec: whatever the body holds is of no interest.
    if (!answer.codec) co_return;
    try {
        coding::decodeJson(body, answer.value, *answer.codec);
    } catch (...) {
        // Keeps both the decoder's error and the body's text, for whoever examines the failure.
        throw NetworkError::decoding(std::current_exception(), NetworkError::bodyText(body));
    }
}

// The same call as performAndDecode, but each failure of the exchange becomes an ApiException. A
// body that did not encode is one of them and ends up as "unknown".
platform::Task<void> NetworkClient::performAndDecodeWrapped(Request request, AnswerSlot answer) {
    // A part the operation could not make ends the call with its own error.
    if (request.failure) std::rethrow_exception(request.failure);
    std::exception_ptr failure;
    try {
        co_await performAndDecode(std::move(request), answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) throw ApiException::from(failure);
}

// Returns the body undecoded. The request carries no Accept header, since the answer need not be
// JSON; status and session handling are the same as for other calls.
platform::Task<std::string> NetworkClient::download(std::string path, Query query) {
    const auto askedAt = std::chrono::steady_clock::now();
    co_await platform::onBackground();
    platform::HttpRequest request;
    request.askedAt = askedAt;
    request.url = buildURL(path, query);
    request.timeout = kRequestTimeout;
    request.method = "GET";
    applyAcceptLanguageHeader(request);
    co_return co_await performChecked(std::move(request));
}

// Only the path and the query are passed on, and the method is GET.
platform::Task<std::string> NetworkClient::rawBytes(Request request) {
    return download(std::move(request.path), std::move(request.query));
}

// The one place where requests leave the client and statuses are judged. The steps around the
// cookie store depend on their order: note the cookie sent, perform, read what is stored now, and
// only then capture the answer's cookies.
platform::Task<std::string> NetworkClient::performChecked(platform::HttpRequest request) {
    const auto carriedCookie = dependencies_.cookieStore->applyCookieHeader(request);
    // Copied because the request is moved into the transport, while capture needs the address
    // afterwards.
    const std::string url = request.url;
    platform::HttpResponse response = co_await dependencies_.transport->perform(std::move(request));
    if (!response.isHTTP) throw NetworkError::nonHTTPResponse();
    // Read before this answer's own Set-Cookie lands: only a cookie that
    // another answer stored while this request was in flight marks a newer
    // session.
    std::optional<std::string> storedMeanwhile;
    if (response.statusCode == 401) storedMeanwhile = dependencies_.cookieStore->sessionCookieValue();
    // Every answer's Set-Cookie counts, whatever its status.
    dependencies_.cookieStore->capture(response, url);
    if (response.statusCode == 401) {
        auto text = NetworkError::bodyText(response.body);
        const auto parsed = ParsedApiErrorBody::parse(text);
        // Only a readable code outside the list keeps the session: a 401 with "wrong_password"
        // leaves the user signed in, while one with an empty or unreadable body counts as the end
        // of the session.
        const bool keepsSession = parsed && parsed->code && !sessionInvalidating401Codes().contains(*parsed->code);
        // A late answer to a request made under an older session must not end
        // the newer one that has been stored since.
        const bool newerSessionStored = storedMeanwhile && storedMeanwhile != carriedCookie;
        // Awaited before the throw, so the session has been dealt with by the time the caller sees
        // the error. The 401 is thrown whether or not the callback ran.
        if (!keepsSession && !newerSessionStored && onUnauthorized_) co_await onUnauthorized_();
        throw NetworkError::http(401, std::move(text));
    }
    // Redirect answers that reach this point count as failures too: 304 throws just as 404 does.
    if (response.statusCode < 200 || response.statusCode > 299)
        throw NetworkError::http(response.statusCode, NetworkError::bodyText(response.body));
    co_return std::move(response.body);
}

} // namespace tundo
