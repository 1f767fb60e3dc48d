// The values handed to custom codecs: one element of the parsed document,
// read by the decoder's own readers.

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/DecoderTape.h"

#include <simdjson.h>

#include <string>

namespace tundo::coding {

// Reads one parsed element as the type that a custom codec asks for. The getters and decodeInto
// first deal with a missing value, then rebuild the element through JsonValueAccess, find its
// place on the tape and leave the type checks to the decoder's readers. The value only refers to
// the parsed document, so it and the view from getString must not outlive that document.
std::string_view JsonValue::getString() const {
    if (type_ == Type::missing) throw DecodingError(DecodingError::Kind::keyNotFound, "no value");
    std::size_t index = 0;
    Tape tape = Tape::of(JsonValueAccess::element(*this), index);
    if (tape.type(index) != '"') mismatch("a string", tape.type(index));
    return tape.string(index);
}

// A double with a whole value is accepted too: 3.0 gives 3, while 3.5 throws.
std::int64_t JsonValue::getInt64() const {
    if (type_ == Type::missing) throw DecodingError(DecodingError::Kind::keyNotFound, "no value");
    std::size_t index = 0;
    Tape tape = Tape::of(JsonValueAccess::element(*this), index);
    return integerAt(tape, index);
}

// Integers are converted, so those beyond 2^53 may be rounded.
double JsonValue::getDouble() const {
    if (type_ == Type::missing) throw DecodingError(DecodingError::Kind::keyNotFound, "no value");
    std::size_t index = 0;
    Tape tape = Tape::of(JsonValueAccess::element(*this), index);
    return numberAt(tape, index);
}

bool JsonValue::getBool() const {
    if (type_ == Type::missing) throw DecodingError(DecodingError::Kind::keyNotFound, "no value");
    std::size_t index = 0;
    Tape tape = Tape::of(JsonValueAccess::element(*this), index);
    return booleanAt(tape, index);
}

std::string JsonValue::json() const {
    // Empty text marks a missing value; a null that is present gives "null".
    if (type_ == Type::missing) return {};
    return simdjson::minify(JsonValueAccess::element(*this));
}

void JsonValue::decodeInto(void* out, const Codec& codec) const {
    if (type_ == Type::missing) {
        // out is left untouched, so the caller must pass an optional that is already empty.
        if (codec.kind == Kind::optional) return;
        throw DecodingError(DecodingError::Kind::keyNotFound, "no value for a required key");
    }
    std::size_t index = 0;
    Tape tape = Tape::of(JsonValueAccess::element(*this), index);
    decodeElement(tape, index, out, codec);
}

}  // namespace tundo::coding
