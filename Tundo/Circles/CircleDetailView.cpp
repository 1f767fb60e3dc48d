/*
 * Shows one circle with its members and runs the actions on it: leaving, removing a member and
 * making an invite link. load fetches the circle and its member list side by side and stores them
 * together; body picks spinner, error, content or a closing notice, depending first on whether
 * circle holds a value. The actions share isActing, which disables the leave and invite buttons,
 * and report through actionMessage, while load reports through errorMessage. For a removal, a row
 * sets memberActionTarget, the dialog reads it, and closing the dialog clears it.
 */
#include "Tundo/Circles/CircleDetailView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/CircleLabels.h"
#include "Tundo/Circles/RowIdentity.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoCirclesApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using namespace platform::ui;
using platform::AsyncLet;
using platform::Task;

namespace {

// The first field that is present wins, display name before user name; the caller supplies the
// fallback, as a title and a row word it differently.
std::string personName(const CircleMemberDoc& member, const std::string& fallback) {
    if (member.displayName) return *member.displayName;
    if (member.username) return *member.username;
    return fallback;
}

// Follows the same order as personName, so the letter in the avatar belongs to the name beside it.
std::string initialOf(const CircleMemberDoc& member) {
    if (member.displayName) return std::string(firstCharacters(*member.displayName, 1));
    if (member.username) return std::string(firstCharacters(*member.username, 1));
    return "U";
}

} // namespace

// The trimmed text is used only for the shortening; when that yields nothing, the name comes back
// exactly as it was passed in.
std::string CircleDetailView::privacyName(const std::string& name) {
    return firstWordAndInitial(trimmingSpacesAndTabs(name)).value_or(name);
}

// Shares its name with the overload above but labels a circle's privacy setting. The argument type
// decides: a std::string is shortened as a person's name, an optional goes to circlePrivacyLabel.
LocalizedString CircleDetailView::privacyName(const std::optional<std::string>& privacy) { return circlePrivacyLabel(privacy); }

LocalizedString CircleDetailView::roleName(const std::optional<std::string>& role) { return circleRoleName(role); }

// Reads the role stored on the circle itself, not one from the member list. The comparison is
// exact, and an absent role equals neither text, so it gives false.
bool CircleDetailView::canManage() const {
    if (!circle->has_value()) return false;
    const auto& role = (*circle)->role;
    return role == "admin" || role == "moderator";
}

// The circle's own count wins over the rows held: with a count of 120 and 50 members listed, the
// page says 120. The list size is used only when the count is absent.
std::int64_t CircleDetailView::memberCount() const {
    if (circle->has_value() && (*circle)->memberCount) return *(*circle)->memberCount;
    return std::int64_t(members->size());
}

// circle and members are assigned only when both calls have succeeded, so a new circle is never
// paired with an old member list. After a failed reload the earlier pair stays, and body goes on
// showing it. isLoading is set by hand because it has to span both calls.
Task<void> CircleDetailView::load() {
    auto s = services.shared();
    isLoading = true;
    errorMessage = std::nullopt;

    // Started before the circle is requested, so the two requests overlap instead of running one
    // after the other.
    auto memberFetch = co_await AsyncLet<CircleMembersEnvelope>::start(s->circlesApi->listCircleMembers(circleId));
    auto fetched = co_await screenCall(s->circlesApi->getCircle(circleId), {.failure = errorMessage});
    if (!fetched) {
        // Without the circle the member list is of no use. The fetch is cancelled and then
        // awaited, so it has ended before isLoading drops.
        memberFetch.cancel();
        co_await memberFetch.finish();
        isLoading = false;
        co_return;
    }
    auto listed = co_await screenCall(memberFetch.value(), {.failure = errorMessage});
    if (listed) {
        circle = std::move(fetched->circle);
        members = listed->members.value_or(std::vector<CircleMemberDoc>{});
    }
    isLoading = false;
}


// Leaving is the removal of one's own membership, so the user's id has to be fetched first. Each
// early return must reset isActing, or the page's buttons would stay disabled.
Task<void> CircleDetailView::leaveCircle() {
    auto s = services.shared();
    isActing = true;
    const ScreenCallRules rules{.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn};
    auto me = co_await screenCall(s->usersApi->getMe(), rules);
    if (!me) {
        isActing = false;
        co_return;
    }
    // userId is consulted only when id is absent: no id and a userId of "u7" gives "u7". If
    // neither is there the result is empty, and the check below stops before a removal is sent
    // without a member id.
    const std::string ownId = me->user.id ? *me->user.id : me->user.userId.value_or("");
    if (ownId.empty()) {
        actionMessage = L("circles.could_not_determine_user", "Could not determine current user").resolve();
        isActing = false;
        co_return;
    }
    if (!co_await screenCall(s->circlesApi->removeMember(circleId, ownId), rules)) {
        isActing = false;
        co_return;
    }
    actionMessage = L("circles.left_circle", "You left the circle").resolve();
    // Emptying circle takes the content off the screen; with isLoading and errorMessage clear as
    // well, body reaches its last branch and shows the notice set above.
    circle = std::nullopt;
    members = std::vector<CircleMemberDoc>{};
    isActing = false;
}


