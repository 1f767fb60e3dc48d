/*
 * Checks the error side of the network layer: failures go in as exceptions or raw bodies, and the
 * exact codes and sentences that come out are compared. An operation that only throws is run
 * through safeApiCall, and the ApiException it ends in is taken apart. The body parser behind the
 * messages is also tested on its own, so a wrong message can be traced either to the parsing or to
 * the mapping by status. A last test covers answers whose content does not matter.
 */
#include "TundoCoreNetwork/SafeApiCall.h"

#include "Platform/Http/HttpTransport.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "TundoCoreNetwork/EmptyResponse.h"
#include "TundoCoreNetwork/NetworkError.h"
#include "TundoCoreNetwork/ParsedApiErrorBody.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

// These sentences are compared letter for letter, so a change of wording in the mapping has to be
// made here as well.
const std::string kRequestFailed = "Something went wrong. Please try again.";
const std::string kServer = "The server ran into a problem. Please try again in a moment.";
const std::string kBusy = "The service is busy right now. Please try again in a moment.";
const std::string kOffline = "You appear to be offline. Check your connection and try again.";
const std::string kTimeout = "The request timed out. Please try again.";

// Gives the ApiException that safeApiCall makes of the given error. An exception of another type
// is not caught here and fails the test that called.
ApiException mapped(std::exception_ptr error) {
    VirtualRuntime runtime;
    try {
        // The return type is spelled out because the body never names Task, and a coroutine's type
        // cannot be deduced from its co_return.
        runBlocking(safeApiCall<std::string>([error]() -> Task<ApiEnvelope<std::string>> {
            std::rethrow_exception(error);
            // Never reached, but it is what makes the lambda a coroutine: the error is then thrown
            // while the task runs, not by a plain function call.
            co_return ApiEnvelope<std::string>{};
        }));
    } catch (const ApiException& e) {
        return e;
    }
    // Reached when the call returns normally, so a swallowed error shows up as a failure instead
    // of running off the end of the function.
    throw std::logic_error("safeApiCall did not throw ApiException");
}

// nullopt means the answer had no body and "" that it had an empty one; the cases use both, and
// both fall back to the status.
std::exception_ptr http(int status, std::optional<std::string> body) {
    return std::make_exception_ptr(NetworkError::http(status, std::move(body)));
}

} // namespace

