#pragma once

// Answers of the stand-in server (service/), recorded once and replayed on
// the app tests' scripted server: screens measured with the data a person
// sees in the sample, without the network in what is timed.
//
//   SampleAnswers sample;                      // starts the stand-in
//   sample.signIn("paula@tundo.test", "poster-pass-1");
//   auto answers = sample.record([&](AppHarness& app) { ...show and settle a screen... });
//   answers.replay(*app.server);

#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace tundo::testing {

class StandInServer;

// Home and every screen of either drawer, once each, with whether it is the
// helper's (the right drawer's) rather than the poster's.
std::vector<std::pair<Route, bool>> homeAndDrawerRoutes();

struct RecordedAnswers {
    struct Answer {
        int status = 0;
        std::string body;
    };
    // By method and path (the first query's answer serves them all).
    std::map<std::pair<std::string, std::string>, Answer> answers;
    void replay(FakeServer& server) const;
};

class SampleAnswers {
public:
    // Throws when the stand-in cannot be started.
    SampleAnswers();
    ~SampleAnswers();

    // The session of a sample account, used for the requests recorded after.
    void signIn(const std::string& email, const std::string& password);
    // That session's cookie value, and the stand-in's "http://127.0.0.1:PORT/".
    const std::string& session() const { return session_; }
    const std::string& baseURL() const;

    // Runs `show` (which shows a screen in the harness and settles it) again
    // until every request it makes has its answer from the stand-in.
    RecordedAnswers record(const std::function<void(AppHarness&)>& show);

private:
    RecordedAnswers::Answer fetch(const RecordedRequest& request);
    std::unique_ptr<StandInServer> server_;
    int port_ = 0;
    std::string session_;
};

} // namespace tundo::testing
