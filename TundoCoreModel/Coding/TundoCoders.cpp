// The shared coders: the one place that knows the JSON library. Decoding
// parses with simdjson's DOM and walks the record schemas; encoding writes
// compact JSON with a small writer of our own; hashing walks the same schemas.

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Text/UnicodeText.h"

#include <simdjson.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "TundoCoreModel/Coding/detail/DecoderChecks.h"
#include "TundoCoreModel/Coding/detail/SchemaBuilder.h"

namespace dom = simdjson::dom;

namespace tundo {

// ---- Errors ----------------------------------------------------------------

namespace {

std::string joinPath(const std::vector<std::string>& reversed) {
    std::string path;
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        if (!path.empty() && (*it)[0] != '[') path += '.';
        path += *it;
    }
    return path;
}

std::string indexComponent(std::size_t index) { return "[" + std::to_string(index) + "]"; }

}  // namespace

std::string_view toString(DecodingError::Kind kind) noexcept {
    switch (kind) {
        case DecodingError::Kind::dataCorrupted: return "data corrupted";
        case DecodingError::Kind::keyNotFound: return "key not found";
        case DecodingError::Kind::valueNotFound: return "value not found";
        case DecodingError::Kind::typeMismatch: return "type mismatch";
    }
    return "decoding error";
}

CodingPathError::CodingPathError(const char* action, std::string summary, std::string detail)
    : action_(action), summary_(std::move(summary)), detail_(std::move(detail)) {
    rebuild();
}

std::string CodingPathError::path() const { return joinPath(reversedPath_); }

void CodingPathError::prependKey(std::string_view key) {
    reversedPath_.emplace_back(key);
    rebuild();
}

void CodingPathError::prependIndex(std::size_t index) {
    reversedPath_.push_back(indexComponent(index));
    rebuild();
}

void CodingPathError::rebuild() {
    what_ = action_;
    if (!reversedPath_.empty()) what_ += " at " + path();
    what_ += ": " + summary_;
}

namespace {
std::string decodingSummary(DecodingError::Kind kind, const std::string& detail) {
    std::string summary(toString(kind));
    if (!detail.empty()) summary += ": " + detail;
    return summary;
}
}  // namespace

DecodingError::DecodingError(Kind kind, std::string detail)
    : CodingPathError("decoding failed", decodingSummary(kind, detail), detail), kind_(kind) {}

EncodingError::EncodingError(Kind kind, std::string detail)
    : CodingPathError("encoding failed", detail, detail), kind_(kind) {}

// ---- Key conversions -------------------------------------------------------

namespace {

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}


using text::firstScalar;
using text::graphemes;
using text::toUtf16;
using text::toUtf8;

