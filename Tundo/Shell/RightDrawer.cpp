/*
 * Builds the helper menu: a fixed heading over a scrolling list of groups, with one callback
 * serving every link. The callback closes the drawers and pushes the chosen route onto the current
 * stack, so going back returns to the screen the user came from. The left drawer differs here, as
 * it empties the stack first. The component keeps no state of its own and loads nothing; its
 * groups are filled when it is constructed.
 */
#include "Tundo/Shell/RightDrawer.h"

#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// Each label doubles as its link's id, so labels within a group must differ. Browse Tasks is the
// one entry whose route carries data: tab 2 and no category. Transactions also stands in the left
// drawer's menu and opens an equal route.
std::vector<DrawerGroup> RightDrawer::menu() {
    return {
        DrawerGroup(menuText("Find Work"), "briefcase",
                    {DrawerLink(menuText("Browse Tasks"), Route::tasks(2, std::nullopt)),
                     DrawerLink(menuText("Matching Tasks"), Route::matchingTasks()),
                     DrawerLink(menuText("Quick Offers"), Route::quickOffers())}),
        DrawerGroup(menuText("My Jobs"), "hammer",
                    {DrawerLink(menuText("My Requests"), Route::activeRequests()),
                     DrawerLink(menuText("Active Jobs"), Route::activeJobs()),
                     DrawerLink(menuText("Schedule"), Route::mySchedule()),
                     DrawerLink(menuText("Completed"), Route::jobHistory())}),
        DrawerGroup(menuText("Money"), "dollarsign.circle",
                    {DrawerLink(menuText("Earnings"), Route::earnings()),
                     DrawerLink(menuText("Expenses"), Route::expenses()),
                     DrawerLink(menuText("Payouts"), Route::payoutsList()),
                     DrawerLink(menuText("Transactions"), Route::transactions()),
                     DrawerLink(menuText("Fee Breakdown"), Route::feeBreakdown()),
                     DrawerLink(menuText("Guarantee Fund"), Route::guaranteeFund())}),
        DrawerGroup(menuText("My Helper Profile"), "person",
                    {DrawerLink(menuText("Skills & Rates"), Route::mySkills()),
                     DrawerLink(menuText("Availability"), Route::availability()),
                     DrawerLink(menuText("Reviews"), Route::reviews()),
                     DrawerLink(menuText("Vouches"), Route::vouches())}),
        DrawerGroup(menuText("Helper Tools"), "wrench.and.screwdriver",
                    {DrawerLink(menuText("Verification"), Route::verification()),
                     DrawerLink(menuText("Helper Roles"), Route::helperRoles()),
                     DrawerLink(menuText("Teams"), Route::teams())}),
    };
}

RightDrawer::RightDrawer() : groups(menu()) {}

View RightDrawer::body() {
    // Read as a link is chosen: the body observes neither the drawers nor
    // the path, so a push or a drawer moving does not rebuild the menu.
    auto keep = keepAlive();
    // With two routes on the stack, choosing Earnings makes three. Choosing it again from there
    // makes four, since push does not compare the new route with the one on top.
    auto choose = [this, keep](const Route& route) {
        drawerController->close();
        pathHolder->push(route);
    };

    View header = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                         {Text(L("drawer.helper_title", "Helper")).font(Font::title3.bold()).foregroundColor(systemPrimary()),
                          Text(L("drawer.helper_subtitle", "Find work, track jobs, and manage your helper profile."))
                              .font(Font::caption)
                              .foregroundColor(tundoInkMuted())})
                      .padding(16);
    std::vector<View> sections;
    // Each section receives its own copy of choose, and keep with it, for taps that come after
    // body has returned.
    for (const auto& group : groups) sections.push_back(drawerGroupSection(group, systemPrimary(), choose));
    sections.push_back(Spacer(12));
    View list = ScrollView(Axis::vertical,
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 18}, std::move(sections))
                               .padding(Edges::vertical, 16),
                           true);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, {header, Divider(), list})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
        .background(systemBackground());
}

} // namespace tundo