// The member is taken by value because the coroutine runs on after the dialog has closed and
// memberActionTarget has been cleared. A member without a usable id is ignored without a notice.
Task<void> CircleDetailView::removeMember(CircleMemberDoc member) {
    if (!member.id || member.id->empty()) co_return;
    isActing = true;
    if (!co_await screenCall(services->circlesApi->removeMember(circleId, *member.id),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isActing = false;
        co_return;
    }
    actionMessage = L("circles.removed_from_circle", "Removed from circle").resolve();
    // The reload brings the list and the count up to date. load leaves actionMessage alone, so the
    // notice survives it, and isActing stays true until the reload is over.
    co_await load();
    isActing = false;
}


Task<void> CircleDetailView::createInviteLink() {
    auto link = co_await screenCall(
        services->circlesApi->createInviteLink(circleId, CircleInviteLinkRequest{std::nullopt, std::nullopt}),
        {.busy = isActing, .failure = actionMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!link) co_return;
    // Setting inviteLink makes inviteCard swap its create button for a share link. Nothing in
    // these methods resets it, so later taps share the same link and don't request another.
    inviteLink = circleInviteLink(link->token);
    actionMessage = L("circles.invite_link_ready", "Invite link ready to share.").resolve();
}


View CircleDetailView::body() {
    auto keep = keepAlive();
    View screen;
    // The spinner and the error page appear only while no circle is held; a reload of a circle
    // already shown leaves its content in place.
    if (*isLoading && !circle->has_value()) {
        screen = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (errorMessage->has_value() && !circle->has_value()) {
        screen = VStack({.spacing = 12},
                        {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                         Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                             .buttonStyle(ButtonStyle::bordered)})
                     .padding(32);
    } else if (circle->has_value()) {
        // keep is captured without being used, so that the refresh action holds on to it for as
        // long as the action itself exists.
        screen = ScrollView(content(**circle)).refreshable([this, keep] { return load(); });
    } else if (actionMessage->has_value()) {
        // After leaving, the circle is gone; the notice says why the page is empty.
        screen = VStack({Text(**actionMessage).font(Font::caption).foregroundColor(tundoPrimary()), Spacer()})
                     .padding(20)
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    }

    const std::optional<std::string> name = circle->has_value() ? (*circle)->name : std::nullopt;
    const std::string targetTitle =
        memberActionTarget->has_value()
            ? privacyName(personName(**memberActionTarget, L("circles.member_fallback", "Member").resolve()))
            : std::string();
    // The dialog has no flag of its own: it is open exactly while a member is targeted. Closing it
    // writes false, which clears the target; a write of true is ignored, as it would name no
    // member.
    Binding<bool> dialogShown([this] { return memberActionTarget->has_value(); },
                              [this](const bool& shown) {
                                  if (!shown) memberActionTarget = std::nullopt;
                              });
    // A copy for the button's closure below, so that the removal still knows its member if closing
    // the dialog clears memberActionTarget before the action runs.
    auto target = *memberActionTarget;

    // The task, the alert and the dialog are attached to a group around whichever branch was
    // chosen, not to the branch, so they don't depend on what is shown.
    screen = Group({screen})
                 .task([this] { return load(); })
                 .alert(Text(L("circles.leave_title", "Leave circle?")), showLeaveConfirm.binding(),
                        {Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel),
                         Button(L("circles.leave", "Leave"), [this] { runTask([this] { return leaveCircle(); }); },
                                ButtonRole::destructive)},
                        Text(L("circles.leave_message", "You'll stop seeing posts from %@.", name.value_or("this circle"))))
                 .confirmationDialog(Text(targetTitle), dialogShown, Visibility::visible,
                                     {Button(L("circles.remove_from_circle", "Remove from circle"),
                                             [this, target] {
                                                 if (!target) return;
                                                 runTask([this, member = *target] { return removeMember(member); });
                                             },
                                             ButtonRole::destructive),
                                      Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)});
    if (name) return tundoToolbar(screen, *name);
    return tundoToolbar(screen, L("circle.fallback_name", "Circle"));
}

View CircleDetailView::content(const CircleDocument& shown) {
    const std::int64_t count = memberCount();
    // Member ids are optional, so the rows take their identity from uniqueRowIds. The loop below
    // pairs by index and relies on one row id for each member, in the same order.
    std::vector<std::optional<std::string>> ids;
    for (const auto& member : *members) ids.push_back(member.id);
    auto rowIds = uniqueRowIds(ids);
    std::vector<std::pair<std::string, CircleMemberDoc>> rows;
    for (std::size_t i = 0; i < members->size(); ++i) rows.emplace_back(rowIds[i], (*members)[i]);

    View memberList =
        rows.empty()
            ? VStack({.spacing = 4},
                     {Text(L("circles.no_members", "No members yet")).font(Font::subheadline.bold()),
                      Text(L("circles.no_members_body", "Invite your neighbors with an invite link to grow the circle."))
                          .font(Font::caption)
                          .foregroundColor(tundoInkSoft())
                          .multilineTextAlignment(TextAlignment::center)})
                  .frame({.maxWidth = infinity})
                  .padding(Edges::vertical, 20)
            : ForEach(
                  rows, [](const auto& row) { return row.first; }, [this](const auto& row) { return memberRow(row.second); });

    // Missing flags are read in opposite ways: without canInvite the invite card is hidden from
    // those who can't manage, while without isMember the viewer counts as a member and gets the
    // leave button.
    const bool showsInvite = canManage() || shown.canInvite.value_or(false);
    const bool showsLeave = shown.isMember.value_or(true);
    View title = shown.name ? Text(*shown.name) : Text(L("circle.fallback_name", "Circle"));

    return VStack(
               {.alignment = HorizontalAlignment::leading, .spacing = 12},
               {when(actionMessage->has_value(),
                     [&] { return Text(**actionMessage).font(Font::caption).foregroundColor(tundoPrimary()); }),
                VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                       {title.font(Font::title2.bold()),
                        Text(circleMemberLine(shown.privacy, count)).font(Font::caption).foregroundColor(tundoInkSoft()),
                        when(shown.description && !shown.description->empty(),
                             [&] { return Text(*shown.description).font(Font::body).padding(Edges::top, 4); })}),
                HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                       {SystemImage("person.2").foregroundColor(tundoPrimary()),
                        Text(L("circles.members_count", "%lld members", count))
                            .font(Font::subheadline.bold())
                            .foregroundColor(tundoInk()),
                        Spacer()})
                    .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12}),
                when(showsInvite, [this] { return inviteCard(); }),
                Text(L("circles.members_title", "Members")).font(Font::headline).padding(Edges::top, 4), memberList,
                when(showsLeave,
                     [this] {
                         // isActing is shared, so this label also reads "Working…" while a member
                         // is being removed or an invite link is being made. A tap only opens the
                         // confirmation; leaveCircle runs from the alert.
                         return Button(Text(*isActing ? L("common.working", "Working…") : L("circles.leave", "Leave circle"))
                                           .frame({.maxWidth = infinity})
                                           .padding(Edges::vertical, 10)
                                           .overlay(RoundedRectangle(10, RoundedCornerStyle::continuous)
                                                        .stroke(tundoError().opacity(0.5), 1)),
                                       [this] { showLeaveConfirm = true; }, ButtonRole::destructive)
                             .buttonStyle(ButtonStyle::plain)
                             .disabled(*isActing)
                             .padding(Edges::top, 12);
                     })})
        .padding(20);
}

