/*
 * Draws the report form: a list of reasons that works as a single choice, a details field, and
 * Cancel and Submit in the toolbar. The chosen reason, the details and the open state live in
 * bindings, so the caller holds what was entered when onSubmit, which takes no arguments, is
 * called. Submit doesn't close the dialog here; only Cancel writes to isPresented.
 */
#include "Tundo/TaskDetail/ReportTaskDialog.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// The first part is the key stored in the reason binding and the second the label shown. The keys
// also identify the rows in ForEach, so they must stay unique, and the list order is the order on
// screen.
std::vector<std::pair<std::string, LocalizedString>> ReportTaskDialog::reasons() const {
    return {{"spam", L("task_report.spam", "Spam")},
            {"harassment", L("task_report.harassment", "Harassment")},
            {"inappropriate", L("task_report.inappropriate", "Inappropriate content")},
            {"off_platform", L("task_report.off_platform", "Taking this off Tundo")},
            {"no_show", L("task_report.no_show", "No-show")},
            {"other", L("task_report.other", "Other")}};
}

// Details made up only of spaces and tabs count as empty, so a reason alone isn't enough to
// submit.
bool ReportTaskDialog::canSubmit(const std::string& reason, const std::string& details, bool isActing) {
    return !isActing && !reason.empty() && !trimmingSpacesAndTabs(details).empty();
}

View ReportTaskDialog::body() const {
    const std::string chosen = reason.get();
    auto reasonBinding = reason;
    View rows = ForEach(reasons(), &std::pair<std::string, LocalizedString>::first,
                        [&](const std::pair<std::string, LocalizedString>& entry) {
                            const bool selected = chosen == entry.first;
                            // The tap handler gets its own copy of the key, because the list from
                            // reasons() is a temporary that is gone by the time of a tap.
                            const std::string key = entry.first;
                            // Resolved to plain text for the accessibility label. The circle icon
                            // is hidden from accessibility, so the label has to carry the
                            // selection: the chosen row reads "Spam, selected" and the others just
                            // their name.
                            const std::string label = entry.second.resolve();
                            return Button(HStack({.alignment = VerticalAlignment::center},
                                                 {SystemImage(selected ? "largecircle.fill.circle" : "circle")
                                                      .foregroundStyle(tundoPrimary())
                                                      .accessibilityHidden(),
                                                  Text(entry.second).foregroundStyle(Color::primary)}),
                                          [reasonBinding, key] { reasonBinding.set(key); })
                                .buttonStyle(ButtonStyle::plain)
                                .accessibilityLabel(selected ? L("task_report.reason_label", "%@, selected", label).resolve() : label);
                        });
    auto presented = isPresented;
    auto submit = onSubmit;
    View form = Form({Section(Text(L("task_report.why", "Why are you reporting this task?")), {rows}),
                      Section(Text(L("report.details_section", "Details")),
                              {TextField(L("task_report.explain", "Explain what happened"), details, Axis::vertical).lineLimit(3, 8)})});
    return NavigationStack(form.navigationTitle(L("task.report_task", "Report task"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({ToolbarItem{ToolbarPlacement::cancellationAction,
                                                     Button(L("common.cancel", "Cancel"), [presented] { presented.set(false); })},
                                         ToolbarItem{ToolbarPlacement::confirmationAction,
                                                     Button(L("common.submit", "Submit"),
                                                            [submit] {
                                                                if (submit) submit();
                                                            })
                                                         .disabled(!canSubmit(chosen, details.get(), isActing))}}));
}

} // namespace tundo
