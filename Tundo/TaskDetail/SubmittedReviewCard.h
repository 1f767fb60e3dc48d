#pragma once

// The viewer's own review of a completed agreement, as the server holds it:
// the overall rating out of five and the comment, each only when present.

#include "Platform/UI/View.h"
#include "TundoCoreModel/AgreementRecords.h"

namespace tundo {

struct SubmittedReviewCard {
    AgreementReview review;

    explicit SubmittedReviewCard(AgreementReview review) : review(std::move(review)) {}
    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
