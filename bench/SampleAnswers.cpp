#include "bench/SampleAnswers.h"

#include "Tundo/Shell/LeftDrawer.h"
#include "Tundo/Shell/RightDrawer.h"
#include "tests/ServiceWalk/StandInServer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tundo::testing {

namespace {

std::string escaped(const std::string& value) {
    std::string out;
    // The unsigned type matters: std::isalnum is undefined for negative values, which bytes above
    // 127 would be as plain char. Each UTF-8 byte is escaped by itself, so "é" becomes "%C3%A9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// The headers start with the status line and stop before the blank line that ends the head.
struct PlainAnswer {
    int status = 0;
    std::string headers;
    std::string body;
};

std::string dechunked(const std::string& body) {
    std::string out;
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t end = body.find("\r\n", at);
        if (end == std::string::npos) break;
        // Parsing stops at the first character that is no hex digit, so a chunk extension after
        // the size is ignored.
        std::size_t size = std::stoul(body.substr(at, end - at), nullptr, 16);
        if (size == 0) break;
        out += body.substr(end + 2, size);
        // Steps over the size line's CRLF, the data and the data's CRLF: for "5\r\nhello\r\n" end
        // is 1 and the next chunk starts at 1 + 2 + 5 + 2 = 10.
        at = end + 2 + size + 2;
    }
    return out;
}

// One HTTP/1.1 exchange with the stand-in on loopback, the connection closed
// after it: enough for recording, and nothing of the app's own client.
PlainAnswer exchange(int port, const std::string& method, const std::string& target, const std::optional<std::string>& body,
                     const std::string& session) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket for the stand-in");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot reach the stand-in");
    }
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nAccept: */*\r\n";
    if (!session.empty()) request += "Cookie: nh_session=" + session + "\r\n";
    if (body) request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body->size()) + "\r\n";
    request += "\r\n";
    if (body) request += *body;
    // send may take only part of the request, so the loop goes on from what was accepted.
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the process.
    for (std::size_t sent = 0; sent < request.size();) {
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("the stand-in closed the connection");
        }
        sent += std::size_t(n);
    }
    std::string raw;
    char buffer[16384];
    // Reading to the end of the stream finds the end of the answer only because the request asked
    // for "Connection: close".
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) raw.append(buffer, std::size_t(n));
    ::close(fd);
    PlainAnswer answer;
    std::size_t split = raw.find("\r\n\r\n");
    if (raw.size() < 12 || split == std::string::npos) throw std::runtime_error("the stand-in's answer has no head");
    // The status follows the nine characters of "HTTP/1.1 "; the length check above guarantees its
    // three digits are there.
    answer.status = std::atoi(raw.c_str() + 9);
    answer.headers = raw.substr(0, split);
    answer.body = raw.substr(split + 4);
    // Only a copy is lowercased for the search, since the cookie value read from the headers later
    // is case-sensitive.
    std::string lowerHeaders = answer.headers;
    for (char& c : lowerHeaders) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lowerHeaders.find("transfer-encoding: chunked") != std::string::npos) answer.body = dechunked(answer.body);
    return answer;
}

} // namespace

void RecordedAnswers::replay(FakeServer& server) const {
    for (const auto& [key, answer] : answers) server.on(key.first, key.second, answer.status, answer.body);
}

SampleAnswers::SampleAnswers() : server_(std::make_unique<StandInServer>()) {
    const std::string& url = server_->baseURL();
    port_ = std::atoi(url.c_str() + url.rfind(':') + 1);
}

// Defined here because the header only forward-declares StandInServer, and unique_ptr needs the
// complete type to delete it.
SampleAnswers::~SampleAnswers() = default;

const std::string& SampleAnswers::baseURL() const { return server_->baseURL(); }

void SampleAnswers::signIn(const std::string& email, const std::string& password) {
    auto answer = exchange(port_, "POST", "/api/auth/login",
                           R"({"username":")" + email + R"(","password":")" + password + R"("})", "");
    const std::string prefix = "nh_session=";
    std::size_t at = answer.headers.find(prefix);
    if (answer.status != 200 || at == std::string::npos) throw std::runtime_error("cannot sign in " + email + " at the stand-in");
    at += prefix.size();
    // The value ends at the first ';' or carriage return: "nh_session=abc; Path=/" gives "abc".
    session_ = answer.headers.substr(at, answer.headers.find_first_of(";\r", at) - at);
}

RecordedAnswers::Answer SampleAnswers::fetch(const RecordedRequest& request) {
    std::string target = request.path;
    char separator = '?';
    for (const auto& [name, value] : request.query) {
        target += separator + escaped(name) + "=" + escaped(value);
        separator = '&';
    }
    auto answer = exchange(port_, request.method, target, request.body, session_);
    return {answer.status, std::move(answer.body)};
}

RecordedAnswers SampleAnswers::record(const std::function<void(AppHarness&)>& show) {
    RecordedAnswers recorded;
    // A screen asks for more once its first answers are in (pictures, the
    // next page of a list): a few rounds at most.
    for (int round = 0; round < 6; ++round) {
        std::vector<RecordedRequest> missing;
        {
            AppHarness app;
            app.signIn();
            // Replaying has to come before show, or requests already answered would count as
            // unmatched again.
            recorded.replay(*app.server);
            show(app);
            missing = app.server->unmatched();
        }
        bool added = false;
        for (const auto& request : missing) {
            auto key = std::make_pair(request.method, request.path);
            // Keys leave out the query, so two pages of one list requested in the same round are
            // fetched once, with the first one's query.
            if (recorded.answers.count(key)) continue;
            recorded.answers.emplace(key, fetch(request));
            added = true;
        }
        // A round that adds nothing means another would see the same answers, so recording ends
        // early.
        if (!added) break;
    }
    return recorded;
}

std::vector<std::pair<Route, bool>> homeAndDrawerRoutes() {
    std::vector<std::pair<Route, bool>> routes{{Route::home(), false}};
    // Seeded with home so that a drawer link to it adds no second entry.
    std::set<std::string> seen{"home"};
    auto add = [&](const std::vector<DrawerGroup>& menu, bool helper) {
        for (const auto& group : menu)
            for (const auto& link : group.links)
                if (seen.insert(std::string(caseName(link.route.kind()))).second) routes.emplace_back(link.route, helper);
    };
    // The left menu goes first, so a screen kind found in both drawers is listed once, as the
    // poster's.
    add(LeftDrawer::menu(), false);
    add(RightDrawer::menu(), true);
    return routes;
}

} // namespace tundo::testing