using CaseMap = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::u16string mapCase(std::u16string_view s, CaseMap map) {
    std::u16string out(s.size() * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = map(out.data(), static_cast<int32_t>(out.size()), s.data(),
                         static_cast<int32_t>(s.size()), "", &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::u16string toUpper(std::u16string_view s) { return mapCase(s, &u_strToUpper); }
std::u16string toLower(std::u16string_view s) { return mapCase(s, &u_strToLower); }


bool isUppercaseCharacter(std::u16string_view character) {
    auto first = static_cast<UChar32>(firstScalar(character));
    std::size_t units = U16_LENGTH(first);
    if (units == character.size() && u_hasBinaryProperty(first, UCHAR_UPPERCASE)) return true;
    if (toUpper(character) != character) return false;
    return u_hasBinaryProperty(first, UCHAR_CASED) || toLower(character) != character;
}

std::string camelToSnakeUnicode(std::string_view key) {
    std::u16string text = toUtf16(key);
    std::u16string out;
    for (std::u16string_view character : graphemes(text)) {
        if (isUppercaseCharacter(character)) {
            if (!out.empty()) out += u'_';
            out += toLower(character);
        } else {
            out += character;
        }
    }
    return toUtf8(out);
}

std::string capitalisedUnicode(std::string_view piece) {
    std::u16string text = toUtf16(piece);
    auto characters = graphemes(text);
    if (characters.empty()) return std::string(piece);
    std::u16string out = toUpper(characters.front());
    out += toLower(std::u16string_view(text).substr(characters.front().size()));
    return toUtf8(out);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// snakeToCamel of an ASCII key into a buffer, for the decoder's hot path.
// Returns the converted length, or npos when the key needs the general path.
std::size_t snakeToCamelAscii(std::string_view key, char* buffer, std::size_t capacity) {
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

}  // namespace

std::string TundoCoders::camelToSnake(std::string_view key) {
    if (!isAscii(key)) return camelToSnakeUnicode(key);
    std::string out;
    out.reserve(key.size() + 4);
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') {
            if (!out.empty()) out += '_';
            out += asciiLower(c);
        } else {
            out += c;
        }
    }
    return out;
}

std::string TundoCoders::snakeToCamel(std::string_view key) {
    if (key.find('_') == std::string_view::npos) return std::string(key);
    std::vector<std::string_view> pieces;
    std::size_t i = 0;
    while (i <= key.size()) {
        std::size_t end = key.find('_', i);
        if (end == std::string_view::npos) end = key.size();
        if (end > i) pieces.push_back(key.substr(i, end - i));
        i = end + 1;
    }
    if (pieces.empty()) return std::string(key);
    std::string out(pieces.front());
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        std::string_view piece = pieces[p];
        if (isAscii(piece)) {
            out += asciiUpper(piece.front());
            for (char c : piece.substr(1)) out += asciiLower(c);
        } else {
            out += capitalisedUnicode(piece);
        }
    }
    return out;
}

std::string TundoCoders::decodingKey(std::string_view jsonKey) {
    if (jsonKey == "_id") return "id";
    return snakeToCamel(jsonKey);
}

// ---- Schemas ---------------------------------------------------------------

namespace coding {

namespace {

constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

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

std::string quotedKey(std::string_view key);

constexpr std::size_t kLongestWordKey = 24;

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

}  // namespace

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

namespace {

std::atomic<std::uint32_t> nextIndexId{0};

// What a thread remembers about one record type, made on first use.
template <class T, class... Args>
T& perThreadFor(const RecordIndex& index, Args&&... args) {
    thread_local std::vector<std::unique_ptr<T>> items;
    if (index.id >= items.size()) items.resize(index.id + 1);
    auto& item = items[index.id];
    if (!item) item = std::make_unique<T>(std::forward<Args>(args)...);
    return *item;
}

// The objects of one record type in an answer nearly always list their keys
// in the same order, so each thread remembers, per type, which key followed
// each field's key the last time; a key that matches the remembered one skips
// the table lookup. Only keys that fit an entry are remembered.
class KeyOrder {
public:
    explicit KeyOrder(std::uint32_t slotCount)
        : slotCount_(slotCount), entries_(slotCount + kUnknownEntries + 1) {}

    // The slot of the next member's key; `previous` carries the entry of the
    // member before it (start() for the first one). Each entry remembers the
    // last two keys that followed it, so a key that alternates between two
    // successors (an optional member sent by some objects) is still found.
    [[gnu::always_inline]] std::uint32_t find(const RecordIndex& index, std::uint32_t& previous,
                                              std::string_view key) {
        if (key.size() <= kLongest) {
            const Entry& from = entries_[previous];
            const Words words = wordsOf(key);
            for (std::uint32_t predicted : {from.next, from.other}) {
                if (predicted == kNone) break;
                const Entry& entry = entries_[predicted];
                if (entry.length == key.size() && sameWords(entry.words, words)) {
                    previous = predicted;
                    return predicted < slotCount_ ? predicted : kNoSlot;
                }
            }
        }
        return lookUp(index, previous, key);
    }

    std::uint32_t start() const noexcept { return static_cast<std::uint32_t>(entries_.size() - 1); }

private:
    [[gnu::noinline]] std::uint32_t lookUp(const RecordIndex& index, std::uint32_t& previous, std::string_view key) {
        std::uint32_t slot = index.find(key);
        std::uint32_t at = slot != kNoSlot ? slot : slotCount_ + unknownEntry(key);
        Entry& entry = entries_[at];
        if (key.size() <= kLongest) {
            entry.words = wordsOf(key);
            entry.length = static_cast<std::uint32_t>(key.size());
            Entry& from = entries_[previous];
            if (from.next != at) {
                from.other = from.next;
                from.next = at;
            }
        }
        previous = at;
        return slot;
    }

    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t kUnknownEntries = 8;  // keys that lead to no field
    static constexpr std::size_t kLongest = 24;          // longer keys are not remembered

    using Words = KeyWords;
    static Words wordsOf(std::string_view key) noexcept { return keyWords(key); }
    static bool sameWords(const Words& a, const Words& b) noexcept { return sameKeyWords(a, b); }

    static std::uint32_t unknownEntry(std::string_view key) noexcept {
        return (static_cast<unsigned char>(key.empty() ? 0 : key[0]) ^ static_cast<std::uint32_t>(key.size())) &
               (kUnknownEntries - 1);
    }

    struct Entry {
        Words words{};
        std::uint32_t length = kNone;  // matches no key until one is stored
        std::uint32_t next = kNone;    // the entry of the key that followed this one last
        std::uint32_t other = kNone;   // and of the one before it, if another
    };

    std::uint32_t slotCount_;
    std::vector<Entry> entries_;  // one per slot, then the unknown keys, then the start
};

KeyOrder& keyOrderFor(const RecordIndex& index) { return perThreadFor<KeyOrder>(index, index.slotCount); }

}  // namespace

void appendField(RecordSchema& schema, const FieldSchema& field) { schema.fields.push_back(field); }

void finalizeSchema(RecordSchema& schema) {
    auto* index = new RecordIndex();  // lives as long as the process, like the schema
    index->id = nextIndexId.fetch_add(1, std::memory_order_relaxed);
    std::vector<std::pair<std::string_view, std::uint32_t>> exactEntries, nameEntries;
    std::vector<std::string_view> slotNames;

    auto slotFor = [&](std::string_view codingKey) -> std::uint32_t {
        for (std::uint32_t s = 0; s < slotNames.size(); ++s)
            if (slotNames[s] == codingKey) return s;
        slotNames.push_back(codingKey);
        return static_cast<std::uint32_t>(slotNames.size() - 1);
    };

    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
        const FieldSchema& field = schema.fields[i];
        if (i > 0 && field.offset <= schema.fields[i - 1].offset)
            throw std::logic_error(std::string(schema.typeName) + ": the field list must follow the declaration order (" +
                                   std::string(field.name) + ")");
        for (std::size_t j = 0; j < i; ++j)
            if (schema.fields[j].name == field.name)
                throw std::logic_error(std::string(schema.typeName) + ": field listed twice: " + std::string(field.name));
        std::array<std::uint32_t, 4> slots{kNoSlot, kNoSlot, kNoSlot, kNoSlot};
        for (std::size_t k = 0; k < field.keyCount; ++k) slots[k] = slotFor(field.keys[k]);
        index->fieldSlots.push_back(slots);
        FieldOp op = FieldOp::required;
        if (field.flatten) op = FieldOp::flatten;
        else if (field.firstPresent) op = FieldOp::firstPresent;
        else if (field.decodeCustom) op = FieldOp::custom;
        else if (field.codec == &codecOf<std::optional<std::string>>) op = FieldOp::optionalString;
        else if (field.codec == &codecOf<std::optional<std::int64_t>>) op = FieldOp::optionalInteger;
        else if (field.codec == &codecOf<std::optional<double>>) op = FieldOp::optionalNumber;
        else if (field.codec == &codecOf<std::optional<bool>>) op = FieldOp::optionalBoolean;
        else if (field.codec->kind == Kind::optional && field.codec->element->kind == Kind::record)
            op = FieldOp::optionalRecord;
        else if (field.codec->kind == Kind::optional) op = FieldOp::optionalValue;
        if (i < 64 && (op == FieldOp::required || op == FieldOp::custom || op == FieldOp::firstPresent ||
                       op == FieldOp::flatten))
            index->mustVisit |= std::uint64_t{1} << i;
        if (field.offset > std::numeric_limits<std::uint32_t>::max())
            throw std::logic_error(std::string(schema.typeName) + ": record too large");
        // Flattened fields read no key of their own: any slot will do.
        index->plans.push_back(FieldPlan{static_cast<std::uint32_t>(field.offset), slots[0] == kNoSlot ? 0 : slots[0], op});
        index->writtenKeys.push_back(quotedKey(TundoCoders::camelToSnake(field.writeKey)));
        if (field.flatten) index->hasFlattened = true;
    }
    index->slotCount = static_cast<std::uint32_t>(slotNames.size());
    index->slotPerField = schema.fields.size() <= 64 && slotNames.size() == schema.fields.size();
    for (std::size_t i = 0; i < schema.fields.size() && index->slotPerField; ++i)
        index->slotPerField = schema.fields[i].keyCount == 1 && index->fieldSlots[i][0] == i;

    for (std::uint32_t s = 0; s < slotNames.size(); ++s) {
        std::string_view name = slotNames[s];
        nameEntries.emplace_back(name, s);
        // The JSON keys that the decoder's rule turns into this coding key
        // without a conversion at run time.
        std::string candidates[] = {std::string(name), TundoCoders::camelToSnake(name), "_id"};
        for (std::string& candidate : candidates) {
            if (TundoCoders::decodingKey(candidate) != name) continue;
            bool seen = false;
            for (const auto& [key, slot] : exactEntries) seen = seen || (key == candidate && slot == s);
            if (seen) continue;
            index->storage.push_back(std::move(candidate));
            exactEntries.emplace_back(index->storage.back(), s);
        }
    }
    index->exact.build(exactEntries);
    index->names.build(nameEntries);

    index->typedWalk = index->slotPerField && !index->hasFlattened && !schema.decodeValue &&
                       schema.direction != Direction::encodeOnly && schema.resetRecord;
    for (const FieldSchema& field : schema.fields) index->typedWalk = index->typedWalk && field.decodeFast;
    if (index->typedWalk) {
        for (std::size_t i = 0; i < schema.fields.size(); ++i) {
            const FieldSchema& field = schema.fields[i];
            TypedField typed;
            typed.offset = static_cast<std::uint32_t>(field.offset);
            typed.decode = field.decodeFast;
            if (field.codec == &codecOf<std::optional<std::string>>) typed.op = TypedField::Op::optionalString;
            else if (field.codec == &codecOf<std::optional<std::int64_t>>) typed.op = TypedField::Op::optionalInteger;
            else if (field.codec == &codecOf<std::optional<double>>) typed.op = TypedField::Op::optionalNumber;
            else if (field.codec == &codecOf<std::optional<bool>>) typed.op = TypedField::Op::optionalBoolean;
            else if (field.emplaceRecord && field.codec->element->schema) {
                const RecordSchema& nested = field.codec->element->schema();
                if (nested.index && nested.index->typedWalk) {
                    typed.op = TypedField::Op::optionalRecord;
                    typed.emplaceRecord = field.emplaceRecord;
                    typed.record = nested.index;
                }
            }
            if (field.codec->kind != Kind::optional) index->requiredFields |= std::uint64_t{1} << i;
            // The server's spelling first: snake case, or "_id".
            std::vector<std::string_view> spellings;
            for (const auto& [key, slot] : exactEntries)
                if (slot == i && key.size() <= kLongestWordKey) spellings.push_back(key);
            std::stable_sort(spellings.begin(), spellings.end(), [](std::string_view a, std::string_view b) {
                auto rank = [](std::string_view k) { return k == "_id" || k.find('_') != std::string_view::npos ? 0 : 1; };
                return rank(a) < rank(b);
            });
            for (std::size_t k = 0; k < spellings.size() && k < typed.spellings.size(); ++k)
                typed.spellings[k] = KeyPattern::of(spellings[k]);
            index->typedFields.push_back(typed);
        }
    }
    schema.index = index;
}

// ---- Decoding --------------------------------------------------------------
//
// The decoder reads simdjson's tape directly: one 64-bit word per value (two
// for numbers) with the type in its top byte; an array or object word holds
// the index just past its end and its element count, a string word the
// offset of its length and bytes in the string buffer. Values are tape
// indices, which spares the element objects and their checks on every step.

namespace {

class Tape {
public:
    explicit Tape(const dom::document& doc) noexcept
        : doc_(&doc), words_(doc.tape.get()), strings_(doc.string_buf.get()) {}

    // The tape and index of an element of a parsed document.
    static Tape of(const dom::element& element, std::size_t& index) noexcept {
        simdjson::internal::tape_ref ref;
        std::memcpy(static_cast<void*>(&ref), &element, sizeof ref);
        index = ref.json_index;
        return Tape(*ref.doc);
    }

    dom::element element(std::size_t i) const noexcept {
        simdjson::internal::tape_ref ref(doc_, i);
        dom::element element;
        std::memcpy(static_cast<void*>(&element), &ref, sizeof ref);
        return element;
    }

    const dom::document* document() const noexcept { return doc_; }
    TapeView view() const noexcept { return TapeView{words_, strings_, doc_}; }

    // '[', '{', '"', 'l' (int64), 'u' (uint64), 'd' (double), 't', 'f', 'n'.
    char type(std::size_t i) const noexcept { return static_cast<char>(words_[i] >> 56); }

    std::string_view string(std::size_t i) const noexcept {
        const std::uint8_t* at = strings_ + (words_[i] & simdjson::internal::JSON_VALUE_MASK);
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        return {reinterpret_cast<const char*>(at + sizeof length), length};
    }
    std::int64_t int64(std::size_t i) const noexcept { return static_cast<std::int64_t>(words_[i + 1]); }
    std::uint64_t uint64(std::size_t i) const noexcept { return words_[i + 1]; }
    double number(std::size_t i) const noexcept { return std::bit_cast<double>(words_[i + 1]); }

    // Of an array or object: the index of its closing word, and its element
    // (or member) count, which the tape saturates at 0xFFFFFF.
    std::size_t close(std::size_t i) const noexcept { return static_cast<std::uint32_t>(words_[i]) - 1; }
    std::size_t count(std::size_t i) const noexcept {
        return static_cast<std::size_t>((words_[i] >> 32) & simdjson::internal::JSON_COUNT_MASK);
    }

    // The index of the value after the one at i.
    std::size_t next(std::size_t i) const noexcept {
        switch (type(i)) {
            case '[':
            case '{': return static_cast<std::uint32_t>(words_[i]);
            case 'l':
            case 'u':
            case 'd': return i + 2;
            default: return i + 1;
        }
    }

private:
    const dom::document* doc_;
    const std::uint64_t* words_;
    const std::uint8_t* strings_;
};

static_assert(TapeView::kValueMask == simdjson::internal::JSON_VALUE_MASK);
// The typed walk reads a key pattern's width at any key (KeyPattern).
static_assert(simdjson::SIMDJSON_PADDING >= KeyPattern::kBytes);
static_assert(TapeView::kCountMask == simdjson::internal::JSON_COUNT_MASK);
static_assert(sizeof(dom::element) == sizeof(simdjson::internal::tape_ref));
static_assert(std::is_trivially_copyable_v<dom::element>);
static_assert(std::is_trivially_copyable_v<simdjson::internal::tape_ref>);

std::string_view describe(char type) {
    switch (type) {
        case '[': return "an array";
        case '{': return "an object";
        case 'l':
        case 'u':
        case 'd': return "a number";
        case '"': return "a string";
        case 't':
        case 'f': return "a boolean";
        case 'n': return "null";
    }
    return "a value";
}

DecodingError mismatchError(std::string_view expected, char found) {
    return DecodingError(DecodingError::Kind::typeMismatch,
                         "expected " + std::string(expected) + ", found " + std::string(describe(found)));
}

[[noreturn]] void mismatch(std::string_view expected, char found) { throw mismatchError(expected, found); }

[[noreturn]] void mismatchAt(std::string_view key, std::string_view expected, char found) {
    DecodingError error = mismatchError(expected, found);
    error.prependKey(key);
    throw error;
}

std::string formatNumber(double d) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

// The integer literals beyond 64 bits of the document being decoded, which
// were read as doubles. Those just below -2^63 round to exactly -2^63, so
// their value alone cannot tell them from an integer that fits.
struct WidenedLiterals {
    const dom::document* document = nullptr;
    std::vector<std::size_t> indices;  // tape indices, ascending
};
thread_local const WidenedLiterals* widenedLiterals = nullptr;

bool isWidenedLiteral(const Tape& tape, std::size_t i) {
    const WidenedLiterals* widened = widenedLiterals;
    return widened && widened->document == tape.document() &&
           std::binary_search(widened->indices.begin(), widened->indices.end(), i);
}

std::int64_t integerAt(const Tape& tape, std::size_t i) {
    switch (tape.type(i)) {
        case 'l': return tape.int64(i);
        case 'u':
            throw DecodingError(DecodingError::Kind::dataCorrupted,
                                "the number " + std::to_string(tape.uint64(i)) + " does not fit a 64-bit integer");
        case 'd': {
            double d = tape.number(i);
            // Checked before the conversion: casting an out-of-range double is undefined.
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) ||
                (d == -9223372036854775808.0 && isWidenedLiteral(tape, i)))
                throw DecodingError(DecodingError::Kind::dataCorrupted,
                                    "the number " + formatNumber(d) + " does not fit a 64-bit integer");
            if (std::trunc(d) != d)
                throw DecodingError(DecodingError::Kind::dataCorrupted,
                                    "the number " + formatNumber(d) + " is not an integer");
            return static_cast<std::int64_t>(d);
        }
        default: mismatch("an integer", tape.type(i));
    }
}

