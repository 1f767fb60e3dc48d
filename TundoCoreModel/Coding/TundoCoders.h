#pragma once
// The shared JSON coders of the records, and what a record needs to declare
// itself. Every record header includes this one, so it stays light: no JSON
// library, no heavy templates. The coding itself lives in the sources beside
// this header (CodingErrors, KeyConversions, Schemas, Decoding, JsonValue,
// Encoding, Hashing) and walks a per-record schema built from the record's
// field list.
//
// Declaring a record (see TundoCoreModel/README.md):
//
//   struct TaskLocation {
//       std::optional<std::string> address;
//       std::optional<double> lat;
//       TUNDO_RECORD(TaskLocation, address, lat)
//   };
//
// and, in the domain's .cpp, TUNDO_DEFINE_RECORDS(TaskLocation, ...) from
// "TundoCoreModel/Coding/RecordDefinition.h".

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "TundoCoreModel/Coding/detail/Preprocessor.h"

namespace tundo {

// A coding failure with the coding path where it happened; the path grows as
// the error travels outwards through containers.
class CodingPathError : public std::exception {
public:
    std::string path() const;
    const std::string& detail() const noexcept { return detail_; }
    const char* what() const noexcept override { return what_.c_str(); }

    void prependKey(std::string_view key);
    void prependIndex(std::size_t index);

protected:
    // what(): "<action> at <path>: <summary>".
    CodingPathError(const char* action, std::string summary, std::string detail);

private:
    void rebuild();

    const char* action_;
    std::string summary_;
    std::string detail_;
    std::vector<std::string> reversedPath_;
    std::string what_;
};

// A JSON text that does not fit the expected type. path() is the coding path
// of the fault ("tasks[3].urgent"; map keys and the coding keys of fields as
// the record names them), kind() the sort of fault.
class DecodingError : public CodingPathError {
public:
    enum class Kind {
        dataCorrupted,  // not JSON, or a value that cannot be represented (3.5 for an integer)
        keyNotFound,    // a required field's key is missing
        valueNotFound,  // a required field (or list element) is null
        typeMismatch,   // a value of another JSON type
    };

    DecodingError(Kind kind, std::string detail);

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

std::string_view toString(DecodingError::Kind kind) noexcept;

// A value that JSON cannot hold (a non-finite number, text that is not
// UTF-8) or a record that only decodes.
class EncodingError : public CodingPathError {
public:
    enum class Kind { invalidValue, notEncodable };

    EncodingError(Kind kind, std::string detail);

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

namespace coding {

enum class Kind : std::uint8_t { string, integer, number, boolean, optional, list, map, record };
enum class Direction : std::uint8_t { both, decodeOnly, encodeOnly };

struct RecordSchema;

// How one C++ type is coded. Containers point at their element's codec and at
// a few type-specific operations; records at their schema.
struct Codec {
    Kind kind;
    const Codec* element = nullptr;
    const void* ops = nullptr;
    const RecordSchema& (*schema)() = nullptr;
};

struct OptionalOps {
    void* (*emplace)(void*);
    const void* (*get)(const void*);  // nullptr when absent
};

struct ListOps {
    void (*clearAndReserve)(void*, std::size_t);
    void* (*append)(void*);  // a value-initialised element at the end
    std::size_t (*size)(const void*);
    const void* (*data)(const void*);
    std::size_t elementSize;
};

struct MapOps {
    void* (*assign)(void*, std::string_view key);  // fresh value under key (a repeated key starts over)
    std::size_t (*size)(const void*);
    void (*forEach)(const void*, void* context,
                    void (*visit)(void* context, std::string_view key, const void* value));
};

class JsonWriter;
class JsonValue;
class Hasher;

// One JSON value handed to a custom codec, or the absence of one (a missing key).
class JsonValue {
public:
    enum class Type : std::uint8_t {
        missing, null, string, integer, unsignedInteger, number, boolean, array, object
    };

    JsonValue() = default;

    Type type() const noexcept { return type_; }
    bool isMissing() const noexcept { return type_ == Type::missing; }
    bool isNull() const noexcept { return type_ == Type::null; }

