/*
 * Turns the body of a failed answer into a code and message by trying two JSON shapes in turn: a
 * top-level error object, then one held under "detail". The private records describe these shapes,
 * and parse returns the first that yields something. An exception while decoding either shape
 * counts as no match.
 */
#include "TundoCoreNetwork/ParsedApiErrorBody.h"

#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

namespace {

// {"ok", "error"}: the envelope's error object in an error answer.
struct ErrorEnvelope {
    std::optional<bool> ok;
    std::optional<ApiError> error;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(ErrorEnvelope, ok, error)
};

// "detail": a text, or an error envelope.
struct Detail {
    std::optional<std::string> text;
    std::optional<ErrorEnvelope> envelope;

    // The JSON type decides: a string fills text, and anything else must decode as an envelope, so
    // a throw here ends in the second catch of parse.
    struct CodingValue {
        static void decode(const coding::JsonValue& value, Detail& out) {
            if (value.type() == coding::JsonValue::Type::string) out.text = std::string(value.getString());
            else out.envelope = value.decode<ErrorEnvelope>();
        }
        // The record only decodes; the coders still ask for both halves.
        static void encode(const Detail&, coding::JsonWriter& writer) { writer.writeNull(); }
    };
    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(Detail, text, envelope)
};

struct DetailWrapper {
    Detail detail;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(DetailWrapper, detail)
};

TUNDO_DEFINE_RECORDS(ErrorEnvelope, Detail, DetailWrapper)

} // namespace

std::optional<ParsedApiErrorBody> ParsedApiErrorBody::parse(const std::optional<std::string>& body) {
    if (!body) return std::nullopt;
    try {
        auto envelope = TundoCoders::decode<ErrorEnvelope>(*body);
        // A body that decodes but holds no error falls through to the second shape, as one that
        // throws does.
        if (envelope.error) return ParsedApiErrorBody{envelope.error->code, envelope.error->message};
    } catch (const std::exception&) {
        // Not this shape; try the other.
    }
    try {
        auto wrapper = TundoCoders::decode<DetailWrapper>(*body);
        // {"detail": "Not found"} gives no code and the message "Not found"; an empty text still
        // counts as a message.
        if (wrapper.detail.text) return ParsedApiErrorBody{std::nullopt, wrapper.detail.text};
        if (wrapper.detail.envelope && wrapper.detail.envelope->error)
            return ParsedApiErrorBody{wrapper.detail.envelope->error->code, wrapper.detail.envelope->error->message};
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace tundo