double numberAt(const Tape& tape, std::size_t i) {
    switch (tape.type(i)) {
        case 'l': return static_cast<double>(tape.int64(i));
        case 'u': return static_cast<double>(tape.uint64(i));
        case 'd': return tape.number(i);
        default: mismatch("a number", tape.type(i));
    }
}

bool booleanAt(const Tape& tape, std::size_t i) {
    switch (tape.type(i)) {
        case 't': return true;
        case 'f': return false;
        default: mismatch("a boolean", tape.type(i));
    }
}

void decodeValue(const Tape& tape, std::size_t i, void* out, const Codec& codec);
void decodeRecord(const Tape& tape, std::size_t i, void* out, const RecordSchema& schema);

// A required value: present (a tape index, 0 for a missing key) and not null.
void decodeRequired(const Tape& tape, std::size_t i, std::string_view key, void* out, const Codec& codec) {
    try {
        if (!i) throw DecodingError(DecodingError::Kind::keyNotFound, "no value for a required key");
        if (tape.type(i) == 'n') throw DecodingError(DecodingError::Kind::valueNotFound, "null for a required value");
        decodeValue(tape, i, out, codec);
    } catch (DecodingError& e) {
        e.prependKey(key);
        throw;
    }
}

[[noreturn]] void nullElement() {
    throw DecodingError(DecodingError::Kind::valueNotFound, "null for a required value");
}

