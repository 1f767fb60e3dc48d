#pragma once

// The server's operations, one row each. A domain's rows live in
// `TundoCoreNetwork/Operations/<Domain>.h`; from them the domain's class
// declares its calls, its .cpp defines them and `apiOperations()` lists them
// for the tests and the stand-in server's manifest. A row:
//
//   TUNDO_OPERATION(Notifications, markRead, (std::string notificationId), ENVELOPE(MutationStatus),
//                   POST("/api/notifications/{}/read", notificationId))
//
// the domain (the class is Tundo<Domain>Api), the call's name, its
// parameters (by value: a lazy task outlives its caller's temporaries), its
// answer, and then the request's parts, the verb first:
//
// - Answers: ENVELOPE(Record): the envelope's data, every failure an
//   ApiException; ENVELOPE_AS(Record, Result, adapter): the same, handed back
//   as what `adapter(Task<Record>) -> Task<Result>` makes of it; BARE(Record):
//   the body is the record, failures are the client's own errors; RAW_BYTES:
//   the body's bytes, as a std::string.
// - GET, POST, PUT, PATCH, DELETE(path, segments...): a literal under "/api/"
//   with one "{}" for each segment, which is filled as exactly one path
//   segment (apiPath).
// - QUERY("key", value): one query item (a text, number or flag; absent when
//   an optional is empty).
// - BODY(Record, initialisers...): the JSON body `Record{initialisers...}`.
// - FILE_PART("field", filename, mimeType, data): the request is a multipart
//   upload with this file.
// - FORM(expression): a whole multipart form (MultipartForm); a failure to make
//   it ends the call, with that error, before anything is sent.
// - IDEMPOTENCY_KEY(value): the "Idempotency-Key" header.
//
// A type holding a comma is named by an alias first (a macro argument ends at
// a comma outside parentheses).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace tundo {

enum class ApiAnswerForm { envelope, bare, rawBytes };

// One row as data.
struct ApiOperation {
    constexpr ApiOperation(std::string_view api, std::string_view name, ApiAnswerForm form, std::string_view answer)
        : api(api), name(name), form(form), answer(answer) {}

    std::string_view api;  // "TundoNotificationsApi"
    std::string_view name; // "markRead"; overloads share their name
    ApiAnswerForm form;
    std::string_view answer; // the answer record as decoded; empty for raw bytes
    std::string_view verb;
    std::string_view path; // "/api/notifications/{}/read"
    std::array<std::string_view, 12> query = {};
    std::size_t queryCount = 0;
    std::string_view body;      // the JSON body's record
    std::string_view fileField; // the file part's field of an upload
    bool multipart = false;
    bool idempotencyKey = false;

    std::span<const std::string_view> queryKeys() const { return {query.data(), queryCount}; }

    constexpr ApiOperation withRequest(std::string_view v, std::string_view p) const {
        auto row = *this;
        row.verb = v;
        row.path = p;
        return row;
    }
    constexpr ApiOperation withQuery(std::string_view key) const {
        auto row = *this;
        row.query.at(row.queryCount++) = key;
        return row;
    }
    constexpr ApiOperation withBody(std::string_view record) const {
        auto row = *this;
        row.body = record;
        return row;
    }
    constexpr ApiOperation withFile(std::string_view field) const {
        auto row = *this;
        row.multipart = true;
        row.fileField = field;
        return row;
    }
    constexpr ApiOperation withForm() const {
        auto row = *this;
        row.multipart = true;
        return row;
    }
    constexpr ApiOperation withIdempotencyKey() const {
        auto row = *this;
        row.idempotencyKey = true;
        return row;
    }
};

// Every row of every domain, domain by domain, each domain's rows in the
// server's slot order.
std::span<const ApiOperation> apiOperations();

} // namespace tundo

// ---- The row's columns in each of the three places it is read.

// Applies `macro` to each argument (up to 64).
#define TUNDO_API_PARENS ()
#define TUNDO_API_EXPAND(...) TUNDO_API_EXPAND3(TUNDO_API_EXPAND3(TUNDO_API_EXPAND3(TUNDO_API_EXPAND3(__VA_ARGS__))))
#define TUNDO_API_EXPAND3(...) TUNDO_API_EXPAND2(TUNDO_API_EXPAND2(TUNDO_API_EXPAND2(TUNDO_API_EXPAND2(__VA_ARGS__))))
#define TUNDO_API_EXPAND2(...) TUNDO_API_EXPAND1(TUNDO_API_EXPAND1(TUNDO_API_EXPAND1(TUNDO_API_EXPAND1(__VA_ARGS__))))
#define TUNDO_API_EXPAND1(...) __VA_ARGS__
#define TUNDO_API_FOR_EACH(macro, ...) __VA_OPT__(TUNDO_API_EXPAND(TUNDO_API_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define TUNDO_API_FOR_EACH_STEP(macro, part, ...) \
    macro(part) __VA_OPT__(TUNDO_API_FOR_EACH_AGAIN TUNDO_API_PARENS(macro, __VA_ARGS__))
