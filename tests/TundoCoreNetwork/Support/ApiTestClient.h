#pragma once

// A NetworkClient over a recording transport, an in-memory session store and
// a virtual runtime, for the tests of the API clients.

#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "TundoCoreNetwork/NetworkClient.h"
#include "TundoCoreNetwork/SessionCookieStore.h"
#include "tests/TundoCoreNetwork/Support/RecordingTransport.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo::testing {

struct ApiTestClient {
    static constexpr const char* baseURL = "https://api.test/";

    platform::VirtualRuntime runtime;
    std::shared_ptr<platform::InMemorySecureStore> secrets = std::make_shared<platform::InMemorySecureStore>();
    SessionCookieStore cookies{KeychainTokenStore("ca.tundo.session", "nh_session", secrets)};
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    // Times the session-ending callback ran; it clears the stored session.
    int unauthorizedCalls = 0;
    std::shared_ptr<NetworkClient> client = std::make_shared<NetworkClient>(
        baseURL,
        [this]() -> platform::Task<void> {
            ++unauthorizedCalls;
            cookies.clearSession();
            co_return;
        },
        NetworkClient::Dependencies{transport, &cookies, std::make_shared<platform::UserDefaults>(),
                                    [] { return std::vector<std::string>{"en-CA"}; }});

    void storeSession(const std::string& value) { secrets->save("ca.tundo.session", "nh_session", value); }
    std::optional<std::string> storedSession() const { return secrets->read("ca.tundo.session", "nh_session"); }

    // Every request is answered with this status and body.
    void answerAlways(int status, std::string body) {
        transport->handler = [status, body = std::move(body)](const platform::HttpRequest&) {
            platform::HttpResponse response;
            response.statusCode = status;
            response.body = body;
            return response;
        };
    }
};

} // namespace tundo::testing
