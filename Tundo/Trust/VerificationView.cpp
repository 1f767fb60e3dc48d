/*
 * Shows how far the user's verification has come and offers the steps still open. load() fetches
 * the user record and the provider list side by side; the record decides between loading, error
 * and content, while missing providers just hide the parts that need them. The status of each row
 * and the level are worked out from the record's flags on every build and are not stored. Buttons
 * start the actions, and a successful action calls load() again, so the screen follows the
 * server's answer. Picking a photo starts its upload through a change handler in body().
 */
#include "Tundo/Trust/VerificationView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/IdentifiedRows.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "TundoCoreNetwork/TundoVerificationApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Hands its answer over through a shared slot because the tasks run together in load() return
// nothing. The slot is owned by both sides, so it stays valid whichever finishes last. A failed
// call leaves it empty and reports no message.
Task<void> fetchProviders(std::shared_ptr<TundoVerificationApi> api,
                          std::shared_ptr<std::optional<VerificationProvidersResponse>> slot) {
    *slot = co_await screenCall(api->getProviders(), {.whenCancelled = WhenCancelled::carryOn});
}

} // namespace

// ---- loading ------------------------------------------------------------------

Task<void> VerificationView::load() {
    // Held in a local and copied into the lambda below, so the services stay alive across the
    // awaits.
    auto s = services.shared();
    isLoading = true;
    auto providersAnswer = std::make_shared<std::optional<VerificationProvidersResponse>>();

    // The user record is handled as soon as it arrives; the providers once both are in.
    auto fetchUser = [this, s]() -> Task<void> {
        // The message is caught in a local first and reaches errorMessage only when there is no
        // earlier record. A failed reload therefore leaves the record, and any message already
        // shown, as they were.
        std::optional<std::string> failure;
        auto answer = co_await screenCall(s->usersApi->getMe(), {.failure = failure});
        if (answer) {
            // A user without verification data gets an empty record, not an absent one. The rest
            // of the view reads has_value() as "the user has been loaded", and the empty record
            // gives false for its flags.
            verification = answer->user.verification.value_or(UserVerification{});
            // Comparing the optional with true makes an absent answer count as not verified.
            emailVerified = answer->user.contact && answer->user.contact->emailVerified == true;
            loadFailed = false;
            errorMessage = std::nullopt;
        } else if (!verification->has_value()) {
            loadFailed = true;
            errorMessage = failure;
        }
    };
    std::vector<Task<void>> children;
    children.push_back(fetchProviders(s->verificationApi, providersAnswer));
    children.push_back(fetchUser());
    co_await platform::whenAll(std::move(children));
    co_await platform::checkCancellation();
    // Stored after the cancellation check, unlike the user record. An empty answer replaces an
    // earlier list, which hides the provider menu and list.
    providers = *providersAnswer;
    isLoading = false;
}

// ---- derived values -------------------------------------------------------------

bool VerificationView::flag(std::optional<bool> UserVerification::*field) const {
    // Reads a flag through a pointer to member, so one test serves them all. A missing record, an
    // absent flag and a false one all give false, which lets callers run before the first load is
    // done.
    return verification->has_value() && ((**verification).*field) == true;
}

// Adds up four yes-or-no steps, so the result lies between 0 and 4. A verified email and a
// verified ID alone give 2.
int VerificationView::stepCount() const {
    return int(*emailVerified) + int(flag(&UserVerification::idVerified)) +
           int(flag(&UserVerification::backgroundCheckCompleted)) + int(*insuranceAdded);
}

// Goes by the number of steps, not by which ones are done. The default covers 4, the highest value
// stepCount() returns.
LocalizedString VerificationView::levelName(int steps) {
    switch (steps) {
    case 0: return L("verification.level.basic", "Basic");
    case 1: return L("verification.level.email", "Email");
    case 2: return L("verification.level.id", "ID");
    case 3: return L("verification.level.checked", "Checked");
    default: return L("verification.level.full", "Full");
    }
}

