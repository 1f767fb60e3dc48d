/*
 * Draws the main menu between a fixed header and footer and works out the local context shown in
 * the header. Loading reads the user's profile, turns it into a label and a neighbourhood flag,
 * and stores both in state, which the local-context button reads when it is drawn. Taps on links,
 * the post button and the context button all go through navigate, which leaves a single route on
 * the stack. Logging out takes its own path: it empties the stack, closes the drawers and clears
 * the session once its two awaited steps have ended.
 */
#include "Tundo/Shell/LeftDrawer.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/App/PushRegistration.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoSocketClient.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Trimmed of white space and line breaks; nothing left counts as absent.
std::optional<std::string> clean(const std::optional<std::string>& text) {
    // "  Leslieville\n" becomes "Leslieville" and " \n" becomes absent, so callers need to test
    // for presence alone.
    if (!text) return std::nullopt;
    std::string trimmed(trimmingWhitespaceAndNewlines(*text));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// Cleans each part and puts a comma between those that are left, so a blank part leaves no stray
// separator: "Toronto" and "ON" give "Toronto, ON", "Toronto" and " " give "Toronto", and two
// blanks give no label at all.
std::optional<std::string> join(std::initializer_list<std::optional<std::string>> parts) {
    std::string out;
    for (const auto& part : parts) {
        auto c = clean(part);
        if (!c) continue;
        if (!out.empty()) out += ", ";
        out += *c;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

} // namespace

// Groups and links are drawn in this order. A label's text is also its link's id, so labels within
// a group must differ.
std::vector<DrawerGroup> LeftDrawer::menu() {
    return {
        DrawerGroup(menuText("Need Help"), "briefcase",
                    {DrawerLink(menuText("My Tasks"), Route::myTasks()),
                     DrawerLink(menuText("In Progress"), Route::buyerInProgress()),
                     DrawerLink(menuText("History"), Route::taskHistory()),
                     DrawerLink(menuText("Find Helpers"), Route::helpers()),
                     DrawerLink(menuText("Saved Helpers"), Route::savedHelpers()),
                     DrawerLink(menuText("Search"), Route::search()),
                     DrawerLink(menuText("Saved Searches"), Route::savedSearches())}),
        DrawerGroup(menuText("Messages"), "bubble.left",
                    {DrawerLink(menuText("Inbox"), Route::email()),
                     DrawerLink(menuText("Announcements"), Route::announcements())}),
        DrawerGroup(menuText("Wallet"), "creditcard",
                    {DrawerLink(menuText("Balance"), Route::wallet()),
                     DrawerLink(menuText("Transactions"), Route::transactions()),
                     DrawerLink(menuText("Payment Methods"), Route::paymentMethods()),
                     DrawerLink(menuText("Billing Address"), Route::billingAddress())}),
        DrawerGroup(menuText("Community"), "person.2",
                    {DrawerLink(menuText("Community Feed"), Route::communityFeed()),
                     DrawerLink(menuText("People"), Route::friends(FriendsTab::friends)),
                     DrawerLink(menuText("Circles"), Route::circles()),
                     DrawerLink(menuText("My Neighborhood"), Route::myNeighborhood()),
                     DrawerLink(menuText("Neighbors"), Route::neighbors()),
                     DrawerLink(menuText("Referrals"), Route::referrals())}),
        DrawerGroup(menuText("Account"), "person.crop.circle",
                    {DrawerLink(menuText("Profile"), Route::profile()),
                     DrawerLink(menuText("Settings"), Route::settings()),
                     DrawerLink(menuText("Subscription"), Route::subscription()),
                     DrawerLink(menuText("Emergency"), Route::emergency()),
                     DrawerLink(menuText("Connected Apps"), Route::connectedApps())}),
    };
}

// The menu takes no input, so freshly made drawers compare equal.
LeftDrawer::LeftDrawer() : groups(menu()) {}

// The order matters: emptying the stack after the push would throw the new route away. From a
// stack three screens deep the result is a stack of just this route, so going back leads home.
void LeftDrawer::navigate(const Route& route) {
    drawerController->close();
    pathHolder->popToRoot();
    pathHolder->push(route);
}

View LeftDrawer::headerSection() {
    // The callbacks below run after this function has returned, so each captures keep along with
    // this.
    auto keep = keepAlive();
    View postTask = Button(HStack({SystemImage("plus.circle.fill"), Text(L("home.post_task", "Post a task")).bold()})
                               .frame({.maxWidth = infinity})
                               .padding(Edges::vertical, 10)
                               .background(ShapeStyle(tundoPrimary()), RoundedRectangle(10, RoundedCornerStyle::continuous))
                               .foregroundColor(tundoOnPrimary()),
                           [this, keep] { navigate(Route::createTask("")); })
                        .buttonStyle(ButtonStyle::plain);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {Text(L("Tundo", "Tundo")).font(Font::title2.bold()).foregroundColor(tundoPrimary()), postTask,
                   localContextButton()})
        .padding(16)
        .task([this, keep] { return loadLocalContext(); })
        .onReceiveNotification(TundoSocketClient::neighborhoodChangedNotification, [this, keep](const auto&) {
            // The handler itself cannot wait for a load, so it starts one as a separate task.
            platform::spawn([this, keep]() -> Task<void> { co_await loadLocalContext(); });
        });
}

// The flag matters only when there is a label: with none, both lines ask the user to choose a
// context; with one, the flag decides between the neighbourhood and the city subtitle. The tap
// opens the same screen in all three cases.
View LeftDrawer::localContextButton() {
    auto keep = keepAlive();
    const auto& label = *localContextLabel;
    LocalizedString subtitle = !label ? L("home.local_context_drawer_missing", "Choose local context")
                               : *localContextIsNeighborhood
                                   ? L("home.local_context_drawer_neighborhood", "Neighborhood context")
                                   : L("home.local_context_drawer_city", "City context");
    View titleText = label ? Text(*label) : Text(L("home.local_context_missing", "Set your local context"));
    return Button(HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                         {SystemImage("location.fill").font(Font::caption.bold()).foregroundColor(tundoPrimary()),
                          VStack({.alignment = HorizontalAlignment::leading, .spacing = 1},
                                 {titleText.font(Font::caption.bold())
                                      .foregroundColor(systemPrimary())
                                      .lineLimit(1),
                                  Text(subtitle).font(Font::caption2).foregroundColor(tundoInkMuted()).lineLimit(1)}),
                          Spacer(4),
                          SystemImage("chevron.right").font(Font::caption2.bold()).foregroundColor(tundoInkMuted())})
                      .padding(Edges::horizontal, 10)
                      .padding(Edges::vertical, 8)
                      .background(ShapeStyle(tundoPrimary().opacity(0.1)), RoundedRectangle(10, RoundedCornerStyle::continuous)),
                  [this, keep] { navigate(Route::neighborhood()); })
        .buttonStyle(ButtonStyle::plain)
        .accessibilityIdentifier("drawer.local_context");
}

