#pragma once

// The table test of an API domain: each row calls one operation against a
// transport that answers every request with the same refusal, and says what
// must have gone out. Rows are constants, so no code runs to build a table.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiException.h"
#include "tests/TundoCoreNetwork/Support/RecordingTransport.h"

#include <array>
#include <cstddef>
#include <exception>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tundo::testing {

inline constexpr std::string_view kTableBaseURL = "https://api.test";  // ApiTestClient::baseURL without its "/"
inline constexpr std::string_view kTableRefusal = R"({"ok":false,"error":{"code":"probe","message":"m"}})";

// The body expected: none, a JSON text (compared as a value), one file part,
// or a whole multipart form.
struct ExpectedBody {
    enum class Kind { none, json, filePart, form } kind = Kind::none;
    std::string_view json;
    std::string_view fieldName;
    std::string_view filename;
    std::string_view mimeType;
    std::string_view data;
};
inline constexpr ExpectedBody NoBody{};
constexpr ExpectedBody Json(std::string_view text) { return {ExpectedBody::Kind::json, text, {}, {}, {}, {}}; }
constexpr ExpectedBody FilePart(std::string_view fieldName, std::string_view filename, std::string_view mimeType,
                                std::string_view data) {
    return {ExpectedBody::Kind::filePart, {}, fieldName, filename, mimeType, data};
}
// A multipart body exactly as sent, with "{b}" in place of each boundary.
constexpr ExpectedBody Form(std::string_view text) { return {ExpectedBody::Kind::form, text, {}, {}, {}, {}}; }

// One row. `Apis` holds the domain implementations the calls use.
template <class Apis>
struct OperationRow {
    std::string_view api;
    std::string_view operation;
    platform::Task<std::string> (*call)(Apis&);
    std::string_view method;
    // As sent: the path after the base URL, escapes included.
    std::string_view path;
    // "name=value" as sent, in any order; empty entries are unused.
    std::array<std::string_view, 12> query = {};
    ExpectedBody body = {};
    // "Name: value" beyond the client's own headers.
    std::array<std::string_view, 2> extraHeaders = {};
    // The raw download: no Accept header, the answer's bytes come back.
    bool raw = false;
    // A bare record, read without the envelope: the refusal decodes into it
    // as a value.
    bool bare = false;
};

template <class Apis>
std::ostream& operator<<(std::ostream& out, const OperationRow<Apis>& row) {
    return out << row.api << "." << row.operation << " " << row.method << " " << row.path;
}

// What the call ended in, as text.
template <class T>
[[gnu::noinline]] platform::Task<std::string> outcomeOf(platform::Task<T> call) {
    try {
        auto value = co_await std::move(call);
        if constexpr (std::is_same_v<T, std::string>) co_return "bytes " + value;
        else co_return "a value";
    } catch (const ApiException& e) {
        co_return "ApiException " + e.code + ": " + e.message;
    } catch (const std::exception& e) {
        co_return std::string("another error: ") + e.what();
    }
}

// A row's call: CALL(auth.login({"ann", "pw"})) with the table's `Apis& a`.
#define TUNDO_API_CALL(...) +[](Apis& a) { return ::tundo::testing::outcomeOf(a.__VA_ARGS__); }

// Checks the one request the row's call sent and what it ended in.
struct SentExpectation {
    std::string_view method;
    std::string_view path;
    std::span<const std::string_view> query;
    ExpectedBody body;
    std::span<const std::string_view> extraHeaders;
    bool raw;
    bool bare = false;
};
void expectSentOnce(const SentExpectation& expected, const RecordingTransport& transport, const std::string& outcome);

template <class Apis>
void expectRow(const OperationRow<Apis>& row, const RecordingTransport& transport, const std::string& outcome) {
    expectSentOnce({row.method, row.path, row.query, row.body, row.extraHeaders, row.raw, row.bare}, transport,
                   outcome);
}

// Test names: "<Domain>_<operation>_<index>".
std::string rowName(std::string_view api, std::string_view operation, std::size_t index);

// The operations of the domain `api` in the operations table
// (apiOperations()), in order. Overloads are named "name_1", "name_2", ...
// in the table's order, and so are their rows.
std::vector<std::string> tableOperations(std::string_view api);

// Each of the domains has rows for each of its operations, in the table's
// order, and no row names a domain outside the list.
void expectRowsCoverOperations(std::span<const std::pair<std::string_view, std::string_view>> rows,
                               std::span<const std::string_view> apis);

template <class Apis, std::size_t N>
void expectRowsCoverOperations(const OperationRow<Apis> (&rows)[N], std::span<const std::string_view> apis) {
    std::vector<std::pair<std::string_view, std::string_view>> names;
    for (const auto& row : rows) names.emplace_back(row.api, row.operation);
    expectRowsCoverOperations(names, apis);
}

} // namespace tundo::testing
