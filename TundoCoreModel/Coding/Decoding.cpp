// The record decoder: parses with simdjson's DOM and walks the record
// schemas over the parsed document's tape, by the typed walk where it can and
// by the general walk otherwise.

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/CoderInternals.h"
#include "TundoCoreModel/Coding/detail/DecoderChecks.h"
#include "TundoCoreModel/Coding/detail/DecoderTape.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo::coding {

namespace {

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

}  // namespace

[[noreturn]] void mismatch(std::string_view expected, char found) { throw mismatchError(expected, found); }

namespace {

[[noreturn]] void mismatchAt(std::string_view key, std::string_view expected, char found) {
    DecodingError error = mismatchError(expected, found);
    error.prependKey(key);
    throw error;
}

}  // namespace

std::string formatNumber(double d) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

// A container element: null only where the element type is optional.
void decodeElement(const Tape& tape, std::size_t i, void* out, const Codec& codec) {
    if (codec.kind != Kind::optional && tape.type(i) == 'n') nullElement();
    decodeValue(tape, i, out, codec);
}

namespace {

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

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The UTF-16 code unit of the escape "\uXXXX" at i, or -1.
int escapedUnit(std::string_view json, std::size_t i) {
    if (i + 6 > json.size() || json[i] != '\\' || json[i + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        if (!isHex(json[k])) return -1;
        const char c = json[k];
        unit = unit * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return unit;
}

// A text with an escaped surrogate that is not half of a pair is not
// well-formed Unicode; the parser refuses it. Such an escape reads as U+FFFD
// instead, as lossy UTF-16 decoders do, so that one bad text does not lose the
// whole answer. The replacement "\ufffd" is as long as the escape, so
// positions in the text stay. Nothing when there is no such escape.
std::optional<std::string> replaceLoneSurrogates(std::string_view json) {
    std::string out;
    bool changed = false;
    bool inString = false;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
            continue;
        }
        if (c != '\\') continue;
        const int unit = escapedUnit(json, i);
        if (unit < 0xD800 || unit > 0xDFFF) {
            ++i;  // the escaped character
            continue;
        }
        const int low = unit <= 0xDBFF ? escapedUnit(json, i + 6) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            i += 11;  // a pair
            continue;
        }
        out.append(json.substr(copied, i - copied));
        out += "\\ufffd";
        copied = i + 6;
        changed = true;
        i += 5;
    }
    if (!changed) return std::nullopt;
    out.append(json.substr(copied));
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
    // Two refusals of the parser are mended in the text, each at most once and
    // in the order the parser meets them: lone surrogate escapes, and integer
    // literals too large for 64 bits. Anything else it refuses stays refused.
    std::optional<std::string> mended;
    std::vector<std::size_t> widenedNumbers;
    bool surrogatesReplaced = false;
    bool integersWidened = false;
    while ((error == simdjson::STRING_ERROR && !surrogatesReplaced) ||
           (error == simdjson::NUMBER_ERROR && !integersWidened)) {
        const std::string_view text = mended ? std::string_view(*mended) : json;
        std::optional<std::string> next;
        if (error == simdjson::STRING_ERROR) {
            surrogatesReplaced = true;
            next = replaceLoneSurrogates(text);
        } else {
            integersWidened = true;
            next = widenLargeIntegers(text, widenedNumbers);
        }
        if (!next) break;
        mended = std::move(next);
        error = parser.parse(mended->data(), mended->size(), true).get(root);
    }
    if (error) throw parseError(error);
    std::size_t index = 0;
    Tape tape = Tape::of(root, index);
    if (widenedNumbers.empty()) {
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

}  // namespace tundo::coding
