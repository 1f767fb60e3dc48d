/*
 * Holds the refund rules shared by two screens, so that both accept the same reasons and word the
 * answer alike.
 */
#include "Tundo/Agreements/RefundText.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// "  too late  " trims to 8 characters and is refused.
bool refundReasonIsLongEnough(std::string_view reason) { return characterCount(trimmingWhitespaceAndNewlines(reason)) >= 10; }

View refundResultLine(const RefundEnvelope& result, const LocalizedString& disputeOpened, const Color& receivedColor) {
    // The order decides: an open dispute wins even when the answer also carries an error text. The
    // comparison is exact, so any other status falls through to the lines below.
    if (result.disputeStatus == "open") return Text(disputeOpened).foregroundStyle(tundoSuccess());
    if (result.error) return Text(*result.error).foregroundStyle(receivedColor);
    return Text(L("refund.received", "Refund request received.")).foregroundStyle(receivedColor);
}

} // namespace tundo