// A container element: null only where the element type is optional.
void decodeElement(const Tape& tape, std::size_t i, void* out, const Codec& codec) {
    if (codec.kind != Kind::optional && tape.type(i) == 'n') nullElement();
    decodeValue(tape, i, out, codec);
}

void decodeList(const Tape& tape, std::size_t i, void* out, const Codec& codec) {
    if (tape.type(i) != '[') mismatch("an array", tape.type(i));
    const std::size_t end = tape.close(i);
    std::size_t count = tape.count(i);
    if (count == simdjson::internal::JSON_COUNT_MASK) {  // saturated: count them
        count = 0;
        for (std::size_t j = i + 1; j < end; j = tape.next(j)) ++count;
    }
    auto* ops = static_cast<const ListOps*>(codec.ops);
    ops->clearAndReserve(out, count);
    const Codec& element = *codec.element;
    std::size_t n = 0;
    try {
        if (&element == &codecOf<std::string>) {  // a list of text: built in place from the tape
            auto& list = *static_cast<std::vector<std::string>*>(out);
            for (std::size_t j = i + 1; j < end; j = tape.next(j), ++n) {
                if (tape.type(j) == '"') {
                    list.emplace_back(tape.string(j));
                    continue;
                }
                list.emplace_back();
                if (tape.type(j) == 'n') nullElement();
                mismatch("a string", tape.type(j));
            }
        } else if (element.kind == Kind::record && i + 1 < end) {
            const RecordSchema& schema = element.schema();
            for (std::size_t j = i + 1; j < end; j = tape.next(j), ++n) {
                void* item = ops->append(out);
                if (tape.type(j) == 'n') nullElement();
                decodeRecord(tape, j, item, schema);
            }
        } else {
            // Each element is built just before it is filled, while it is in cache.
            for (std::size_t j = i + 1; j < end; j = tape.next(j), ++n) decodeElement(tape, j, ops->append(out), element);
        }
    } catch (DecodingError& e) {
        e.prependIndex(n);
        throw;
    }
}

void decodeValue(const Tape& tape, std::size_t i, void* out, const Codec& codec) {
    switch (codec.kind) {
        case Kind::string:
            if (tape.type(i) != '"') mismatch("a string", tape.type(i));
            static_cast<std::string*>(out)->assign(tape.string(i));
            return;
        case Kind::integer: *static_cast<std::int64_t*>(out) = integerAt(tape, i); return;
        case Kind::number: *static_cast<double*>(out) = numberAt(tape, i); return;
        case Kind::boolean: *static_cast<bool*>(out) = booleanAt(tape, i); return;
        case Kind::optional: {
            if (tape.type(i) == 'n') return;
            auto* ops = static_cast<const OptionalOps*>(codec.ops);
            decodeValue(tape, i, ops->emplace(out), *codec.element);
            return;
        }
        case Kind::list: decodeList(tape, i, out, codec); return;
        case Kind::map: {
            if (tape.type(i) != '{') mismatch("an object", tape.type(i));
            auto* ops = static_cast<const MapOps*>(codec.ops);
            const std::size_t end = tape.close(i);
            for (std::size_t j = i + 1; j < end; j = tape.next(j + 1)) {
                std::string_view key = tape.string(j);
                try {
                    decodeElement(tape, j + 1, ops->assign(out, key), *codec.element);
                } catch (DecodingError& e) {
                    e.prependKey(key);
                    throw;
                }
            }
            return;
        }
        case Kind::record: decodeRecord(tape, i, out, codec.schema()); return;
    }
}

}  // namespace

