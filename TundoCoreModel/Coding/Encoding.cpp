// The encoder: compact JSON written by a small writer of our own, walking the
// record schemas.

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/CoderInternals.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <string>

namespace tundo::coding {

namespace {

// Throws before anything is written, because appendString checks the whole text before its first
// append.
[[noreturn]] void invalidText() {
    throw EncodingError(EncodingError::Kind::invalidValue, "text that is not valid UTF-8 cannot be encoded");
}

// Copies runs of ordinary bytes in one piece and breaks a run only at a byte that needs escaping.
// For a"b it appends a, then the escaped quote, then b as the final run. Bytes of multi-byte
// characters pass through unchanged.
void appendString(std::string& out, std::string_view text) {
    if (!simdjson::validate_utf8(text.data(), text.size())) invalidText();
    static constexpr char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned is needed: where char is signed, bytes from 0x80 up would be negative, fall
        // below 0x20 and be treated as control characters.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
    out += '"';
}

void appendInt(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Shortest text that reads back as the same double; plain decimal notation
// for ordinary magnitudes, an exponent only for very large or small ones.
void appendDouble(std::string& out, double value) {
    if (!std::isfinite(value))
        throw EncodingError(EncodingError::Kind::invalidValue,
                            "the number " + formatNumber(value) + " cannot be encoded: JSON holds finite numbers only");
    // "-0" would read back as the integer 0: a negative zero keeps its sign as "-0.0".
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[400];
    double magnitude = std::fabs(value);
    // 1e20 is written out in full, while 1e21 becomes 1e+21. A whole number such as 2.0 comes out
    // as 2, without a decimal point.
    auto format = (magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21)) ? std::chars_format::fixed
                                                                               : std::chars_format::scientific;
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    out.append(buffer, result.ptr);
}

void encodeValue(const void* value, const Codec& codec, std::string& out);

void encodeElement(const void* value, const Codec& codec, std::string& out) {
    // Inside lists and maps an absent optional is written as null.
    encodeValue(value, codec, out);
}

// Writes members without the surrounding braces, so a flattened record can add its own to the same
// object. The caller's first flag is shared through that recursion, which keeps commas right even
// when a flattened record writes nothing.
void encodeMembers(const char* base, const RecordSchema& schema, std::string& out, bool& first) {
    const RecordIndex& index = *schema.index;
    const std::size_t fieldCount = schema.fields.size();
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const FieldSchema& field = schema.fields[i];
        const void* fieldValue = base + field.offset;
        const void* value = fieldValue;
        const Codec* codec = field.codec;
        // The optional is unwrapped here, not in encodeValue, which would write null after the key
        // was already out. Only one layer is removed: a present optional holding an empty optional
        // still writes null.
        if (codec->kind == Kind::optional) {
            value = static_cast<const OptionalOps*>(codec->ops)->get(value);
            if (!value) continue;  // absent: left out, never null
            codec = codec->element;
        }
        if (field.flatten) {
            encodeMembers(static_cast<const char*>(value), codec->schema(), out, first);
            continue;
        }
        if (!first) out += ',';
        first = false;
        // The entry at i must belong to field i and already contain the quotes and the colon,
        // since neither is added here.
        out += index.writtenKeys[i];
        try {
            if (field.encodeCustom) {
                JsonWriter writer(out);
                // The custom encoder gets the field itself, still wrapped if it is optional, not
                // the unwrapped value.
                field.encodeCustom(fieldValue, writer);
            } else {
                encodeValue(value, *codec, out);
            }
        } catch (EncodingError& e) {
            // Each level adds its own step while the exception unwinds, so the path builds from
            // the inside out: name, then index 2, then items.
            e.prependKey(field.writeKey);
            throw;
        }
    }
}

void encodeRecord(const void* value, const RecordSchema& schema, std::string& out) {
    if (schema.direction == Direction::decodeOnly)
        throw EncodingError(EncodingError::Kind::notEncodable, std::string(schema.typeName) + " only decodes");
    // This hook replaces the braces and the field walk entirely, so such a record need not be
    // written as an object.
    if (schema.encodeValue) {
        JsonWriter writer(out);
        schema.encodeValue(value, writer);
        return;
    }
    out += '{';
    bool first = true;
    encodeMembers(static_cast<const char*>(value), schema, out, first);
    out += '}';
}

// Carries the loop state through the void pointer of forEach, as the callback captures nothing. It
// lives on the stack of encodeValue.
struct MapEncoding {
    std::string* out;
    const Codec* element;
    bool first;
};

// Picks the cast from codec.kind alone, so value must point to exactly the type the codec
// describes; nothing checks this at run time. Containers and records recurse back into this
// function.
void encodeValue(const void* value, const Codec& codec, std::string& out) {
    switch (codec.kind) {
        case Kind::string: appendString(out, *static_cast<const std::string*>(value)); return;
        case Kind::integer: appendInt(out, *static_cast<const std::int64_t*>(value)); return;
        case Kind::number: appendDouble(out, *static_cast<const double*>(value)); return;
        case Kind::boolean: out += *static_cast<const bool*>(value) ? "true" : "false"; return;
        case Kind::optional: {
            const void* inner = static_cast<const OptionalOps*>(codec.ops)->get(value);
            if (inner) encodeValue(inner, *codec.element, out);
            else out += "null";
            return;
        }
        case Kind::list: {
            auto* ops = static_cast<const ListOps*>(codec.ops);
            std::size_t count = ops->size(value);
            // Elements are reached by byte offset from the first one, so the list must store them
            // contiguously, elementSize bytes apart.
            auto* data = static_cast<const char*>(ops->data(value));
            out += '[';
            for (std::size_t i = 0; i < count; ++i) {
                if (i) out += ',';
                try {
                    encodeElement(data + i * ops->elementSize, *codec.element, out);
                } catch (EncodingError& e) {
                    e.prependIndex(i);
                    throw;
                }
            }
            out += ']';
            return;
        }
        case Kind::map: {
            auto* ops = static_cast<const MapOps*>(codec.ops);
            MapEncoding state{&out, codec.element, true};
            out += '{';
            ops->forEach(value, &state, [](void* context, std::string_view key, const void* element) {
                auto& s = *static_cast<MapEncoding*>(context);
                if (!s.first) *s.out += ',';
                s.first = false;
                try {
                    appendString(*s.out, key);
                    *s.out += ':';
                    encodeElement(element, *s.element, *s.out);
                } catch (EncodingError& e) {
                    e.prependKey(key);
                    throw;
                }
            });
            out += '}';
            return;
        }
        case Kind::record: encodeRecord(value, codec.schema(), out); return;
    }
}

}  // namespace

