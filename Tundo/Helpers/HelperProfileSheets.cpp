/*
 * Wraps the reviews area's report and vouch sheets as plain views that carry the shared services,
 * so the profile's presenter can open them without including the headers of those sheets.
 */
#include "Tundo/Helpers/HelperProfileSheets.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Reviews/CreateVouchSheet.h"
#include "Tundo/Reviews/ReportSheet.h"

namespace tundo {

using namespace platform::ui;

View helperReportSheet(std::shared_ptr<AppServices> services, const std::string& targetType, const std::string& targetId) {
    return View(ReportSheet(targetType, targetId)).environmentObject(std::move(services));
}

View helperVouchSheet(std::shared_ptr<AppServices> services, const std::string& userId, const std::string& userName) {
    return View(CreateVouchSheet(userId, userName)).environmentObject(std::move(services));
}

} // namespace tundo