    // Each throws DecodingError (typeMismatch, or dataCorrupted for an
    // integer out of range) when the value is not of that kind.
    std::string_view getString() const;
    std::int64_t getInt64() const;
    double getDouble() const;
    bool getBool() const;

    // The value's JSON text, compact.
    std::string json() const;

    // Decodes the value as T by the common rules.
    template <class T> T decode() const;
    void decodeInto(void* out, const Codec& codec) const;

private:
    friend struct JsonValueAccess;
    alignas(8) std::array<unsigned char, 16> raw_{};
    Type type_ = Type::missing;
};

// Writes compact JSON into a string; custom codecs write one value with it.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void writeNull();
    void writeBool(bool value);
    void writeInt64(std::int64_t value);
    void writeNumber(double value);  // EncodingError for NaN and infinities
    void writeString(std::string_view text);  // EncodingError for text that is not UTF-8
    void beginObject();
    void key(std::string_view key);  // written as given, no conversion
    void endObject();
    void beginArray();
    void endArray();

    template <class T> void write(const T& value);
    void writeWith(const void* value, const Codec& codec);

private:
    void separate();

    std::string& out_;
    std::string nesting_;  // one byte per open container: '{' or '['
    bool needsComma_ = false;
    bool afterKey_ = false;
};

// A streaming hash: nested records feed the same hasher, so a record that
// wraps one other record can hash exactly as that record.
class Hasher {
public:
    void combine(std::uint64_t value) noexcept;
    void combineBytes(const void* data, std::size_t size) noexcept;
    std::size_t finish() const noexcept;

