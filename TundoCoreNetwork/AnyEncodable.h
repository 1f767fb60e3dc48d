#pragma once

// Any encodable value as one request body, for an operation whose body type
// is the caller's: `api.updateReview(id, MyReviewEdit{...})`. The value is
// kept immutable and shared, so the body may travel between tasks and
// threads, and it is written by the shared encoder exactly as the value
// itself would be.

#include "TundoCoreModel/Coding/TundoCoders.h"

#include <concepts>
#include <memory>
#include <type_traits>

namespace tundo {

class AnyEncodable {
public:
    template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, AnyEncodable>)
    AnyEncodable(T value)
        : value_(std::make_shared<const T>(std::move(value))), codec_(&coding::codecOf<T>) {
        static_assert(coding::Directions<T>::encodes, "this record only decodes");
    }

    // Coded as the value it holds, in the encoding direction only.
    static constexpr auto codingDirection = coding::Direction::encodeOnly;
    struct CodingValue {
        static void decode(const coding::JsonValue& value, AnyEncodable& out);
        static void encode(const AnyEncodable& in, coding::JsonWriter& writer) {
            writer.writeWith(in.value_.get(), *in.codec_);
        }
    };

    // What TUNDO_RECORD declares, for a record coded as one whole value.
    using CodingSelf = AnyEncodable;
    static constexpr std::size_t codingFieldCount = 0;
    template <class CodingVisitor>
    static void codingVisit(CodingVisitor&) {}
    static const coding::RecordSchema& codingSchema();

private:
    std::shared_ptr<const void> value_;
    const coding::Codec* codec_;
};

}  // namespace tundo
