/*
 * Composes the signed-out start screen from brand parts, two entry buttons, a card of numbered
 * steps and a row of account links. The body hands the content function to the brand background,
 * which frames what it builds. Nothing is stored; each control is a navigation link with a fixed
 * route.
 */
#include "Tundo/Help/WelcomeView.h"

#include "Tundo/Components/BrandComponents.h"
#include "Tundo/Shell/Route.h"

#include <string>

namespace tundo {

using namespace platform::ui;

namespace {

// One numbered line of "How it works"; `text` is already localised.
struct WelcomeStep {
    // Shown in the badge as given, not counted, so the steps must be numbered by hand in the order
    // they are listed.
    int number;
    std::string text;

    View body() const {
        View badge = Text(L("%lld", "%lld", number))
                         .font(Font::caption)
                         .bold()
                         .foregroundStyle(BrandColor::brandCream)
                         .frame({.width = 28, .height = 28, .alignment = Alignment::center})
                         .background(Circle().fill(BrandColor::brandGreenMid));
        return HStack({.alignment = VerticalAlignment::top, .spacing = 12},
                      {badge, Text(text).font(Font::body).foregroundStyle(BrandColor::brandInk)});
    }
    // Lets a step stand directly in a stack's list of views, next to plain texts.
    operator View() const { return body(); }
};

View accountLink(const LocalizedString& title, Route route) {
    // On one line at its own width: the spacers beside it share only what is left.
    return NavigationLink(std::move(route), Text(title).foregroundStyle(BrandColor::brandCream).fixedSize(true, false));
}

View welcomeContent() {
    // Both buttons lead to registration and differ only in label and fill. The plain button style
    // leaves the look to the brand fills.
    View entryButtons =
        VStack({.alignment = HorizontalAlignment::center, .spacing = 10},
               {NavigationLink(Route::register_(), brandPrimaryFill(Text(L("home.post_task", "Post a task"))))
                    .buttonStyle(ButtonStyle::plain),
                NavigationLink(Route::register_(), brandOutlineFill(Text(L("home.tool_find_work", "Find work"))))
                    .buttonStyle(ButtonStyle::plain)})
            .padding(Edges::top, 2);

    // The steps store plain strings, so each localised text is resolved here, when the content is
    // built.
    View howItWorks = brandCard(VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 12},
        {Text(L("welcome.how_it_works", "How it works")).font(Font::headline).foregroundStyle(BrandColor::brandInk),
         WelcomeStep{1, L("welcome.step_1", "Post what you need, or browse open tasks nearby.").resolve()},
         WelcomeStep{2, L("welcome.step_2", "Agree on terms — paid, credits, or a trade.").resolve()},
         WelcomeStep{3, L("welcome.step_3", "Meet, get it done, and build trust via vouches.").resolve()}}));

    // Equal spacers at both ends centre the links and the dot between them.
    View accountRow = HStack({Spacer(), accountLink(L("auth.create_account", "Create account"), Route::register_()),
                              Text("·").foregroundStyle(BrandColor::brandCreamDim),
                              accountLink(L("auth.log_in", "Log in"), Route::login()), Spacer()})
                          .padding(Edges::top, 8);

    return Group({View(BrandTagline{}), View(BrandTrustBadge{}), entryButtons, howItWorks, accountRow});
}

} // namespace

// Passes welcomeContent itself, not its result, so the background decides when the content is
// built.
View WelcomeView::body() {
    return View(AuthBrandBackground(true, welcomeContent)).navigationBarTitleDisplayMode(TitleDisplayMode::inlined);
}

} // namespace tundo