struct JsonValueAccess {
    static JsonValue make(const dom::element& element) {
        static_assert(sizeof(dom::element) == sizeof(JsonValue::raw_));
        static_assert(std::is_trivially_copyable_v<dom::element>);
        JsonValue value;
        std::memcpy(value.raw_.data(), &element, sizeof element);
        switch (element.type()) {
            case dom::element_type::ARRAY: value.type_ = JsonValue::Type::array; break;
            case dom::element_type::OBJECT: value.type_ = JsonValue::Type::object; break;
            case dom::element_type::INT64: value.type_ = JsonValue::Type::integer; break;
            case dom::element_type::UINT64: value.type_ = JsonValue::Type::unsignedInteger; break;
            case dom::element_type::DOUBLE: value.type_ = JsonValue::Type::number; break;
            case dom::element_type::STRING: value.type_ = JsonValue::Type::string; break;
            case dom::element_type::BOOL: value.type_ = JsonValue::Type::boolean; break;
            case dom::element_type::NULL_VALUE: value.type_ = JsonValue::Type::null; break;
        }
        return value;
    }

    static JsonValue make(const Tape& tape, std::size_t i) { return make(tape.element(i)); }

    static dom::element element(const JsonValue& value) {
        dom::element element;
        std::memcpy(static_cast<void*>(&element), value.raw_.data(), sizeof element);
        return element;
    }
};