#define TUNDO_API_FOR_EACH_AGAIN() TUNDO_API_FOR_EACH_STEP

// What the call gives back.
#define TUNDO_API_RESULT(answer) TUNDO_API_RESULT_##answer
#define TUNDO_API_RESULT_ENVELOPE(...) __VA_ARGS__
#define TUNDO_API_RESULT_ENVELOPE_AS(record, result, adapter) result
#define TUNDO_API_RESULT_BARE(...) __VA_ARGS__
#define TUNDO_API_RESULT_RAW_BYTES std::string

// In the domain's class: the call's declaration.
#define TUNDO_DECLARE_OPERATION(domain, name, parameters, answer, ...) \
    ::tundo::platform::Task<TUNDO_API_RESULT(answer)> name parameters;

// In the domain's .cpp (after ApiRequestParts.h): the call, which builds the
// request from its parts and hands it to the client.
#define TUNDO_DEFINE_OPERATION(domain, name, parameters, answer, ...)                       \
    ::tundo::platform::Task<TUNDO_API_RESULT(answer)> Tundo##domain##Api::name parameters { \
        TUNDO_API_FOR_EACH(TUNDO_API_CALL_PART, __VA_ARGS__)                                \
        return TUNDO_API_SEND_##answer;                                                     \
    }
#define TUNDO_API_CALL_PART(part) TUNDO_API_CALL_##part;
#define TUNDO_API_CALL_GET(...) ::tundo::NetworkClient::Request call("GET", ::tundo::apiPath(__VA_ARGS__))
#define TUNDO_API_CALL_POST(...) ::tundo::NetworkClient::Request call("POST", ::tundo::apiPath(__VA_ARGS__))
#define TUNDO_API_CALL_PUT(...) ::tundo::NetworkClient::Request call("PUT", ::tundo::apiPath(__VA_ARGS__))
#define TUNDO_API_CALL_PATCH(...) ::tundo::NetworkClient::Request call("PATCH", ::tundo::apiPath(__VA_ARGS__))
#define TUNDO_API_CALL_DELETE(...) ::tundo::NetworkClient::Request call("DELETE", ::tundo::apiPath(__VA_ARGS__))
#define TUNDO_API_CALL_QUERY(key, ...) ::tundo::addQuery(call, key, __VA_ARGS__)
#define TUNDO_API_CALL_BODY(record, ...) call.setBody(record{__VA_ARGS__})
#define TUNDO_API_CALL_FILE_PART(field, filename, mimeType, data) call.addFile(field, filename, mimeType, data)
#define TUNDO_API_CALL_FORM(...) call.setForm([&] { return __VA_ARGS__; })
#define TUNDO_API_CALL_IDEMPOTENCY_KEY(...) call.extraHeaders.insert_or_assign("Idempotency-Key", __VA_ARGS__)
#define TUNDO_API_SEND_ENVELOPE(...) client->envelope<__VA_ARGS__>(std::move(call))
#define TUNDO_API_SEND_ENVELOPE_AS(record, result, adapter) adapter(client->envelope<record>(std::move(call)))
#define TUNDO_API_SEND_BARE(...) client->bare<__VA_ARGS__>(std::move(call))
#define TUNDO_API_SEND_RAW_BYTES client->rawBytes(std::move(call))

// In the list: the row as an ApiOperation.
#define TUNDO_LIST_OPERATION(domain, name, parameters, answer, ...)                                  \
    ::tundo::ApiOperation{"Tundo" #domain "Api", #name, TUNDO_API_LIST_##answer} TUNDO_API_FOR_EACH( \
        TUNDO_API_LIST_PART, __VA_ARGS__),
#define TUNDO_API_LIST_ENVELOPE(...) ::tundo::ApiAnswerForm::envelope, #__VA_ARGS__
#define TUNDO_API_LIST_ENVELOPE_AS(record, result, adapter) ::tundo::ApiAnswerForm::envelope, #record
#define TUNDO_API_LIST_BARE(...) ::tundo::ApiAnswerForm::bare, #__VA_ARGS__
#define TUNDO_API_LIST_RAW_BYTES ::tundo::ApiAnswerForm::rawBytes, ""
#define TUNDO_API_LIST_PART(part) .TUNDO_API_LIST_##part
#define TUNDO_API_LIST_GET(path, ...) withRequest("GET", path)
#define TUNDO_API_LIST_POST(path, ...) withRequest("POST", path)
#define TUNDO_API_LIST_PUT(path, ...) withRequest("PUT", path)
#define TUNDO_API_LIST_PATCH(path, ...) withRequest("PATCH", path)
#define TUNDO_API_LIST_DELETE(path, ...) withRequest("DELETE", path)
#define TUNDO_API_LIST_QUERY(key, ...) withQuery(key)
#define TUNDO_API_LIST_BODY(record, ...) withBody(#record)
#define TUNDO_API_LIST_FILE_PART(field, ...) withFile(field)
#define TUNDO_API_LIST_FORM(...) withForm()
#define TUNDO_API_LIST_IDEMPOTENCY_KEY(...) withIdempotencyKey()