// While logout runs, isLoggingOut shows the spinner and disables the button, which keeps a second
// tap from starting another logout.
View LeftDrawer::footerSection() {
    auto keep = keepAlive();
    std::vector<View> row;
    row.push_back(when(*isLoggingOut, [] { return ProgressView().scaledToFit().frame({.width = 14, .height = 14}); }));
    row.push_back(SystemImage("arrow.right.square"));
    row.push_back(Text(L("nav.log_out", "Log out")));
    return Button(HStack(std::move(row))
                      .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                      .padding(16)
                      .foregroundColor(Color::red),
                  [this, keep] { runTask([this] { return logout(); }); }, ButtonRole::destructive)
        .buttonStyle(ButtonStyle::plain)
        .disabled(*isLoggingOut);
}

View LeftDrawer::body() {
    auto keep = keepAlive();
    std::vector<View> sections;
    for (const auto& group : groups)
        sections.push_back(drawerGroupSection(group, systemPrimary(),
                                              [this, keep](const Route& route) { navigate(route); }));
    sections.push_back(Spacer(12));
    // Only the menu scrolls; the header and the log out button sit outside the scroll view and
    // stay in place however long the list grows.
    View menuArea = ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 18}, std::move(sections))
                                   .padding(Edges::vertical, 16));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                  {headerSection(), Divider(), menuArea, Divider(), footerSection()})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
        .background(systemBackground());
}

