// The friends tab and the requests tab of the People screen.

#include "Tundo/People/FriendsView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Gives the text whose first character avatar() draws: "Anna" leads to "A". The user name is not
// tried, so a user without a display name gets "?".
std::string avatarFallback(const std::optional<FriendUserCard>& user) {
    return user && user->displayName ? *user->displayName : std::string("?");
}

// Without a user or a user name the result is an empty view, so callers can place it in a stack
// without a check of their own.
View handleLine(const std::optional<FriendUserCard>& user) {
    if (!user || !user->username) return View();
    return Text("@" + *user->username).font(Font::caption).foregroundColor(tundoInkMuted());
}

} // namespace

View FriendsView::filterChip(const LocalizedString& title, bool selected, std::function<void()> action) {
    View label = Text(title)
                     .font(Font::caption)
                     .padding(EdgeInsets{6, 12, 6, 12})
                     .background(selected ? tundoPrimary() : tundoInkSoft().opacity(0.15))
                     .foregroundColor(selected ? tundoOnPrimary() : tundoInk())
                     .clipShape(Capsule(RoundedCornerStyle::continuous));
    View button = Button(label, std::move(action)).buttonStyle(ButtonStyle::plain);
    // The colours alone would not tell a screen reader which filter is on, so the selected chip
    // carries the trait as well.
    return selected ? button.accessibilityAddTraits(AccessibilityTraits::isSelected) : button;
}

// One friend with the family and remove buttons. Remove only stores the row in
// friendPendingRemoval; the call starts from the dialog that body() shows while that is set.
View FriendsView::friendRow(const Model& m, const FriendRow& row) {
    // Wrapped in an optional because the helpers shared with the request rows take one, where the
    // user can be missing.
    const std::optional<FriendUserCard> user = row.user;
    const std::string id = row.user.id.value_or("");
    // The in-flight keys are built from the id, so without one there is no key to look up. For the
    // id "42" they are "family-42" and "remove-42", spelled exactly as in toggleFamily and
    // performRemove; a change on one side alone would leave the button enabled during the call.
    // The two keys are separate, so a running family change doesn't disable Remove.
    const bool hasId = row.user.id.has_value();
    View familyMark = row.isFamily ? HStack({.spacing = 4}, {SystemImage("star.fill").accessibilityHidden(), Text(L("friends.family_chip", "Family"))})
                                         .font(Font::caption2)
                                         .foregroundColor(tundoAccent())
                                   : View();
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {avatar(row.user.photoUrl, avatarFallback(user)),
                   VStack({.alignment = HorizontalAlignment::leading},
                          {Text(FriendsViewModel::shownName(user)).font(Font::headline), handleLine(user), familyMark}),
                   Spacer(),
                   VStack({.alignment = HorizontalAlignment::trailing, .spacing = 4},
                          {Button(row.isFamily ? L("friends.unmark_family", "Unmark family") : L("friends.mark_family", "Mark family"),
                                  [m, row] { m->toggleFamily(row); })
                               .buttonStyle(ButtonStyle::bordered)
                               .controlSize(ControlSize::small)
                               .disabled(hasId && m->isInFlight("family-" + id)),
                           Button(L("common.remove", "Remove"), [m, row] { m->friendPendingRemoval = row; })
                               .buttonStyle(ButtonStyle::borderless)
                               .foregroundColor(tundoError())
                               .controlSize(ControlSize::small)
                               .disabled(hasId && m->isInFlight("remove-" + id))})})
        .padding(Edges::vertical, 4);
}

