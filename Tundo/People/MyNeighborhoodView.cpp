/*
 * Draws the user's neighbourhood screen from the published fields of one shared view model. body()
 * chooses between a spinner, an error with a retry, the empty prompt and the full content, and
 * hangs the load task, the refresh, the change notice and the dialog on a container around them.
 * Clearing takes two steps: the button in content() only raises showLeaveConfirm, and the dialog's
 * destructive button starts leave(). A successful leave posts the notice this screen listens for,
 * so it ends in another load().
 */
#include "Tundo/People/MyNeighborhoodView.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/People/NeighborhoodChanged.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/TrustText.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// With city "Porto", no region and country "Portugal" this gives "Porto, Portugal". When all three
// are absent the result is empty, which content() uses to drop the line.
std::string MyNeighborhoodView::placeLine(const NeighborhoodDocument& n) {
    std::string line;
    bool first = true;
    // The loop walks pointers to the optionals, so *part tests for presence and **part is the
    // text.
    for (const auto* part : {&n.city, &n.region, &n.country}) {
        if (!*part) continue;
        // The separator goes in front of each part after the first one added, not after each
        // field, so a missing city leaves no leading comma.
        line += (first ? "" : ", ") + **part;
        first = false;
    }
    return line;
}

// A missing value is drawn as 0, so a tile looks the same before the figures arrive, after their
// call failed and for a real zero. The unbounded width lets the three tiles share the row.
View MyNeighborhoodView::stat(const LocalizedString& label, std::optional<std::int64_t> value) {
    return VStack({.spacing = 2},
                  {Text(std::to_string(value.value_or(0))).font(Font::title3.bold()).foregroundColor(tundoInk()),
                   Text(label).font(Font::caption).foregroundColor(tundoInkSoft())})
        .frame({.maxWidth = infinity})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

View MyNeighborhoodView::leaderRow(int rank, const NeighborhoodLeaderDoc& leader) {
    // The letter comes from the display name alone, while the name beside it goes through
    // leaderName(), which also tries the user name.
    const std::string initial = leader.displayName ? std::string(firstCharacters(*leader.displayName, 1)) : std::string("H");
    auto placeholder = [initial] {
        return ZStack({View(Circle()).foregroundColor(tundoSurfaceVariant()),
                       Text(initial).font(Font::caption.bold()).foregroundColor(tundoPrimaryDeep())});
    };
    // The placeholder is built here and handed over as a finished view. The 36 by 36 size matches
    // the frame set on the picture below, so change both together.
    View picture = remoteImageFilling(leader.photoUrl, {36, 36}, placeholder());
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {Text(std::to_string(rank))
                       .font(Font::subheadline.bold())
                       .foregroundColor(tundoPrimary())
                       .frame({.width = 22, .alignment = Alignment::leading}),
                   picture.frame({.width = 36, .height = 36}).clipShape(Circle()),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                          {Text(privacyName(MyNeighborhoodViewModel::leaderName(leader))).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                           when(leader.jobsCompleted.has_value(), [&] {
                               // The count is read inside the lambda so that it is dereferenced
                               // only when jobsCompleted holds a value.
                               return Text(L("neighborhood.jobs_completed", "%lld jobs completed", *leader.jobsCompleted))
                                   .font(Font::caption)
                                   .foregroundColor(tundoInkSoft());
                           })}),
                   Spacer()})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 10, .horizontalPadding = 10});
}

// The chooser that lists every neighbourhood, for one not found by name.
View MyNeighborhoodView::browseAllLink() {
    // Shared by emptyView() and content(), so the full list can be reached with or without a
    // current neighbourhood.
    return NavigationLink(Route::neighborhoodSelector(false), Text(L("my_neighborhood.browse_all", "Browse all neighborhoods"))
                                                                  .font(Font::subheadline)
                                                                  .foregroundColor(tundoPrimary())
                                                                  .padding(Edges::vertical, 6))
        .buttonStyle(ButtonStyle::plain);
}

// Shown once nothing is loading, no error is set and there is no neighbourhood. A successful leave
// also lands here, which is why the action message is repeated at the bottom: content() is gone by
// then.
View MyNeighborhoodView::emptyView(const Model& m) {
    return VStack({.spacing = 12},
                  {SystemImage("house.lodge").font(Font::largeTitle).foregroundColor(tundoInkSoft()),
                   Text(L("my_neighborhood.empty_title", "No neighborhood set")).font(Font::title3.bold()),
                   Text(L("my_neighborhood.empty_body", "Pick your neighborhood to see local helpers, tasks, and leaderboards."))
                       .font(Font::subheadline)
                       .foregroundColor(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center),
                   NavigationLink(Route::neighborhood(),
                                  Text(L("my_neighborhood.choose", "Choose neighborhood"))
                                      .font(Font::subheadline.bold())
                                      .foregroundColor(tundoOnPrimary())
                                      .padding(EdgeInsets{10, 16, 10, 16})
                                      .background(Capsule().fill(tundoPrimary())))
                       .buttonStyle(ButtonStyle::plain)
                       .padding(Edges::top, 8),
                   browseAllLink(),
                   when(m->actionMessage->has_value(),
                        [&] { return Text(**m->actionMessage).font(Font::caption).foregroundColor(tundoPrimary()); })})
        .padding(32);
}

