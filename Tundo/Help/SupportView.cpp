/*
 * Lays out a fixed form of two sections whose rows each push a route, and wraps it in the app's
 * toolbar. It reads no state and makes no calls, so the rows are the same on each drawing.
 */
#include "Tundo/Help/SupportView.h"

#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Takes the route by value and moves it into the link, so a caller can pass a temporary.
View row(const LocalizedString& title, const std::string& symbol, Route route) {
    return NavigationLink(std::move(route), Label(title, symbol));
}

} // namespace

View SupportView::body() {
    // Rows appear in the order written here; a new entry needs a title key, a symbol name and a
    // route.
    View form = Form({
        Section(Text(L("support_get_help", "Get help")),
                {row(L("support_help_center", "Help center & FAQ"), "questionmark.circle", Route::help()),
                 row(L("support_send_feedback", "Send feedback"), "bubble.left.and.bubble.right", Route::feedback()),
                 row(L("support_my_requests", "My support requests"), "lifepreserver", Route::supportTickets())}),
        Section(Text(L("support_resources", "Resources")),
                {row(L("support_terms", "Terms of service"), "doc.text", Route::terms()),
                 row(L("support_privacy", "Privacy policy"), "lock.shield", Route::privacyPolicy()),
                 row(L("support_payments_policy", "Payments policy"), "creditcard", Route::paymentsPolicy())}),
    });
    return tundoToolbar(form, L("support_title", "Support"));
}

} // namespace tundo
