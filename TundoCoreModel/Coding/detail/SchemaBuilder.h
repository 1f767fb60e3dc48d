#pragma once
// Builds a record's runtime schema from its field list. Included by the
// domain .cpp files (through RecordDefinition.h) and by record templates;
// ordinary users of the records never need it.

#include <memory>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/FastDecoding.h"

namespace tundo::coding {

struct FieldSchema {
    std::string_view name;                    // the member's name
    const Codec* codec = nullptr;
    std::size_t offset = 0;                   // of the member inside the record
    std::array<std::string_view, 4> keys{};   // coding keys read, in lookup order
    std::size_t keyCount = 1;
    std::string_view writeKey;                // coding key written
    bool firstPresent = false;
    bool flatten = false;
    void (*decodeCustom)(const JsonValue&, void*) = nullptr;
    void (*encodeCustom)(const void*, JsonWriter&) = nullptr;
    void (*reset)(void*) = nullptr;           // back to the value-initialised state
    FastDecode decodeFast = nullptr;          // the typed walk; none for departures but keys
    // Of an optional record: makes it present (each member its own default)
    // and gives its address, for the typed walk to fill it directly.
    void* (*emplaceRecord)(void*) = nullptr;
};

struct RecordIndex;

struct RecordSchema {
    std::string_view typeName;
    Direction direction = Direction::both;
    std::vector<FieldSchema> fields;
    // A record coded as one whole value rather than as an object.
    void (*decodeValue)(const JsonValue&, void*) = nullptr;
    void (*encodeValue)(const void*, JsonWriter&) = nullptr;
    // Back to the value-initialised record, after the typed walk gave up.
    void (*resetRecord)(void*) = nullptr;
    // Filled by finalizeSchema: key lookup and the written keys.
    const RecordIndex* index = nullptr;
};

// Checks the field list and builds the key lookup (Schemas.cpp).
void finalizeSchema(RecordSchema& schema);
// Out of line, so that each field's builder stays small.
void appendField(RecordSchema& schema, const FieldSchema& field);

template <class T> struct IsOptional : std::false_type { using Inner = T; };
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Inner = T; };

template <class R> class SchemaBuilder {
public:
    explicit SchemaBuilder(RecordSchema& schema) : schema_(schema) {}

    template <class M, class... Options>
    void operator()(std::string_view name, M R::*member, const Options&... options) {
        FieldSchema field;
        field.name = name;
        field.codec = &codecOf<M>;
        field.offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe_.record.*member)) -
                                                reinterpret_cast<const char*>(&probe_.record));
        field.keys[0] = name;
        field.writeKey = name;
        field.decodeFast = &decodeFastField<M>;
        if constexpr (IsOptional<M>::value && Record<typename IsOptional<M>::Inner>) {
            using Inner = typename IsOptional<M>::Inner;
            field.emplaceRecord = [](void* p) -> void* { return &static_cast<M*>(p)->emplace(BracedDefault<Inner>{}); };
        }
        (apply<M>(field, options), ...);
        appendField(schema_, field);
    }

private:
    template <class M> static void apply(FieldSchema& f, const departures::KeyOption& o) {
        f.keys[0] = o.key;
        f.keyCount = 1;
        f.writeKey = o.key;
    }
    template <class M> static void apply(FieldSchema& f, const departures::EncodeKeyOption& o) {
        f.writeKey = o.key;
    }
    template <class M> static void apply(FieldSchema& f, const departures::FirstPresentOption& o) {
        static_assert(!IsOptional<M>::value, "decodeFirstPresent reads required fields only");
        f.keys = o.keys;
        f.keyCount = o.count;
        f.firstPresent = true;
        f.decodeFast = nullptr;
        f.reset = [](void* p) { *static_cast<M*>(p) = M{}; };
    }
    template <class M> static void apply(FieldSchema& f, const departures::FlattenOption&) {
        static_assert(Record<typename IsOptional<M>::Inner>, "flatten applies to a record field");
        f.flatten = true;
        f.decodeFast = nullptr;
    }
    template <class M, class C> static void apply(FieldSchema& f, const departures::CodecOption<C>&) {
        f.decodeFast = nullptr;
        if constexpr (requires(const JsonValue& v, M& m) { C::decode(v, m); })
            f.decodeCustom = [](const JsonValue& v, void* p) { C::decode(v, *static_cast<M*>(p)); };
        if constexpr (requires(const M& m, JsonWriter& w) { C::encode(m, w); })
            f.encodeCustom = [](const void* p, JsonWriter& w) { C::encode(*static_cast<const M*>(p), w); };
    }

    // Storage shaped like R, never constructed: only member addresses are
    // taken from it, which spares every definition R's constructor and destructor.
    union Probe {
        Probe() {}
        ~Probe() {}
        char none;
        R record;
    };

    RecordSchema& schema_;
    Probe probe_;
};

template <class R> RecordSchema buildSchema(std::string_view typeName) {
    RecordSchema schema;
    schema.typeName = typeName;
    if constexpr (requires { R::codingDirection; }) schema.direction = R::codingDirection;
    if constexpr (std::is_default_constructible_v<R>) {  // not the records that only encode
        schema.resetRecord = [](void* p) {
            R* record = static_cast<R*>(p);
            std::destroy_at(record);
            ::new (static_cast<void*>(record)) R{};
        };
    }
    if constexpr (requires { typename R::CodingValue; }) {
        using C = typename R::CodingValue;
        schema.decodeValue = [](const JsonValue& v, void* p) { C::decode(v, *static_cast<R*>(p)); };
        schema.encodeValue = [](const void* p, JsonWriter& w) { C::encode(*static_cast<const R*>(p), w); };
    }
    {
        SchemaBuilder<R> builder(schema);
        R::codingVisit(builder);
    }
    finalizeSchema(schema);
    return schema;
}

// The schema of R, built once (thread-safe) on first use.
template <class R> const RecordSchema& recordSchema(std::string_view typeName) {
    static const RecordSchema schema = buildSchema<R>(typeName);
    return schema;
}

}  // namespace tundo::coding
