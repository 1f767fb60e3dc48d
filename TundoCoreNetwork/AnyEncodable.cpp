#include "TundoCoreNetwork/AnyEncodable.h"

#include "TundoCoreModel/Coding/detail/SchemaBuilder.h"

namespace tundo {

// Never reached: the record is encode-only, and the schema wants both ends.
void AnyEncodable::CodingValue::decode(const coding::JsonValue&, AnyEncodable&) {
    throw DecodingError(DecodingError::Kind::dataCorrupted, "a request body is never decoded");
}

const coding::RecordSchema& AnyEncodable::codingSchema() { return coding::recordSchema<AnyEncodable>("AnyEncodable"); }

}  // namespace tundo
