#pragma once

// What the refund sheet and the refund request screen share: the minimum
// reason and the line that shows the server's answer.

#include "Platform/UI/View.h"
#include "TundoCoreModel/AgreementActionRecords.h"

#include <string_view>

namespace tundo {

// At least 10 user-perceived characters once white space and line breaks
// are trimmed from both ends.
bool refundReasonIsLongEnough(std::string_view reason);

// "Dispute opened." in the success colour when the request opened one;
// otherwise the server's own text, else "Refund request received.", in
// `receivedColor`.
platform::ui::View refundResultLine(const RefundEnvelope& result, const platform::ui::LocalizedString& disputeOpened,
                                    const platform::ui::Color& receivedColor);

} // namespace tundo
