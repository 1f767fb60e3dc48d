// The body of the task detail screen once the detail is loaded: thirteen
// sections top to bottom, each shown or left out by the viewer's role, the
// task's status and its agreement's. Every control reaches the model's
// actions through a callback that starts the action detached and returns.

#include "Tundo/TaskDetail/TaskDetailView.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/Agreements/AgreementStateCard.h"
#include "Tundo/Agreements/HourlyCheckInOutSection.h"
#include "Tundo/Agreements/LiveLocationController.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Offers/OffersView.h"
#include "Tundo/Payments/FeeBreakdownCard.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/HelperRequestCard.h"
#include "Tundo/TaskDetail/InterestedHelpersCard.h"
#include "Tundo/TaskDetail/OwnerControlsCard.h"
#include "Tundo/TaskDetail/ReviewSubmissionCard.h"
#include "Tundo/TaskDetail/SubmittedReviewCard.h"
#include "Tundo/TaskDetail/TaskBundleSection.h"
#include "Tundo/TaskDetail/TaskDetailAgreementActions.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/TaskDetail/TaskDetailViewModel.h"
#include "Tundo/TaskDetail/TaskHeroCard.h"
#include "Tundo/TaskDetail/TaskPersonCard.h"
#include "Tundo/TaskDetail/TaskScheduleSlotsCard.h"
#include "Tundo/TaskDetail/TipComposerCard.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

using Model = std::shared_ptr<TaskDetailViewModel>;

View gutter(const View& section) { return section.padding(Edges::horizontal, TundoSpacing::pageGutter); }

std::string statusOf(const AgreementDocument& agreement) { return agreement.status.value_or(std::string()); }

bool isOwner(const TaskDetailDocument& detail) { return detail.isOwner == true; }

// A full-width payment button of the poster.
View paymentButton(const LocalizedString& title, bool isActing, std::function<void()> action) {
    return Button(Text(title).font(Font::headline).frame({.maxWidth = infinity}).padding(Edges::vertical, 10), std::move(action))
        .buttonStyle(ButtonStyle::borderedProminent)
        .disabled(isActing);
}

} // namespace

View TaskDetailView::ownerOrPoster(const TaskDetailDocument& detail, const Model& m) const {
    const bool acting = *m->isActing;
    if (!isOwner(detail)) {
        std::optional<std::string> vouchLine;
        if (detail.poster && detail.poster->trust) {
            const TrustInfo& trust = *detail.poster->trust;
            vouchLine = L("task.vouches_count", "Vouches %lld", trust.vouchYes.value_or(0) - trust.vouchNo.value_or(0)).resolve();
        }
        // Shown also without a poster: the card then names an unknown user.
        return TaskPersonCard(L("task.posted_by", "Posted by"), detail.poster.value_or(TaskPersonSummary{}), vouchLine);
    }
    View editLink = NavigationLink(Route::editTask(taskId),
                                   Label(L("task.edit", "Edit task"), "pencil").frame({.maxWidth = infinity}).padding(Edges::vertical, 6))
                        .buttonStyle(ButtonStyle::borderedProminent);
    View agreementsLink;
    if (detail.agreements && !detail.agreements->empty()) {
        const std::int64_t count = std::int64_t(detail.agreements->size());
        agreementsLink = NavigationLink(Route::agreements(), Text(L("task.view_agreements", Plural{"View %lld agreement", "View %lld agreements"}, count))
                                                                 .frame({.maxWidth = infinity})
                                                                 .padding(Edges::vertical, 6))
                             .buttonStyle(ButtonStyle::bordered);
    }
    OwnerControlsCard card(detail.task, acting, editLink, agreementsLink, [m] { spawn([m] { return m->closeTask(); }); },
                           [m] { spawn([m] { return m->deleteTask(); }); }, [m] { spawn([m] { return m->repost(); }); });
    // Helpers' direct offers and the counter-offers on them are answered in
    // the offers inbox, while the task is open to offers: this task's only.
    if (detail.task.status == "open")
        card.offersLink = NavigationLink(View(OffersView(taskId)), Label(L("task.view_offers", "View offers"), "tray")
                                                              .frame({.maxWidth = infinity})
                                                              .padding(Edges::vertical, 6))
                              .buttonStyle(ButtonStyle::bordered);
    return card;
}

std::optional<View> TaskDetailView::requestsSection(const TaskDetailDocument& detail, const Model& m) const {
    const bool acting = *m->isActing;
    const std::optional<std::string>& taskStatus = detail.task.status;
    // Once someone is at work, "No helpers yet" would contradict the
    // agreement below: the card stays only while requests are listed.
    const bool requestsListed = detail.interested && !detail.interested->empty();
    if (isOwner(detail) && (taskStatus == "open" || (taskStatus == "in_progress" && requestsListed))) {
        return View(InterestedHelpersCard(detail.interested.value_or(std::vector<TaskRequestDocument>{}), detail.task, acting,
                                     [m](const std::string& id) { spawn([m, id] { return m->acceptRequest(id); }); },
                                     [m](const std::string& id) { spawn([m, id] { return m->declineRequest(id); }); }));
    }
    if (isOwner(detail) && taskStatus == "in_progress") return std::nullopt;
    // The agreement's own helper has nothing left to ask for.
    if (detail.agreement && detail.agreement->helperId == detail.currentUserId) return std::nullopt;
    return View(HelperRequestCard(detail, bind(m, &TaskDetailViewModel::requestMessage), bind(m, &TaskDetailViewModel::requestAmount), acting,
                             [m] { spawn([m] { return m->requestTask(); }); }, [m] { spawn([m] { return m->withdrawRequest(); }); },
                             [m](double amount, const std::string& message) {
                                 spawn([m, amount, message] { return m->adjustOffer(amount, message); });
                             }));
}