    template <class T> void hash(const T& value);
    void hashWith(const void* value, const Codec& codec);

private:
    std::uint64_t state_ = 0x243f6a8885a308d3ull;
};

// ---- Codecs of the supported C++ types -----------------------------------

template <class T> struct CodecFor {
    static_assert(sizeof(T) == 0,
                  "no JSON coding for this type: use std::string, std::int64_t, double, bool, "
                  "std::optional, std::vector, std::map<std::string, V> or a TUNDO_RECORD");
};

template <class T>
concept Record = requires { T::codingSchema(); };

template <class T> inline constexpr const Codec& codecOf = CodecFor<T>::value;

template <> struct CodecFor<std::string> { static constexpr Codec value{Kind::string}; };
template <> struct CodecFor<std::int64_t> { static constexpr Codec value{Kind::integer}; };
template <> struct CodecFor<double> { static constexpr Codec value{Kind::number}; };
template <> struct CodecFor<bool> { static constexpr Codec value{Kind::boolean}; };

template <class T> struct OptionalOpsFor {
    static void* emplace(void* p) { return &static_cast<std::optional<T>*>(p)->emplace(); }
    static const void* get(const void* p) {
        auto& o = *static_cast<const std::optional<T>*>(p);
        return o ? &*o : nullptr;
    }
    static constexpr OptionalOps value{&emplace, &get};
};

template <class T> struct CodecFor<std::optional<T>> {
    static constexpr Codec value{Kind::optional, &CodecFor<T>::value, &OptionalOpsFor<T>::value};
};

template <class T> struct ListOpsFor {
    static void clearAndReserve(void* p, std::size_t n) {
        auto& v = *static_cast<std::vector<T>*>(p);
        v.clear();
        v.reserve(n);
    }
    static void* append(void* p) { return &static_cast<std::vector<T>*>(p)->emplace_back(); }
    static std::size_t size(const void* p) { return static_cast<const std::vector<T>*>(p)->size(); }
    static const void* data(const void* p) { return static_cast<const std::vector<T>*>(p)->data(); }
    static constexpr ListOps value{&clearAndReserve, &append, &size, &data, sizeof(T)};
};

template <class T> struct CodecFor<std::vector<T>> {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element storage to code into");
    static constexpr Codec value{Kind::list, &CodecFor<T>::value, &ListOpsFor<T>::value};
};

template <class T> struct MapOpsFor {
    using Map = std::map<std::string, T>;
    static void* assign(void* p, std::string_view key) {
        auto result = static_cast<Map*>(p)->insert_or_assign(std::string(key), T{});
        return &result.first->second;
    }
    static std::size_t size(const void* p) { return static_cast<const Map*>(p)->size(); }
    static void forEach(const void* p, void* context,
                        void (*visit)(void*, std::string_view, const void*)) {
        for (const auto& [key, value] : *static_cast<const Map*>(p)) visit(context, key, &value);
    }
    static constexpr MapOps value{&assign, &size, &forEach};
};

template <class T> struct CodecFor<std::map<std::string, T>> {
    static constexpr Codec value{Kind::map, &CodecFor<T>::value, &MapOpsFor<T>::value};
};

template <Record T> struct CodecFor<T> {
    static constexpr Codec value{Kind::record, nullptr, nullptr, &T::codingSchema};
};

// ---- Whether a type may be encoded or decoded at all ---------------------

template <class T> struct Directions {
    static constexpr bool decodes = true;
    static constexpr bool encodes = true;
};
template <Record T> struct Directions<T> {
    static constexpr Direction direction = [] {
        if constexpr (requires { T::codingDirection; }) return T::codingDirection;
        else return Direction::both;
    }();
    static constexpr bool decodes = direction != Direction::encodeOnly;
    static constexpr bool encodes = direction != Direction::decodeOnly;
};
template <class T> struct Directions<std::optional<T>> : Directions<T> {};
template <class T> struct Directions<std::vector<T>> : Directions<T> {};
template <class T> struct Directions<std::map<std::string, T>> : Directions<T> {};

// ---- The runtime entry points (Decoding.cpp, Encoding.cpp) ----------------

void decodeJson(std::string_view json, void* out, const Codec& codec);
// The same for a text after which `readableBeyond` more bytes may be read:
// with enough of them the parser reads the text in place instead of copying
// it into a padded buffer first.
void decodeJson(std::string_view json, std::size_t readableBeyond, void* out, const Codec& codec);
// A std::string's spare capacity is such readable room.
inline void decodeJson(const std::string& json, void* out, const Codec& codec) {
    decodeJson(json, json.capacity() - json.size(), out, codec);
}
inline void decodeJson(const char* json, void* out, const Codec& codec) {
    decodeJson(std::string_view(json), out, codec);
}
std::string encodeJson(const void* value, const Codec& codec);

// ---- Departures, used inside TUNDO_RECORD ---------------------------------

namespace departures {

// The field is coded under another coding key in both directions (still
// converted like every key: key("savedSearches") travels as saved_searches).
struct KeyOption { std::string_view key; };
constexpr KeyOption key(std::string_view k) { return {k}; }

// The field is written under this coding key; reading is unchanged.
struct EncodeKeyOption { std::string_view key; };
constexpr EncodeKeyOption encodeKey(std::string_view k) { return {k}; }

// The field is read from the first of several coding keys under which a
// value decodes, each tried as a required field; when all fail, the failure
// of the first key is reported.
struct FirstPresentOption {
    std::array<std::string_view, 4> keys{};
    std::size_t count = 0;
};
template <class... K>
constexpr FirstPresentOption decodeFirstPresent(std::string_view first, K... more) {
    static_assert(sizeof...(K) < 4, "at most four alternative keys");
    return {{first, std::string_view(more)...}, 1 + sizeof...(K)};
}

// The field (a record) is coded with its fields written flat into the
// enclosing object instead of as a nested object.
struct FlattenOption {};
inline constexpr FlattenOption flatten{};

// The field is read and/or written by Codec's static functions
//   static void decode(const tundo::coding::JsonValue&, FieldType&);
//   static void encode(const FieldType&, tundo::coding::JsonWriter&);
// (either may be left out; the common rules then apply in that direction).
// decode is also called when the key is missing (JsonValue::isMissing()).
template <class C> struct CodecOption {};
template <class C> constexpr CodecOption<C> codec() { return {}; }

}  // namespace departures

}  // namespace coding

// Streaming hash of any codable value; equal values hash alike.
template <class T> std::size_t hashValue(const T& value) {
    coding::Hasher hasher;
    hasher.hash(value);
    return hasher.finish();
}

struct RecordHash {
    template <class T> std::size_t operator()(const T& value) const { return hashValue(value); }
};

// The shared coders: snake_case on the wire, camelCase in the records.
struct TundoCoders {
    static std::string camelToSnake(std::string_view key);
    static std::string snakeToCamel(std::string_view key);
    // The decoder's key rule: "_id" reads as "id", every other key through snakeToCamel.
    static std::string decodingKey(std::string_view jsonKey);

