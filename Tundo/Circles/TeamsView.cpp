/*
 * Shows the user's teams and invitations and runs every call that changes them. load() fetches
 * teams, invitations and the user id, and content() draws the result. Buttons either start a call
 * or set one of the optional Team fields, which opens a sheet or an alert in body(). Every change
 * goes through act(), which closes what was open and then calls load() again. loadGeneration
 * decides which of several overlapping loads may publish its lists.
 */
#include "Tundo/Circles/TeamsView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/CircleLabels.h"
#include "Tundo/Circles/TeamEditorSheet.h"
#include "Tundo/Circles/TeamInviteSheet.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::AsyncLet;
using platform::Task;

namespace {

// Drops the result of a call, so that calls with different answer types all fit the Task<void>
// that act() takes. Nothing is caught here; a failure travels on to whoever awaits.
template <class T>
Task<void> discarding(Task<T> call) {
    co_await std::move(call);
}

// Builds the body shared by create() and update(). The description key is present in either case:
// name "Garden" with an empty description gives an entry without a value, not an empty string.
std::map<std::string, std::optional<std::string>> teamBody(std::string name, const std::string& description) {
    return {{"name", std::move(name)},
            {"description", description.empty() ? std::nullopt : std::optional<std::string>(description)}};
}

// The signed-in user's id, else their user id. The user record is large:
// only this one frame holds it.
Task<std::optional<std::string>> userIdOf(Task<UserEnvelope> me) {
    auto answer = co_await std::move(me);
    // With both ids absent the result is empty, which is a valid answer and not a failure.
    co_return answer.user.id ? answer.user.id : answer.user.userId;
}

// The platform's "nothing to show" page: a symbol, a title and a description.
View unavailable(const LocalizedString& title, const std::string& symbol, const std::string& description) {
    return VStack({.spacing = 8},
                  {SystemImage(symbol).font(Font::largeTitle).foregroundColor(tundoInkMuted()),
                   Text(title).font(Font::title3.bold()),
                   Text(description).font(Font::callout).foregroundColor(tundoInkMuted()).multilineTextAlignment(TextAlignment::center)})
        .padding(20);
}

} // namespace

// teamRow() picks its buttons by this, using the id that load() stores after the teams. With
// leaderId "u7" and current user "u7" the row offers edit, invite and delete.
bool TeamsView::leads(const Team& team) const { return team.leaderId == *currentUserId; }

Task<void> TeamsView::load() {
    // A shared hold on the services that lasts across all the suspensions below.
    auto s = services.shared();
    // Numbers this load. If load 1 is still waiting when load 2 starts, loadGeneration becomes 2,
    // and load 1 finds on its return that 2 != 1 and leaves the lists to load 2.
    const int generation = *loadGeneration + 1;
    loadGeneration = generation;
    isLoading = true;
    error = std::nullopt;

    // Invitations and user are started here and run while the team list is awaited below, so the
    // three requests overlap instead of queueing.
    auto invitationFetch = co_await AsyncLet<TeamInvitationsEnvelope>::start(s->teamsApi->listMyInvitations());
    auto userFetch = co_await AsyncLet<std::optional<std::string>>::start(userIdOf(s->usersApi->getMe()));
    // Collected locally first. Only the newest load may copy it to `error`, so an overtaken one
    // can't put its message on the screen.
    std::optional<std::string> failure;
    auto teamAnswer = co_await screenCall(s->teamsApi->listTeams(), {.failure = failure});
    std::optional<TeamInvitationsEnvelope> invitationAnswer;
    // Awaited only once the teams have arrived. If the team call failed, its message stays in
    // `failure` and the invitations no longer matter.
    if (teamAnswer) invitationAnswer = co_await screenCall(invitationFetch.value(), {.failure = failure});
    // Empty when either call failed, because the invitations are skipped after a team failure. One
    // branch therefore serves both cases.
    if (!invitationAnswer) {
        // The two started fetches may still be running and nobody will read their results now.
        invitationFetch.cancel();
        userFetch.cancel();
        // An overtaken load leaves the spinner alone as well, since the newer one is still working
        // and will clear it.
        if (*loadGeneration == generation) {
            error = failure;
            isLoading = false;
        }
        co_return;
    }
    // Checked after the awaits and before the first write, so teams and invitations are replaced
    // together, from the same load.
    if (*loadGeneration != generation) co_return;
    teams = std::move(teamAnswer->teams);
    invitations = std::move(invitationAnswer->invitations);

    // Without the user the leader rule compares against no id.
    auto userId = co_await screenCall(userFetch.value());
    // Two layers of optional: the outer one is empty when the call failed, the inner one when the
    // record carries no id. Both end as no current user, and the team list is still shown.
    currentUserId = userId ? *userId : std::nullopt;
    // Cleared last. content() shows the spinner until then, so the rows are drawn after the leader
    // check has its user id.
    if (*loadGeneration == generation) isLoading = false;
}


