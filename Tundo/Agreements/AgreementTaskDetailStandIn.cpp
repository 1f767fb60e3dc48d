/*
 * Draws a full-size notice with an icon, a short text and the two ids it was given, and loads
 * nothing.
 */
#include "Tundo/Agreements/AgreementTaskDetailStandIn.h"

#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// The services pointer has no name because nothing here uses it. The ids also form the
// accessibility identifier: t1 and a2 give "task_detail:t1:a2".
View agreementTaskDetailScreen(std::shared_ptr<AppServices>, const std::string& taskId, const std::string& agreementId) {
    return VStack({.spacing = 12},
                  {SystemImage("doc.text").font(Font::largeTitle).foregroundStyle(tundoInkMuted()),
                   Text(L("agreement.task_detail_pending", "The task of this agreement opens here soon."))
                       .font(Font::headline)
                       .multilineTextAlignment(TextAlignment::center),
                   Text("task " + taskId + " \u00B7 agreement " + agreementId).font(Font::footnote).foregroundStyle(tundoInkMuted())})
        .padding(24)
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .accessibilityIdentifier("task_detail:" + taskId + ":" + agreementId);
}

} // namespace tundo