namespace {

constexpr std::size_t kInlineSlots = 96;

// For the tests: every field visited, keys looked up in the tables, nested
// records through the general path, as a reference for the shortcuts.
thread_local bool plainWalk = false;
// For the tests: the general walk with its shortcuts, without the typed one.
thread_local bool typedWalkOff = false;

void decodeFields(const Tape& tape, std::size_t object, char* base, const RecordSchema& schema);

// Field i of a record; slotAt(slot) is the tape index of the slot's member,
// 0 (the tape's root word, never a member) for a key that is not there.
template <class SlotAt>
[[gnu::always_inline]] inline void decodeField(const Tape& tape, std::size_t object, char* base,
                                               const RecordSchema& schema, const RecordIndex& index, std::size_t i,
                                               const SlotAt& slotAt) {
    const FieldPlan plan = index.plans[i];
    void* out = base + plan.offset;
    const std::size_t at = slotAt(plan.slot);

    switch (plan.op) {
        case FieldOp::optionalString:  // the most common field by far
            if (!at) return;
            switch (tape.type(at)) {
                case '"': static_cast<std::optional<std::string>*>(out)->emplace(tape.string(at)); return;
                case 'n': return;
                default: mismatchAt(schema.fields[i].keys[0], "a string", tape.type(at));
            }
            break;
        case FieldOp::optionalInteger:
            if (!at) return;
            switch (tape.type(at)) {
                case 'l': static_cast<std::optional<std::int64_t>*>(out)->emplace(tape.int64(at)); return;
                case 'n': return;
                default: break;
            }
            break;
        case FieldOp::optionalNumber:
            if (!at) return;
            switch (tape.type(at)) {
                case 'd': static_cast<std::optional<double>*>(out)->emplace(tape.number(at)); return;
                case 'l':
                    static_cast<std::optional<double>*>(out)->emplace(static_cast<double>(tape.int64(at)));
                    return;
                case 'n': return;
                default: break;
            }
            break;
        case FieldOp::optionalBoolean:
            if (!at) return;
            switch (tape.type(at)) {
                case 't': static_cast<std::optional<bool>*>(out)->emplace(true); return;
                case 'f': static_cast<std::optional<bool>*>(out)->emplace(false); return;
                case 'n': return;
                default: break;
            }
            break;
        case FieldOp::optionalRecord: {
            // A nested record: straight into its fields, as decodeRecord would.
            if (!at) return;
            const char type = tape.type(at);
            if (type == 'n') return;
            const Codec& codec = *schema.fields[i].codec;
            const RecordSchema& inner = codec.element->schema();
            if (type != '{' || inner.direction == Direction::encodeOnly || inner.decodeValue || plainWalk) break;
            void* value = static_cast<const OptionalOps*>(codec.ops)->emplace(out);
            try {
                decodeFields(tape, at, static_cast<char*>(value), inner);
            } catch (DecodingError& e) {
                e.prependKey(schema.fields[i].keys[0]);
                throw;
            }
            return;
        }
        case FieldOp::optionalValue:
            if (!at || tape.type(at) == 'n') return;
            break;
        case FieldOp::required:
            decodeRequired(tape, at, schema.fields[i].keys[0], out, *schema.fields[i].codec);
            return;
        default: break;
    }

    // The rest: the less common cases of the optionals above, and the
    // fields with a departure.
    const FieldSchema& field = schema.fields[i];
    const Codec* codec = field.codec;
    std::string_view key = field.keys[0];
    switch (plan.op) {
        case FieldOp::optionalString:
        case FieldOp::required: break;  // handled above
        case FieldOp::optionalInteger:
        case FieldOp::optionalNumber:
        case FieldOp::optionalBoolean:
        case FieldOp::optionalRecord:
        case FieldOp::optionalValue:
            out = static_cast<const OptionalOps*>(codec->ops)->emplace(out);
            try {
                decodeValue(tape, at, out, *codec->element);
            } catch (DecodingError& e) {
                e.prependKey(key);
                throw;
            }
            break;
        case FieldOp::custom: {
            JsonValue custom = at ? JsonValueAccess::make(tape, at) : JsonValue();
            try {
                field.decodeCustom(custom, out);
            } catch (DecodingError& e) {
                e.prependKey(key);
                throw;
            }
            break;
        }
        case FieldOp::firstPresent: {
            const auto& fieldSlots = index.fieldSlots[i];
            std::optional<DecodingError> firstFailure;
            bool decoded = false;
            for (std::size_t k = 0; k < field.keyCount && !decoded; ++k) {
                try {
                    decodeRequired(tape, slotAt(fieldSlots[k]), field.keys[k], out, *codec);
                    decoded = true;
                } catch (DecodingError& e) {
                    if (!firstFailure) firstFailure = std::move(e);
                    // The next attempt starts from an empty value, not from a partial one.
                    field.reset(out);
                }
            }
            if (!decoded) throw *firstFailure;
            break;
        }
        case FieldOp::flatten: {
            if (codec->kind == Kind::optional) {
                out = static_cast<const OptionalOps*>(codec->ops)->emplace(out);
                codec = codec->element;
            }
            decodeFields(tape, object, static_cast<char*>(out), codec->schema());
            break;
        }
    }
}

// An optional text, integer, number or boolean whose member is of that type
// or null: decoded (null leaves it absent) and true; anything else false.
[[gnu::always_inline]] inline bool settleScalar(const Tape& tape, std::size_t at, FieldOp op, void* out) {
    const char type = tape.type(at);
    switch (op) {
        case FieldOp::optionalString:
            if (type == '"') static_cast<std::optional<std::string>*>(out)->emplace(tape.string(at));
            return type == '"' || type == 'n';
        case FieldOp::optionalInteger:
            if (type == 'l') static_cast<std::optional<std::int64_t>*>(out)->emplace(tape.int64(at));
            return type == 'l' || type == 'n';
        case FieldOp::optionalNumber:
            if (type == 'd') static_cast<std::optional<double>*>(out)->emplace(tape.number(at));
            else if (type == 'l') static_cast<std::optional<double>*>(out)->emplace(static_cast<double>(tape.int64(at)));
            return type == 'd' || type == 'l' || type == 'n';
        case FieldOp::optionalBoolean:
            if (type == 't' || type == 'f') static_cast<std::optional<bool>*>(out)->emplace(type == 't');
            return type == 't' || type == 'f' || type == 'n';
        default: return false;
    }
}

// Back to absent, for a field that settleScalar decoded.
void resetScalar(FieldOp op, void* out) {
    switch (op) {
        case FieldOp::optionalString: static_cast<std::optional<std::string>*>(out)->reset(); return;
        case FieldOp::optionalInteger: static_cast<std::optional<std::int64_t>*>(out)->reset(); return;
        case FieldOp::optionalNumber: static_cast<std::optional<double>*>(out)->reset(); return;
        case FieldOp::optionalBoolean: static_cast<std::optional<bool>*>(out)->reset(); return;
        default: return;
    }
}

void decodeFields(const Tape& tape, std::size_t object, char* base, const RecordSchema& schema) {
    const RecordIndex& index = *schema.index;
    // One pass over the members; a later member that maps to the same field
    // replaces an earlier one ("_id" and "id", or a repeated key).
    KeyOrder& order = keyOrderFor(index);
    std::uint32_t previous = order.start();
    const std::size_t end = tape.close(object);

    if (index.slotPerField && !plainWalk) {
        // Optional texts, integers, numbers and booleans of their own type (or
        // null) are settled as their members come, which cannot fail; every
        // other member is kept for a pass over the fields in order, so that a
        // fault is reported for the first field it concerns. A repeated key
        // undoes what its earlier member settled: the later member decides.
        // Only the slots marked kept are read, so the array is not cleared.
        std::uint32_t slots[64];
        std::uint64_t kept = 0, settled = 0;
        for (std::size_t j = object + 1; j < end;) {
            const std::size_t value = j + 1;
            const std::uint32_t slot = order.find(index, previous, tape.string(j));
            j = tape.next(value);
            if (slot == kNoSlot) continue;
            const std::uint64_t bit = std::uint64_t{1} << slot;
            const FieldPlan plan = index.plans[slot];
            void* out = base + plan.offset;
            if (settled & bit) resetScalar(plan.op, out);
            if (settleScalar(tape, value, plan.op, out)) {
                settled |= bit;
                kept &= ~bit;
            } else {
                settled &= ~bit;
                slots[slot] = static_cast<std::uint32_t>(value);
                kept |= bit;
            }
        }
        const auto slotAt = [&](std::uint32_t slot) -> std::size_t { return (kept >> slot) & 1 ? slots[slot] : 0; };
        for (std::uint64_t visit = kept | index.mustVisit; visit; visit &= visit - 1)
            decodeField(tape, object, base, schema, index, static_cast<std::size_t>(std::countr_zero(visit)), slotAt);
        return;
    }

    const bool plain = plainWalk;
    const std::uint32_t slotCount = index.slotCount;
    std::uint32_t inlineSlots[kInlineSlots];
    std::unique_ptr<std::uint32_t[]> heapSlots;
    std::uint32_t* slots = inlineSlots;
    if (slotCount > kInlineSlots) {
        heapSlots = std::make_unique<std::uint32_t[]>(slotCount);
        slots = heapSlots.get();
    }
    std::memset(slots, 0, slotCount * sizeof *slots);
    for (std::size_t j = object + 1; j < end;) {
        const std::size_t value = j + 1;
        const std::string_view key = tape.string(j);
        std::uint32_t slot = plain ? index.find(key) : order.find(index, previous, key);
        if (slot != kNoSlot) slots[slot] = static_cast<std::uint32_t>(value);
        j = tape.next(value);
    }
    const auto slotAt = [&](std::uint32_t slot) -> std::size_t { return slots[slot]; };
    const std::size_t fieldCount = schema.fields.size();
    for (std::size_t i = 0; i < fieldCount; ++i) decodeField(tape, object, base, schema, index, i, slotAt);
}

void decodeRecord(const Tape& tape, std::size_t i, void* out, const RecordSchema& schema) {
    if (schema.direction == Direction::encodeOnly)
        throw DecodingError(DecodingError::Kind::dataCorrupted, std::string(schema.typeName) + " only encodes");
    if (schema.decodeValue) {
        schema.decodeValue(JsonValueAccess::make(tape, i), out);
        return;
    }
    if (tape.type(i) != '{') mismatch("an object", tape.type(i));
    decodeFields(tape, i, static_cast<char*>(out), schema);
}

// Keys that lead to no field, as the typed walk last met them for one record
// type on this thread: the members no record reads (counters, moderation
// data) then cost a compare instead of a table lookup and a key conversion.
class UnknownKeys {
public:
    bool has(std::string_view key) const noexcept {
        if (key.size() > kLongestWordKey) return false;
        const Entry& entry = entries_[slot(key)];
        return entry.length == key.size() && sameKeyWords(entry.words, keyWords(key));
    }
    void add(std::string_view key) noexcept {
        if (key.size() > kLongestWordKey) return;
        entries_[slot(key)] = Entry{keyWords(key), static_cast<std::uint32_t>(key.size())};
    }

private:
    static constexpr std::size_t kEntries = 16;
    static std::size_t slot(std::string_view key) noexcept {
        const std::size_t n = key.size();
        const unsigned char last = n ? static_cast<unsigned char>(key[n - 1]) : 0;
        const unsigned char first = n ? static_cast<unsigned char>(key[0]) : 0;
        return (first * 7u + last * 3u + n) & (kEntries - 1);
    }
    struct Entry {
        KeyWords words{};
        std::uint32_t length = std::numeric_limits<std::uint32_t>::max();  // matches no key
    };
    std::array<Entry, kEntries> entries_{};
};

UnknownKeys& unknownKeysFor(const RecordIndex& index) { return perThreadFor<UnknownKeys>(index); }

// The typed walk over one object: one pass over the members, each key
// matched against the field after the last one matched (and a few beyond, for
// absent optionals) before the key table, each value written by its field's
// typed decoder. Anything out of the plain cases gives up (false): a member
// of another type, a repeated field, a missing required one.
bool decodeTypedFields(const TapeView& tape, std::size_t object, char* base, const RecordIndex& index) {
    const TypedField* fields = index.typedFields.data();
    const std::uint32_t fieldCount = static_cast<std::uint32_t>(index.typedFields.size());
    const std::size_t end = tape.close(object);
    std::uint64_t seen = 0;
    std::uint32_t cursor = 0;
    UnknownKeys* unknown = nullptr;  // fetched at the first key out of the window
    for (std::size_t j = object + 1; j < end;) {
        const std::size_t value = j + 1;
        const std::uint8_t* at = tape.stringAt(j);
        j = tape.next(value);
        std::uint32_t field = kNoSlot;
        {
            const KeyBytes bytes(at);
            const std::uint32_t last = std::min(fieldCount, cursor + 4);
            for (std::uint32_t f = cursor; f < last; ++f) {
                const TypedField& candidate = fields[f];
                if (bytes.matches(candidate.spellings[0]) || bytes.matches(candidate.spellings[1])) {
                    field = f;
                    break;
                }
            }
        }
        if (field == kNoSlot) {
            const std::string_view key = TapeView::stringFrom(at);
            if (!unknown) unknown = &unknownKeysFor(index);
            if (unknown->has(key)) continue;
            field = index.find(key);
            if (field == kNoSlot) {
                unknown->add(key);
                continue;
            }
        }
        const std::uint64_t bit = std::uint64_t{1} << field;
        if (seen & bit) return false;  // the general walk lets the later member decide
        seen |= bit;
        const TypedField& typed = fields[field];
        void* out = base + typed.offset;
        const char type = tape.type(value);
        cursor = field + 1;
        if (type == 'n' && typed.op != TypedField::Op::other) continue;  // an absent optional
        switch (typed.op) {
            case TypedField::Op::optionalString:
                if (type != '"') return false;
                static_cast<std::optional<std::string>*>(out)->emplace(tape.string(value));
                break;
            case TypedField::Op::optionalInteger:
                if (type != 'l') return false;
                static_cast<std::optional<std::int64_t>*>(out)->emplace(tape.int64(value));
                break;
            case TypedField::Op::optionalNumber:
                if (type == 'd') static_cast<std::optional<double>*>(out)->emplace(tape.number(value));
                else if (type == 'l') static_cast<std::optional<double>*>(out)->emplace(static_cast<double>(tape.int64(value)));
                else return false;
                break;
            case TypedField::Op::optionalBoolean:
                if (type != 't' && type != 'f') return false;
                static_cast<std::optional<bool>*>(out)->emplace(type == 't');
                break;
            case TypedField::Op::optionalRecord:
                if (type != '{' || !decodeTypedFields(tape, value, static_cast<char*>(typed.emplaceRecord(out)), *typed.record))
                    return false;
                break;
            case TypedField::Op::other:
                if (!typed.decode(tape, value, out)) return false;
                break;
        }
    }
    return (index.requiredFields & ~seen) == 0;
}

}  // namespace

