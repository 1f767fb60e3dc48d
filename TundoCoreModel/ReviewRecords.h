#pragma once
// Reviews: an overall rating with four sub-ratings, a comment and photos,
// and the reviewed user's answer, which travels as a bare JSON string.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

struct ReviewAttributes {
    std::optional<std::int64_t> communication;
    std::optional<std::int64_t> punctuality;
    std::optional<std::int64_t> quality;
    std::optional<std::int64_t> value;

    TUNDO_RECORD(ReviewAttributes, communication, punctuality, quality, value)
};

// The body of a new review. The app's photos go in `mediaUrls`.
struct CreateReviewRequest {
    std::int64_t rating = 0;
    std::optional<std::string> comment;
    std::optional<ReviewAttributes> attributes;
    std::optional<std::vector<std::string>> mediaUrls;

    TUNDO_RECORD(CreateReviewRequest, rating, comment, attributes, mediaUrls)
};

// The reviewed user's answer. On the wire it is only its text, a bare
// string (null when there is none); an object in its place is refused, and
// `respondedAt` never travels.
struct ReviewResponse {
    std::optional<std::string> text;
    std::optional<std::string> respondedAt;

    struct CodingValue {
        static void decode(const coding::JsonValue& value, ReviewResponse& out);
        static void encode(const ReviewResponse& in, coding::JsonWriter& writer);
    };
    TUNDO_RECORD(ReviewResponse, text, respondedAt)
};

struct ReviewDocument {
    std::optional<std::string> id;
    std::optional<std::string> reviewerId;
    std::optional<std::string> revieweeId;
    std::optional<std::int64_t> rating;
    std::optional<std::string> comment;
    std::optional<std::string> createdAt;
    std::optional<std::string> otherUserName;
    std::optional<std::string> otherUserPhoto;
    std::optional<ReviewAttributes> attributes;
    std::optional<std::vector<std::string>> mediaUrls;
    std::optional<ReviewResponse> response;
    std::optional<std::int64_t> helpfulCount;
    std::optional<bool> verified;

    // The review's photos: its media addresses, under the name the screens use.
    const std::optional<std::vector<std::string>>& photos() const { return mediaUrls; }

    TUNDO_RECORD(ReviewDocument, id, reviewerId, revieweeId, rating, comment, createdAt, otherUserName,
                 otherUserPhoto, attributes, mediaUrls, response, helpfulCount, verified)
};

// The caller's reviews: those written, then those received.
struct ReviewsEnvelope {
    std::optional<std::vector<ReviewDocument>> given;
    std::optional<std::vector<ReviewDocument>> received;

    TUNDO_RECORD(ReviewsEnvelope, given, received)
};

struct ReviewListEnvelope {
    std::optional<std::vector<ReviewDocument>> reviews;

    TUNDO_RECORD(ReviewListEnvelope, reviews)
};

}  // namespace tundo