// The common path of all changes. `call` has been built by the caller and is awaited here, and
// `closePresentation` may be null for actions that opened nothing, such as accept().
Task<void> TeamsView::act(Task<void> call, std::function<void()> closePresentation) {
    // On failure the sheet isn't closed, so the typed text survives. content() shows the message
    // in place of the list until the next load() clears it.
    if (!co_await screenCall(std::move(call), {.failure = error, .whenCancelled = WhenCancelled::carryOn})) co_return;
    if (closePresentation) closePresentation();
    // The lists are fetched anew rather than patched locally, so member counts and invitations
    // come from the server after each change.
    co_await load();
}


// Not a coroutine itself: it builds the call at once and returns the task of act(). The same holds
// for the other actions below.
Task<void> TeamsView::accept(std::string invitationId) {
    return act(discarding(services->teamsApi->acceptInvitation(std::move(invitationId))), nullptr);
}

Task<void> TeamsView::decline(std::string invitationId) {
    return act(discarding(services->teamsApi->declineInvitation(std::move(invitationId))), nullptr);
}

Task<void> TeamsView::create(std::string name, std::string description) {
    // teamBody() takes the description by reference but copies it into the map before this
    // function returns, so the parameter needn't outlive the call.
    return act(discarding(services->teamsApi->createTeam(teamBody(std::move(name), description))),
                 [this] { showCreateTeam = false; });
}

Task<void> TeamsView::update(Team team, std::string name, std::string description) {
    // Only the id of the team is used, together with the new texts; the old name and description
    // in `team` aren't sent.
    return act(discarding(services->teamsApi->updateTeam(team.id, teamBody(std::move(name), description))),
                 [this] { editingTeam = std::nullopt; });
}

Task<void> TeamsView::invite(Team team, std::string userId) {
    // The id is trimmed before sending, so " u9 " goes out as "u9". The role is fixed: an
    // invitation made here is for a member.
    StringMapBody body{{"user_id", std::string(trimmingWhitespaceAndNewlines(userId))}, {"role", "member"}};
    // TeamInviteSheet::invite() awaits this task, so its row shows progress until the reload has
    // finished too. Clearing inviteTeam closes that sheet.
    return act(discarding(services->teamsApi->inviteToTeam(team.id, std::move(body))), [this] { inviteTeam = std::nullopt; });
}

Task<void> TeamsView::leave(Team team) {
    return act(discarding(services->teamsApi->leaveTeam(team.id)), [this] { teamToLeave = std::nullopt; });
}

Task<void> TeamsView::deleteTeam(Team team) {
    return act(discarding(services->teamsApi->deleteTeam(team.id)), [this] { teamToDelete = std::nullopt; });
}