// The filter chips stand outside the empty check, so someone who picked Family with nobody marked
// can still go back to all friends.
View FriendsView::friendsList(const Model& m) {
    // selectFamilyOnly changes this at once, while the rows follow when the reload answers. For
    // that time the chip can already show the new filter above the old rows.
    const bool familyOnly = *m->familyOnly;
    View filters = HStack({.spacing = 8},
                          {filterChip(L("friends.filter_all", "All friends"), !familyOnly, [m] { m->selectFamilyOnly(false); }),
                           filterChip(L("friends.filter_family", "\u2605 Family"), familyOnly, [m] { m->selectFamilyOnly(true); }),
                           Spacer()})
                       .padding(Edges::horizontal, 16)
                       .padding(Edges::top, 8);
    View content;
    if (!m->friends->empty()) {
        content = List({ForEach(*m->friends, &FriendRow::friendshipId, [this, m](const FriendRow& row) { return friendRow(m, row); })})
                      .listStyle(ListStyle::plain);
    } else {
        // The text depends on the filter, since an empty family list doesn't mean that there are
        // no friends. The button switches tabs by writing the same m->tab that the picker in
        // body() is bound to.
        content = VStack({.spacing = 12},
                         {SystemImage("person.2.badge.plus")
                              .font(Font::system(32))
                              .foregroundColor(tundoPrimary())
                              .accessibilityLabel(L("friends.no_friends_label", "No friends yet")),
                          Text(familyOnly ? L("friends.empty_family", "No family marked yet.")
                                          : L("friends.empty_friends", "You haven't added any friends yet."))
                              .font(Font::body)
                              .foregroundColor(tundoInkSoft()),
                          Button(L("friends.find_people", "Find people"), [m] { m->tab = FriendsTab::find; })
                              .buttonStyle(ButtonStyle::borderedProminent)})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .padding(Edges::top, 32);
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, {filters, content});
}

View FriendsView::requestRow(const Model& m, const FriendRequestRow& request, bool incoming) {
    // Copied so that the button actions own the id; the request is a reference into the list,
    // which a reload replaces.
    const std::string id = request.id;
    View actions;
    if (incoming) {
        // Accept and Decline share one key, the one respond() registers. Tapping either disables
        // both until the call and the reload after it have ended, so one request can't get two
        // opposite answers at the same time.
        const bool busy = m->isInFlight("respond-" + id);
        actions = HStack({Button(L("friends.accept", "Accept"), [m, id] { m->respond(id, true); })
                              .buttonStyle(ButtonStyle::borderedProminent)
                              .controlSize(ControlSize::small)
                              .disabled(busy),
                          Button(L("friends.decline", "Decline"), [m, id] { m->respond(id, false); })
                              .buttonStyle(ButtonStyle::bordered)
                              .controlSize(ControlSize::small)
                              .disabled(busy)});
    } else {
        // The key matches the one in cancelRequest, which holds it until the requests have been
        // loaded again.
        actions = Button(L("common.cancel", "Cancel"), [m, id] { m->cancelRequest(id); })
                      .buttonStyle(ButtonStyle::bordered)
                      .controlSize(ControlSize::small)
                      .disabled(m->isInFlight("cancel-" + id));
    }
    // A missing message and an empty one are treated alike, otherwise an empty message would be
    // drawn as a pair of bare quotation marks.
    const bool hasMessage = request.message && !request.message->empty();
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                          {avatar(request.fromUser ? request.fromUser->photoUrl : std::nullopt, avatarFallback(request.fromUser)),
                           VStack({.alignment = HorizontalAlignment::leading},
                                  {Text(FriendsViewModel::shownName(request.fromUser)).font(Font::headline), handleLine(request.fromUser)}),
                           Spacer(), actions}),
                   when(hasMessage, [&] {
                       return Text("\u201C" + *request.message + "\u201D").italic().font(Font::caption).foregroundColor(tundoInkMuted());
                   })});
}

// Puts both directions into one list. The section helper captures by reference, which is fine as
// it is only called within this method, but the row builder inside it captures m by value and so
// shares ownership of the model.
View FriendsView::requestsList(const Model& m) {
    const auto& requests = *m->requests;
    auto section = [&](const LocalizedString& header, const std::vector<FriendRequestRow>& rows, const LocalizedString& empty, bool incoming) {
        // An empty direction keeps its header with a line of text below it, so both sections are
        // there even when only one has rows.
        if (rows.empty()) return Section(header, {Text(empty).font(Font::caption).foregroundColor(tundoInkMuted())});
        return Section(header, {ForEach(rows, &FriendRequestRow::id,
                                        [this, m, incoming](const FriendRequestRow& r) { return requestRow(m, r, incoming); })});
    };
    // The header shows the count delivered with the answer, not the length of the vector, while
    // the choice between rows and the empty text goes by the vector. A count of 3 reads "Incoming
    // (3)".
    return List({section(L("friends.incoming_section", "Incoming (%lld)", requests.incomingCount), requests.incoming,
                         L("friends.no_incoming", "No incoming requests."), true),
                 section(L("friends.outgoing_section", "Outgoing (%lld)", requests.outgoingCount), requests.outgoing,
                         L("friends.no_outgoing", "No outgoing requests."), false)})
        .listStyle(ListStyle::insetGrouped);
}

} // namespace tundo
