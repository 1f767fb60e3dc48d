#pragma once

// A transport that records every request and answers with what the test
// scripted, at once (no I/O).

#include "Platform/Http/HttpTransport.h"

#include <deque>
#include <exception>
#include <functional>
#include <vector>

namespace tundo::testing {

class RecordingTransport final : public platform::HttpTransport {
public:
    using Handler = std::function<platform::HttpResponse(const platform::HttpRequest&)>;

    std::vector<platform::HttpRequest> requests;
    // Used when set; else the queued answers in order; else 200 "{}".
    Handler handler;
    std::deque<platform::HttpResponse> answers;
    std::exception_ptr failure;

    void answer(int status, std::string body = {}, std::vector<std::pair<std::string, std::string>> headers = {}) {
        platform::HttpResponse response;
        response.statusCode = status;
        response.body = std::move(body);
        for (auto& [name, value] : headers) response.headers.add(name, value);
        answers.push_back(std::move(response));
    }

    const platform::HttpRequest& last() const { return requests.back(); }

    platform::Task<platform::HttpResponse> perform(platform::HttpRequest request) override {
        requests.push_back(request);
        if (failure) std::rethrow_exception(failure);
        if (handler) co_return handler(request);
        if (!answers.empty()) {
            auto response = std::move(answers.front());
            answers.pop_front();
            co_return response;
        }
        platform::HttpResponse ok;
        ok.statusCode = 200;
        ok.body = "{}";
        co_return ok;
    }
};

} // namespace tundo::testing
