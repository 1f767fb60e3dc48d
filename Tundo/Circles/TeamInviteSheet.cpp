/*
 * Searches users as the leader types and hands the chosen id to a callback. Text goes from the
 * field to queryChanged(), which restarts a delayed task, and then to runSearch(), which fills the
 * state that body() and resultsArea() draw from. A tap on a row runs invite(), and invitingId
 * holds back further taps until the callback's task has ended.
 */
#include "Tundo/Circles/TeamInviteSheet.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/CircleLabels.h"
#include "Tundo/Circles/RowIdentity.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

std::string TeamInviteSheet::userIdOf(const UserDocument& person) {
    // Only an absent `id` leads on to `userId`: with no `id` and a `userId` of "u9" the result is
    // "u9". An `id` that is present but empty is returned as it is, and invite() then stops on it.
    if (person.id) return *person.id;
    return person.userId.value_or("");
}

std::string TeamInviteSheet::initials(const UserDocument& person) {
    // The username is read only when the display name is absent, and "?" is passed in only when
    // both are.
    return nameInitials(person.displayName ? *person.displayName : person.username ? *person.username : "?");
}

void TeamInviteSheet::queryChanged(std::string text) {
    // Drops the wait begun by the previous change. Typing "an" and then "ann" within the debounce
    // time sends only "ann".
    searchTask->cancel();
    // The task outlives this call, so it carries its own hold on the component whose state it
    // writes.
    auto keep = keepAlive();
    searchTask = platform::spawn([this, keep, text]() -> Task<void> {
        try {
            co_await platform::sleepFor(debounce);
        } catch (const platform::CancellationError&) {
            // Cancelled while still waiting, so the server is never asked for this text.
            co_return;
        }
        // Outside the try block: a cancellation that arrives during the request is left to
        // runSearch().
        co_await runSearch(text);
    });
}

Task<void> TeamInviteSheet::runSearch(std::string text) {
    const std::string trimmed(trimmingWhitespaceAndNewlines(text));
    // Counted after trimming, so " a " has one character and sends no request. Old results and any
    // old message are cleared too, which brings back the typing hint.
    if (characterCount(trimmed) < 2) {
        results = std::vector<UserDocument>{};
        errorMessage = std::nullopt;
        co_return;
    }
    // A search overtaken by newer typing ends quietly.
    auto found = co_await screenCall(services->usersApi->searchUsers(trimmed, 20),
                                     {.busy = isSearching, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // After a failed call the earlier results stay in place, so the list and the error text can
    // show together.
    if (!found) co_return;
    // An answer without a user list counts as no matches.
    results = found->users.value_or(std::vector<UserDocument>{});
    errorMessage = std::nullopt;
}


Task<void> TeamInviteSheet::invite(UserDocument person) {
    // One invitation at a time: a second tap that gets here before the buttons are redrawn as
    // disabled ends at once.
    if (invitingId->has_value()) co_return;
    const std::string id = userIdOf(person);
    if (id.empty()) co_return;
    // Set before the first suspension, so the guard above already holds while the callback runs.
    invitingId = id;
    // Calling an empty std::function throws, hence the check.
    if (onInvite) co_await onInvite(id);
    // TeamsView::invite() keeps a failure in its own state, so this line is reached then as well
    // and the rows can be tapped again.
    invitingId = std::nullopt;
}

View TeamInviteSheet::body() {
    return NavigationStack(
        VStack({.spacing = 0},
               {TextField(L("teams.invite_search_placeholder", "Search by name or username"), query.binding())
                    .textFieldStyle(TextFieldStyle::roundedBorder)
                    .autocorrectionDisabled()
                    .textInputAutocapitalization(TextInputAutocapitalization::never)
                    .padding(Edges::horizontal, 16)
                    .padding(Edges::top, 12)
                    .onChange(*query, [this](const std::string&, const std::string& now) { queryChanged(now); }),
                when(errorMessage->has_value(),
                     [&] {
                         return Text(**errorMessage)
                             .font(Font::footnote)
                             .foregroundColor(tundoError())
                             .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                             .padding(Edges::horizontal, 16)
                             .padding(Edges::top, 8)
                             .accessibilityAddTraits(AccessibilityTraits::isStaticText);
                     }),
                resultsArea()})
            .navigationTitle(L("teams.invite_title", "Invite a helper"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::cancellationAction, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })}}));
}

View TeamInviteSheet::resultsArea() {
    // The spinner takes the whole area only when there is nothing to show; a repeated search
    // leaves the current rows visible.
    if (*isSearching && results->empty()) return VStack({Spacer(), ProgressView(), Spacer()});
    if (!results->empty()) {
        std::vector<std::optional<std::string>> ids;
        for (const auto& person : *results) ids.push_back(person.id);
        auto rowIds = uniqueRowIds(ids);
        std::vector<std::pair<std::string, UserDocument>> rows;
        // rowIds runs parallel to results, index for index. Each person is paired with a key here
        // because ForEach needs one key per row and `id` may be absent.
        for (std::size_t i = 0; i < results->size(); ++i) rows.emplace_back(rowIds[i], (*results)[i]);
        return List({ForEach(
                        rows, [](const auto& r) { return r.first; }, [this](const auto& r) { return row(r.second); })})
            .listStyle(ListStyle::plain);
    }
    // The same trimmed minimum as in runSearch(): "a" shows the hint, while "an" without results
    // shows the no-match text.
    const bool longEnough = characterCount(trimmingWhitespaceAndNewlines(*query)) >= 2;
    return VStack({Spacer(),
                   Text(longEnough ? L("teams.invite_no_matches", "No helpers match your search.")
                                   : L("teams.invite_search_hint", "Type at least 2 characters to find a helper."))
                       .font(Font::callout)
                       .foregroundColor(tundoInkMuted())
                       .multilineTextAlignment(TextAlignment::center)
                       .padding(Edges::horizontal, 24),
                   Spacer()});
}

View TeamInviteSheet::row(const UserDocument& person) {
    // Marks the one row whose invitation is running. It compares through userIdOf(), the same way
    // invite() derived the id.
    const bool inviting = invitingId->has_value() && **invitingId == userIdOf(person);
    View name = person.displayName ? Text(*person.displayName)
                : person.username  ? Text(*person.username)
                                   : Text(L("teams.fallback_helper", "Helper"));
    // The tap handler copies the person, since the reference belongs to this drawing pass only.
    // While an invitation runs every row is disabled, but just the matching one shows the spinner.
    return Button(HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                         {Circle()
                              .fill(tundoSurfaceVariant())
                              .frame({.width = 36, .height = 36})
                              .overlay(Text(initials(person)).font(Font::caption.bold()).foregroundColor(tundoPrimary())),
                          VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                 {name.font(Font::body).foregroundColor(tundoInk()),
                                  when(person.username && !person.username->empty(),
                                       [&] {
                                           return Text("@" + *person.username)
                                               .font(Font::caption)
                                               .foregroundColor(tundoInkMuted());
                                       })}),
                          Spacer(), when(inviting, [] { return ProgressView(); })}),
                  [this, person] { runTask([this, person] { return invite(person); }); })
        .disabled(invitingId->has_value());
}

} // namespace tundo
