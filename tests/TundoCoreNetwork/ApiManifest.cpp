// Writes the operations table as JSON, the manifest the stand-in server's
// tests check its routes against (service/test/operations.test.js): one
// object per operation, in the table's order.

#include "TundoCoreNetwork/ApiOperation.h"

#include <boost/json.hpp>

#include <fstream>
#include <iostream>
#include <string>

namespace {

// An empty text stands for a part the operation lacks, so it becomes null: a request without a
// body gets "body": null, not "body": "".
boost::json::value textOrNull(std::string_view text) {
    if (text.empty()) return nullptr;
    return boost::json::string(text);
}

// These names are part of the manifest's format, and rawBytes is written as "raw". The switch has
// no default, so a value outside the three listed falls through to the empty text.
const char* formName(tundo::ApiAnswerForm form) {
    switch (form) {
    case tundo::ApiAnswerForm::envelope: return "envelope";
    case tundo::ApiAnswerForm::bare: return "bare";
    case tundo::ApiAnswerForm::rawBytes: return "raw";
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <manifest.json>\n";
        return 2;
    }
    boost::json::array operations;
    for (const tundo::ApiOperation& operation : tundo::apiOperations()) {
        boost::json::array query;
        for (const auto key : operation.queryKeys()) query.emplace_back(boost::json::string(key));
        operations.emplace_back(boost::json::object{
            {"api", boost::json::string(operation.api)},
            {"name", boost::json::string(operation.name)},
            {"method", boost::json::string(operation.verb)},
            {"path", boost::json::string(operation.path)},
            {"query", std::move(query)},
            {"body", textOrNull(operation.body)},
            {"multipart", operation.multipart},
            {"file", textOrNull(operation.fileField)},
            {"answer", textOrNull(operation.answer)},
            {"form", formName(operation.form)},
            {"idempotencyKey", operation.idempotencyKey},
        });
    }
    // Truncating replaces an earlier manifest instead of adding a second array to it. If the file
    // cannot be opened, the stream is already failed, the write does nothing and the exit code is
    // 1; a wrong argument count gives 2.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << boost::json::serialize(operations) << "\n";
    return out.good() ? 0 : 1;
}
