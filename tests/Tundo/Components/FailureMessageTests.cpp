// The one rule that words a failure for the person reading it.

#include "Tundo/Components/FailureMessage.h"

#include "Platform/Http/HttpTransport.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/Localization.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/NetworkError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tundo;
using platform::CancellationError;
using platform::TransportError;
using platform::ui::L;

namespace {

// Expected twice below, once carried by an ApiException and once chosen for an offline
// TransportError, so the client's wording and the one failureMessage picks itself must agree
// letter for letter.
const std::string kOffline = "You appear to be offline. Check your connection and try again.";
const std::string kRequestFailed = "Something went wrong. Please try again.";

// Makes an exception_ptr without a try block. The stored object has the deduced type E, so
// failure(7) holds a plain int, which has no what() to read a description from.
template <class E>
std::exception_ptr failure(E error) {
    return std::make_exception_ptr(std::move(error));
}

// Builds the context of a task already cancelled, by hand and with no coroutine running. The state
// has to exist before cancel() can be called on it.
platform::TaskContext cancelledContext() {
    platform::TaskContext context;
    context.cancellation = std::make_shared<platform::CancellationState>();
    context.cancellation->cancel();
    return context;
}

} // namespace

TEST(FailureMessageTest, EveryKindOfFailureReadsInItsOwnWords) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::string shown;
    };
    // A TransportError is worded by its kind, so "Couldn't resolve host" is replaced by the
    // offline line. For an HTTP refusal the "detail" of the JSON body is shown; with no body, 503
    // gets a text about the server.
    const Case cases[] = {
        {"the server's own message", failure(ApiException("task_not_open", "The task is completed")), "The task is completed"},
        {"the client's offline text", failure(ApiException("offline", kOffline)), kOffline},
        {"a transfer that found no connection", failure(TransportError(TransportError::Kind::offline, "Couldn't resolve host")), kOffline},
        {"a transfer that timed out", failure(TransportError(TransportError::Kind::timeout, "Operation timed out")),
         "The request timed out. Please try again."},
        {"a refusal with its own text", failure(NetworkError::http(403, R"({"detail": "Mailbox disabled"})")), "Mailbox disabled"},
        {"a refusal without one", failure(NetworkError::http(503, std::nullopt)),
         "The server ran into a problem. Please try again in a moment."},
        {"an answer that did not decode", failure(NetworkError::decoding(nullptr, "{")), kRequestFailed},
        {"an answer that was not HTTP", failure(NetworkError::nonHTTPResponse()), kRequestFailed},
        {"an address that could not be formed", failure(NetworkError::invalidURL("/api/\x01")), kRequestFailed},
        {"any other error's description", failure(std::runtime_error("Location permission denied.")), "Location permission denied."},
        {"an error without one", failure(7), "An unknown error occurred."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is an optional, so a failure left without text also fails this comparison.
        EXPECT_EQ(failureMessage(c.error), c.shown);
    }
}

TEST(FailureMessageTest, AScreensOwnWordsStandForEveryFailureButAnApiException) {
    // The second argument of L is the default text, which is what appears while no table supplies
    // the key.
    const auto otherwise = L("community.action_failed", kRequestFailed);
    EXPECT_EQ(failureMessage(failure(ApiException("forbidden", "Only members may post")), otherwise), "Only members may post");
    // Without the fallback this error would show its own description, as the runtime_error in the
    // table above does.
    EXPECT_EQ(failureMessage(failure(std::runtime_error("bad_variant_access")), otherwise), kRequestFailed);
}

// An empty optional, not an empty string, is the signal that there is nothing to show.
TEST(FailureMessageTest, ACancelledCallHasNoText) {
    // Cancellation itself, by every form of the rule.
    const platform::TaskContext running;
    // A visible "x" in a result would mean that the fallback had been applied to a cancellation.
    const auto otherwise = L("x", "x");
    EXPECT_EQ(failureMessage(failure(CancellationError())), std::nullopt);
    EXPECT_EQ(failureMessage(failure(CancellationError()), otherwise), std::nullopt);
    EXPECT_EQ(failureMessage(failure(CancellationError()), running), std::nullopt);
    EXPECT_EQ(failureMessage(failure(CancellationError()), running, otherwise), std::nullopt);
    // Inside a task that was cancelled meanwhile, any failure is the
    // cancellation: the client's words for a cut transfer, or for the task's
    // own cancellation, as much as anything else.
    const auto cancelled = cancelledContext();
    // The same errors are worded again under a running context at the end: cut[0] then shows its
    // message, which proves that the context decides and not the "cancelled" code.
    const std::exception_ptr cut[] = {
        failure(ApiException("cancelled", "the request was cancelled")),
        failure(ApiException("unknown", CancellationError().what())),
        failure(TransportError(TransportError::Kind::offline, "Couldn't resolve host")),
    };
    for (const auto& error : cut) {
        EXPECT_EQ(failureMessage(error, cancelled), std::nullopt);
        EXPECT_EQ(failureMessage(error, cancelled, otherwise), std::nullopt);
    }
    // A transfer refused while the task runs on (a certificate the client
    // turned down) is worded like any failure.
    EXPECT_EQ(failureMessage(cut[0], running), "the request was cancelled");
}
