/*
 * Gathers the bar's buttons into one list of toolbar items and hangs it, with the title, on the
 * screen's content. Three free functions feed the same component and differ in the title they
 * pass: a localised one, a verbatim one or none. A tap on a drawer button goes to the shared
 * DrawerController, whose state the drawer host follows, while the bell opens its model with the
 * services container. Drawers, notifications and services come from the environment, so they must
 * be supplied above the screen.
 */
#include "Tundo/Shell/TundoToolbar.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Notifications/NotificationBell.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Shell/TundoRootDrawerHost.h"
#include "Tundo/Theme/ThemeColors.h"

#include <variant>

namespace tundo {

using namespace platform::ui;

namespace {

// The bar reads the drawers from the environment, so it is a component of
// its own around the screen's content; the stack takes the title and the
// items from anywhere inside the screen.
struct TundoToolbarBar : Component {
    View content;
    std::optional<std::variant<LocalizedString, std::string>> title;  // absent: the branded bar
    std::vector<View> trailing;

    EnvironmentObject<DrawerController> drawerController;
    EnvironmentObject<NotificationCenterViewModel> notifications;
    EnvironmentObject<AppServices> services;

    TundoToolbarBar(View content, std::optional<std::variant<LocalizedString, std::string>> title,
                    std::vector<View> trailing)
        : content(std::move(content)), title(std::move(title)), trailing(std::move(trailing)) {}

    View body() override {
        // The button handlers run after body() has returned, so they hold this shared pointer by
        // value; a reference to the local would be left dangling.
        auto drawers = drawerController.shared();
        std::vector<ToolbarItem> items;
        items.push_back({ToolbarPlacement::topBarLeading,
                         Button(SystemImage("line.3.horizontal"), [drawers] {
                             // The drawer host times its panels by the same constant, so the
                             // toggle and the slide both last 0.22 seconds.
                             withAnimation(Animation::easeInOut(TundoRootDrawerHost::slideDuration), [&] { drawers->toggleLeft(); });
                         })
                             .accessibilityLabel(L("toolbar.menu", "Menu"))});
        if (!title) {
            items.push_back({ToolbarPlacement::principal,
                             HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                    {SystemImage("house.fill")
                                         .resizable()
                                         .scaledToFit()
                                         .frame({.width = 22, .height = 22})
                                         .foregroundColor(tundoPrimary()),
                                     Text(L("Tundo", "Tundo"))
                                         .font(Font::system(22, FontWeight::bold))
                                         .foregroundColor(tundoInk())})});
        }
        auto model = notifications.shared();
        auto container = services.shared();
        items.push_back({ToolbarPlacement::topBarTrailing,
                         NotificationBell(model, [model, container] { model->open(container); })});
        // The screen's own items go in after the bell and before the briefcase. They are copied,
        // which leaves the member whole for the next run of body().
        for (const auto& item : trailing) items.push_back({ToolbarPlacement::topBarTrailing, item});
        items.push_back({ToolbarPlacement::topBarTrailing,
                         Button(SystemImage("briefcase"), [drawers] {
                             withAnimation(Animation::easeInOut(TundoRootDrawerHost::slideDuration), [&] { drawers->toggleRight(); });
                         })
                             .accessibilityLabel(L("toolbar.helper_menu", "Helper menu"))});

        // The list is moved away here, so a new button has to be pushed before this line.
        View bar = content.navigationBarTitleDisplayMode(TitleDisplayMode::inlined).toolbar(std::move(items));
        // A localised title and a plain string take different navigationTitle overloads. The
        // variant has two alternatives, so whatever is not a LocalizedString must be the string.
        if (title) {
            if (const auto* key = std::get_if<LocalizedString>(&*title)) return bar.navigationTitle(*key);
            return bar.navigationTitle(std::get<std::string>(*title));
        }
        return bar;
    }
};

} // namespace

View tundoToolbar(const View& content, const LocalizedString& title, std::vector<View> trailing) {
    return TundoToolbarBar(content, title, std::move(trailing));
}

View tundoToolbar(const View& content, const std::string& verbatimTitle, std::vector<View> trailing) {
    return TundoToolbarBar(content, verbatimTitle, std::move(trailing));
}

View tundoBrandedToolbar(const View& content, std::vector<View> trailing) {
    return TundoToolbarBar(content, std::nullopt, std::move(trailing));
}

} // namespace tundo
