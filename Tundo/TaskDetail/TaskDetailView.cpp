/*
 * Assembles the task screen from the shared view model. The body attaches the services, picks the
 * loading state, the content or a notice, and wraps it in a scroll view whose handlers load data
 * and keep the live location in step with the agreement. Around that go the sheets, the payment
 * sheet and the alert, and last the toolbar. Menu buttons only raise flags on the model, and the
 * sheets bound to those flags do the opening.
 */
#include "Tundo/TaskDetail/TaskDetailView.h"

#include "Tundo/Agreements/AgreementActionsView.h"
#include "Tundo/Agreements/LiveLocationController.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Payments/TundoPaymentSheetPresenter.h"
#include "Tundo/Reviews/CreateReviewSheet.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/ReportTaskDialog.h"
#include "Tundo/TaskDetail/TaskDetailViewModel.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

using Model = std::shared_ptr<TaskDetailViewModel>;

// Gives nothing both before the detail has loaded and when the loaded task has no agreement;
// callers treat the two alike.
std::optional<AgreementDocument> loadedAgreement(const Model& m) {
    const std::optional<TaskDetailDocument>& detail = *m->detail;
    return detail ? detail->agreement : std::nullopt;
}

// Each level on the way to the address is optional, and a gap anywhere gives nothing. The body
// watches this value to refill the address field.
std::optional<std::string> loadedExactAddress(const Model& m) {
    const std::optional<AgreementDocument> agreement = loadedAgreement(m);
    if (!agreement || !agreement->terms || !agreement->terms->location) return std::nullopt;
    return agreement->terms->location->exactAddress;
}

} // namespace

// The ids are copied, not moved, into the members because the factory closure captures the same
// parameters afterwards. The closure owns its copies and does not refer to the view.
TaskDetailView::TaskDetailView(std::string taskId, std::optional<std::string> agreementId, std::shared_ptr<AppServices> services)
    : taskId(taskId), agreementId(agreementId), givenServices(std::move(services)),
      model([taskId, agreementId] { return std::make_shared<TaskDetailViewModel>(taskId, agreementId); }) {}

// Services passed to the constructor take precedence over the shared ones.
std::shared_ptr<AppServices> TaskDetailView::container() const { return givenServices ? givenServices : services.shared(); }

View TaskDetailView::optionsMenu(const Model& m) const {
    return Menu(SystemImage("ellipsis.circle"),
                {Button(L("task.agreement_actions", "Agreement actions"), [m] { m->showAgreementActions = true; })
                     .disabled(!m->agreementActionsAvailable()),
                 Button(L("task.leave_review", "Leave detailed review"), [m] { m->showReview = true; })
                     .disabled(!m->canLeaveDetailedReview()),
                 Button(L("task.report_task", "Report task"), [m] { m->showReport = true; }, ButtonRole::destructive)})
        .accessibilityLabel(L("task.options_label", "Task options"));
}

