#include "TundoCoreModel/ReviewRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(ReviewAttributes, CreateReviewRequest, ReviewResponse, ReviewDocument, ReviewsEnvelope,
                     ReviewListEnvelope)

void ReviewResponse::CodingValue::decode(const coding::JsonValue& value, ReviewResponse& out) {
    // Anything but a string is a type mismatch; no fallback to keys of an object.
    out.text = std::string(value.getString());
    out.respondedAt.reset();
}

void ReviewResponse::CodingValue::encode(const ReviewResponse& in, coding::JsonWriter& writer) {
    if (in.text) writer.writeString(*in.text);
    else writer.writeNull();
}

}  // namespace tundo