    // Decodes T from a JSON text; throws DecodingError.
    template <class T> static T decode(std::string_view json) { return decodeText<T>(json); }
    template <class T> static T decode(const std::string& json) { return decodeText<T>(json); }
    template <class T> static T decode(const char* json) { return decodeText<T>(std::string_view(json)); }

    // Encodes T as compact JSON text; throws EncodingError.
    template <class T> static std::string encode(const T& value) {
        static_assert(coding::Directions<T>::encodes, "this record only decodes");
        return coding::encodeJson(&value, coding::codecOf<T>);
    }

private:
    template <class T, class Text> static T decodeText(const Text& json) {
        static_assert(coding::Directions<T>::decodes, "this record only encodes");
        T value{};
        coding::decodeJson(json, &value, coding::codecOf<T>);
        return value;
    }
};

template <class T> T coding::JsonValue::decode() const {
    T value{};
    decodeInto(&value, codecOf<T>);
    return value;
}

template <class T> void coding::JsonWriter::write(const T& value) { writeWith(&value, codecOf<T>); }

template <class T> void coding::Hasher::hash(const T& value) { hashWith(&value, codecOf<T>); }

}  // namespace tundo

template <tundo::coding::Record T> struct std::hash<T> {
    std::size_t operator()(const T& value) const { return tundo::hashValue(value); }
};

// ---- Declaring a record ---------------------------------------------------
//
// TUNDO_RECORD(Type, field, field, (field, option...), ...) goes last inside
// the struct; it lists every member in declaration order (checked where the
// record is defined) and gives the record its equality. Options are the
// departures above: key("..."), encodeKey("..."), decodeFirstPresent("a", "b"),
// flatten, codec<C>(). A record that codes as one whole value (not as an
// object) also declares `using CodingValue = C;` with
//   static void decode(const JsonValue&, Type&); static void encode(const Type&, JsonWriter&);
// A record that codes in one direction only declares
//   static constexpr auto codingDirection = tundo::coding::Direction::decodeOnly; (or encodeOnly)

#define TUNDO_DETAIL_RECORD_BODY(Type, ...)                                                     \
public:                                                                                         \
    using CodingSelf = Type;                                                                    \
    static constexpr std::size_t codingFieldCount = TUNDO_PP_COUNT(__VA_ARGS__);                \
    template <class CodingVisitor> static void codingVisit(CodingVisitor& codingVisitor) {      \
        using namespace ::tundo::coding::departures;                                            \
        TUNDO_PP_FOR_EACH(TUNDO_DETAIL_FIELD, __VA_ARGS__)                                      \
    }                                                                                           \
    [[maybe_unused]] friend bool operator==(const Type&, const Type&) = default;

#define TUNDO_RECORD(Type, ...)                                                                 \
    TUNDO_DETAIL_RECORD_BODY(Type, __VA_ARGS__)                                                 \
    static const ::tundo::coding::RecordSchema& codingSchema();

// For class templates (ApiEnvelope<T>): the schema is built where it is used;
// include "TundoCoreModel/Coding/detail/SchemaBuilder.h" first.
#define TUNDO_RECORD_TEMPLATE(Type, ...)                                                        \
    TUNDO_DETAIL_RECORD_BODY(Type, __VA_ARGS__)                                                 \
    static const ::tundo::coding::RecordSchema& codingSchema() {                                \
        return ::tundo::coding::recordSchema<CodingSelf>(#Type);                                \
    }

#define TUNDO_DETAIL_FIELD(x) TUNDO_PP_CAT(TUNDO_DETAIL_FIELD_, TUNDO_PP_IS_PAREN(x))(x)
#define TUNDO_DETAIL_FIELD_0(name) codingVisitor(#name, &CodingSelf::name);
#define TUNDO_DETAIL_FIELD_1(x) TUNDO_DETAIL_FIELD_WITH x
#define TUNDO_DETAIL_FIELD_WITH(name, ...) \
    codingVisitor(#name, &CodingSelf::name __VA_OPT__(, ) __VA_ARGS__);
