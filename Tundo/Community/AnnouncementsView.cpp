/*
 * Lists the announcements with a filter by type, opens one in a sheet and lets the user dismiss
 * it. load() fills `items`, body() chooses between spinner, error, list and empty page, and
 * content() filters by selectedType. Tapping a card sets `selected`, which opens detailSheet().
 * Both dismiss buttons end in dismissAnnouncement(), which removes the item locally once the
 * server has agreed. Load failures and dismiss failures are kept in separate messages, so a failed
 * dismissal never replaces the list.
 */
#include "Tundo/Community/AnnouncementsView.h"

#include "Platform/Http/Url.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The order here is the order of the filter chips. A new type needs an entry here and a label in
// both functions below.
const std::vector<std::string> knownTypes{"update", "alert", "event", "maintenance"};

// Turns a chip key into its label. "all" has no test of its own and takes the last line, as would
// any key not listed.
LocalizedString filterLabel(const std::string& key) {
    if (key == "update") return L("announcements.filter_updates", "Updates");
    if (key == "alert") return L("announcements.filter_alerts", "Alerts");
    if (key == "event") return L("announcements.filter_events", "Events");
    if (key == "maintenance") return L("announcements.filter_maintenance", "Maintenance");
    return L("announcements.filter_all", "All");
}

// An empty optional equals none of these strings, so an announcement without a type is labelled as
// an update, and so is one of an unlisted type.
LocalizedString typeLabel(const std::optional<std::string>& type) {
    if (type == "alert") return L("announcements.type_alert", "Alert");
    if (type == "event") return L("announcements.type_event", "Event");
    if (type == "maintenance") return L("announcements.type_maintenance", "Maintenance");
    return L("announcements.type_update", "Update");
}

View title(const AnnouncementDoc& a) {
    return a.title ? Text(*a.title) : Text(L("announcements.fallback_title", "Announcement"));
}

// A link the platform's URL parser accepts, as it stands.
bool linkParses(const std::optional<std::string>& link) { return link && parseAbsoluteUrl(*link).has_value(); }

} // namespace

// Offers only filters that some item's type matches, in the order of knownTypes and not of the
// items: an event followed by an alert gives "all", "alert", "event". "all" is there even for an
// empty list.
std::vector<std::string> AnnouncementsView::categories(const std::vector<AnnouncementDoc>& items) {
    std::vector<std::string> keys{"all"};
    for (const auto& type : knownTypes)
        if (std::any_of(items.begin(), items.end(), [&](const AnnouncementDoc& a) { return a.type == type; })) keys.push_back(type);
    return keys;
}

// A missing type is filtered as "update", in line with its label. An unlisted type such as "promo"
// passes under "all" and under no other chip.
bool AnnouncementsView::passes(const AnnouncementDoc& item, const std::string& selectedType) {
    return selectedType == "all" || item.type.value_or("update") == selectedType;
}

// Compares in lower case, so "URGENT" and "urgent" get the same colour. Any other priority, or
// none, gives no colour, and the callers choose their own neutral look: typePill() uses the
// primary colour, row() a muted card without a border.
std::optional<Color> AnnouncementsView::priorityColor(const std::optional<std::string>& priority) {
    const std::string p = lowercased(priority.value_or(""));
    if (p == "urgent") return tundoError();
    if (p == "high") return tundoWarning();
    if (p == "medium") return tundoPrimary();
    return std::nullopt;
}

// Cuts the text and doesn't parse it. In an ISO 8601 timestamp the first ten characters are year,
// month and day, so the day is shown as the server wrote it, without conversion to the local time
// zone.
std::string AnnouncementsView::shownDate(const std::string& createdAt) { return std::string(firstCharacters(createdAt, 10)); }

Task<void> AnnouncementsView::load() {
    // A message from the previous attempt goes before the new request starts.
    errorMessage = std::nullopt;
    auto answer = co_await screenCall(services->usersApi->listAnnouncements(), {.busy = isLoading, .failure = errorMessage});
    // The items of the last successful load stay, and body() goes on showing them when there are
    // some.
    if (!answer) co_return;
    // An answer without a list is treated as an empty one.
    items = answer->announcements.value_or(std::vector<AnnouncementDoc>{});
}


