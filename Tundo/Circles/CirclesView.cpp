/*
 * Builds the circles screen and runs its network calls. load() fills the shared state (circles,
 * invites, scope label, error) and content() picks the loading, error or list page from it. The
 * search text never reaches the server: filtered() narrows the loaded circles again whenever
 * list() is built. join() and the create sheet both end in another load(), so a joined or new
 * circle arrives with the server's answer and is not inserted locally. A failed reload leaves the
 * circles already shown in place.
 */
#include "Tundo/Circles/CirclesView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/CircleLabels.h"
#include "Tundo/Circles/CreateCircleSheet.h"
#include "Tundo/Circles/RowIdentity.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/TundoCirclesApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(CirclesView::CircleInvitesEnvelope::Invite, CirclesView::CircleInvitesEnvelope)

using namespace platform::ui;
using platform::AsyncLet;
using platform::Task;

namespace {

// Splits at the separator and drops empty pieces, so "/a//b/" gives "a" and "b", while an empty
// text or one made of separators alone gives an empty list. The pieces are views into the caller's
// text and must not outlive it.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // The bound includes size() so that a text ending in a separator still finishes normally: the
    // last round sets start to size() + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The fallback covers both a missing circle and a circle without a name, since an invite may carry
// no circle at all.
View nameText(const std::optional<CircleDocument>& circle) {
    if (circle && circle->name) return Text(*circle->name);
    return Text(L("circle.fallback_name", "Circle"));
}

} // namespace

LocalizedString CirclesView::privacyLabel(const std::optional<std::string>& privacy) { return circlePrivacyLabel(privacy); }

LocalizedString CirclesView::roleName(const std::optional<std::string>& role) { return circleRoleName(role); }

// A pasted link ending in "/circles/join/abc/?x=1" first loses its query, then its outer slashes,
// and the last remaining piece "abc" is the token. A bare code such as "abc" passes through
// unchanged. The work is done on views of the typed text, and a string is made at the end.
std::string CirclesView::inviteToken(std::string_view typed) {
    std::string_view text = typed;
    // A text made of question marks alone yields no pieces, so the check keeps front() from being
    // called on an empty list.
    if (auto parts = pieces(text, '?'); !parts.empty()) text = parts.front();
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    if (text.find('/') != std::string_view::npos) {
        auto parts = pieces(text, '/');
        if (!parts.empty()) text = parts.back();
    }
    return std::string(text);
}

std::string CirclesView::shortDescription(const std::string& description) {
    // Counts with characterCount and not with bytes, and cuts with the matching firstCharacters. A
    // text of exactly 80 characters stays whole; one of 81 becomes 80 plus the ellipsis.
    if (characterCount(description) <= 80) return description;
    return std::string(firstCharacters(description, 80)) + "…";
}

// Returns copies in the server's order. A circle matches when its name or its description contains
// the query, ignoring case, so "gard" finds "Garden Club". A missing field simply does not match.
std::vector<CircleDocument> CirclesView::filtered() const {
    const std::string q = lowercased(trimmingWhitespaceAndNewlines(*searchQuery));
    // A query of blanks counts as no query and shows the whole list.
    if (q.empty()) return *circles;
    std::vector<CircleDocument> out;
    for (const auto& circle : *circles) {
        bool matches = (circle.name && lowercased(*circle.name).find(q) != std::string::npos) ||
                       (circle.description && lowercased(*circle.description).find(q) != std::string::npos);
        if (matches) out.push_back(circle);
    }
    return out;
}

