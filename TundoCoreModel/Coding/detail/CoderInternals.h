#pragma once
// For the coder's own sources only: what its parts share. The key tables and
// the plan by which the decoder reads a record's fields (built with the
// schema), and the ASCII key conversion of the decoder's hot path. No JSON
// library here (DecoderTape.h has it).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/SchemaBuilder.h"

namespace tundo::coding {

inline bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// snakeToCamel of an ASCII key into a buffer, for the decoder's hot path.
// Returns the converted length, or npos when the key needs the general path.
inline std::size_t snakeToCamelAscii(std::string_view key, char* buffer, std::size_t capacity) {
    if (key.size() > capacity || !isAscii(key)) return std::string_view::npos;
    std::size_t length = 0;
    bool firstPiece = true;
    std::size_t i = 0;
    while (i < key.size()) {
        if (key[i] == '_') {
            ++i;
            continue;
        }
        std::size_t end = key.find('_', i);
        if (end == std::string_view::npos) end = key.size();
        for (std::size_t j = i; j < end; ++j) {
            char c = key[j];
            if (!firstPiece) c = (j == i) ? asciiUpper(c) : asciiLower(c);
            buffer[length++] = c;
        }
        firstPiece = false;
        i = end;
    }
    if (firstPiece) {  // underscores only: unchanged
        std::memcpy(buffer, key.data(), key.size());
        return key.size();
    }
    return length;
}

inline constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

// Keys are short; their first and last eight bytes and their length tell
// them apart well enough for a table of a few dozen entries.
inline std::uint64_t load8(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

inline std::uint32_t hashKey(std::string_view key) noexcept {
    std::uint64_t head = 0, tail = 0;
    const std::size_t n = key.size();
    if (n >= 8) {
        head = load8(key.data());
        tail = load8(key.data() + n - 8);
    } else {
        for (std::size_t i = 0; i < n; ++i) head |= std::uint64_t(static_cast<unsigned char>(key[i])) << (8 * i);
    }
    std::uint64_t h = (head * 0x9e3779b97f4a7c15ull) ^ (tail + n) * 0xc2b2ae3d27d4eb4full;
    return static_cast<std::uint32_t>(h ^ (h >> 29) ^ (h >> 47));
}

// Equality of two short keys without a library call.
inline bool sameKey(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (load8(a.data() + i) != load8(b.data() + i)) return false;
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// An open-addressing table from key text to slot.
class KeyTable {
public:
    void build(const std::vector<std::pair<std::string_view, std::uint32_t>>& entries) {
        std::size_t capacity = 8;
        while (capacity < entries.size() * 2) capacity *= 2;
        mask_ = static_cast<std::uint32_t>(capacity - 1);
        entries_.assign(capacity, Entry{});
        for (const auto& [key, slot] : entries) {
            std::uint32_t h = hashKey(key);
            std::uint32_t i = h & mask_;
            while (entries_[i].slot != kNoSlot) {
                if (entries_[i].key == key) break;
                i = (i + 1) & mask_;
            }
            entries_[i] = Entry{key, h, slot};
        }
    }

    std::uint32_t find(std::string_view key) const noexcept {
        std::uint32_t h = hashKey(key);
        for (std::uint32_t i = h & mask_;; i = (i + 1) & mask_) {
            const Entry& e = entries_[i];
            if (e.slot == kNoSlot) return kNoSlot;
            if (e.hash == h && sameKey(e.key, key)) return e.slot;
        }
    }

private:
    struct Entry {
        std::string_view key;
        std::uint32_t hash = 0;
        std::uint32_t slot = kNoSlot;
    };
    std::vector<Entry> entries_;
    std::uint32_t mask_ = 0;
};

inline constexpr std::size_t kLongestWordKey = 24;

using KeyWords = std::array<std::uint64_t, 3>;

// Words that tell two keys of the same length (at most kLongestWordKey)
// apart, read with overlapping loads that stay inside the key.
inline KeyWords keyWords(std::string_view key) noexcept {
    const char* p = key.data();
    const std::size_t n = key.size();
    if (n >= 8) return {load8(p), load8(p + n - 8), n > 16 ? load8(p + 8) : 0};
    if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return {head, tail, 0};
    }
    if (n == 0) return {0, 0, 0};
    return {static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[n / 2]),
            static_cast<unsigned char>(p[n - 1])};
}

// Compared in registers: an array compare would go through memory.
inline bool sameKeyWords(const KeyWords& a, const KeyWords& b) noexcept {
    return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
}

// A key as the parser's string buffer holds it (its 32-bit length, then its
// bytes), for the typed walk to compare the first 32 bytes there at once, the
// ones past the key masked off. The buffer's padding keeps those reads
// inside it (checked below against the library's constant).
struct KeyPattern {
    static constexpr std::size_t kBytes = 32;
    alignas(16) std::array<std::uint8_t, kBytes> bytes{0xFF, 0xFF, 0xFF, 0xFF};  // no key is this long
    std::uint32_t mask = 0xF;  // of the bytes that must be equal

