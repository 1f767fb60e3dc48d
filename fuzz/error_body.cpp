// The reader of a failed request's body. Oracles: it never throws; a code
// comes only with a message; the body read from a std::string with spare
// capacity (in place) and from a tight copy agree; and what it read is read
// back the same from the canonical body of that shape.

#include "fuzz/FuzzSupport.h"
#include "Platform/SocketIO/SocketIOProtocol.h"
#include "TundoCoreNetwork/ParsedApiErrorBody.h"

#include <optional>
#include <string>

namespace {

using tundo::ParsedApiErrorBody;

std::optional<ParsedApiErrorBody> parsed(const std::optional<std::string>& body) {
    try {
        return ParsedApiErrorBody::parse(body);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("the error body reader never throws", __FILE__, __LINE__, e.what());
    }
}

bool same(const std::optional<ParsedApiErrorBody>& a, const std::optional<ParsedApiErrorBody>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->code == b->code && a->message == b->message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tundo::platform::socketio::jsonQuoted;
    const std::string tight(tundo::fuzz::asText(data, size));
    std::string roomy;
    roomy.reserve(size + 256);
    roomy.assign(tight);

    const auto result = parsed(tight);
    FUZZ_REQUIRE(same(result, parsed(roomy)));
    if (!result) return 0;
    FUZZ_REQUIRE(result->code.has_value() ? result->message.has_value() : true);
    FUZZ_REQUIRE(result->message.has_value());

    // The shapes the result can come from, written canonically.
    std::string canonical;
    if (result->code)
        canonical = "{\"error\":{\"code\":" + jsonQuoted(*result->code) + ",\"message\":" +
                    jsonQuoted(*result->message) + "}}";
    else
        canonical = "{\"detail\":" + jsonQuoted(*result->message) + "}";
    FUZZ_REQUIRE_MSG(same(result, parsed(canonical)), canonical);
    if (result->code) {
        const std::string nested = "{\"detail\":" + canonical + "}";
        FUZZ_REQUIRE_MSG(same(result, parsed(nested)), nested);
    }
    return 0;
}