// Turns name into "name": with the escaping already done. Throws if the key is not valid UTF-8.
std::string quotedKey(std::string_view key) {
    std::string out;
    appendString(out, key);
    out += ':';
    return out;
}

// If encoding throws, the partial text is dropped with the local string, so the caller never sees
// half a document.
std::string encodeJson(const void* value, const Codec& codec) {
    std::string out;
    out.reserve(256);
    encodeValue(value, codec, out);
    return out;
}

// Runs before every value. After a key it only clears the flag, because key() has already placed
// the comma. Otherwise it writes a pending comma and notes that the next sibling needs one: in
// [1,2] the 1 sets needsComma_ and the 2 writes the comma. At top level none is ever pending.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needsComma_) out_ += ',';
    needsComma_ = !nesting_.empty();
}

void JsonWriter::writeNull() {
    separate();
    out_ += "null";
}

void JsonWriter::writeBool(bool value) {
    separate();
    out_ += value ? "true" : "false";
}

void JsonWriter::writeInt64(std::int64_t value) {
    separate();
    appendInt(out_, value);
}

void JsonWriter::writeNumber(double value) {
    separate();
    appendDouble(out_, value);
}

void JsonWriter::writeString(std::string_view text) {
    separate();
    appendString(out_, text);
}

void JsonWriter::beginObject() {
    separate();
    out_ += '{';
    nesting_ += '{';
    needsComma_ = false;
}

// Sets needsComma_ for the member after this one, and afterKey_ so that this member's value gets
// no comma of its own.
void JsonWriter::key(std::string_view key) {
    if (needsComma_) out_ += ',';
    appendString(out_, key);
    out_ += ':';
    needsComma_ = true;
    afterKey_ = true;
}

// Needs a matching beginObject, since popping an empty nesting_ is undefined. The closed object
// counts as a value of its parent, so a comma is due next unless this was the outermost level.
void JsonWriter::endObject() {
    out_ += '}';
    nesting_.pop_back();
    needsComma_ = !nesting_.empty();
}

void JsonWriter::beginArray() {
    separate();
    out_ += '[';
    nesting_ += '[';
    needsComma_ = false;
}

void JsonWriter::endArray() {
    out_ += ']';
    nesting_.pop_back();
    needsComma_ = !nesting_.empty();
}

// Bypasses the writer's state after the separator, which works because encodeValue appends one
// complete value. An absent optional becomes null here.
void JsonWriter::writeWith(const void* value, const Codec& codec) {
    separate();
    encodeValue(value, codec, out_);
}

}  // namespace tundo::coding