LocalizedString VerificationView::statusText(Status status) {
    switch (status) {
    case Status::notStarted: return L("verification.status.not_started", "Not started");
    case Status::requested: return L("verification.status.requested", "Requested");
    case Status::underReview: return L("verification.status.under_review", "Under review");
    case Status::verified: return L("verification.status.verified", "Verified");
    case Status::completed: return L("verification.status.completed", "Completed");
    }
    // The cases above cover the whole enum; this serves a value outside it.
    return L("verification.status.not_started", "Not started");
}

// Tests the furthest stage first, because earlier flags may still be set. With both the request
// and the document flag true, the status is under review; in the reverse order it would stay at
// requested.
VerificationView::Status VerificationView::idStatus() const {
    if (flag(&UserVerification::idVerified)) return Status::verified;
    if (flag(&UserVerification::idDocumentUploaded)) return Status::underReview;
    if (flag(&UserVerification::idVerificationRequested)) return Status::requested;
    return Status::notStarted;
}

// The same order as for the ID, from the furthest stage back, with no stage for an uploaded
// document.
VerificationView::Status VerificationView::backgroundStatus() const {
    if (flag(&UserVerification::backgroundCheckCompleted)) return Status::completed;
    if (flag(&UserVerification::backgroundCheckRequested)) return Status::requested;
    return Status::notStarted;
}

// ---- the screen -----------------------------------------------------------------

View VerificationView::body() {
    std::vector<View> items;
    // Loading and error states need the record to be missing, so the reload after an action, or a
    // failed one, keeps the content on screen.
    if (*isLoading && !verification->has_value()) {
        items.push_back(TundoLoadingState());
    } else if (!verification->has_value() && *loadFailed) {
        items.push_back(TundoErrorState(
            errorMessage->value_or(L("verification.load_failed", "Couldn't load your verification status.").resolve()),
            [this] { runTask([this] { return load(); }); }));
    } else {
        items.push_back(content());
    }
    // Once there is a record, the message goes below the content, which is where failed actions
    // show up. Without one the error state above already carries it, so this test keeps it from
    // appearing twice.
    if (verification->has_value() && errorMessage->has_value())
        items.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));

    View page = tundoDismissKeyboardOnScroll(
                    ScrollView(Axis::vertical, VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, std::move(items))
                                                   .padding(Edges::horizontal, 16)
                                                   .padding(Edges::vertical, 12)))
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); }, TaskPriority::userInitiated)
                    .onChange(*idPickerItem, [this](const std::optional<PhotoPickerItem>&, const std::optional<PhotoPickerItem>& item) {
                        // Only a new pick starts an upload; the reset that uploadId() makes after
                        // success arrives here as an empty item and is passed over. The item is
                        // copied into the task, which may outlive this call.
                        if (item) runTask([this, picked = *item] { return uploadId(picked); });
                    });
    return tundoToolbar(page, L("settings.verification", "Verification"));
}

View VerificationView::content() {
    // providerChooser() and providerList() dereference the list without a test of their own, so
    // they must stay behind this condition.
    const bool hasProviders = providers->has_value() && (*providers)->providers && !(*providers)->providers->empty();
    // The upload button belongs to the time between the request and the document: it appears once
    // the request is recorded and goes away when the record says a document was uploaded.
    const bool requestedOnly = flag(&UserVerification::idVerificationRequested) && !flag(&UserVerification::idDocumentUploaded);
    const bool checkOpen = !flag(&UserVerification::backgroundCheckCompleted) && !flag(&UserVerification::backgroundCheckRequested);

    // An empty function means "no button" to row(). The ID request stays on offer until the ID is
    // verified.
    std::function<void()> idAction;
    if (!flag(&UserVerification::idVerified)) idAction = [this] { runTask([this] { return request(); }); };
    std::function<void()> checkAction;
    // The background check needs both an open step and a chosen provider, so the row has no button
    // until a choice is made in the menu above it. The choice is copied when the button is built,
    // so the request names the provider that was shown.
    if (checkOpen && !backgroundCheckProvider->empty())
        checkAction = [this] { runTask([this, provider = *backgroundCheckProvider] { return requestBackgroundCheck(provider); }); };

    // The optional parts are passed as lambdas, so they are not built while the arguments are
    // evaluated. That matters for the provider parts, which would otherwise read a list that may
    // not be there.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14},
                  {verificationSummary(), Text(L("verification.levels_title", "Verification levels")).font(Font::headline),
                   row(L("verification.id_title", "ID verification"), statusText(idStatus()), idAction),
                   when(requestedOnly, [this] { return idUploadButton(); }),
                   when(hasProviders && checkOpen, [this] { return providerChooser(); }),
                   row(L("verification.background_title", "Background check"), statusText(backgroundStatus()), checkAction),
                   when(hasProviders, [this] { return providerList(); }), insuranceCard(), verificationBenefits()});
}

