/*
 * Lays out the posting form from its section methods and ties changes in the form state to
 * background work. Appearing fills in the initial description and starts two loads; edits schedule
 * a draft save and category suggestions; picked photos start an upload. Post runs submit(), which
 * reports back through errorMessage and errorReveals: the first brings up the error section, the
 * second scrolls to it.
 */
#include "Tundo/TaskPosting/CreateTaskView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskPosting/CreateTaskRows.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

CreateTaskView::CreateTaskView(std::string initialDescription) : initialDescription(std::move(initialDescription)) {}

// One list shared by every caller, built on first use. compCurrency starts as "CAD", so that code
// has to stay in the list.
const std::vector<std::string>& CreateTaskView::supportedCompCurrencies() {
    static const std::vector<std::string> codes{"CAD", "USD", "EUR", "SEK", "BRL", "MXN", "CHF"};
    return codes;
}

namespace {

// The error row at the form's end, which Post scrolls to.
constexpr const char* errorRowId = "task.create.error";

} // namespace

View CreateTaskView::body() {
    // Both conditions are needed: a draft must have been found, and the prompt must not have been
    // put away.
    const bool showPrompt = savedDraft->has_value() && *draftPromptVisible;
    View form = ScrollViewReader([this, showPrompt](ScrollViewProxy proxy) {
        return Form({when(showPrompt, [this] { return draftResumeSection(); }),
                      templatesSection(),
                      detailsSection(),
                      photosSection(),
                      categorySection(),
                      timingSection(),
                      scheduleSection(),
                      when(*isRecurring, [this] { return recurringSection(); }),
                      compensationSection(),
                      autoAcceptSection(),
                      when(errorMessage->has_value(), [this] { return errorSection(); })})
            .scrollContentBackground(Visibility::hidden)
            .background(View(tundoSurfaceVariant()).ignoresSafeArea())
            // Post's problem is shown at the form's end, far below the title
            // that Post sits beside: the form scrolls to it.
            .onChange(*errorReveals, [proxy] { proxy.scrollTo(std::string(errorRowId), UnitPoint::bottom); });
    });
    form = tundoDismissKeyboardOnScroll(form)
               .onAppear([this] {
                   // Only an empty description is filled, so appearing again does not overwrite
                   // what the poster has typed.
                   if (description->empty()) description = initialDescription;
               })
               .task([this]() -> Task<void> { return loadUserGeo(); }, TaskPriority::userInitiated)
               .task([this]() -> Task<void> { return loadSystemTemplates(); })
               .onDisappear([this] {
                   // Stops the delayed draft save and suggestion request when the screen goes
                   // away, so that neither goes on working for a form that is no longer shown.
                   draftSaveTask->cancel();
                   suggestTask->cancel();
               })
               .onChange(*photoPickerItems,
                         [this](const std::vector<PhotoPickerItem>&, const std::vector<PhotoPickerItem>& items) {
                             // Emptying the selection is a change as well, and without this return
                             // it would start an upload with no photos. The items are then
                             // captured by value, because the task can outlive the reference
                             // passed to this handler.
                             if (items.empty()) return;
                             runTask([this, items] { return uploadPhotos(items); });
                         })
               .onChange(currentDraft(), [this](const TaskFormDraft&, const TaskFormDraft& draft) { scheduleDraftSave(draft); })
               .onChange(*title, [this] { scheduleCategorySuggest(); })
               .onChange(*description, [this] { scheduleCategorySuggest(); });

    // Only a blank title or a running post disables the button. The remaining rules wait for
    // formProblem(), so that the poster gets a message instead of a button that does not react.
    // Disabling while saving also keeps a second tap from posting twice.
    const bool postDisabled = *isSaving || trimmingWhitespaceAndNewlines(*title).empty();
    View post = Button(*isSaving ? L("task.create.submit.posting", "Posting…") : L("task.create.submit.post", "Post"),
                       [this] { runTask([this] { return submit(); }); })
                    .disabled(postDisabled);
    return tundoToolbar(form, LKey("task.create.title"), {post});
}

View CreateTaskView::errorSection() {
    // The id belongs on this row because the scroll in body() looks it up by that name. Without
    // it, a rise in errorReveals would have no target.
    std::vector<View> rows{Text(errorMessage->value_or("")).foregroundColor(tundoError()).id(std::string(errorRowId))};
    // The resend rows depend on the flag set by revealServerFailure(). The button is disabled
    // while a mail is being sent, and the status line appears only once there is an outcome to
    // show.
    if (*showResendVerification) {
        rows.push_back(Text(L("task.create.verify_email_hint", "Verify your email address before you can post a paid task."))
                           .font(Font::footnote)
                           .foregroundColor(tundoInkSoft()));
        rows.push_back(Button(*isSendingVerify ? L("profile.edit.sending", "Sending…")
                                               : L("task.create.resend_verification", "Resend Verification Email"),
                              [this] { runTask([this] { return resendEmailVerification(); }); })
                           .disabled(*isSendingVerify));
        if (*verifyResendStatus)
            rows.push_back(Text(**verifyResendStatus).font(Font::footnote).foregroundColor(tundoSuccess()));
    }
    return Section(createTaskRows(std::move(rows)));
}

} // namespace tundo