Task<void> AnnouncementsView::dismissAnnouncement(AnnouncementDoc announcement) {
    // Without an id the server can't be told which one is meant, so nothing is sent and the card
    // stays.
    if (!announcement.id) co_return;
    // A copy, used for the request and again after the wait to find the entry, whose position may
    // have changed through a reload.
    const std::string id = *announcement.id;
    // The card stays when the call fails, and content() shows the message above the list.
    if (!co_await screenCall(services->usersApi->dismissAnnouncement(id), {.failure = actionMessage})) co_return;
    // Removes by id and needs no new load. If the entry has gone in the meantime, nothing is
    // erased.
    items.mutate([&](auto& list) { std::erase_if(list, [&](const AnnouncementDoc& a) { return a.id == id; }); });
    // Takes away the message of an earlier failed attempt.
    actionMessage = std::nullopt;
}


Task<void> AnnouncementsView::dismissFromSheet(AnnouncementDoc announcement) {
    // Awaited first, so the sheet stays open until the server has answered.
    co_await dismissAnnouncement(std::move(announcement));
    // Closes the sheet after a failure too; the message is then visible on the list behind it.
    selected = std::nullopt;
}

View AnnouncementsView::typePill(const AnnouncementDoc& a) {
    // A pill needs some colour, so an announcement without a marked priority falls back to the
    // primary one.
    const Color color = priorityColor(a.priority).value_or(tundoPrimary());
    return Text(typeLabel(a.type))
        .font(Font::caption2.bold())
        .foregroundColor(color)
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 3)
        .background(ShapeStyle(color.opacity(0.15)), Capsule());
}

View AnnouncementsView::row(const AnnouncementDoc& a) {
    // Kept as an optional because the card's background and border below depend on whether there
    // is a priority colour at all.
    const auto c = priorityColor(a.priority);
    // One shape for background, border and tap area, so that the three match.
    const auto shape = RoundedRectangle(10, RoundedCornerStyle::continuous);
    // The top line holds the type, the title with its date, and the dismiss button. The button
    // copies the announcement because its task runs after this drawing pass.
    View top = HStack({.alignment = VerticalAlignment::top, .spacing = 8},
                      {typePill(a),
                       VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                              {title(a).bold(), when(a.createdAt.has_value(), [&] {
                                   return Text(shownDate(*a.createdAt)).font(Font::caption2).foregroundColor(tundoInkSoft());
                               })}),
                       Spacer(),
                       Button(SystemImage("xmark.circle.fill").foregroundColor(tundoInkSoft()),
                              [this, a] { runTask([this, a] { return dismissAnnouncement(a); }); })
                           .buttonStyle(ButtonStyle::plain)
                           .accessibilityLabel(L("announcements.dismiss", "Dismiss"))});
    // The text is limited to three lines here; the sheet shows it in full. With a priority colour
    // the card gets a tint of 0.12 and a one-point border, otherwise a muted tint of 0.06 and a
    // border of width zero.
    View card = VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                       {top,
                        when(a.content.has_value() && !a.content->empty(),
                             [&] { return Text(*a.content).font(Font::subheadline).foregroundColor(Color::primary).lineLimit(3); }),
                        when(linkParses(a.link),
                             [&] {
                                 // linkParses() is true only for a link that is present, which is
                                 // what makes dereferencing it valid.
                                 return Link(Text(L("announcements.learn_more", "Learn more")).font(Font::subheadline.bold()).foregroundColor(tundoPrimary()),
                                             *a.link);
                             })})
                    .padding(12)
                    .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                    .background(ShapeStyle(c ? c->opacity(0.12) : tundoInkMuted().opacity(0.06)), shape)
                    .overlay(View(shape.strokeBorder(ShapeStyle(c ? c->opacity(0.3) : Color::clear), c ? 1 : 0)))
                    .contentShape(shape);
    // Opened by a tap, or from the keyboard as a button.
    return card.onTapGesture([this, a] { selected = a; }).accessibilityAddTraits(AccessibilityTraits::isButton);
}