TEST(SafeApiCall, MapsEveryFailureToOneApiException) {
    struct Case {
        const char* name;
        // Held as an exception_ptr so that one table can mix HTTP, transport, cancellation and
        // ordinary exceptions without losing their types.
        std::exception_ptr error;
        std::string code;
        std::string message;
    };
    // A body with both a code and a message wins over the status, even when its message is empty:
    // the 500 with "boom" shows "". A text detail supplies only the message, so the 401 keeps
    // "unauthorized" but says "Not authenticated". With neither, the status decides both: 500 to
    // 599 give "server_error", while 499 and 600 just outside become "http_499" and "http_600".
    // 408 and 429 keep such a numbered code but get the busy sentence.
    const std::vector<Case> cases = {
        {"404 with an error body", http(404, R"({"error":{"code":"task_missing","message":"Gone"}})"), "task_missing",
         "Gone"},
        {"401 with a text detail", http(401, R"({"detail":"Not authenticated"})"), "unauthorized",
         "Not authenticated"},
        {"403 with an empty body", http(403, ""), "forbidden", kRequestFailed},
        {"404 without a body", http(404, std::nullopt), "not_found", kRequestFailed},
        {"503 with an HTML body", http(503, "<html>down</html>"), "server_error", kServer},
        {"500", http(500, std::nullopt), "server_error", kServer},
        {"599", http(599, "not json"), "server_error", kServer},
        {"600", http(600, std::nullopt), "http_600", kRequestFailed},
        {"499", http(499, ""), "http_499", kRequestFailed},
        {"404 with a text detail", http(404, R"({"detail":"No such task"})"), "not_found", "No such task"},
        {"403 with an error lacking its message", http(403, R"({"error":{"code":"owner_only"}})"), "forbidden",
         kRequestFailed},
        {"429", http(429, std::nullopt), "http_429", kBusy},
        {"408", http(408, std::nullopt), "http_408", kBusy},
        {"400 with validation entries", http(400, R"({"detail":[{"loc":["body"],"msg":"bad"}]})"), "http_400",
         kRequestFailed},
        {"409", http(409, "{}"), "http_409", kRequestFailed},
        {"500 with an empty server message", http(500, R"({"error":{"code":"boom","message":""}})"), "boom", ""},
        {"invalid URL", std::make_exception_ptr(NetworkError::invalidURL("/api/a b")), "invalid_url", "/api/a b"},
        {"non-HTTP answer", std::make_exception_ptr(NetworkError::nonHTTPResponse()), "bad_response",
         "Non-HTTP response"},
        {"offline", std::make_exception_ptr(TransportError(TransportError::Kind::offline, "refused")), "offline",
         kOffline},
        {"timeout", std::make_exception_ptr(TransportError(TransportError::Kind::timeout, "slow")), "timeout",
         kTimeout},
        {"cancelled load", std::make_exception_ptr(TransportError(TransportError::Kind::cancelled, "cancelled load")),
         "cancelled", "cancelled load"},
        {"other transport failure", std::make_exception_ptr(TransportError(TransportError::Kind::other, "bad reply")),
         "unknown", "bad reply"},
        {"the task system's cancellation", std::make_exception_ptr(CancellationError()), "unknown",
         CancellationError().what()},
        {"an ApiException passes through", std::make_exception_ptr(ApiException("mine", "Mine")), "mine", "Mine"},
        {"anything else", std::make_exception_ptr(std::runtime_error("odd")), "unknown", "odd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = mapped(c.error);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.message, c.message);
        // Code that catches a plain std::exception must see the same text as code that reads the
        // message.
        EXPECT_EQ(std::string(e.what()), e.message);
        EXPECT_EQ(e.errorDescription(), e.message);
    }
}

TEST(SafeApiCall, ADecodingFailureShowsAPlainSentenceNotTheDecodersTextNorTheBody) {
    // Screens show the message as it is: an answer that is not JSON at all (a
    // proxy's page) and one that lacks a field both read as the same sentence.
    for (const char* decoderText : {"decoding failed: data corrupted: the data is not valid JSON",
                                    "decoding failed at data.id: key not found"}) {
        SCOPED_TRACE(decoderText);
        auto decodingError = std::make_exception_ptr(std::runtime_error(decoderText));
        // Both the decoder's error and the body travel inside the exception; the exact comparison
        // below fails if either leaks into the message.
        auto e = mapped(std::make_exception_ptr(NetworkError::decoding(decodingError, "{\"secret\":1}")));
        EXPECT_EQ(e.code, "decoding");
        EXPECT_EQ(e.message, "The server sent an answer the app could not read. Please try again.");
    }
}

TEST(ParsedApiErrorBody, ReadsBothErrorShapes) {
    using Parsed = std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>>;
    // The outer optional tells whether the body held a usable error at all, the inner one whether
    // that error brought a code.
    struct Case {
        std::optional<std::string> body;
        Parsed expected;
    };
    // An error object counts only when its code and message are both strings; otherwise it is
    // passed over whole. So {"error":{"code":"c"},"detail":"d"} gives "d" without a code, and "c"
    // is dropped. A detail may be text or an object that wraps an error object; lists, numbers and
    // null give nothing.
    const std::vector<Case> cases = {
        {R"({"error":{"code":"c","message":"m"},"detail":"d"})", std::pair{"c", "m"}},
        {R"({"ok":false,"error":{"code":"c","message":""}})", std::pair{"c", ""}},
        {R"({"detail":"Not found"})", std::pair{std::nullopt, "Not found"}},
        {R"({"detail":{"error":{"code":"c","message":"m"}}})", std::pair{"c", "m"}},
        {R"({"error":{"code":"c"},"detail":"d"})", std::pair{std::nullopt, "d"}},
        {R"({"error":{"code":"c","message":5},"detail":"d"})", std::pair{std::nullopt, "d"}},
        {R"({"error":{"code":"c"}})", std::nullopt},
        {R"({"detail":[{"msg":"bad"}]})", std::nullopt},
        {R"({"detail":42})", std::nullopt},
        {R"({"detail":null})", std::nullopt},
        {R"({"detail":{"ok":false}})", std::nullopt},
        {R"({"ok":false})", std::nullopt},
        {"<html>502 Bad Gateway</html>", std::nullopt},
        {"", std::nullopt},
        {R"(["error"])", std::nullopt},
        {R"("error")", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.value_or("(no body)"));
        auto parsed = ParsedApiErrorBody::parse(c.body);
        // ASSERT rather than EXPECT, because the lines below dereference both optionals.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->code, c.expected->first);
        EXPECT_EQ(parsed->message, c.expected->second);
    }
}

TEST(EmptyResponse, DecodesFromAnyValueAndEncodesAsAnEmptyObject) {
    for (const char* json : {"{}", "[1,2]", "\"text\"", "7", R"({"ok":true})"})
        EXPECT_NO_THROW(TundoCoders::decode<EmptyResponse>(json)) << json;
    EXPECT_EQ(TundoCoders::encode(EmptyResponse{}), "{}");
    // The data is a list with an object in it, yet it must count as present: the envelope may not
    // mistake ignored content for missing data.
    auto envelope = TundoCoders::decode<ApiEnvelope<EmptyResponse>>(R"({"ok":true,"data":[1,{"a":2}]})");
    EXPECT_TRUE(envelope.data.has_value());
}
