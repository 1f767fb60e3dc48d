// The find tab of the People screen: the search bar, the hits and each
// hit's friendship status.

#include "Tundo/People/FriendsView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// Turns a hit's status text into a note, a spinner or a button. The branches are tried in order,
// and a status that none of them matches ends at the Add button, so a new status that must not
// offer a request needs its own branch.
View FriendsView::statusButton(const Model& m, const SearchUser& hit) {
    auto note = [](const LocalizedString& text, const Color& color) { return Text(text).font(Font::caption).foregroundColor(color); };
    const std::string& status = hit.status;
    if (status == "self") return note(L("friends.status_you", "You"), tundoInkMuted());
    if (status == "friend") return note(L("friends.status_friend", "Friends"), tundoPrimary());
    if (status == "pending_outgoing") return note(L("friends.status_pending", "Pending"), tundoInkMuted());
    if (status == "blocked") return note(L("friends.status_blocked", "Blocked"), tundoInkMuted());
    // Each new hit starts with this status, set by runSearch, and keeps it until resolveStatuses
    // delivers the answer for its id.
    if (status == "resolving")
        return ProgressView().controlSize(ControlSize::small).accessibilityLabel(L("friends.status_resolving", "Checking relationship\u2026"));
    // The accept goes through the request id that arrived together with the status, so the whole
    // hit is captured and not just its user id.
    if (status == "pending_incoming") {
        return Button(L("friends.accept", "Accept"), [m, hit] { m->acceptHit(hit); })
            .buttonStyle(ButtonStyle::borderedProminent)
            .controlSize(ControlSize::small);
    }
    // resolveStatuses leaves this status when the call for the hit failed. Retry runs the whole
    // search again with the text now in the field, so the other rows are looked up anew as well.
    if (status == "unknown") {
        return Button(L("friends.status_retry", "Retry"), "arrow.clockwise", [this, m] { runTask([m] { return m->runSearch(); }); })
            .buttonStyle(ButtonStyle::bordered)
            .controlSize(ControlSize::small);
    }
    // A copy, because the button's action can run after the referenced hit is gone.
    const std::string id = hit.id;
    return Button(L("common.add", "Add"), "person.badge.plus", [this, m, id] { runTask([m, id] { return m->sendRequest(id); }); })
        .buttonStyle(ButtonStyle::borderedProminent)
        .controlSize(ControlSize::small);
}

View FriendsView::searchRow(const Model& m, const SearchUser& hit) {
    const std::string name = hit.displayName ? *hit.displayName : hit.username ? *hit.username : L("friends.default_name", "User").resolve();
    // The circle's letter comes from the display name alone: a hit with only the user name "anna"
    // is titled "anna" but gets "?" in the circle.
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {avatar(hit.photoUrl, hit.displayName.value_or("?")),
                   VStack({.alignment = HorizontalAlignment::leading},
                          {Text(name).font(Font::headline),
                           when(hit.username.has_value(),
                                [&] { return Text("@" + *hit.username).font(Font::caption).foregroundColor(tundoInkMuted()); })}),
                   Spacer(), statusButton(m, hit)})
        .padding(Edges::vertical, 4);
}

View FriendsView::findPeople(const Model& m) {
    // Shared by the keyboard's submit and the Search button; typing alone changes searchQuery but
    // starts no call.
    auto search = [this, m] { runTask([m] { return m->runSearch(); }); };
    View bar = HStack({SystemImage("magnifyingglass").foregroundColor(tundoInkMuted()).accessibilityHidden(),
                       TextField(L("friends.search_placeholder", "Search by name or @username"), bind(m, &FriendsViewModel::searchQuery))
                           .lineLimit(1)
                           .textInputAutocapitalization(TextInputAutocapitalization::never)
                           .autocorrectionDisabled()
                           .onSubmit(search),
                       Button(L("common.search", "Search"), search).buttonStyle(ButtonStyle::borderedProminent).controlSize(ControlSize::small)})
                   .padding(Edges::horizontal, 16)
                   .padding(Edges::top, 8);
    const std::string& query = *m->searchQuery;
    View below;
    // Checked first, so the spinner takes the place of earlier hits while the search call runs.
    // The status lookups come after isSearching is cleared, so they show as small spinners within
    // the rows.
    if (*m->isSearching) {
        below = ProgressView().padding();
    } else if (!query.empty() && !m->searchResults->empty()) {
        // Needs text in the field as well as hits: emptying the field brings back the introduction
        // although searchResults still holds the last hits.
        below = List({ForEach(*m->searchResults, &SearchUser::id, [this, m](const SearchUser& hit) { return searchRow(m, hit); })})
                    .listStyle(ListStyle::plain);
    } else if (!query.empty()) {
        below = Text(L("friends.no_matches", "No users matched \"%@\".", query)).font(Font::caption).padding(Edges::horizontal, 16);
    } else {
        below = Text(L("friends.search_intro", "Search for someone by name or @username to send a friend request."))
                    .font(Font::caption)
                    .foregroundColor(tundoInkMuted())
                    .padding(Edges::horizontal, 16);
    }
    // The bar stays at the top of the tab's height, with or without hits
    // (a list of hits fills it; a short line would otherwise be centred).
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, {bar, below})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

} // namespace tundo