View TeamsView::body() {
    auto s = services.shared();
    // The sheets' callbacks keep this screen alive while their calls run.
    auto keep = keepAlive();

    // Lets an alert that wants a bool follow an optional Team: shown while a team is set, and
    // hiding it empties the field. Writing true does nothing, as there would be no team to ask
    // about.
    auto optionalShown = [](State<std::optional<Team>>& field) {
        auto value = field.binding();
        return Binding<bool>([value] { return value.get().has_value(); },
                             [value](const bool& shown) {
                                 if (!shown) value.set(std::nullopt);
                             });
    };

    // The sheets and alerts sit on a container that stays while the content
    // switches, so an open sheet keeps what was typed.
    View screen =
        Group({content()})
            .task([this] { return load(); })
            .sheet(showCreateTeam.binding(),
                   [this, keep] {
                       // Starts with blank fields; the editor hands its texts to create(), which
                       // closes the sheet only after a success.
                       return View(TeamEditorSheet(L("teams.create_team", "Create a team"), "", "",
                                                   [this, keep](std::string name, std::string description) {
                                                       return create(std::move(name), std::move(description));
                                                   }));
                   })
            .sheet(
                editingTeam.binding(), [](const Team& team) { return team.id; },
                [this, keep](const Team& team) {
                    // A missing description is edited as empty text, and teamBody() turns empty
                    // text back into a missing value, so saving without changes keeps it absent.
                    return View(TeamEditorSheet(L("common.edit", "Edit"), team.name, team.description.value_or(""),
                                                [this, keep, team](std::string name, std::string description) {
                                                    // The callback holds its own copy of the team, so
                                                    // the update goes to the team the sheet was opened
                                                    // for.
                                                    return update(team, std::move(name), std::move(description));
                                                }));
                })
            .sheet(
                inviteTeam.binding(), [](const Team& team) { return team.id; },
                [this, keep, s](const Team& team) {
                    // The sheet reads the services from its environment for the user search, so
                    // they are handed over explicitly along with it.
                    return View(TeamInviteSheet(team, [this, keep, team](std::string userId) {
                               return invite(team, std::move(userId));
                           })).environmentObject(s);
                })
            .alert(Text(L("teams.leave_button", "Leave")), optionalShown(teamToLeave),
                   {Button(L("teams.leave_button", "Leave"),
                           [this] {
                               // The team is copied into the task before anything else. Hiding the
                               // alert empties teamToLeave, and so does leave() after a success.
                               if (auto team = *teamToLeave) runTask([this, team = *team] { return leave(team); });
                           },
                           ButtonRole::destructive),
                    Button(L("common.cancel", "Cancel"), [this] { teamToLeave = std::nullopt; }, ButtonRole::cancel)},
                   Text(L("teams.confirm_leave", "Leave this team?")))
            .alert(Text(L("teams.delete_button", "Delete team")), optionalShown(teamToDelete),
                   {Button(L("teams.delete_button", "Delete team"),
                           [this] {
                               // Copied for the same reason as in the leave alert: teamToDelete
                               // may be empty by the time the call runs.
                               if (auto team = *teamToDelete) runTask([this, team = *team] { return deleteTeam(team); });
                           },
                           ButtonRole::destructive),
                    Button(L("common.cancel", "Cancel"), [this] { teamToDelete = std::nullopt; }, ButtonRole::cancel)},
                   Text(L("teams.confirm_delete", "Delete this team? This cannot be undone.")));

    return tundoToolbar(screen, L("teams.title", "Teams"),
                        // As a bar shows a label: its symbol, named for the screen reader.
                        {Button(SystemImage("plus"), [this] { showCreateTeam = true; }).accessibilityLabel(L("teams.create_team", "Create a team"))});
}