View AnnouncementsView::content() {
    // Computed from all items, not from the filtered ones, so choosing one type doesn't make the
    // other chips disappear.
    const auto keys = categories(*items);
    std::vector<View> chips;
    for (const auto& key : keys) {
        // Drives text, fill and border together: the chosen chip is filled with the primary
        // colour, the others are outlined.
        const bool on = *selectedType == key;
        chips.push_back(Button(Text(filterLabel(key))
                                   .font(Font::caption.bold())
                                   .foregroundColor(on ? tundoOnPrimary() : tundoInk())
                                   .padding(Edges::horizontal, 12)
                                   .padding(Edges::vertical, 6)
                                   .background(ShapeStyle(on ? tundoPrimary() : tundoSurface()), Capsule())
                                   .overlay(View(Capsule().strokeBorder(ShapeStyle(on ? tundoPrimary() : tundoBorder()), 1))),
                               [this, key] { selectedType = key; })
                            .buttonStyle(ButtonStyle::plain));
    }
    // A filtered copy for this drawing pass. `items` itself stays complete, so switching back to
    // "all" needs no request.
    std::vector<AnnouncementDoc> shown;
    for (const auto& a : *items)
        if (passes(a, *selectedType)) shown.push_back(a);
    // The chips and the dismiss message stand outside the ScrollView and stay in view while the
    // announcements scroll.
    return VStack(
        {.spacing = 0},
        {communityHorizontalRow(HStack({.spacing = 8}, std::move(chips)).padding(Edges::horizontal, 16).padding(Edges::vertical, 8)),
         when(actionMessage->has_value(),
              [this] { return Text(**actionMessage).font(Font::caption).foregroundColor(tundoPrimary()).padding(Edges::horizontal, 16); }),
         ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                           {Text(L("announcements.whats_new", "What's new in Tundo")).font(Font::headline),
                            Text(L("announcements.whats_new_body",
                                   "Platform updates, community events, and important alerts from the Tundo team."))
                                .font(Font::caption)
                                .foregroundColor(tundoInkSoft()),
                            ForEachIndexed(shown, [this](int, const AnnouncementDoc& a) { return row(a); })})
                        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                        .padding(16))});
}

// Draws the announcement that was tapped, from the copy kept in `selected`, so a reload behind the
// sheet doesn't change it.
View AnnouncementsView::detailSheet(const AnnouncementDoc& a) {
    View page = VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                       {typePill(a), title(a).font(Font::title2.bold()),
                        when(a.createdAt.has_value(),
                             [&] { return Text(shownDate(*a.createdAt)).font(Font::caption).foregroundColor(tundoInkSoft()); }),
                        Divider(), when(a.content.has_value(), [&] { return Text(*a.content).font(Font::body); }),
                        when(linkParses(a.link),
                             [&] {
                                 // Shown under the same condition as on the card, with a symbol
                                 // added.
                                 return Link(HStack({.spacing = 4}, {Text(L("announcements.learn_more", "Learn more")), SystemImage("arrow.up.right.square")})
                                                 .foregroundColor(tundoPrimary()),
                                             *a.link)
                                     .padding(Edges::top, 4);
                             }),
                        Button(L("announcements.dismiss", "Dismiss"), "xmark.circle",
                               [this, a] { runTask([this, a] { return dismissFromSheet(a); }); }, ButtonRole::destructive)
                            .frame({.maxWidth = infinity})
                            .padding(Edges::top, 16)})
                    .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                    .padding(16);
    // Close only empties `selected`: the sheet goes and the announcement remains in the list.
    // Removing it takes the dismiss button above.
    return NavigationStack(ScrollView(page)
                               .navigationTitle(L("announcements.detail_title", "Announcement"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({{ToolbarPlacement::topBarTrailing,
                                          Button(L("common.close", "Close"), [this] { selected = std::nullopt; })}}));
}

View AnnouncementsView::body() {
    View shown;
    // Spinner and error page both require an empty list. During a refresh, or after one that
    // failed, the announcements already loaded remain on screen.
    if (*isLoading && items->empty()) {
        shown = ProgressView().frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (errorMessage->has_value() && items->empty()) {
        shown = VStack({.spacing = 12}, {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                                         Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                                             .buttonStyle(ButtonStyle::bordered)})
                    .padding(24)
                    .frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (!items->empty()) {
        // Reached also while loading or after an error, as long as there are items.
        shown = content();
    } else {
        // Nothing is loading, nothing failed and there are no items, for example after the last
        // one was dismissed.
        shown = VStack({.spacing = 8}, {SystemImage("megaphone").font(Font::largeTitle).foregroundColor(tundoInkSoft()),
                                        Text(L("announcements.empty_title", "No announcements")).font(Font::headline),
                                        Text(L("announcements.empty_body", "You're all caught up.")).foregroundColor(tundoInkSoft())})
                    .frame({.maxWidth = infinity, .maxHeight = infinity});
    }
    // Loading, refreshing and the sheet are attached to the outer container and not to one of the
    // four pages, so they stay in place when the page changes. An announcement without an id uses
    // empty text as its sheet identity.
    View screen = VStack({.spacing = 0}, {shown})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .refreshable([this] { return load(); })
                      .task([this] { return load(); })
                      .sheet(selected.binding(), [](const AnnouncementDoc& a) { return a.id.value_or(""); },
                             [this](const AnnouncementDoc& a) { return detailSheet(a); });
    return tundoToolbar(screen, L("announcements.title", "Announcements"));
}

} // namespace tundo