View VerificationView::verificationSummary() {
    // Both cards use the same count, so done and remaining add up to 4: with three steps done they
    // read "3/4" and "1".
    const int steps = stepCount();
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {VStack({.spacing = 4},
                          {Text(L("verification.level_count", "%lld/4", steps)).font(Font::title.bold()).foregroundColor(tundoInk()),
                           Text(L("verification.level_label", "Verification Level")).font(Font::caption2).foregroundColor(tundoInkSoft()),
                           Text(levelName(steps)).font(Font::caption).foregroundColor(tundoInkSoft())})
                       .frame({.maxWidth = infinity})
                       .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 16, .horizontalPadding = 12}),
                   VStack({.spacing = 4},
                          {Text(L("verification.steps_remaining_count", "%lld", 4 - steps)).font(Font::title.bold()).foregroundColor(tundoInk()),
                           Text(L("verification.steps_remaining", "Steps Remaining"))
                               .font(Font::caption2)
                               .foregroundColor(tundoInkSoft())
                               .multilineTextAlignment(TextAlignment::center)})
                       .frame({.maxWidth = infinity})
                       .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 16, .horizontalPadding = 12})});
}

// The button exists only when an action was given, and it is disabled while isActing is set, so a
// second request cannot be started from a row during the first.
View VerificationView::row(const LocalizedString& title, const LocalizedString& status, std::function<void()> action) {
    return HStack({.alignment = VerticalAlignment::center},
                  {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text(title).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                           Text(status).font(Font::caption).foregroundColor(tundoInkSoft())}),
                   Spacer(),
                   when(static_cast<bool>(action),
                        [&] { return Button(L("verification.request_button", "Request"), action).disabled(*isActing); })})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

View VerificationView::providerList() {
    std::vector<View> cards{Text(L("verification.providers_title", "Background-check providers"))
                                .font(Font::caption)
                                .foregroundColor(tundoInkSoft())
                                .padding(Edges::top, 8)};
    // Rows are keyed by the first half of the pair, the unique row id, so providers with a missing
    // or repeated id still get separate cards. The cards are for reading only; the choice is made
    // in providerChooser().
    cards.push_back(ForEach(identifiedRows(*(*providers)->providers, &VerificationProvider::id),
                            &std::pair<std::string, VerificationProvider>::first, [](const auto& item) {
                                return HStack({.alignment = VerticalAlignment::center},
                                              {SystemImage("shield.checkered").foregroundColor(tundoPrimary()),
                                               Text(item.second.name.value_or("—")).font(Font::subheadline).foregroundColor(tundoInk()),
                                               Spacer()})
                                    .modifier(TundoCardStyle{.cornerRadius = 10, .verticalPadding = 10, .horizontalPadding = 10});
                            }));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, std::move(cards));
}

View VerificationView::verificationBenefits() {
    // Each text asks for unlimited width, so the four share the row evenly and wrap inside their
    // own column.
    const auto benefit = [](LocalizedString text) {
        return Text(std::move(text))
            .font(Font::caption2)
            .foregroundColor(tundoInkSoft())
            .multilineTextAlignment(TextAlignment::center)
            .frame({.maxWidth = infinity});
    };
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {Text(L("verification.why_verified", "Why Get Verified?")).font(Font::headline).foregroundColor(tundoInk()),
                   HStack({.alignment = VerticalAlignment::top, .spacing = 8},
                          {benefit(L("verification.benefit.earn_more", "Earn more")),
                           benefit(L("verification.benefit.stand_out", "Stand out")),
                           benefit(L("verification.benefit.unlock_features", "Unlock features")),
                           benefit(L("verification.benefit.build_trust", "Build trust"))}),
                   Text(L("verification.earn_more_blurb", "Verified helpers earn up to 50% more and get access to premium tasks."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft())})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

} // namespace tundo
