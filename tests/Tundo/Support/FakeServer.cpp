#include "tests/Tundo/Support/FakeServer.h"

#include <algorithm>
#include <stdexcept>

namespace tundo::testing {

using platform::HttpRequest;
using platform::HttpResponse;
using platform::Task;

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> segments(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

RecordedRequest record(const HttpRequest& request) {
    RecordedRequest r;
    r.method = request.method;
    std::string rest = request.url;
    const std::string base = FakeServer::baseURL;
    if (rest.rfind(base, 0) == 0) rest = "/" + rest.substr(base.size());
    auto question = rest.find('?');
    r.path = rest.substr(0, question);
    if (question != std::string::npos) {
        std::string query = rest.substr(question + 1);
        std::size_t start = 0;
        while (start <= query.size()) {
            auto amp = query.find('&', start);
            std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            if (!pair.empty()) {
                auto eq = pair.find('=');
                r.query[percentDecode(pair.substr(0, eq))] =
                    eq == std::string::npos ? std::string() : percentDecode(pair.substr(eq + 1));
            }
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
    }
    r.body = request.body;
    r.headers = request.headers;
    return r;
}

HttpResponse response(int status, std::string body) {
    HttpResponse r;
    r.statusCode = status;
    r.body = std::move(body);
    r.headers.set("Content-Type", "application/json");
    return r;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool FakeServer::matches(const std::string& pattern, const std::string& path) {
    if (pattern.find('*') == std::string::npos) return pattern == path;
    auto want = segments(pattern);
    auto have = segments(path);
    if (want.size() != have.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i)
        if (want[i] != "*" && want[i] != have[i]) return false;
    return true;
}

void FakeServer::addRule(Rule rule) { rules_.push_back(std::move(rule)); }

void FakeServer::on(std::string method, std::string path, int status, std::string body, std::optional<int> times) {
    addRule({std::move(method), std::move(path), response(status, std::move(body)), std::nullopt, times, {}});
}

void FakeServer::onData(std::string method, std::string path, std::string dataJson, std::optional<int> times) {
    on(std::move(method), std::move(path), 200, R"({"ok":true,"data":)" + dataJson + "}", times);
}

void FakeServer::onDataForQuery(std::string method, std::string path, std::map<std::string, std::string> query,
                                std::string dataJson, std::optional<int> times) {
    addRule({std::move(method), std::move(path), response(200, R"({"ok":true,"data":)" + dataJson + "}"), std::nullopt, times,
             std::move(query)});
}

void FakeServer::onDataSettingSession(std::string method, std::string path, std::string dataJson, std::string session,
                                      std::optional<int> times) {
    HttpResponse answer = response(200, R"({"ok":true,"data":)" + dataJson + "}");
    answer.headers.add("Set-Cookie", "nh_session=" + session + "; Path=/; HttpOnly; Secure");
    addRule({std::move(method), std::move(path), std::move(answer), std::nullopt, times, {}});
}

void FakeServer::onError(std::string method, std::string path, int status, std::string code, std::string message,
                         std::optional<int> times) {
    on(std::move(method), std::move(path), status,
       R"({"ok":false,"error":{"code":)" + jsonString(code) + R"(,"message":)" + jsonString(message) + "}}", times);
}

void FakeServer::onFailure(std::string method, std::string path, platform::TransportError::Kind kind,
                           std::optional<int> times) {
    addRule({std::move(method), std::move(path), {}, kind, times, {}});
}

void FakeServer::hold(std::string method, std::string path) { holds_.emplace_back(std::move(method), std::move(path)); }

int FakeServer::release(const std::string& method, const std::string& path) {
    holds_.erase(std::remove(holds_.begin(), holds_.end(), std::make_pair(method, path)), holds_.end());
    int released = 0;
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->method == method && matches(path, it->path)) {
            it->go.resolve();
            it = held_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

void FakeServer::releaseAll() {
    holds_.clear();
    auto held = std::move(held_);
    held_.clear();
    for (auto& request : held) request.go.resolve();
}

bool FakeServer::releaseNewest(const std::string& method, const std::string& path) {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        if (it->method != method || !matches(path, it->path)) continue;
        auto go = it->go;
        held_.erase(std::next(it).base());
        go.resolve();
        return true;
    }
    return false;
}

int FakeServer::heldCount() const { return int(held_.size()); }

std::vector<RecordedRequest> FakeServer::requestsTo(const std::string& method, const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (const auto& r : requests_)
        if (r.method == method && matches(path, r.path)) found.push_back(r);
    return found;
}

int FakeServer::count(const std::string& method, const std::string& path) const {
    return int(requestsTo(method, path).size());
}

const RecordedRequest& FakeServer::last(const std::string& method, const std::string& path) const {
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->method == method && matches(path, it->path)) return *it;
    throw std::logic_error("no request " + method + " " + path);
}

void FakeServer::clearRequests() {
    requests_.clear();
    unmatched_.clear();
}

Task<HttpResponse> FakeServer::perform(HttpRequest request) {
    RecordedRequest recorded = record(request);
    requests_.push_back(recorded);

    bool isHeld = std::any_of(holds_.begin(), holds_.end(), [&](const auto& h) {
        return h.first == recorded.method && matches(h.second, recorded.path);
    });
    if (isHeld) {
        co_await platform::awaitCompletion<void>([this, &recorded](platform::Completer<void> go) {
            held_.push_back({recorded.method, recorded.path, go});
        });
    }

    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
        if (it->method != recorded.method || !matches(it->path, recorded.path)) continue;
        bool queryMatches = std::all_of(it->query.begin(), it->query.end(), [&](const auto& pair) {
            auto found = recorded.query.find(pair.first);
            return found != recorded.query.end() && found->second == pair.second;
        });
        if (!queryMatches) continue;
        if (it->remaining && *it->remaining <= 0) continue;
        if (it->remaining) --*it->remaining;
        if (it->failure) throw platform::TransportError(*it->failure, "scripted failure");
        co_return it->response;
    }
    unmatched_.push_back(recorded);
    co_return response(404, R"({"ok":false,"error":{"code":"not_found","message":"No such route in the test"}})");
}

} // namespace tundo::testing
