#pragma once
// For the coder's own sources only: simdjson's DOM tape as the decoder walks
// it, and the decoder's readers that the values given to custom codecs
// (JsonValue) share.

#include <simdjson.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/CoderInternals.h"
#include "TundoCoreModel/Coding/detail/FastDecoding.h"

namespace tundo::coding {

namespace dom = simdjson::dom;

// The decoder reads simdjson's tape directly: one 64-bit word per value (two
// for numbers) with the type in its top byte; an array or object word holds
// the index just past its end and its element count, a string word the
// offset of its length and bytes in the string buffer. Values are tape
// indices, which spares the element objects and their checks on every step.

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

// A value of another type than the one expected (Decoding.cpp).
[[noreturn]] void mismatch(std::string_view expected, char found);

// The value at tape index i as an integer, a number or a boolean, or a
// DecodingError (Decoding.cpp).
std::int64_t integerAt(const Tape& tape, std::size_t i);
double numberAt(const Tape& tape, std::size_t i);
bool booleanAt(const Tape& tape, std::size_t i);

// A container element: null only where the element type is optional (Decoding.cpp).
void decodeElement(const Tape& tape, std::size_t i, void* out, const Codec& codec);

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

}  // namespace tundo::coding
