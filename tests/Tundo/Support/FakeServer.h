#pragma once

// The server as app tests script it: answers by method and path, recorded
// requests, and answers held back until the test releases them (to see
// loading states). Runs under the real HTTP client and the real domain
// clients, so a screen test checks the requests a user's action sends.
//
//   server.onData("GET", "/api/tasks", R"({"tasks": []})");     // {"ok":true,"data":...}
//   server.onError("POST", "/api/offers", 409, "conflict", "Already offered");
//   server.hold("GET", "/api/tasks");  ...  server.release("GET", "/api/tasks");
//
// A path is matched without the query; a path with "*" in it matches any one
// segment there ("/api/tasks/*/offers"). The newest matching rule answers.
// Requests no rule matches get 404 "not_found" and are listed in unmatched().

#include "Platform/Http/HttpTransport.h"
#include "Platform/Runtime/Completion.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo::testing {

struct RecordedRequest {
    std::string method;
    std::string path;  // percent escapes as sent, no query
    std::map<std::string, std::string> query;  // decoded
    std::optional<std::string> body;
    platform::HttpHeaderFields headers;
};

class FakeServer final : public platform::HttpTransport {
public:
    static constexpr const char* baseURL = "https://api.tundo.test/";

    // Every later matching request gets this answer (until another rule for
    // the same method and path is added). `times`: only that many, then the
    // rule is spent.
    void on(std::string method, std::string path, int status, std::string body, std::optional<int> times = {});
    // {"ok": true, "data": <dataJson>}
    void onData(std::string method, std::string path, std::string dataJson, std::optional<int> times = {});
    // As onData, only for requests whose query holds every pair of `query`.
    void onDataForQuery(std::string method, std::string path, std::map<std::string, std::string> query,
                        std::string dataJson, std::optional<int> times = {});
    // As onData, and the answer sets the session cookie "nh_session" to `session`.
    void onDataSettingSession(std::string method, std::string path, std::string dataJson, std::string session,
                              std::optional<int> times = {});
    // {"ok": false, "error": {"code": ..., "message": ...}} with that status.
    void onError(std::string method, std::string path, int status, std::string code, std::string message,
                 std::optional<int> times = {});
    // The transport fails (offline, timeout, ...).
    void onFailure(std::string method, std::string path, platform::TransportError::Kind kind,
                   std::optional<int> times = {});

    // Matching requests wait until released (then get their rule's answer).
    void hold(std::string method, std::string path);
    // Lets every held request of that method and path go; returns how many.
    int release(const std::string& method, const std::string& path);
    // Lets only the newest held request of that method and path go (the hold
    // stays for later ones), so an earlier request can answer after a later
    // one; false when none is held.
    bool releaseNewest(const std::string& method, const std::string& path);
    int heldCount() const;
    // Lets every held request go and drops every hold (a test's end).
    void releaseAll();

    const std::vector<RecordedRequest>& requests() const { return requests_; }
    std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& path) const;
    int count(const std::string& method, const std::string& path) const;
    // The last request of that method and path; throws when there is none.
    const RecordedRequest& last(const std::string& method, const std::string& path) const;
    const std::vector<RecordedRequest>& unmatched() const { return unmatched_; }
    void clearRequests();

    platform::Task<platform::HttpResponse> perform(platform::HttpRequest request) override;

private:
    struct Rule {
        std::string method;
        std::string path;
        platform::HttpResponse response;
        std::optional<platform::TransportError::Kind> failure;
        std::optional<int> remaining;
        std::map<std::string, std::string> query;  // pairs the request must have
    };
    struct Held {
        std::string method;
        std::string path;
        platform::Completer<void> go;
    };
    static bool matches(const std::string& pattern, const std::string& path);
    void addRule(Rule rule);

    std::vector<Rule> rules_;
    std::vector<std::pair<std::string, std::string>> holds_;
    std::deque<Held> held_;
    std::vector<RecordedRequest> requests_;
    std::vector<RecordedRequest> unmatched_;
};

} // namespace tundo::testing
