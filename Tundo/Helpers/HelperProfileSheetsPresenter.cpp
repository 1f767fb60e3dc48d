// The five sheets the helper profile presents.

#include "Tundo/Helpers/HelperProfileView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Helpers/HelperProfileSheets.h"
#include "Tundo/Offers/BookingOfferSheet.h"
#include "Tundo/Offers/HelperScheduleView.h"
#include "Tundo/Offers/RebookTaskPicker.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// The helper's name for the sheets: display name, else username, else `fallback`.
std::optional<std::string> helperName(const std::optional<HelperDocument>& helper) {
    // A helper not yet present, or one with neither name, gives nullopt. The report-free callers
    // below add their own substitute word, except the booking sheet, which receives the optional
    // as it is.
    if (!helper) return std::nullopt;
    if (helper->displayName) return helper->displayName;
    return helper->username;
}

} // namespace

// Each sheet is tied to one field of the model, so other code opens it by setting that field. The
// content builders run later and hold copies of m and s, reading the helper's data when the sheet
// is built.
View HelperProfileView::presentSheets(const View& page, const Model& m) {
    auto s = services.shared();
    return page
        .sheet(bind(m, &HelperProfileViewModel::showReport), [m, s] { return helperReportSheet(s, "user", m->targetId()); })
        .sheet(bind(m, &HelperProfileViewModel::showVouch),
               [m, s] {
                   return helperVouchSheet(s, m->targetId(),
                                           helperName(*m->helper).value_or(L("helper.this_helper", "this helper").resolve()));
               })
        .sheet(bind(m, &HelperProfileViewModel::showBook),
               [this, m, s] {
                   // Read when the sheet opens, so a helper that arrived after the page was built
                   // is still picked up. This builder also captures this, because it needs
                   // pathHolder for the environment.
                   const auto& helper = *m->helper;
                   return View(HelperScheduleView(m->targetId(), helperName(helper).value_or(L("helper.fallback_name", "helper").resolve()),
                                                  helper ? helper->preferredCurrency : std::nullopt))
                       .environmentObject(s)
                       .environmentObject(pathHolder.shared());
               },
               // The screen may have booked some of the hours the week shows.
               [m] { m->weekReloads = *m->weekReloads + 1; })
        .sheet(bind(m, &HelperProfileViewModel::showRebook),
               [m, s] {
                   // The picker's message goes to the model's errorMessage, so it outlives the
                   // sheet.
                   return View(RebookTaskPicker(m->targetId(), [m](const std::string& message) { m->errorMessage = message; }))
                       .environmentObject(s);
               })
        .sheet(bind(m, &HelperProfileViewModel::bookingSlot), &BookingSlotSelection::id, [m, s](const BookingSlotSelection& slot) {
            const auto& user = *m->helperUser;
            const auto& helper = *m->helper;
            // Same order as the minimum on the hire card: user record, then helper document, then
            // CAD.
            std::string currency = "CAD";
            if (user && user->preferredCurrency) currency = *user->preferredCurrency;
            else if (helper && helper->preferredCurrency) currency = *helper->preferredCurrency;
            // The slot carries the date, hour and rates that scheduleCard stored on the tap. Only
            // the status is passed on to bookingSucceeded; the callback's second argument is
            // ignored.
            return View(BookingOfferSheet(m->targetId(), helperName(helper), slot.date, slot.preferredHour, slot.hourlyRate, slot.rateMinimum,
                                          currency, slot.instantBook,
                                          [m](const std::string& status, const std::optional<std::string>&) { m->bookingSucceeded(status); }))
                .environmentObject(s);
        });
}

} // namespace tundo