// Starts from an absent label, so when the profile read gives nothing the button falls back to
// asking for a context. Both state fields are written at the end with no wait between them, so the
// label and its flag come from the same load.
Task<void> LeftDrawer::loadLocalContext() {
    auto container = services.shared();
    auto looks = firstLooks.get();
    auto users = container->usersApi;
    LocalContext context{std::nullopt, false};
    // The first load takes Home's answer when Home asked first.
    auto profile = looks ? looks->profile.ask(ShellFirstLooks::drawer, "", [users] { return users->getMe(); }) : users->getMe();
    if (auto me = co_await screenCall(std::move(profile))) context = co_await resolveLocalContext(std::move(me->user));
    localContextLabel = context.first;
    localContextIsNeighborhood = context.second;
}

// Tries the sources in order: the label saved with the user, the fetched neighbourhood, the
// neighbourhood name on the user record, then city and region. The user is taken by value because
// its fields are read again after the wait, when a caller's object could be gone.
Task<LeftDrawer::LocalContext> LeftDrawer::resolveLocalContext(UserDocument user) {
    if (user.localContext) {
        // A saved label settles the matter without a request. It counts as a neighbourhood when a
        // neighbourhood id that is not blank stands beside it, otherwise as a city.
        if (auto label = clean(user.localContext->label))
            co_return LocalContext{label, clean(user.localContext->neighborhoodId).has_value()};
    }
    // The active neighbourhood wins over the home one, and a blank id counts as absent. With
    // neither, city "Toronto" and region "ON" give "Toronto, ON" marked as a city, and no request
    // goes out.
    auto id = clean(user.activeNeighborhoodId);
    if (!id) id = clean(user.homeNeighborhoodId);
    if (!id) co_return LocalContext{join({user.city, user.region}), false};

    auto container = services.shared();
    auto looks = firstLooks.get();
    auto neighborhoods = container->neighborhoodsApi;
    // The lambda keeps its own copy of the id. The same id is the key of the shared ask, so an
    // answer for a different neighbourhood is not taken for this one.
    auto read = [neighborhoods, id = *id] { return neighborhoods->getNeighborhood(id); };
    // A failed or nameless neighbourhood falls to what the user record holds.
    auto answer = co_await screenCall(looks ? looks->neighborhood.ask(ShellFirstLooks::drawer, *id, read) : read());
    if (auto fetched = answer ? join({answer->neighborhood.name, answer->neighborhood.city}) : std::nullopt)
        co_return LocalContext{fetched, true};
    if (auto name = clean(user.neighborhoodName)) co_return LocalContext{join({name, user.city}), true};
    co_return LocalContext{join({user.city, user.region}), false};
}

Task<void> LeftDrawer::logout() {
    // These are taken before the first wait and held across both, so the steps that follow still
    // have them. The device is unregistered first, while the session is still in place.
    auto container = services.shared();
    auto drawers = drawerController.shared();
    auto path = pathHolder.shared();
    auto session = sessionManager.shared();
    isLoggingOut = true;
    co_await PushLogout::unregisterCurrentDevice(container);
    // Signed out here whatever the server answered.
    co_await screenCall(container->authApi->logout());
    // The path and the drawers live as long as the process, not the session; left as they were,
    // they would greet the next user to sign in with the previous user's screens.
    path->popToRoot();
    drawers->close();
    session->clearSession();
    isLoggingOut = false;
}

} // namespace tundo