// The document is a reference into the model's published value and is read only while the views
// are built. The button's closure captures the shared model instead, because it runs later.
View MyNeighborhoodView::content(const Model& m, const NeighborhoodDocument& n) {
    const std::string place = placeLine(n);
    const bool acting = *m->isActing;
    // Empty until the figures arrive and again when their call fails, so each use below checks it
    // first.
    const auto& figures = *m->stats;
    std::vector<View> items;
    // Carries the text of a failed leave, which keeps the neighbourhood on screen. It can also
    // carry the confirmation, when the reload after a leave finds a home neighbourhood to fall
    // back on.
    items.push_back(when(m->actionMessage->has_value(),
                         [&] { return Text(**m->actionMessage).font(Font::caption).foregroundColor(tundoPrimary()); }));
    items.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                           {Text(n.name ? *n.name : std::string("\u2014")).font(Font::title2.bold()).foregroundColor(tundoInk()),
                            when(!place.empty(), [&] { return Text(place).font(Font::caption).foregroundColor(tundoInkSoft()); })})
                        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 14, .horizontalPadding = 14}));
    // Pressing this changes nothing on the server; it only opens the dialog built in body(). It is
    // disabled while a leave is running, so a second one can't be begun from here.
    items.push_back(Button(Text(acting ? L("my_neighborhood.clearing", "Clearing\u2026") : L("my_neighborhood.clear_button", "Clear local context"))
                               .frame({.maxWidth = infinity})
                               .padding(Edges::vertical, 10),
                           [m] { m->showLeaveConfirm = true; }, ButtonRole::destructive)
                        .buttonStyle(ButtonStyle::plain)
                        .disabled(acting)
                        .overlay(RoundedRectangle(10, RoundedCornerStyle::continuous).stroke(tundoError().opacity(0.5), 1)));
    items.push_back(Text(L("my_neighborhood.local_activity", "Local activity")).font(Font::headline).padding(Edges::top, 4));
    items.push_back(HStack({.spacing = 8},
                           {stat(L("my_neighborhood.members", "Members"), figures ? figures->members : std::nullopt),
                            stat(L("my_neighborhood.active_tasks", "Active tasks"), figures ? figures->openTasks : std::nullopt),
                            stat(L("my_neighborhood.completed", "Completed"), figures ? figures->completedTasks : std::nullopt)}));
    // The heading and the rows appear together or not at all, so a failed leaders call leaves no
    // empty section.
    if (!m->leaders->empty()) {
        items.push_back(Text(L("my_neighborhood.top_helpers", "Top helpers")).font(Font::headline).padding(Edges::top, 8));
        // The index starts at 0 and the rank at 1, so the first leader is drawn as number 1.
        items.push_back(ForEachIndexed(*m->leaders, [this](int index, const NeighborhoodLeaderDoc& leader) { return leaderRow(index + 1, leader); }));
    }
    items.push_back(NavigationLink(Route::neighborhood(),
                                   Text(L("my_neighborhood.change", "Change neighborhood"))
                                       .foregroundColor(tundoPrimary())
                                       .frame({.maxWidth = infinity})
                                       .padding(Edges::vertical, 10)
                                       .overlay(RoundedRectangle(10, RoundedCornerStyle::continuous).stroke(tundoPrimary(), 2)))
                        .padding(Edges::top, 8));
    items.push_back(browseAllLink().frame({.maxWidth = infinity}));
    return ScrollView(Axis::vertical, VStack({.alignment = HorizontalAlignment::leading, .spacing = 16}, std::move(items)).padding(20), true);
}

View MyNeighborhoodView::body() {
    auto m = model.shared();
    // load() and leave() dereference the services, so they are handed to the model here, before
    // the task below is attached. Later passes find them set and leave them alone.
    if (!m->services) m->services = services.shared();
    View shown;
    const auto& n = *m->neighborhood;
    // The spinner and error branches both require that no neighbourhood is held, so a reload or a
    // failed refresh keeps the present content on screen. isLoading starts as true, which makes
    // the first pass show the spinner and not the empty prompt.
    if (*m->isLoading && !n) {
        shown = ProgressView().frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (m->errorMessage->has_value() && !n) {
        // Retrying needs no reset here: load() clears the error and raises isLoading, which brings
        // the spinner back.
        shown = VStack({.spacing = 12},
                       {Text(**m->errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                        Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->load(); }); }).buttonStyle(ButtonStyle::bordered)})
                    .padding(32);
    } else if (!n) {
        shown = emptyView(m);
    } else {
        shown = content(m, *n);
    }
    // One container whatever it shows, so the task, the observer and the dialog keep their place.
    View screen = ZStack({shown})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .task([m]() -> Task<void> { co_await m->load(); }, TaskPriority::userInitiated)
                      .refreshable([m]() -> Task<void> { co_await m->load(); })
                      .onReceiveNotification(tundoNeighborhoodChanged,
                                             [this, m](const platform::Notification&) { runTask([m] { return m->load(); }); })
                      .alert(
                          Text(L("my_neighborhood.clear_title", "Clear local context?")), bind(m, &MyNeighborhoodViewModel::showLeaveConfirm),
                          {Button(L("common.cancel", "Cancel"), [m] { m->showLeaveConfirm = false; }, ButtonRole::cancel),
                           Button(L("common.clear", "Clear"),
                                  [this, m] {
                                      // The dialog is closed before the request starts, so
                                      // progress shows on the button in content() through
                                      // isActing.
                                      m->showLeaveConfirm = false;
                                      // The inner lambda copies the shared pointer, so the task
                                      // holds the model by itself and does not depend on this
                                      // view.
                                      runTask([m] { return m->leave(); });
                                  },
                                  ButtonRole::destructive)},
                          Text(L("my_neighborhood.clear_message",
                                 "You'll stop seeing posts filtered to this neighborhood. You can rejoin any time.")));
    return tundoToolbar(screen, L("my_neighborhood.title", "My neighborhood"));
}

} // namespace tundo
