/*
 * Builds the report form and runs its submission for both the post sheet and the comment sheet,
 * whose body() methods pass form() their own header. The picker and the text field write straight
 * into the `reason` and `details` states through bindings, and submit() reads those states when it
 * runs. `isSaving` links the two: submit() sets it and form() disables the Submit button by it.
 */
#include "Tundo/Community/ReportPostSheet.h"

#include "Tundo/Community/CommentReportSheet.h"
#include "Tundo/Community/CommunityCommon.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

CommunityReportSheetBase::CommunityReportSheetBase(Submit submit, std::string initialReason, std::string initialDetails,
                                                   bool initiallySaving)
    : onSubmit(std::move(submit)), reason(std::move(initialReason)), details(std::move(initialDetails)),
      isSaving(initiallySaving) {}

Task<void> CommunityReportSheetBase::submit() {
    // Set before the await so that Submit is disabled while the presenter's action is pending and
    // a second tap can't send the report twice.
    isSaving = true;
    // With no action set the sheet just closes. The action returns no result, so the sheet closes
    // in the same way whatever outcome the presenter got.
    if (onSubmit) co_await onSubmit(*reason, *details);
    isSaving = false;
    dismiss();
}

View CommunityReportSheetBase::form(const LocalizedString& reasonsHeader) {
    std::vector<View> options;
    // The tag is what the picker stores in `reason` for the chosen row, so it is made a
    // std::string like that state; the label is only shown.
    for (const auto& r : communityReportReasons()) options.push_back(Text(r.label).tag(std::string(r.value)));
    // Cancel holds its own copy of the dismiss action and so doesn't depend on `this`.
    auto close = dismiss.get();
    return NavigationStack(
        Form({Section(Text(reasonsHeader), {Picker(L("report.reason_section", "Reason"), reason.binding(), std::move(options))
                                                 .pickerStyle(PickerStyle::inlined)
                                                 .labelsHidden()}),
              Section(Text(L("community.report_details_label", "Add details (optional)")),
                      {TextField(L("report.details_placeholder", "What happened?"), details.binding(), Axis::vertical).lineLimit(2, 8)})})
            .navigationTitle(L("community.report", "Report"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [close] { close(); })},
                      {ToolbarPlacement::topBarTrailing,
                       Button(L("common.submit", "Submit"), [this] { runTask([this] { return submit(); }); }).disabled(*isSaving)}}));
}

View ReportPostSheet::body() { return form(L("community.report_reason_title", "Why are you reporting this post?")); }

View CommentReportSheet::body() { return form(L("community.report_comment_reason_title", "Why are you reporting this comment?")); }

} // namespace tundo