View TaskDetailView::presentations(const View& screen, const Model& m) const {
    std::shared_ptr<AppServices> svc = container();
    View withSheets =
        screen
            .sheet(bind(m, &TaskDetailViewModel::showReview),
                   [m, svc] {
                       // The agreement is read when the sheet is built, not when the menu item is
                       // tapped, so the sheet gets the id the model holds at that time.
                       const std::optional<AgreementDocument> agreement = loadedAgreement(m);
                       std::string id = agreement && agreement->id ? *agreement->id : std::string();
                       return View(CreateReviewSheet(std::move(id))).environmentObject(svc);
                   })
            .sheet(bind(m, &TaskDetailViewModel::showReport),
                   [m] {
                       // The dialog is bound to the same flag that presents it, so it can close
                       // itself by clearing the flag. Submitting is spawned, which lets the
                       // button's action return at once.
                       return View(ReportTaskDialog(bind(m, &TaskDetailViewModel::showReport), bind(m, &TaskDetailViewModel::reportReason),
                                                    bind(m, &TaskDetailViewModel::reportDetails), *m->isActing,
                                                    [m] { spawn([m] { return m->submitReport(); }); }));
                   })
            .sheet(bind(m, &TaskDetailViewModel::showAgreementActions), [m, svc] {
                const std::optional<TaskDetailDocument>& detail = *m->detail;
                // The detail may hold no agreement when this closure runs, so the sheet falls back
                // to an empty view instead of dereferencing nothing.
                if (!detail || !detail->agreement) return View();
                // Comparing with true makes an unknown ownership count as not being the owner.
                return View(AgreementActionsView(*detail->agreement, detail->isOwner == true)).environmentObject(svc);
            });
    View paying = tundoPaymentSheet(withSheets, bind(m, &TaskDetailViewModel::pendingPaymentIntent),
                                    [m](const TundoPaymentOutcome& outcome) { m->handlePaymentOutcome(outcome); });
    // The alert is derived from the notice and has no flag of its own, so dismissing it must clear
    // the notice or it would still count as shown. It also requires a loaded detail: without one,
    // the body prints the notice in the page, and the reader would get it twice.
    Binding<bool> alertShown([m] { return m->notice->has_value() && m->detail->has_value(); },
                             [m](const bool& shown) {
                                 if (!shown) m->notice = std::nullopt;
                             });
    return paying.alert(Text(*m->noticeIsError ? L("common.error", "Error") : L("common.success", "Success")), alertShown,
                        {Button(L("common.ok", "OK"), [m] { m->notice = std::nullopt; }, ButtonRole::cancel)},
                        Text(m->notice->value_or(std::string())));
}

View TaskDetailView::body() {
    Model m = model.shared();
    std::shared_ptr<AppServices> svc = container();
    // The body runs again at every redraw, so attaching is guarded to happen once per model.
    if (!m->isAttached()) m->attach(svc);
    // The other party's live position redraws the agreement card.
    observe(*m->liveLocation);

    const std::optional<TaskDetailDocument>& detail = *m->detail;
    View inner;
    // The loading state appears only while there is no detail, so a refresh leaves the present
    // content on screen. When no branch applies, the inner view stays empty.
    if (*m->isLoading && !detail) {
        inner = TundoLoadingState();
    } else if (detail) {
        inner = content(*detail, m);
    } else if (m->notice->has_value()) {
        inner = Text(**m->notice)
                    .multilineTextAlignment(TextAlignment::center)
                    .frame({.maxWidth = infinity})
                    .padding(Edges::horizontal, TundoSpacing::pageGutter)
                    .padding(Edges::vertical, 40);
    }
    std::shared_ptr<LiveLocationController> live = m->liveLocation;
    View scroll = ScrollView(Axis::vertical,
                             VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, {inner}).padding(Edges::vertical, 12), true)
                      .refreshable([m] { return m->load(); })
                      .task([m] { return m->appear(); })
                      .onChange(loadedAgreement(m),
                                [live](const std::optional<AgreementDocument>&, const std::optional<AgreementDocument>& now) { live->sync(now); })
                      .onChange(loadedExactAddress(m),
                                [m](const std::optional<std::string>&, const std::optional<std::string>& now) {
                                    // Follows the loaded address: a changed one replaces whatever
                                    // the field holds, and one that disappears empties it.
                                    m->addressInput = now.value_or(std::string());
                                })
                      .onAppear([m, live, svc] {
                          // The controller gets its services before its first sync. Syncing here
                          // covers an agreement that was loaded before the screen appeared, and
                          // restarts the tracking that onDisappear stopped when the reader comes
                          // back.
                          live->attach(svc);
                          live->sync(loadedAgreement(m));
                      })
                      .onDisappear([live] { live->stop(); });
    View screen = tundoDismissKeyboardOnScroll(scroll).background(tundoSurfaceVariant());
    View presented = presentations(screen, m);
    // The options menu is attached with or without a title, so it is present during loading too.
    if (detail && detail->task.title) return tundoToolbar(presented, *detail->task.title, {optionsMenu(m)});
    return tundoToolbar(presented, L("task.fallback_title", "Task"), {optionsMenu(m)});
}

} // namespace tundo