View TeamsView::content() {
    // Tested first: isLoading starts out true, so a fresh screen shows the spinner and not the "no
    // teams" text.
    if (*isLoading) return VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    // Covers a failed load as well as a failed action from act(). Retry runs load(), which clears
    // the message before fetching.
    if (error->has_value()) {
        return VStack({.alignment = HorizontalAlignment::center, .spacing = 12},
                      {unavailable(L("teams.load_failed", "Couldn't load teams"), "exclamationmark.triangle", **error),
                       Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })});
    }
    const EdgeInsets insets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter};
    std::vector<View> teamRows;
    // The empty text is a row of the section, so the heading and any pending invitations above it
    // stay visible.
    if (teams->empty()) {
        teamRows.push_back(Text(L("teams.empty", "You're not part of any teams yet."))
                               .foregroundColor(tundoInkMuted())
                               .listRowInsets(insets));
    } else {
        teamRows.push_back(ForEach(*teams, &Team::id, [this, insets](const Team& team) { return teamRow(team).listRowInsets(insets); }));
    }
    // A refresh makes load() swap this list for the spinner while it is still running, so the
    // closure holds on to the screen itself.
    auto keep = keepAlive();
    // Without invitations the whole section goes, heading included.
    return List({when(!invitations->empty(),
                      [&] {
                          return Section(L("teams.pending_invites", "Pending invitations"),
                                         {ForEach(*invitations, &TeamInvitation::id, [this, insets](const TeamInvitation& invitation) {
                                             return invitationRow(invitation).listRowInsets(insets);
                                         })});
                      }),
                 Section(L("teams.your_teams", "Your teams"), std::move(teamRows))})
        .listStyle(ListStyle::plain)
        .scrollContentBackground(Visibility::hidden)
        .background(tundoSurfaceVariant())
        .refreshable([this, keep] { return load(); });
}

View TeamsView::invitationRow(const TeamInvitation& invitation) {
    // Copied out because the buttons run long after the reference to the invitation has ended; the
    // id is all they need.
    const std::string id = invitation.id;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {(invitation.teamName ? Text(*invitation.teamName) : Text(L("teams.fallback_name", "Team"))).font(Font::body),
                   when(invitation.invitedByName.has_value(),
                        [&] {
                            return Text(L("teams.invited_by", "Invited by %@", *invitation.invitedByName))
                                .font(Font::caption)
                                .foregroundColor(tundoInkMuted());
                        }),
                   HStack({Button(L("friends.accept", "Accept"), [this, id] { runTask([this, id] { return accept(id); }); })
                               .buttonStyle(ButtonStyle::borderedProminent),
                           Button(L("friends.decline", "Decline"), [this, id] { runTask([this, id] { return decline(id); }); })
                               .buttonStyle(ButtonStyle::bordered)})});
}

// Draws one team with the actions its reader may take. Edit and invite only set a field that opens
// a sheet; delete and leave only set one that opens a confirmation.
View TeamsView::teamRow(const Team& team) {
    std::vector<View> buttons;
    if (leads(team)) {
        // Stores a copy of the team. A later reload replaces the list but leaves the sheet's team
        // as it was when tapped.
        buttons.push_back(Button(L("common.edit", "Edit"), [this, team] { editingTeam = team; }).buttonStyle(ButtonStyle::bordered));
        buttons.push_back(
            Button(L("teams.invite_button", "Invite"), [this, team] { inviteTeam = team; }).buttonStyle(ButtonStyle::bordered));
        // Nothing is deleted yet: the call is made from the alert's destructive button in body().
        buttons.push_back(Button(L("teams.delete_button", "Delete team"), [this, team] { teamToDelete = team; }, ButtonRole::destructive)
                              .buttonStyle(ButtonStyle::bordered));
    } else {
        // For everyone but the leader, leaving is the one action, and it is confirmed first as
        // well.
        buttons.push_back(Button(L("teams.leave_button", "Leave"), [this, team] { teamToLeave = team; }, ButtonRole::destructive)
                              .buttonStyle(ButtonStyle::bordered));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                  {Text(team.name).font(Font::body),
                   when(team.description.has_value(),
                        [&] { return Text(*team.description).font(Font::callout).foregroundColor(tundoInkMuted()); }),
                   Text(L("teams.member_count", "%lld members", team.memberCount)).font(Font::caption).foregroundColor(tundoInkMuted()),
                   HStack(std::move(buttons))});
}

} // namespace tundo
