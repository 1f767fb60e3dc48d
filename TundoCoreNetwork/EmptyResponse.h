#pragma once

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// An answer whose body is of no interest: decodes from any JSON value without
// reading it and encodes as "{}". As the client's response type the body is
// not read at all.
struct EmptyResponse {
    struct CodingValue {
        static void decode(const coding::JsonValue&, EmptyResponse&) {}
        static void encode(const EmptyResponse&, coding::JsonWriter& writer) {
            writer.beginObject();
            writer.endObject();
        }
    };

    // What TUNDO_RECORD declares, for a record without fields.
    using CodingSelf = EmptyResponse;
    static constexpr std::size_t codingFieldCount = 0;
    template <class CodingVisitor>
    static void codingVisit(CodingVisitor&) {}
    static const coding::RecordSchema& codingSchema();
    friend bool operator==(const EmptyResponse&, const EmptyResponse&) = default;
};

} // namespace tundo
