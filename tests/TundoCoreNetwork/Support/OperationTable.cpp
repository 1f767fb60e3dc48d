/*
 * Checks what an API call sent against its table row, and the table itself against the list of
 * known operations. The request check reads the single recorded request and compares its method,
 * path, query, body and headers in turn, sorting whatever may come in any order. The coverage
 * check derives operation names in table order, numbering overloads, and requires the rows to
 * follow that order.
 */
#include "tests/TundoCoreNetwork/Support/OperationTable.h"

#include "tests/TundoCoreNetwork/Support/JsonComparison.h"
#include "TundoCoreNetwork/ApiOperation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tundo::testing {

namespace {

// Rows have fixed-size arrays whose unused slots are empty. Dropping those and sorting the rest
// lets the result be compared with a sorted list of what was sent.
std::vector<std::string> used(std::span<const std::string_view> entries) {
    std::vector<std::string> out;
    for (auto entry : entries)
        if (!entry.empty()) out.emplace_back(entry);
    std::sort(out.begin(), out.end());
    return out;
}

// When the type is not multipart, the returned text quotes the actual header, so the body
// comparison that follows fails with the reason visible.
std::string boundaryOf(const platform::HttpRequest& request) {
    const std::string prefix = "multipart/form-data; boundary=";
    const auto type = request.headers.value("Content-Type").value_or("");
    return type.starts_with(prefix) ? type.substr(prefix.size()) : "(not multipart: " + type + ")";
}

} // namespace

void expectSentOnce(const SentExpectation& row, const RecordingTransport& transport, const std::string& outcome) {
    // The same refusal ends differently by row: a raw call returns its bytes, a bare one decodes
    // it as a value, and others throw with its code and message.
    EXPECT_EQ(outcome, row.raw    ? "bytes " + std::string(kTableRefusal)
                       : row.bare ? "a value"
                                  : "ApiException probe: m");

    // Fatal, because the front of an empty list is undefined.
    ASSERT_EQ(transport.requests.size(), 1u);
    const platform::HttpRequest& sent = transport.requests.front();
    EXPECT_EQ(sent.method, row.method);
    ASSERT_TRUE(sent.url.starts_with(kTableBaseURL)) << sent.url;
    const std::string rest = sent.url.substr(kTableBaseURL.size());
    // For "/a?y=2&x=1" the path is "/a" and the sorted items are "x=1" and "y=2". Without a mark
    // the position is npos, and the substring below is the whole rest.
    const auto mark = rest.find('?');
    EXPECT_EQ(rest.substr(0, mark), row.path);
    std::vector<std::string> query;
    if (mark != std::string::npos) {
        std::stringstream items(rest.substr(mark + 1));
        for (std::string item; std::getline(items, item, '&');) query.push_back(item);
        EXPECT_FALSE(query.empty()) << "a query mark without items";
    }
    std::sort(query.begin(), query.end());
    EXPECT_EQ(query, used(row.query));

    switch (row.body.kind) {
    case ExpectedBody::Kind::none:
        // The streamed dereference is evaluated only if the expectation fails, which is when a
        // body exists.
        EXPECT_FALSE(sent.body.has_value()) << *sent.body;
        EXPECT_FALSE(sent.headers.contains("Content-Type"));
        break;
    case ExpectedBody::Kind::json:
        EXPECT_EQ(sent.headers.value("Content-Type"), "application/json");
        ASSERT_TRUE(sent.body.has_value());
        EXPECT_TRUE(sameJson(row.body.json, *sent.body)) << "expected " << row.body.json << "\n    sent " << *sent.body;
        break;
    case ExpectedBody::Kind::filePart: {
        const std::string b = boundaryOf(sent);
        const ExpectedBody& f = row.body;
        EXPECT_EQ(sent.body, "--" + b + "\r\nContent-Disposition: form-data; name=\"" + std::string(f.fieldName) +
                                 "\"; filename=\"" + std::string(f.filename) + "\"\r\nContent-Type: " +
                                 std::string(f.mimeType) + "\r\n\r\n" + std::string(f.data) + "\r\n--" + b +
                                 "--\r\n");
        break;
    }
    case ExpectedBody::Kind::form: {
        const std::string b = boundaryOf(sent);
        ASSERT_TRUE(sent.body.has_value());
        std::string body = *sent.body;
        // The search resumes 3 characters on, past the "{b}" just written. An empty boundary is
        // excluded because it would match at every position.
        for (auto at = body.find(b); !b.empty() && at != std::string::npos; at = body.find(b, at + 3))
            body.replace(at, b.size(), "{b}");
        EXPECT_EQ(body, row.body.json);
        break;
    }
    }

    EXPECT_EQ(sent.headers.value("Accept"), row.raw ? std::nullopt : std::optional<std::string>("application/json"));
    // The session value s1 must be stored before the call runs.
    EXPECT_EQ(sent.headers.value("Cookie"), "nh_session=s1");
    std::vector<std::string> extra;
    for (const auto& [name, value] : sent.headers.fields()) {
        // Headers the client sets itself are skipped; any other must be listed in the row.
        if (name == "Accept" || name == "Accept-Language" || name == "Content-Type" || name == "Cookie") continue;
        extra.push_back(name + ": " + value);
    }
    std::sort(extra.begin(), extra.end());
    EXPECT_EQ(extra, used(row.extraHeaders));
}

std::string rowName(std::string_view api, std::string_view operation, std::size_t index) {
    // "TundoTeamsApi", "list" and 3 give "TeamsApi_list_3".
    if (api.starts_with("Tundo")) api.remove_prefix(5);
    return std::string(api) + "_" + std::string(operation) + "_" + std::to_string(index);
}

std::vector<std::string> tableOperations(std::string_view api) {
    std::vector<std::string> names;
    for (const ApiOperation& operation : apiOperations())
        if (operation.api == api) names.emplace_back(operation.name);
    // Overloads are told apart by their place among the operations of that name.
    std::map<std::string, int> count, seen;
    // Counting comes first so that the first overload gets a number too: list, get, list become
    // list_1, get, list_2.
    for (const auto& name : names) ++count[name];
    for (auto& name : names)
        if (count[name] > 1) name += "_" + std::to_string(++seen[name]);
    return names;
}

void expectRowsCoverOperations(std::span<const std::pair<std::string_view, std::string_view>> rows,
                               std::span<const std::string_view> apis) {
    std::size_t covered = 0;
    for (const auto api : apis) {
        SCOPED_TRACE(api);
        const auto operations = tableOperations(api);
        EXPECT_FALSE(operations.empty()) << "not a domain of the operations table";
        std::vector<std::string> rowOrder;
        for (const auto& [rowApi, operation] : rows) {
            if (rowApi != api) continue;
            ++covered;
            // Adjacent rows of one operation collapse into one entry. Returning to an operation
            // later adds a second entry and fails the comparison.
            if (rowOrder.empty() || rowOrder.back() != operation) rowOrder.emplace_back(operation);
        }
        EXPECT_EQ(rowOrder, operations);
    }
    // Rows of an unlisted domain are skipped in every pass, leaving the count short.
    EXPECT_EQ(covered, rows.size()) << "a row names a domain outside this table";
}

} // namespace tundo::testing
