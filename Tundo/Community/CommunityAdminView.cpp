/*
 * Loads the pending reports, draws them as rows and carries out the moderator's choice on one of
 * them. body() starts load() when the list appears and again on a pull to refresh, and the buttons
 * of a row start resolve(). Both write states that body() reads back: reports, errorMessage, and a
 * busy mark of their own (isLoading or resolvingReportId). load() asks for the user's rights
 * before it fetches, and resolve() removes a row after its call has succeeded.
 */
#include "Tundo/Community/CommunityAdminView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/HelperProfile/FlowLayout.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAdminReportsApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

Task<void> CommunityAdminView::load() {
    // The closure below holds this copy, and as a local of load() it lives until screenCall is
    // done. The coroutine reads its captures from that closure after each suspension, so the
    // closure must not go away earlier.
    auto shared = services.shared();
    // Whether the user may moderate, then the reports; busy until both are done.
    auto read = [this, shared]() -> Task<void> {
        auto me = co_await shared->usersApi->getMe();
        // Anything but an explicit true is a refusal. It ends in a normal return, not an
        // exception, so the list is emptied here and not by the onFailure handler below.
        if (me.user.canModerateCommunity != true) {
            errorMessage = L("moderation.not_authorized", "You do not have access to community moderation.").resolve();
            reports = std::vector<CommunityReportRow>{};
            co_return;
        }
        errorMessage = std::nullopt;
        auto answer = co_await shared->adminReportsApi->listReports("pending", "community_post,community_comment", std::nullopt,
                                                                    std::nullopt, std::nullopt, std::nullopt, 0, 1, perPage);
        reports = std::move(answer.reports);
    };
    // The wording ignores the exception, so a failure of either request shows the same text, and
    // onFailure empties the list so that no rows from an earlier load stay under it.
    co_await screenCall(read(), {.busy = isLoading,
                                 .failure = errorMessage,
                                 .wording = [](std::exception_ptr) -> std::optional<std::string> {
                                     return L("moderation.load_failed", "Could not load moderation reports.").resolve();
                                 },
                                 .onFailure = [this](std::exception_ptr) { reports = std::vector<CommunityReportRow>{}; }});
}


Task<void> CommunityAdminView::resolve(std::string reportId, std::string action) {
    // The mark is set before the first co_await, so a second tap during the request finds it and
    // returns without sending anything. Both parameters are copies because they are needed after
    // the suspension.
    if (resolvingReportId->has_value()) co_return;
    resolvingReportId = reportId;
    errorMessage = std::nullopt;
    auto api = services->adminReportsApi;
    // Hide and Remove make the same request. A code without a case of its own ends in dismiss, as
    // "none" from the Dismiss button does, so a new action needs its own branch here.
    auto call = action == "hide" || action == "remove" ? api->hide(reportId)
                : action == "warn_author"              ? api->warn(reportId)
                                                       : api->dismiss(reportId);
    // The row is removed only when the call reports success; after a failure it stays, with the
    // message above the list, and can be tried again.
    if (co_await screenCall(std::move(call), {.failure = errorMessage,
                                              .whenCancelled = WhenCancelled::carryOn,
                                              .wording = [](std::exception_ptr) -> std::optional<std::string> {
                                                  return L("moderation.action_failed",
                                                           "Couldn't complete this moderation action. Please try again.")
                                                      .resolve();
                                              }}))
        reports.mutate([&](auto& list) { std::erase_if(list, [&](const CommunityReportRow& r) { return r.id == reportId; }); });
    resolvingReportId = std::nullopt;
}

