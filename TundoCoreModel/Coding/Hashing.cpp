// Hashing: a streaming hash that walks the same record schemas as the coders.

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/SchemaBuilder.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tundo::coding {

namespace {

// Reduces a value to a 64-bit hash by walking it with its codec. hashWith starts hashValue, which
// recurses through optionals, lists, maps and records and feeds what it finds to combine or
// combineBytes. Both fold into state_, so the result depends on the order of the calls as well as
// on the values. Equal values must feed equal words, which is why numbers are normalised first.
// finish mixes a copy of the state, so hashing can go on after it.
std::uint64_t mix(std::uint64_t x) noexcept {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

void hashValue(const void* value, const Codec& codec, Hasher& hasher);

struct MapHashing {
    Hasher* hasher;
    const Codec* element;
};

void hashValue(const void* value, const Codec& codec, Hasher& hasher) {
    switch (codec.kind) {
        case Kind::string: {
            const auto& text = *static_cast<const std::string*>(value);
            // The length goes first so that neighbouring texts keep their boundary: "ab", "c"
            // feeds 2, ab, 1, c, while "a", "bc" feeds 1, a, 2, bc.
            hasher.combine(text.size());
            hasher.combineBytes(text.data(), text.size());
            return;
        }
        case Kind::integer: hasher.combine(static_cast<std::uint64_t>(*static_cast<const std::int64_t*>(value))); return;
        case Kind::number: {
            double d = *static_cast<const double*>(value);
            if (d == 0) d = 0;  // 0.0 and -0.0 are equal, so they hash alike
            // NaN has many bit patterns; one stands for them all.
            if (std::isnan(d)) d = std::numeric_limits<double>::quiet_NaN();
            hasher.combine(std::bit_cast<std::uint64_t>(d));
            return;
        }
        case Kind::boolean: hasher.combine(*static_cast<const bool*>(value) ? 1 : 0); return;
        case Kind::optional: {
            const void* inner = static_cast<const OptionalOps*>(codec.ops)->get(value);
            // The presence word keeps an absent integer (0) apart from a present zero (1, then 0).
            hasher.combine(inner ? 1 : 0);
            if (inner) hashValue(inner, *codec.element, hasher);
            return;
        }
        case Kind::list: {
            auto* ops = static_cast<const ListOps*>(codec.ops);
            std::size_t count = ops->size(value);
            auto* data = static_cast<const char*>(ops->data(value));
            hasher.combine(count);
            for (std::size_t i = 0; i < count; ++i) hashValue(data + i * ops->elementSize, *codec.element, hasher);
            return;
        }
        case Kind::map: {
            // std::map visits its entries in key order, so the order in which
            // they arrived plays no part.
            auto* ops = static_cast<const MapOps*>(codec.ops);
            hasher.combine(ops->size(value));
            // The callback captures nothing, so the hasher and the element codec travel through
            // the context pointer.
            MapHashing state{&hasher, codec.element};
            ops->forEach(value, &state, [](void* context, std::string_view key, const void* element) {
                auto& s = *static_cast<MapHashing*>(context);
                s.hasher->combine(key.size());
                s.hasher->combineBytes(key.data(), key.size());
                hashValue(element, *s.element, *s.hasher);
            });
            return;
        }
        case Kind::record: {
            const RecordSchema& schema = codec.schema();
            auto* base = static_cast<const char*>(value);
            // Fields go in schema order without their names; reordering them changes the hash.
            for (const FieldSchema& field : schema.fields) hashValue(base + field.offset, *field.codec, hasher);
            return;
        }
    }
}

}  // namespace

// The added constant matters for zeros: mix(0) is 0, so a zero state would otherwise stay zero
// however many zero values were combined.
void Hasher::combine(std::uint64_t value) noexcept { state_ = mix(state_ ^ (value + 0x9e3779b97f4a7c15ull)); }

void Hasher::combineBytes(const void* data, std::size_t size) noexcept {
    auto* bytes = static_cast<const unsigned char*>(data);
    while (size >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        combine(word);
        bytes += 8;
        size -= 8;
    }
    if (size) {
        // Zero-filled, since fewer than eight bytes are copied. "a" and "a" plus a zero byte give
        // the same word, so callers combine the size beforehand.
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, size);
        combine(word);
    }
}

std::size_t Hasher::finish() const noexcept { return static_cast<std::size_t>(mix(state_)); }

void Hasher::hashWith(const void* value, const Codec& codec) { hashValue(value, codec, *this); }

}  // namespace tundo::coding