    static KeyPattern of(std::string_view key) noexcept {
        KeyPattern pattern;
        const auto length = static_cast<std::uint32_t>(key.size());
        std::memcpy(pattern.bytes.data(), &length, sizeof length);
        std::memcpy(pattern.bytes.data() + sizeof length, key.data(), key.size());
        pattern.mask = static_cast<std::uint32_t>((std::uint64_t{1} << (sizeof length + key.size())) - 1);
        return pattern;
    }
};
static_assert(sizeof(std::uint32_t) + kLongestWordKey < KeyPattern::kBytes);

// The bytes at a key in the string buffer, loaded once for all the patterns
// it is compared with.
struct KeyBytes {
#if defined(__SSE2__)
    __m128i low, high;
    explicit KeyBytes(const std::uint8_t* at) noexcept
        : low(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
          high(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16))) {}
    bool matches(const KeyPattern& p) const noexcept {
        const auto* pattern = reinterpret_cast<const __m128i*>(p.bytes.data());
        const std::uint32_t equal =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_load_si128(pattern)))) |
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_load_si128(pattern + 1)))) << 16;
        return (equal & p.mask) == p.mask;
    }
#else
    const std::uint8_t* at;
    explicit KeyBytes(const std::uint8_t* at) noexcept : at(at) {}
    bool matches(const KeyPattern& p) const noexcept {
        return std::memcmp(at, p.bytes.data(), static_cast<std::size_t>(std::countr_one(p.mask))) == 0;
    }
#endif
};

// A field as the typed walk reads it: where it goes, its typed decoder, and
// the spellings of its key that need no conversion (the snake case one
// first, or "_id").
struct TypedField {
    // The most common fields are written inline; the rest by `decode`.
    enum class Op : std::uint8_t { optionalString, optionalInteger, optionalNumber, optionalBoolean, optionalRecord, other };
    std::uint32_t offset = 0;
    Op op = Op::other;
    FastDecode decode = nullptr;
    // An optional record whose own fields take the typed walk: entered directly.
    void* (*emplaceRecord)(void*) = nullptr;
    const RecordIndex* record = nullptr;
    std::array<KeyPattern, 2> spellings{};
};

// How the decoder reads a field: the common optionals directly, the rest
// through their codecs.
enum class FieldOp : std::uint8_t {
    optionalString, optionalInteger, optionalNumber, optionalBoolean, optionalRecord, optionalValue,
    required, custom, firstPresent, flatten,
};

struct FieldPlan {
    std::uint32_t offset;
    std::uint32_t slot;  // of the field's (first) key
    FieldOp op;
};

struct RecordIndex {
    std::deque<std::string> storage;  // stable addresses for the tables' keys
    KeyTable exact;   // JSON keys known to convert to a coding key
    KeyTable names;   // coding keys themselves, for converted keys
    std::uint32_t slotCount = 0;
    std::vector<std::array<std::uint32_t, 4>> fieldSlots;
    std::vector<std::string> writtenKeys;  // "\"snake_key\":"
    std::vector<FieldPlan> plans;  // one per field, for the decoder's walk
    bool hasFlattened = false;
    // Every field reads one key of its own and field i's slot is i (at most
    // 64): the decoder then marks the keys present in one word and visits
    // only those fields and the ones in mustVisit.
    bool slotPerField = false;
    std::uint64_t mustVisit = 0;  // required, custom, first-present and flattened fields
    std::uint32_t id = 0;  // this schema's place among the per-thread key orders
    // The typed walk: every field read by a typed decoder under one key of its
    // own (slotPerField); requiredFields are the ones that must be present.
    bool typedWalk = false;
    std::uint64_t requiredFields = 0;
    std::vector<TypedField> typedFields;

    std::uint32_t find(std::string_view key) const {
        std::uint32_t slot = exact.find(key);
        if (slot != kNoSlot || key.find('_') == std::string_view::npos) return slot;
        char buffer[128];
        std::size_t length = snakeToCamelAscii(key, buffer, sizeof buffer);
        if (length != std::string_view::npos) return names.find(std::string_view(buffer, length));
        return names.find(TundoCoders::decodingKey(key));
    }
};

// The text of a key as the encoder writes it: "\"key\":" (Encoding.cpp).
std::string quotedKey(std::string_view key);

// Shortest text that reads back as the same double (Decoding.cpp).
std::string formatNumber(double d);

}  // namespace tundo::coding
