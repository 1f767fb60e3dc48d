/*
 * Fetches one agreement, reduces the answer to a LoadStatus and draws the screen from that alone.
 * The state starts as loading; load runs as the view's task and again on pull to refresh, and
 * replaces the whole status each time, so fields of an earlier result don't linger. body switches
 * on the kind and hands over to loadedList or emptyState.
 */
#include "Tundo/Agreements/DisputeDetailView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Words the shown status and the dispute's outcome through the same formatter, so a value reads
// alike in both places.
std::string statusLabel(const std::string& status) { return StatusFormatting::label(std::string_view(status)); }

} // namespace

// Used for the opening and the resolution time; a timestamp that can't be read loses only its
// formatting, and its row still appears.
std::string DisputeDetailView::formatTimestamp(const std::string& text) {
    const std::optional<TimePoint> date = parseISO8601Date(text);
    if (!date) return text;
    // Abbreviated date, shortened time: "Jun 15, 2026, 12:00 PM".
    return formatDate(*date, DateStyle::medium, DateStyle::shortStyle);
}

// Doesn't go back to the loading kind, so during a refresh the present list stays up until the
// answer arrives. A refresh that fails replaces that list with the error page.
Task<void> DisputeDetailView::load() {
    // Without an id there is nothing to ask for, so the error is set and no request is made.
    if (agreementId.empty()) {
        status = LoadStatus{LoadStatus::Kind::error, {}, std::nullopt, L("dispute.missing_agreement_id", "Missing agreement ID").resolve()};
        co_return;
    }
    // Leaving the screen mid-load shows nothing.
    std::optional<std::string> failure;
    auto answer = co_await screenCall(services->agreementsApi->getAgreement(agreementId), {.failure = failure});
    if (!answer) {
        // With no failure text recorded the message is empty, and the error page shows only its
        // icon and title.
        status = LoadStatus{LoadStatus::Kind::error, {}, std::nullopt, failure.value_or("")};
        co_return;
    }
    const std::string agreementStatus = answer->agreement.status.value_or("");
    // Refers into answer, which lives until load ends; the LoadStatus built below takes its own
    // copy.
    const std::optional<AgreementDispute>& dispute = answer->agreement.dispute;
    // Either sign is enough. An agreement marked "disputed" without a dispute record still gets
    // the list, with just its status and the closing note, and a record is shown whatever the
    // agreement's status says.
    if (dispute || agreementStatus == "disputed" || agreementStatus == "dispute_resolved")
        status = LoadStatus{LoadStatus::Kind::loaded, agreementStatus, dispute, {}};
    else status = LoadStatus{LoadStatus::Kind::noDispute, {}, std::nullopt, {}};
}


// Serves both the failed and the no-dispute page. The message is plain text because the error page
// passes a string stored in the status, so the caller resolves a localized one first.
View DisputeDetailView::emptyState(const LocalizedString& title, const std::string& systemImage, const std::string& message) {
    return VStack({.spacing = 12},
                  {SystemImage(systemImage).font(Font::largeTitle).foregroundStyle(tundoInkSoft()),
                   Text(title).font(Font::headline).multilineTextAlignment(TextAlignment::center),
                   Text(message).font(Font::callout).foregroundStyle(tundoInkMuted()).multilineTextAlignment(TextAlignment::center)})
        .padding(32)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

View DisputeDetailView::loadedList(const LoadStatus& loaded) {
    const std::optional<AgreementDispute>& d = loaded.dispute;
    // The dispute's own status wins when present, and the agreement's stands in otherwise. With a
    // dispute status of "open" on a "disputed" agreement, the label is made from "open".
    const std::string shownStatus = d && d->status ? *d->status : loaded.agreementStatus;
    std::vector<View> sections;
    sections.push_back(Section(L("dispute.status", "Status"), {Text(statusLabel(shownStatus)).font(Font::headline)}));
    // The opening time decides whether this section exists; the name of who opened the dispute
    // appears only beneath it.
    if (d && d->openedAt)
        sections.push_back(Section(L("dispute.opened", "Opened"),
                                   {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                           {Text(formatTimestamp(*d->openedAt)).font(Font::callout),
                                            when(d->openedBy.has_value(), [&] {
                                                return Text(L("dispute.by", "By %@", *d->openedBy)).font(Font::caption).foregroundStyle(tundoInkMuted());
                                            })})}));
    // An empty reason is treated like a missing one, so no heading stands over a blank row.
    if (d && d->reason && !d->reason->empty())
        sections.push_back(Section(L("dispute.reason", "Reason"), {Text(*d->reason).font(Font::body)}));
    // The resolution text governs the whole section: the resolution time and the outcome are each
    // optional lines within it and don't appear without it.
    if (d && d->resolution && !d->resolution->empty())
        sections.push_back(Section(
            L("dispute.resolution", "Resolution"),
            {VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                    {Text(*d->resolution).font(Font::body), when(d->resolvedAt.has_value(),
                                                                 [&] {
                                                                     return Text(L("dispute.resolved_at", "Resolved %@", formatTimestamp(*d->resolvedAt)))
                                                                         .font(Font::caption)
                                                                         .foregroundStyle(tundoInkMuted());
                                                                 }),
                     when(d->outcome.has_value(), [&] {
                         return Text(L("dispute.outcome", "Outcome: %@", statusLabel(*d->outcome))).font(Font::callout);
                     })})}));
    sections.push_back(Section({Text(L("dispute.admin_review_note",
                                       "An admin reviews disputes and decides the outcome. You'll be notified when this dispute is resolved."))
                                    .font(Font::callout)
                                    .foregroundStyle(tundoInkMuted())}));
    return List(std::move(sections)).refreshable([this] { return load(); });
}

View DisputeDetailView::body() {
    const LoadStatus& current = *status;
    View content;
    // Has no default case, so a compiler that checks enum switches can point here when a kind is
    // added; an unhandled kind would leave content as an empty View.
    switch (current.kind) {
    case LoadStatus::Kind::loading:
        content = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
        break;
    case LoadStatus::Kind::error:
        content = emptyState(L("dispute.load_error_title", "Couldn't load dispute"), "exclamationmark.triangle", current.message);
        break;
    case LoadStatus::Kind::noDispute:
        content = emptyState(L("dispute.none_title", "No dispute on this agreement"), "checkmark.shield",
                             L("dispute.none_body", "Disputes appear here once opened by either party.").resolve());
        break;
    case LoadStatus::Kind::loaded: content = loadedList(current); break;
    }
    // The task sits on the enclosing ZStack, which is there for every kind, and not on the content
    // that load itself causes to be swapped.
    return tundoToolbar(ZStack({content}).task([this] { return load(); }), L("dispute.title", "Dispute"));
}

} // namespace tundo