View TaskDetailView::agreementSection(const TaskDetailDocument& detail, const Model& m) const {
    return AgreementStateCard(detail, *detail.agreement, bind(m, &TaskDetailViewModel::addressInput), *m->isActing,
                              m->liveLocation->location.get(), taskDetailAgreementActions(m));
}

bool TaskDetailView::canTip(const TaskDetailDocument& detail) {
    const AgreementDocument& agreement = *detail.agreement;
    const std::optional<std::string> mode = agreement.terms && agreement.terms->comp ? agreement.terms->comp->mode : std::nullopt;
    return isOwner(detail) && TaskDetailFormatting::isPaidMode(mode) && !agreement.tip;
}

View TaskDetailView::reviewCard(const TaskDetailDocument& detail, const Model& m) const {
    if (detail.myReview) return SubmittedReviewCard(*detail.myReview);
    // The agreement as it was when the content was built.
    const std::optional<std::string> agreementId = detail.agreement->id;
    return ReviewSubmissionCard(bind(m, &TaskDetailViewModel::reviewRating), bind(m, &TaskDetailViewModel::reviewComment),
                                bind(m, &TaskDetailViewModel::reviewCommunication), bind(m, &TaskDetailViewModel::reviewPunctuality),
                                bind(m, &TaskDetailViewModel::reviewQuality), bind(m, &TaskDetailViewModel::reviewValue), *m->isActing,
                                [m, agreementId] {
                                    if (!agreementId) return;
                                    const std::string id = *agreementId;
                                    spawn([m, id] { return m->submitReview(id); });
                                });
}

View TaskDetailView::tipComposer(const TaskDetailDocument& detail, const Model& m) const {
    const std::optional<std::string> agreementId = detail.agreement->id;
    return TipComposerCard(bind(m, &TaskDetailViewModel::tipAmount), *m->isActing, [m, agreementId] {
        if (!agreementId) return;
        const std::string id = *agreementId;
        spawn([m, id] { return m->sendTypedTip(id); });
    });
}

View TaskDetailView::content(const TaskDetailDocument& detail, const Model& m) const {
    const bool owner = isOwner(detail);
    const bool acting = *m->isActing;
    // Sections that show nothing are left out, so they leave no gap.
    std::vector<View> sections;
    auto add = [&sections](const View& section) { sections.push_back(gutter(section)); };

    add(TaskHeroCard(detail.task));
    if (detail.task.schedulePool && detail.task.schedulePool->slots && !detail.task.schedulePool->slots->empty()) {
        add(TaskScheduleSlotsCard(
            detail.task, detail.currentUserId, owner, acting, [m](const std::string& id) { spawn([m, id] { return m->claimScheduleSlot(id); }); },
            [m](const std::string& id) { spawn([m, id] { return m->unclaimScheduleSlot(id); }); }));
    }
    add(ownerOrPoster(detail, m));
    if (owner && detail.assignedHelper) {
        std::optional<std::string> completion;
        if (detail.assignedHelper->completionRate)
            completion = L("task.completion_rate", "Completion rate %lld%%", *detail.assignedHelper->completionRate).resolve();
        add(TaskPersonCard(L("task.your_helper", "Your helper"), detail.assignedHelper, completion));
    }
    if (owner && detail.agreement) {
        const std::string status = statusOf(*detail.agreement);
        if (status == "pending_payment")
            add(paymentButton(L("task.authorize_card", "Authorize card"), acting, [m] { spawn([m] { return m->authorizeCardForHourly(); }); }));
        if (status == "completion_payment_pending")
            add(paymentButton(L("task.complete_payment", "Complete payment"), acting,
                              [m] { spawn([m] { return m->confirmCompletionPayment(); }); }));
    }
    if (detail.agreement && detail.agreement->id) {
        const std::string status = statusOf(*detail.agreement);
        if (status == "scheduled" || status == "in_progress" || status == "completion_payment_pending" || status == "completed") {
            // The section loads its billing view when it appears and again
            // for a new status. A check-in or check-out that moves the
            // agreement on reloads the detail, so the status, the task and
            // the sections that follow them show the work as it now stands.
            // It pads what it shows itself: not hourly, it takes no room here.
            HourlyCheckInOutSection hourly(*detail.agreement->id, !owner, owner, container());
            hourly.horizontalInset = TundoSpacing::pageGutter;
            hourly.agreementStatus = status;
            hourly.billingRevision = *m->billingRevision;
            hourly.onStatusChange = [m] { spawn([m] { return m->load(); }); };
            sections.push_back(View(std::move(hourly)));
        }
    }
    if (std::optional<View> requests = requestsSection(detail, m)) add(*requests);
    // The poster sees what the card will be charged before the agreement's
    // completion charges it, as a tip shows its fee before it is paid.
    if (owner && m->completionCharge->has_value())
        add(FeeBreakdownCard(*m->completionCharge, L("task.completion_charge", "Charged to your card when the job is done").resolve()));
    if (detail.agreement && detail.agreement->id) add(agreementSection(detail, m));
    if (detail.agreement && statusOf(*detail.agreement) == "completed") {
        add(reviewCard(detail, m));
        if (canTip(detail)) add(tipComposer(detail, m));
    }
    if (!m->bundle->empty()) add(TaskBundleSection(*m->bundle));
    if (m->notice->has_value())
        add(Text(**m->notice).font(Font::caption).foregroundStyle(*m->noticeIsError ? tundoError() : tundoInkSoft()));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, std::move(sections));
}

} // namespace tundo