View CircleDetailView::inviteCard() {
    // Both forms carry the same label, but the first tap only creates the link. Once inviteLink is
    // set, the card is redrawn with the share link that hands it on.
    View action =
        inviteLink->has_value()
            ? ShareLink(**inviteLink, Label(L("circles.share_invite_link", "Share invite link"), "square.and.arrow.up")
                                          .frame({.maxWidth = infinity}))
                  .buttonStyle(ButtonStyle::borderedProminent)
                  .tint(tundoPrimary())
            : Button(Label(L("circles.share_invite_link", "Share invite link"), "link").frame({.maxWidth = infinity}),
                     [this] { runTask([this] { return createInviteLink(); }); })
                  .buttonStyle(ButtonStyle::bordered)
                  .disabled(*isActing);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("circles.invite_link_title", "Invite neighbors")).font(Font::subheadline.bold()),
                   Text(L("circles.invite_link_hint", "Create a shareable invite link for this circle."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft()),
                   action})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

View CircleDetailView::memberRow(const CircleMemberDoc& member) {
    // The initial stands in for the photo; it has the same 36 by 36 frame, so the row keeps its
    // size whichever of the two is shown.
    View placeholder = Circle()
                           .fill(tundoSurfaceVariant())
                           .overlay(Text(initialOf(member)).font(Font::caption.bold()))
                           .frame({.width = 36, .height = 36});
    View avatar = remoteImageFilling(member.photoUrl, {36, 36}, placeholder).frame({.width = 36, .height = 36}).clipShape(Circle());
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {avatar,
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                          {Text(privacyName(personName(member, "Member"))).font(Font::subheadline.bold()),
                           Text(roleName(member.role)).font(Font::caption).foregroundColor(tundoInkSoft())}),
                   Spacer(),
                   when(canManage(),
                        [&] {
                            // The closure copies the member, since the reference belongs to the
                            // row data of this draw. Setting the target is all it does; the dialog
                            // in body opens from that.
                            return Button(SystemImage("ellipsis.circle").font(Font::title3).foregroundColor(tundoInkMuted()),
                                          [this, member] { memberActionTarget = member; })
                                .buttonStyle(ButtonStyle::plain)
                                .accessibilityLabel(L("circles.member_options_label", "Member options"));
                        })})
        .modifier(TundoCardStyle{.cornerRadius = 10, .verticalPadding = 10, .horizontalPadding = 10});
}

} // namespace tundo