bool decodeRecordFast(const TapeView& tape, std::size_t i, void* out, const RecordSchema& schema) {
    if (tape.type(i) == '{' && schema.index->typedWalk)
        return decodeTypedFields(tape, i, static_cast<char*>(out), *schema.index);
    // A record with departures: the general walk, whose failure gives up.
    try {
        decodeRecord(Tape(*static_cast<const dom::document*>(tape.document)), i, out, schema);
    } catch (const DecodingError&) {
        return false;
    }
    return true;
}

namespace {

// The root record by the typed walk; when it gives up, the record is reset
// for the general walk, which then decides.
bool decodeRootTyped(const Tape& tape, std::size_t i, void* out, const Codec& codec) {
    if (plainWalk || typedWalkOff || codec.kind != Kind::record || tape.type(i) != '{') return false;
    const RecordSchema& schema = codec.schema();
    if (!schema.index->typedWalk) return false;
    if (decodeTypedFields(tape.view(), i, static_cast<char*>(out), *schema.index)) return true;
    schema.resetRecord(out);
    return false;
}

// Generous, so that deeply nested members that no record reads do not fail
// an otherwise valid answer.
constexpr std::size_t kMaxDepth = 4096;

// The parser's buffers grow to about three times the largest text it has
// read; each thread keeps them for the next answer while the text was at
// most this long (a long task list), and gives them back after a larger one.
constexpr std::size_t kRetainedCapacity = 16 * 1024 * 1024;
constexpr std::size_t kInitialCapacity = 64 * 1024;

struct ParserSlot {
    dom::parser parser;
    bool busy = false;
    ParserSlot() { shrink(); }
    void shrink() {
        // On failure the parser keeps what it has and grows when it parses.
        if (parser.allocate(kInitialCapacity, kMaxDepth) != simdjson::SUCCESS) return;
    }
};

// Integers too large for 64 bits are valid JSON numbers; the DOM parser
// refuses them, so they are given a fraction and read as doubles instead.
bool integerTooLarge(std::string_view digits, bool negative) {
    std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    if (digits.size() != limit.size()) return digits.size() > limit.size();
    return digits > limit;
}

// Also lists which numbers of the text (counted from 0) were widened.
std::optional<std::string> widenLargeIntegers(std::string_view json, std::vector<std::size_t>& widenedNumbers) {
    std::string out;
    bool changed = false;
    std::size_t numbers = 0;
    std::size_t i = 0;
    while (i < json.size()) {
        char c = json[i];
        if (c == '"') {
            std::size_t j = i + 1;
            while (j < json.size() && json[j] != '"') j += (json[j] == '\\') ? 2 : 1;
            j = std::min(j + 1, json.size());
            out.append(json.substr(i, j - i));
            i = j;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t j = i;
            while (j < json.size() && std::strchr("+-0123456789.eE", json[j]) && json[j] != '\0') ++j;
            std::string_view token = json.substr(i, j - i);
            out.append(token);
            bool negative = token.front() == '-';
            std::string_view digits = negative ? token.substr(1) : token;
            if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos &&
                integerTooLarge(digits, negative)) {
                out.append(".0");
                changed = true;
                widenedNumbers.push_back(numbers);
            }
            ++numbers;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    if (!changed) return std::nullopt;
    return out;
}

DecodingError parseError(simdjson::error_code error) {
    if (error == simdjson::NUMBER_ERROR)
        return DecodingError(DecodingError::Kind::dataCorrupted,
                             "the data is not valid JSON: a number is malformed or does not fit a 64-bit "
                             "floating-point value");
    if (error == simdjson::DEPTH_ERROR)
        return DecodingError(DecodingError::Kind::dataCorrupted, "the data is nested too deeply");
    return DecodingError(DecodingError::Kind::dataCorrupted,
                         std::string("the data is not valid JSON: ") + simdjson::error_message(error));
}

// The tape indices of the numbers at the given places in document order.
std::vector<std::size_t> tapeIndicesOfNumbers(const Tape& tape, std::size_t root,
                                              const std::vector<std::size_t>& places) {
    std::vector<std::size_t> indices;
    std::size_t number = 0;
    auto place = places.begin();
    for (std::size_t i = root, end = tape.next(root); i < end && place != places.end();) {
        const char type = tape.type(i);
        if (type == 'l' || type == 'u' || type == 'd') {
            if (number++ == *place) {
                indices.push_back(i);
                ++place;
            }
            i += 2;
        } else {
            ++i;  // into arrays and objects too
        }
    }
    return indices;
}

void decodeRoot(dom::parser& parser, std::string_view json, std::size_t readableBeyond, void* out,
                const Codec& codec) {
    dom::element root;
    const bool copy = readableBeyond < simdjson::SIMDJSON_PADDING;
    simdjson::error_code error = parser.parse(json.data(), json.size(), copy).get(root);
    std::optional<std::string> widened;
    std::vector<std::size_t> widenedNumbers;
    if (error == simdjson::NUMBER_ERROR) {
        widened = widenLargeIntegers(json, widenedNumbers);
        if (widened) error = parser.parse(widened->data(), widened->size(), true).get(root);
    }
    if (error) throw parseError(error);
    std::size_t index = 0;
    Tape tape = Tape::of(root, index);
    if (!widened) {
        if (decodeRootTyped(tape, index, out, codec)) return;
        decodeElement(tape, index, out, codec);
        return;
    }
    const WidenedLiterals literals{tape.document(), tapeIndicesOfNumbers(tape, index, widenedNumbers)};
    struct Restore {
        const WidenedLiterals* previous = widenedLiterals;
        ~Restore() { widenedLiterals = previous; }
    } restore;
    widenedLiterals = &literals;
    if (decodeRootTyped(tape, index, out, codec)) return;
    decodeElement(tape, index, out, codec);
}

}  // namespace

void decodeWithoutShortcuts(bool on) noexcept { plainWalk = on; }
void decodeWithoutTypedWalk(bool on) noexcept { typedWalkOff = on; }

void decodeJson(std::string_view json, void* out, const Codec& codec) { decodeJson(json, 0, out, codec); }

void decodeJson(std::string_view json, std::size_t readableBeyond, void* out, const Codec& codec) {
    thread_local ParserSlot slot;
    if (slot.busy) {  // a decode from inside a custom codec: a parser of its own
        ParserSlot nested;
        decodeRoot(nested.parser, json, readableBeyond, out, codec);
        return;
    }
    struct Release {
        ParserSlot& slot;
        ~Release() {
            if (slot.parser.capacity() > kRetainedCapacity) slot.shrink();
            slot.busy = false;
        }
    };
    slot.busy = true;
    Release release{slot};
    decodeRoot(slot.parser, json, readableBeyond, out, codec);
}

// ---- JsonValue -------------------------------------------------------------

std::string_view JsonValue::getString() const {
    if (type_ == Type::missing) throw DecodingError(DecodingError::Kind::keyNotFound, "no value");
    std::size_t index = 0;
    Tape tape = Tape::of(JsonValueAccess::element(*this), index);
    if (tape.type(index) != '"') mismatch("a string", tape.type(index));
    return tape.string(index);
}

std::int64_t JsonValue::getInt64() const {
    if (type_ == Type::missing) throw DecodingError(DecodingError::Kind::keyNotFound, "no value");
    std::size_t index = 0;
    Tape tape = Tape::of(JsonValueAccess::element(*this), index);
    return integerAt(tape, index);
}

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
    if (type_ == Type::missing) return {};
    return simdjson::minify(JsonValueAccess::element(*this));
}

