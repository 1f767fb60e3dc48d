/*
 * Assembles the schedule screen: a date header, an optional notice, and below them the day or the
 * week. What is shown is read from the shared view model, and buttons change the model and then
 * start loadAll, which loads for the date and mode set just before. The first load and the block
 * sheet hang on the outer container, which exists in each state of the content. Errors appear in
 * two places: full screen while nothing has loaded, otherwise as a line above the content that
 * stays usable.
 */
#include "Tundo/Schedule/ScheduleView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

View ScheduleView::body() {
    auto m = model.shared();
    // The model makes its calls through these services, so they must be set before the load task
    // below runs; later passes keep the ones already there.
    if (!m->services) m->services = services.shared();
    pathHolder.shared();  // required: the week grid pushes routes on it

    const bool anythingLoaded = m->dayData->has_value() || m->weekData->has_value();
    // Shown only over loaded content. Before that, content() puts the load error in the middle of
    // the screen, and a notice would compete with it.
    View notice = when(anythingLoaded && m->actionNotice->has_value(), [&] {
        return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                      {Text(m->actionNotice->value_or("")).font(Font::caption).foregroundColor(tundoError()), Spacer(),
                       Button(SystemImage("xmark").font(Font::caption).foregroundColor(tundoInkMuted()),
                              [m] { m->actionNotice = std::nullopt; })
                           .buttonStyle(ButtonStyle::plain)
                           .accessibilityLabel(L("common.close", "Close"))})
            .padding(Edges::horizontal, 12)
            .padding(Edges::vertical, 6)
            .accessibilityIdentifier("schedule.notice");
    });

    // The load and the sheet sit on a container that stays whatever the content shows.
    View screen = VStack({.spacing = 0}, {nav(m), notice, content(m)})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                      .task([m]() -> Task<void> { co_await m->loadAll(); }, TaskPriority::userInitiated)
                      .sheet(bind(m, &ScheduleViewModel::slotManagerState), &SlotManagerState::id,
                             [this, m](const SlotManagerState& state) { return slotManagerSheet(m, state); });
    return tundoToolbar(screen, L("schedule.my_schedule_title", "My schedule"));
}

View ScheduleView::nav(const Model& m) {
    // Both arrows share this builder; step is -1 or 1, and the model decides whether that means a
    // day or a week.
    auto arrow = [this, m](const char* image, int step, LocalizedString label) {
        return Button(SystemImage(image).font(Font::headline).padding(6).foregroundColor(tundoPrimary()),
                      [this, m, step] {
                          // The date has to move first, because loadAll reads it to choose what to
                          // request.
                          m->navigate(step);
                          runTask([m] { return m->loadAll(); });
                      })
            .accessibilityLabel(label);
    };
    const bool dayMode = *m->viewMode == ViewMode::day;
    View today = Button(L("schedule.today", "Today"),
                        [this, m] {
                            m->goToToday();
                            runTask([m] { return m->loadAll(); });
                        })
                     .buttonStyle(ButtonStyle::bordered)
                     .tint(tundoPrimary());
    // The button names the mode it leads to, not the current one.
    View modeSwitch = Button(dayMode ? L("schedule.week_mode", "Week") : L("schedule.day_mode", "Day"),
                             [this, m] {
                                 // Switched before loading, since loadAll picks the day or the
                                 // week request by the mode.
                                 m->switchMode();
                                 runTask([m] { return m->loadAll(); });
                             })
                          .buttonStyle(ButtonStyle::bordered)
                          .tint(tundoPrimary());
    return VStack({.spacing = 8},
                  {HStack({arrow("chevron.left", -1, L("common.previous", "Previous")), Spacer(),
                           Text(m->headerDateLabel()).font(Font::subheadline.bold()).foregroundColor(tundoInk()), Spacer(),
                           arrow("chevron.right", 1, L("common.next", "Next"))})
                       .padding(Edges::horizontal, 12),
                   HStack({.spacing = 12}, {today, modeSwitch}).padding(Edges::bottom, 8)})
        .padding(Edges::top, 8)
        .frame({.maxWidth = infinity})
        .background(View(tundoSurface()).ignoresSafeArea())
        .overlay(View(Rectangle()).foregroundColor(tundoBorder()).frame({.height = 1}), Alignment::bottom);
}

// Chooses between spinner, error and schedule. Spinner and error need both the day and the week to
// be absent, so a reload or a failed one leaves the earlier content on screen.
View ScheduleView::content(const Model& m) {
    const bool nothingLoaded = !m->dayData->has_value() && !m->weekData->has_value();
    if (*m->isLoading && nothingLoaded)
        return ProgressView().frame({.maxWidth = infinity, .maxHeight = infinity});
    // Retry runs the same load again for the current date and mode.
    if (m->errorMessage->has_value() && nothingLoaded) {
        return VStack({.spacing = 12},
                      {Text(m->errorMessage->value_or("")).font(Font::subheadline).foregroundColor(tundoInkSoft()),
                       Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->loadAll(); }); })
                           .buttonStyle(ButtonStyle::borderedProminent)
                           .tint(tundoPrimary())})
            .frame({.maxWidth = infinity, .maxHeight = infinity});
    }
    // Depends on the mode alone: right after a switch the week view can be asked to draw before
    // its data has arrived.
    if (*m->viewMode == ViewMode::week) return weekTimeline(m);
    return VStack({.spacing = 0}, {availabilityPicker(m), dayTimeline(m)});
}

} // namespace tundo
