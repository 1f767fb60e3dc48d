#pragma once
// The decoder's typed walk: for each field type, a function that reads the
// parsed document's tape straight into the member. It handles only the plain
// cases (a value of the field's own JSON type, or null for an optional) and
// returns false on anything else; the caller then decodes the whole value
// again by the general walk, which gives the same result or the same error.
// Instantiated where a record's schema is built (SchemaBuilder.h), so the
// record headers stay light.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo::coding {

// simdjson's DOM tape as the typed walk reads it; DecoderTape.h checks
// these constants against the library's.
struct TapeView {
    static constexpr std::uint64_t kValueMask = 0x00FFFFFFFFFFFFFFull;
    static constexpr std::uint64_t kCountMask = 0xFFFFFF;

    const std::uint64_t* words;
    const std::uint8_t* strings;
    const void* document;  // for the general walk

    // '[', '{', '"', 'l' (int64), 'u' (uint64), 'd' (double), 't', 'f', 'n'.
    char type(std::size_t i) const noexcept { return static_cast<char>(words[i] >> 56); }
    std::string_view string(std::size_t i) const noexcept { return stringFrom(stringAt(i)); }
    // Where a string's length and bytes lie in the string buffer.
    const std::uint8_t* stringAt(std::size_t i) const noexcept { return strings + (words[i] & kValueMask); }
    static std::string_view stringFrom(const std::uint8_t* at) noexcept {
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        return {reinterpret_cast<const char*>(at + sizeof length), length};
    }
    std::int64_t int64(std::size_t i) const noexcept { return static_cast<std::int64_t>(words[i + 1]); }
    double number(std::size_t i) const noexcept {
        double d;
        std::memcpy(&d, &words[i + 1], sizeof d);
        return d;
    }
    // Of an array or object: its closing word, and its (saturating) count.
    std::size_t close(std::size_t i) const noexcept { return static_cast<std::uint32_t>(words[i]) - 1; }
    std::size_t count(std::size_t i) const noexcept { return (words[i] >> 32) & kCountMask; }
    std::size_t next(std::size_t i) const noexcept {
        switch (type(i)) {
            case '[':
            case '{': return static_cast<std::uint32_t>(words[i]);
            case 'l':
            case 'u':
            case 'd': return i + 2;
            default: return i + 1;
        }
    }
};

template <class T> struct IsOptionalValue : std::false_type {};
template <class T> struct IsOptionalValue<std::optional<T>> : std::true_type {};

using FastDecode = bool (*)(const TapeView&, std::size_t, void*);

// A record at tape index i (not null): by the typed walk where its schema has
// one, else by the general walk; false where that would fail (Decoding.cpp).
bool decodeRecordFast(const TapeView& tape, std::size_t i, void* out, const RecordSchema& schema);

template <class T> struct FastValue;

// Converts to T{} (aggregate initialisation: each member's own default) for
// a container to build an element from, where emplace() without arguments
// would value-initialise it, zeroing the whole record before the members.
template <class T> struct BracedDefault {
    operator T() const { return T{}; }
};

template <> struct FastValue<std::string> {
    static bool decode(const TapeView& t, std::size_t i, std::string& out) {
        if (t.type(i) != '"') return false;
        out.assign(t.string(i));
        return true;
    }
};

template <> struct FastValue<std::int64_t> {
    // Integers read as doubles, and those past 64 bits, take the general walk.
    static bool decode(const TapeView& t, std::size_t i, std::int64_t& out) {
        if (t.type(i) != 'l') return false;
        out = t.int64(i);
        return true;
    }
};

template <> struct FastValue<double> {
    static bool decode(const TapeView& t, std::size_t i, double& out) {
        const char type = t.type(i);
        if (type == 'd') out = t.number(i);
        else if (type == 'l') out = static_cast<double>(t.int64(i));
        else return false;
        return true;
    }
};

template <> struct FastValue<bool> {
    static bool decode(const TapeView& t, std::size_t i, bool& out) {
        const char type = t.type(i);
        if (type != 't' && type != 'f') return false;
        out = type == 't';
        return true;
    }
};

template <Record T> struct FastValue<T> {
    static bool decode(const TapeView& t, std::size_t i, T& out) {
        return decodeRecordFast(t, i, &out, T::codingSchema());
    }
};

// A value where null is refused (a required field, or an element that is not optional).
template <class T> bool decodeFastPresent(const TapeView& t, std::size_t i, T& out) {
    if constexpr (!IsOptionalValue<T>::value)
        if (t.type(i) == 'n') return false;
    return FastValue<T>::decode(t, i, out);
}

template <class T> struct FastValue<std::optional<T>> {
    // Null leaves it absent: the walk writes each member once, into a fresh value.
    static bool decode(const TapeView& t, std::size_t i, std::optional<T>& out) {
        const char type = t.type(i);
        if (type == 'n') return true;
        if constexpr (std::is_same_v<T, std::string>) {
            if (type != '"') return false;
            out.emplace(t.string(i));
            return true;
        } else if constexpr (Record<T>) {
            return decodeRecordFast(t, i, &out.emplace(BracedDefault<T>{}), T::codingSchema());
        } else {
            return FastValue<T>::decode(t, i, out.emplace());
        }
    }
};

template <class T> struct FastValue<std::vector<T>> {
    static bool decode(const TapeView& t, std::size_t i, std::vector<T>& out) {
        if (t.type(i) != '[') return false;
        const std::size_t end = t.close(i);
        const std::size_t count = t.count(i);
        if (count == TapeView::kCountMask) return false;  // saturated
        out.clear();
        out.reserve(count);
        if constexpr (std::is_same_v<T, std::string>) {
            for (std::size_t j = i + 1; j < end; j = t.next(j)) {
                if (t.type(j) != '"') return false;
                out.emplace_back(t.string(j));
            }
        } else if constexpr (Record<T>) {
            const RecordSchema& schema = T::codingSchema();
            for (std::size_t j = i + 1; j < end; j = t.next(j)) {
                if (t.type(j) == 'n') return false;
                T& element = out.emplace_back(BracedDefault<T>{});
                // A large record's members lie on many cache lines, each first
                // touched by a store: the next element's are fetched while
                // this one is read, instead of one by one as it is written.
                if constexpr (sizeof(T) >= 512)
                    if (out.size() < out.capacity()) {
                        const char* next = reinterpret_cast<const char*>(&element + 1);
                        for (std::size_t line = 0; line < sizeof(T); line += 64) __builtin_prefetch(next + line, 1);
                    }
                if (!decodeRecordFast(t, j, &element, schema)) return false;
            }
        } else {
            for (std::size_t j = i + 1; j < end; j = t.next(j))
                if (!decodeFastPresent(t, j, out.emplace_back())) return false;
        }
        return true;
    }
};

template <class T> struct FastValue<std::map<std::string, T>> {
    static bool decode(const TapeView& t, std::size_t i, std::map<std::string, T>& out) {
        if (t.type(i) != '{') return false;
        const std::size_t end = t.close(i);
        for (std::size_t j = i + 1; j < end; j = t.next(j + 1)) {
            // A repeated key starts over, as in the general walk.
            T& value = out.insert_or_assign(std::string(t.string(j)), T{}).first->second;
            if (!decodeFastPresent(t, j + 1, value)) return false;
        }
        return true;
    }
};

// The typed decoder of a field of type M (null is handled by the caller for
// required fields).
template <class M> bool decodeFastField(const TapeView& t, std::size_t i, void* out) {
    return decodeFastPresent(t, i, *static_cast<M*>(out));
}

}  // namespace tundo::coding
