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
    std::size_t size = 64;
    for (const auto& file : files) size += file.data.size() + 256;
    std::string body;
    body.reserve(size);
    // std::map keeps the names in ascending byte (code point) order.
    for (const auto& [name, value] : fields) {
        platform::requireSafeHeaderValue("the multipart field name \"" + name + "\"", name);
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
        body += value;
        body += "\r\n";
    }
    for (const auto& file : files) {
        platform::requireSafeHeaderValue("the multipart field name \"" + file.fieldName + "\"", file.fieldName);
        platform::requireSafeHeaderValue("the MIME type of \"" + file.fieldName + "\"", file.mimeType);
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + file.fieldName + "\"; filename=\"" +
                cleanedFilename(file.filename) + "\"\r\n";
        body += "Content-Type: " + file.mimeType + "\r\n\r\n";
        body += file.data;
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace

namespace {
std::shared_ptr<platform::HttpTransport> pinnedTransport() {
    platform::CurlTransport::Options options;
    options.pinning = CertificatePinning::policy();
    return std::make_shared<platform::CurlTransport>(std::move(options));
}
} // namespace

std::string pathSegment(std::string_view argument) { return platform::percentEncodeComponent(argument); }

NetworkClient::NetworkClient(std::string baseURL, UnauthorizedCallback onUnauthorized)
    : NetworkClient(std::move(baseURL), std::move(onUnauthorized),
                    Dependencies{pinnedTransport(), &SessionCookieStore::shared(), nullptr,
                                 [] { return platform::preferredLanguages(); }}) {}

NetworkClient::NetworkClient(std::string baseURL, UnauthorizedCallback onUnauthorized, Dependencies dependencies)
    : baseURL_(std::move(baseURL)), onUnauthorized_(std::move(onUnauthorized)),
      dependencies_(std::move(dependencies)) {
    if (!dependencies_.transport) throw std::invalid_argument("NetworkClient needs a transport");
    if (!dependencies_.cookieStore) dependencies_.cookieStore = &SessionCookieStore::shared();
    if (!dependencies_.preferredLanguages) dependencies_.preferredLanguages = [] { return platform::preferredLanguages(); };
}

NetworkClient::~NetworkClient() = default;

std::string NetworkClient::buildURL(std::string_view path, const Query& query) const {
    const std::string callerPath(path);
    if (path.starts_with('/')) path.remove_prefix(1);
    auto url = platform::parseAbsoluteUrl(baseURL_);
    if (!url) throw NetworkError::invalidURL(callerPath);
    // The base keeps one "/" before the appended path.
    if (!url->path.ends_with('/')) url->path += '/';
    url->path += platform::percentEncodePath(path);
    url->query.reset();
    url->fragment.reset();
    std::string encodedQuery;
    for (const auto& [name, value] : query) {
        if (!value) continue;
        if (!encodedQuery.empty()) encodedQuery += '&';
        encodedQuery += platform::percentEncodeComponent(name) + "=" + platform::percentEncodeComponent(*value);
    }
    // A plus sign must reach the server as itself, never as a space.
    for (std::size_t at = encodedQuery.find('+'); at != std::string::npos; at = encodedQuery.find('+', at))
        encodedQuery.replace(at, 1, "%2B");
    if (!encodedQuery.empty()) url->query = std::move(encodedQuery);
    std::string built = url->toString();
    if (!platform::parseAbsoluteUrl(built)) throw NetworkError::invalidURL(callerPath);
    return built;
}

void NetworkClient::applyAcceptLanguageHeader(platform::HttpRequest& request) const {
    platform::UserDefaults& defaults =
        dependencies_.userDefaults ? *dependencies_.userDefaults : platform::UserDefaults::standard();
    std::string language;
    if (auto stored = defaults.string("TundoPreferredLanguage")) language = std::string(trimmed(*stored));
    if (language.empty()) {
        auto system = dependencies_.preferredLanguages();
        if (system.empty() || system.front().empty()) return;
        language = system.front();
    }
    // Refuses a language holding a line break rather than sending it.
    request.headers.set("Accept-Language", language + ", en;q=0.8");
}

platform::Task<std::string> NetworkClient::sendNoBody(std::string path, std::string method, Query query) {
    platform::HttpRequest request;
    request.url = buildURL(path, query);
    request.timeout = kRequestTimeout;
    request.method = std::move(method);
    request.headers.set("Accept", "application/json");
    applyAcceptLanguageHeader(request);
    co_return co_await performChecked(std::move(request));
}

platform::Task<std::string> NetworkClient::sendWithBody(std::string path, std::string method, Query query,
                                                        Encoder body, HeaderMap extraHeaders) {
    platform::HttpRequest request;
    request.url = buildURL(path, query);
    request.timeout = kRequestTimeout;
    request.method = std::move(method);
    request.headers.set("Accept", "application/json");
    request.headers.set("Content-Type", "application/json");
    applyAcceptLanguageHeader(request);
    for (const auto& [name, value] : extraHeaders) request.headers.set(name, value);
    request.body = body();
    co_return co_await performChecked(std::move(request));
}

platform::Task<std::string> NetworkClient::sendMultipart(std::string path, std::map<std::string, std::string> fields,
                                                         std::vector<MultipartFormFile> files) {
    platform::HttpRequest request;
    request.url = buildURL(path, {});
    request.timeout = kRequestTimeout;
    request.method = "POST";
    const std::string boundary = "Boundary-" + platform::makeUUID();
    request.headers.set("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.headers.set("Accept", "application/json");
    applyAcceptLanguageHeader(request);
    request.body = multipartBody(boundary, fields, files);
    co_return co_await performChecked(std::move(request));
}

platform::Task<std::string> NetworkClient::download(std::string path, Query query) {
    co_await platform::onBackground();
    platform::HttpRequest request;
    request.url = buildURL(path, query);
    request.timeout = kRequestTimeout;
    request.method = "GET";
    applyAcceptLanguageHeader(request);
    co_return co_await performChecked(std::move(request));
}

platform::Task<std::string> NetworkClient::performChecked(platform::HttpRequest request) {
    const auto carriedCookie = dependencies_.cookieStore->applyCookieHeader(request);
    const std::string url = request.url;
    platform::HttpResponse response = co_await dependencies_.transport->perform(std::move(request));
    if (!response.isHTTP) throw NetworkError::nonHTTPResponse();
    // Every answer's Set-Cookie counts, whatever its status.
    dependencies_.cookieStore->capture(response, url);
    if (response.statusCode == 401) co_await rejectUnauthorized(response.body, carriedCookie);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw NetworkError::http(response.statusCode, NetworkError::bodyText(response.body));
    co_return std::move(response.body);
}

platform::Task<void> NetworkClient::rejectUnauthorized(const std::string& body,
                                                       const std::optional<std::string>& carriedCookie) {
    auto text = NetworkError::bodyText(body);
    const auto parsed = ParsedApiErrorBody::parse(text);
    const bool keepsSession = parsed && parsed->code && !sessionInvalidating401Codes().contains(*parsed->code);
    // A late answer to a request made under an older session must not end
    // the newer one that has been stored since.
    const auto stored = dependencies_.cookieStore->sessionCookieValue();
    const bool newerSessionStored = stored && stored != carriedCookie;
    if (!keepsSession && !newerSessionStored && onUnauthorized_) co_await onUnauthorized_();
    throw NetworkError::http(401, std::move(text));
}

} // namespace tundo