void JsonValue::decodeInto(void* out, const Codec& codec) const {
    if (type_ == Type::missing) {
        if (codec.kind == Kind::optional) return;
        throw DecodingError(DecodingError::Kind::keyNotFound, "no value for a required key");
    }
    std::size_t index = 0;
    Tape tape = Tape::of(JsonValueAccess::element(*this), index);
    decodeElement(tape, index, out, codec);
}

// ---- Encoding --------------------------------------------------------------

namespace {

[[noreturn]] void invalidText() {
    throw EncodingError(EncodingError::Kind::invalidValue, "text that is not valid UTF-8 cannot be encoded");
}

void appendString(std::string& out, std::string_view text) {
    if (!simdjson::validate_utf8(text.data(), text.size())) invalidText();
    static constexpr char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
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

void encodeMembers(const char* base, const RecordSchema& schema, std::string& out, bool& first) {
    const RecordIndex& index = *schema.index;
    const std::size_t fieldCount = schema.fields.size();
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const FieldSchema& field = schema.fields[i];
        const void* fieldValue = base + field.offset;
        const void* value = fieldValue;
        const Codec* codec = field.codec;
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
        out += index.writtenKeys[i];
        try {
            if (field.encodeCustom) {
                JsonWriter writer(out);
                field.encodeCustom(fieldValue, writer);
            } else {
                encodeValue(value, *codec, out);
            }
        } catch (EncodingError& e) {
            e.prependKey(field.writeKey);
            throw;
        }
    }
}

void encodeRecord(const void* value, const RecordSchema& schema, std::string& out) {
    if (schema.direction == Direction::decodeOnly)
        throw EncodingError(EncodingError::Kind::notEncodable, std::string(schema.typeName) + " only decodes");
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

struct MapEncoding {
    std::string* out;
    const Codec* element;
    bool first;
};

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

std::string quotedKey(std::string_view key) {
    std::string out;
    appendString(out, key);
    out += ':';
    return out;
}

}  // namespace

std::string encodeJson(const void* value, const Codec& codec) {
    std::string out;
    out.reserve(256);
    encodeValue(value, codec, out);
    return out;
}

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

void JsonWriter::key(std::string_view key) {
    if (needsComma_) out_ += ',';
    appendString(out_, key);
    out_ += ':';
    needsComma_ = true;
    afterKey_ = true;
}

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

void JsonWriter::writeWith(const void* value, const Codec& codec) {
    separate();
    encodeValue(value, codec, out_);
}

// ---- Hashing ---------------------------------------------------------------

namespace {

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
            hasher.combine(text.size());
            hasher.combineBytes(text.data(), text.size());
            return;
        }
        case Kind::integer: hasher.combine(static_cast<std::uint64_t>(*static_cast<const std::int64_t*>(value))); return;
        case Kind::number: {
            double d = *static_cast<const double*>(value);
            if (d == 0) d = 0;  // 0.0 and -0.0 are equal, so they hash alike
            if (std::isnan(d)) d = std::numeric_limits<double>::quiet_NaN();
            hasher.combine(std::bit_cast<std::uint64_t>(d));
            return;
        }
        case Kind::boolean: hasher.combine(*static_cast<const bool*>(value) ? 1 : 0); return;
        case Kind::optional: {
            const void* inner = static_cast<const OptionalOps*>(codec.ops)->get(value);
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
            for (const FieldSchema& field : schema.fields) hashValue(base + field.offset, *field.codec, hasher);
            return;
        }
    }
}

}  // namespace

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
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, size);
        combine(word);
    }
}

std::size_t Hasher::finish() const noexcept { return static_cast<std::size_t>(mix(state_)); }

void Hasher::hashWith(const void* value, const Codec& codec) { hashValue(value, codec, *this); }

}  // namespace coding

}  // namespace tundo
