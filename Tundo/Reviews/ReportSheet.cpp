/*
 * Collects a reason and details for a report and sends them with the target it was given. The body
 * recounts the details each time it is built, and canSubmit uses the same count to enable the
 * Submit button. That button runs submit, which hands isSaving and errorMessage to the call and
 * sets submitted on success, after which the body shows a thank-you text and no Submit button.
 */
#include "Tundo/Reviews/ReportSheet.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoReportsApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

bool ReportSheet::canSubmit() const {
    // The length comes from characterCount, as does the counter under the field, so the button and
    // the number shown agree.
    const std::size_t count = characterCount(*details);
    // Both limits are inclusive: with the default maximum, 5 and 2000 characters pass, while 4 and
    // 2001 do not. A running save also blocks a second submit.
    return !*isSaving && count >= minDetails && count <= maxDetails;
}

Task<void> ReportSheet::submit() {
    // Expects canSubmit to have held when the button was pressed; the length is not checked again
    // here.
    StringMapBody body{{"target_type", targetType}, {"target_id", targetId}, {"reason", *reason}, {"details", *details}};
    if (co_await screenCall(services->reportsApi->createReport(std::move(body)),
                            {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        submitted = true;
}


View ReportSheet::body() {
    std::vector<View> sections;
    if (*submitted) {
        sections.push_back(Section({Text(L("report.thanks", "Thanks — our trust team will review."))}));
    } else {
        auto detailsText = details.binding();
        const std::size_t count = characterCount(*details);
        // The tags are the values stored in reason and sent to the server, while the titles are
        // for display. The initial reason matches the first tag, so the picker opens with a choice
        // already made. A changed tag changes what the server receives.
        sections.push_back(Section(L("report.reason_section", "Reason"),
                                   {Picker(L("report.reason_section", "Reason"), reason.binding(),
                                           {Text(L("report.reason_inappropriate", "Inappropriate behavior")).tag(std::string("inappropriate")),
                                            Text(L("report.reason_spam", "Spam")).tag(std::string("spam")),
                                            Text(L("report.reason_fraud", "Fraud / scam")).tag(std::string("fraud")),
                                            Text(L("report.reason_harassment", "Harassment")).tag(std::string("harassment")),
                                            Text(L("report.reason_off_platform", "Off-platform payment")).tag(std::string("off_platform")),
                                            Text(L("report.reason_other", "Other")).tag(std::string("other"))})
                                        .pickerStyle(PickerStyle::menu)}));
        // The counter reads like "12/2000" and takes the error colour only above the maximum, so
        // "2000/2000" is still muted.
        sections.push_back(Section(
            L("report.details_section", "Details"),
            {TextField(L("report.details_placeholder", "What happened?"), detailsText, Axis::vertical)
                 .lineLimit(3, 8)
                 .modifier(TundoCharacterLimit{.text = detailsText, .max = int(maxDetails)}),
             Text(std::to_string(count) + "/" + std::to_string(maxDetails))
                 .font(Font::caption)
                 .foregroundColor(count > maxDetails ? tundoError() : tundoInkMuted())
                 .frame({.maxWidth = infinity, .alignment = Alignment::trailing})}));
        if (errorMessage->has_value()) sections.push_back(Section({Text(**errorMessage).foregroundColor(tundoError())}));
    }
    std::vector<ToolbarItem> toolbar{
        ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.close", "Close"), [this] { dismiss(); })}};
    if (!*submitted)
        toolbar.push_back(ToolbarItem{ToolbarPlacement::topBarTrailing,
                                      Button(L("common.submit", "Submit"), [this] { runTask([this] { return submit(); }); })
                                          .disabled(!canSubmit())});
    return NavigationStack(Form(std::move(sections))
                               .navigationTitle(L("report.title", "Report"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar(std::move(toolbar)));
}

} // namespace tundo