// A report without a snapshot and without a reason reads "? — ?"; type "comment" with an unlisted
// reason "xyz" reads "Comment — xyz", with the first word in the reader's language.
std::string CommunityAdminView::reportHeading(const CommunityReportRow& report) {
    const auto& snapshot = report.targetSnapshot;
    std::string type = snapshot && snapshot->type ? *snapshot->type : "?";
    // The moderator reads what was reported and why in words, not codes;
    // a kind or reason this app does not know stands as the server sent it.
    if (type == "community_post" || type == "post") type = L("moderation.type_post", "Post").resolve();
    else if (type == "community_comment" || type == "comment") type = L("moderation.type_comment", "Comment").resolve();
    std::string reason = report.reason.value_or("?");
    for (const auto& known : communityReportReasons())
        if (reason == known.value) reason = known.label.resolve();
    return type + " \u2014 " + reason;
}

View CommunityAdminView::row(const CommunityReportRow& report) {
    const auto& snapshot = report.targetSnapshot;
    const std::optional<std::string> author = snapshot && snapshot->author ? snapshot->author->displayName : std::nullopt;
    const bool noted = report.details && !trimmingWhitespaceAndNewlines(*report.details).empty();
    // A running action on any report, not just this one, disables the four buttons.
    const bool busy = resolvingReportId->has_value();
    auto button = [&](LocalizedString label, const char* action) {
        // The tap comes after row() has returned, so the closure takes copies of the id and code
        // instead of a reference to the report.
        const std::string id = report.id;
        const std::string code = action;
        return Button(Text(std::move(label)).lineLimit(1), [this, id, code] { runTask([this, id, code] { return resolve(id, code); }); })
            .disabled(busy);
    };
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(reportHeading(report)).font(Font::subheadline.bold()),
                   when(snapshot && snapshot->bodyText.has_value(),
                        [&] { return Text(*snapshot->bodyText).font(Font::caption).foregroundColor(tundoInkMuted()); }),
                   when(author.has_value(), [&] { return Text(L("moderation.author", "By %@", author.value_or(""))).font(Font::caption2); }),
                   when(noted, [&] { return Text(L("moderation.reporter_note", "Reporter's note: %@", *report.details)).font(Font::caption); }),
                   when(report.reporter && report.reporter->displayName.has_value(),
                        [&] { return Text(L("moderation.reporter", "Reporter: %@", *report.reporter->displayName)).font(Font::caption2); }),
                   // Each button whole on one line; a row too narrow for the four goes on below.
                   CustomLayout(std::make_shared<FlowLayout>(8),
                                {button(L("moderation.hide", "Hide"), "hide"), button(L("common.remove", "Remove"), "remove"),
                                 button(L("moderation.warn", "Warn"), "warn_author"), button(L("announcements.dismiss", "Dismiss"), "none")})
                       .buttonStyle(ButtonStyle::bordered)})
        .padding(Edges::vertical, 4);
}

View CommunityAdminView::body() {
    std::vector<View> rows;
    if (*isLoading && reports->empty()) {
        rows.push_back(HStack({Spacer(), ProgressView(), Spacer()}).listRowSeparator(Visibility::hidden));
    } else if (reports->empty() && !errorMessage->has_value()) {
        // An error suppresses this, since an empty list after a refusal or a failed load does not
        // mean that nothing is waiting.
        rows.push_back(VStack({.spacing = 8},
                              {SystemImage("checkmark.circle").font(Font::largeTitle).foregroundColor(tundoInkMuted()),
                               Text(L("moderation.no_reports", "No reports")).font(Font::headline),
                               Text(L("moderation.no_reports_subtitle", "There are no community reports waiting for review."))
                                   .font(Font::subheadline)
                                   .foregroundColor(tundoInkMuted())
                                   .multilineTextAlignment(TextAlignment::center)})
                           .frame({.maxWidth = infinity})
                           .listRowSeparator(Visibility::hidden));
    }
    if (errorMessage->has_value()) rows.push_back(Text(**errorMessage).foregroundColor(tundoInkMuted()));
    rows.push_back(ForEach(*reports, &CommunityReportRow::id, [this](const CommunityReportRow& r) { return row(r); }));
    View list = List(std::move(rows)).refreshable([this] { return load(); }).task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(list, L("moderation.title", "Community moderation"));
}

} // namespace tundo