// Runs in three steps: the user record decides which circles to ask for, then the circles and the
// invites are fetched side by side, then the state is replaced. Only a failure of the circles call
// ends it early and sets the error; the other two calls are optional extras.
Task<void> CirclesView::load() {
    auto s = services.shared();
    isLoading = true;
    errorMessage = std::nullopt;

    // Without the user record the screen lists the user's own circles.
    std::optional<std::string> neighborhoodId;
    std::optional<std::string> label;
    if (auto me = co_await screenCall(s->usersApi->getMe())) {
        // The active neighbourhood wins over the home one. With neither, the id stays empty and
        // the listing below falls back to listCircles().
        neighborhoodId = me->user.activeNeighborhoodId ? me->user.activeNeighborhoodId : me->user.homeNeighborhoodId;
        label = me->user.neighborhoodName;
    }
    // Assigned even when the user record failed, so that a reload does not keep an old
    // neighbourhood name above a list that is no longer limited to it.
    neighborhoodLabel = label;

    // Started before the circles call is awaited so that the two requests overlap. From here on,
    // each way out has to deal with this fetch: the failure path cancels it and the normal path
    // awaits its value.
    auto inviteFetch = co_await AsyncLet<CircleInvitesEnvelope>::start(
        s->networkClient->getEnvelope<CircleInvitesEnvelope>("/api/circles/invites"));

    auto answer = co_await screenCall(neighborhoodId && !neighborhoodId->empty()
                                          ? s->circlesApi->listCirclesByNeighborhood(*neighborhoodId)
                                          : s->circlesApi->listCircles(),
                                      {.failure = errorMessage});
    // The earlier circles and invites are left untouched. isLoading must be cleared here as well,
    // or a screen without circles would stay on the progress view and never reach the error and
    // its Retry button.
    if (!answer) {
        inviteFetch.cancel();
        isLoading = false;
        co_return;
    }
    // An answer without a list counts as an empty list, which leads to the empty state and not to
    // an error.
    circles = answer->circles.value_or(std::vector<CircleDocument>{});

    // Without them no invite links section, the circles still show.
    std::vector<CircleInvite> kept;
    if (auto found = co_await screenCall(inviteFetch.value()))
        for (auto& invite : found->invites.value_or(std::vector<CircleInvitesEnvelope::Invite>{}))
            if (invite.token) kept.push_back({*invite.token, std::move(invite.circle)});
    // Invites without a token were skipped, as neither a link nor a row identity can be made from
    // them. The list is replaced as a whole, so a failed invites call also clears the links shown
    // before.
    invites = std::move(kept);
    isLoading = false;
}


// Takes the text field's content, a code or a whole link, and reduces it to the token before the
// call. After a failure the typed text stays in the field, ready for another try.
Task<void> CirclesView::join() {
    const std::string typed(trimmingWhitespaceAndNewlines(*inviteCode));
    // Returns before isJoining is set, so a blank field causes neither a call nor a change of the
    // button.
    if (typed.empty()) co_return;
    isJoining = true;
    if (!co_await screenCall(services->circlesApi->joinCircle(JoinCircleRequest{inviteToken(typed)}),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isJoining = false;
        co_return;
    }
    // Success and failure share actionMessage, so the newer result replaces the older one under
    // the join row.
    actionMessage = L("circles.joined", "Joined circle!").resolve();
    inviteCode = "";
    // isJoining stays true until the reload is over, which keeps the join button disabled for that
    // time too.
    co_await load();
    isJoining = false;
}


View CirclesView::body() {
    auto s = services.shared();
    // Held by the sheet's closures and passed on to the reload they spawn, so this component still
    // exists when load() writes its state, even if the screen has gone by then.
    auto keep = keepAlive();
    // One stable container carries the task and the sheet while the content
    // switches between loading, error and list.
    View page = Group({content()})
                    .task([this] { return load(); })
                    .sheet(showCreate.binding(), [this, s, keep] {
                        // The callback spawns the reload and returns at once. The sheet can
                        // therefore close without waiting for the new list.
                        return View(CreateCircleSheet([this, keep] {
                                   platform::spawn([this, keep]() -> Task<void> { co_await load(); });
                               }))
                            .environmentObject(s);
                    });
    return tundoToolbar(page, L("circles.title", "Circles"),
                        {Button(SystemImage("plus"), [this] { showCreate = true; })
                             .accessibilityLabel(L("circles.create_label", "Create circle"))});
}

View CirclesView::content() {
    // Both conditions are needed: a reload with circles on screen keeps showing them. As isLoading
    // starts out true, the first page is the progress view and not "No circles yet".
    if (*isLoading && circles->empty())
        return VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    // The error takes over the page when there is nothing to list. With circles present the list
    // goes on showing.
    if (errorMessage->has_value() && circles->empty()) {
        return VStack({.spacing = 12},
                      {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                       Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                           .buttonStyle(ButtonStyle::bordered)})
            .padding(32);
    }
    auto keep = keepAlive();
    return ScrollView(Axis::vertical,
                      VStack({.spacing = 10},
                             {TextField(L("circles.search_placeholder", "Search circles"), searchQuery.binding())
                                  .textFieldStyle(TextFieldStyle::roundedBorder)
                                  .autocorrectionDisabled(),
                              joinRow(),
                              when(actionMessage->has_value(),
                                   [&] {
                                       // Built inside the lambda, so the optional is dereferenced
                                       // there and not while the surrounding argument list is
                                       // evaluated.
                                       return Text(**actionMessage)
                                           .font(Font::caption)
                                           .foregroundColor(tundoPrimary())
                                           .frame({.maxWidth = infinity, .alignment = Alignment::leading});
                                   }),
                              when(neighborhoodLabel->has_value() && !(*neighborhoodLabel)->empty(),
                                   [&] {
                                       return Text(L("circles.neighborhood_scope", "Showing circles in %@", **neighborhoodLabel))
                                           .font(Font::caption)
                                           .foregroundColor(tundoInkSoft())
                                           .frame({.maxWidth = infinity, .alignment = Alignment::leading});
                                   }),
                              when(!invites->empty(), [&] { return inviteLinksSection(); }), list()})
                          .padding(20),
                      true)
        .refreshable([this, keep] { return load(); });
}

View CirclesView::joinRow() {
    // Trims the same way as join(), so the button is disabled for just those texts that join()
    // would ignore.
    const bool blank = trimmingWhitespaceAndNewlines(*inviteCode).empty();
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                  {TextField(L("circles.invite_placeholder", "Invite code or link"), inviteCode.binding())
                       .textFieldStyle(TextFieldStyle::roundedBorder)
                       .autocorrectionDisabled()
                       .textInputAutocapitalization(TextInputAutocapitalization::never),
                   Button(Text(*isJoining ? L("circles.joining", "Joining…") : L("circle.join", "Join"))
                              .font(Font::subheadline.bold())
                              .padding(Edges::horizontal, 14)
                              .padding(Edges::vertical, 9)
                              .background(tundoPrimary(), RoundedRectangle(8, RoundedCornerStyle::continuous))
                              .foregroundColor(tundoOnPrimary()),
                          [this] { runTask([this] { return join(); }); })
                       .buttonStyle(ButtonStyle::plain)
                       .disabled(blank || *isJoining)});
}

View CirclesView::inviteLinksSection() {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(L("circles.invite_links", "Your invite links")).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                   ForEach(*invites, &CircleInvite::token, [](const CircleInvite& invite) {
                       return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                                     {nameText(invite.circle).font(Font::body),
                                      when(invite.circle && invite.circle->description.has_value(),
                                           [&] {
                                               return Text(*invite.circle->description)
                                                   .font(Font::caption)
                                                   .foregroundColor(tundoInkSoft());
                                           }),
                                      ShareLink(circleInviteLink(invite.token),
                                                Label(L("circles.share_invite_link", "Share invite link"),
                                                      "square.and.arrow.up"))})
                           .padding(12)
                           .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                           .background(tundoSurface())
                           .clipShape(RoundedRectangle(12, RoundedCornerStyle::continuous));
                   })});
}

View CirclesView::list() {
    auto shown = filtered();
    if (shown.empty()) return emptyState();
    std::vector<std::optional<std::string>> ids;
    for (const auto& circle : shown) ids.push_back(circle.id);
    auto rowIds = uniqueRowIds(ids);
    std::vector<std::pair<std::string, CircleDocument>> rows;
    // The ids were copied out above, so the circles can be moved into the rows here. After this
    // loop the entries of shown must not be read.
    for (std::size_t i = 0; i < shown.size(); ++i) rows.emplace_back(rowIds[i], std::move(shown[i]));
    return VStack({.spacing = 10},
                  {ForEach(
                      rows, [](const auto& row) { return row.first; },
                      [this](const auto& row) {
                          return NavigationLink(Route::circleDetail(row.second.id.value_or("")), circleRow(row.second))
                              .buttonStyle(ButtonStyle::plain);
                      })});
}

View CirclesView::emptyState() {
    // Tells an empty account from an empty search result by looking at the unfiltered list. The
    // hint and the create button belong to the first case; a search without hits gets the "No
    // matches" line alone.
    const bool none = circles->empty();
    return VStack({.spacing = 8},
                  {SystemImage("person.3").font(Font::largeTitle).foregroundColor(tundoInkSoft()),
                   Text(none ? L("circles.empty", "No circles yet") : L("circles.no_matches", "No matches")).font(Font::headline),
                   when(none,
                        [] {
                            return Text(L("circles.empty_body", "Join a circle via invite code, or create your own."))
                                .font(Font::subheadline)
                                .foregroundColor(tundoInkSoft())
                                .multilineTextAlignment(TextAlignment::center);
                        }),
                   when(none, [this] {
                       return Button(Text(L("circles.create_button", "Create a circle"))
                                         .font(Font::subheadline.bold())
                                         .padding(Edges::horizontal, 14)
                                         .padding(Edges::vertical, 8)
                                         .background(tundoPrimary(), Capsule())
                                         .foregroundColor(tundoOnPrimary()),
                                     [this] { showCreate = true; })
                           .buttonStyle(ButtonStyle::plain)
                           .padding(Edges::top, 4);
                   })})
        .padding(32)
        .frame({.maxWidth = infinity});
}

View CirclesView::circleRow(const CircleDocument& circle) {
    std::string icon = circle.icon ? std::string(trimmingWhitespaceAndNewlines(*circle.icon)) : std::string();
    // Covers a missing icon as well as one made of blanks, since both are an empty string by now.
    if (icon.empty()) icon = "👥";
    // Compares the role exactly as it was sent. Plain members and circles without a role get no
    // badge.
    const bool showsBadge = circle.role == "admin" || circle.role == "moderator";
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {Text(icon).font(Font::title2).frame({.width = 40, .height = 40}).background(tundoSurfaceVariant(), Circle()),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {nameText(circle).font(Font::subheadline.bold()),
                           Text(circleMemberLine(circle.privacy, circle.memberCount.value_or(0)))
                               .font(Font::caption)
                               .foregroundColor(tundoInkSoft()),
                           when(circle.description && !circle.description->empty(),
                                [&] {
                                    return Text(shortDescription(*circle.description))
                                        .font(Font::caption)
                                        .foregroundColor(tundoInkSoft())
                                        .lineLimit(2);
                                })}),
                   Spacer(),
                   when(showsBadge,
                        [&] {
                            return Text(roleName(circle.role))
                                .lineLimit(1)
                                .fixedSize()
                                .font(Font::caption2.bold())
                                .padding(Edges::horizontal, 8)
                                .padding(Edges::vertical, 2)
                                .background(tundoSurfaceVariant(), Capsule())
                                .foregroundColor(tundoPrimaryDeep());
                        }),
                   SystemImage("chevron.right").font(Font::caption).foregroundColor(tundoInkMuted())})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

} // namespace tundo
