#pragma once

// The report and vouch sheets the helper profile opens (the reviews area's
// ReportSheet and CreateVouchSheet), each with the services in its
// environment.

#include "Platform/UI/View.h"

#include <memory>
#include <string>

namespace tundo {

class AppServices;

// ReportSheet(services:targetType:targetId:).
platform::ui::View helperReportSheet(std::shared_ptr<AppServices> services, const std::string& targetType, const std::string& targetId);
// CreateVouchSheet(services:userId:userName:).
platform::ui::View helperVouchSheet(std::shared_ptr<AppServices> services, const std::string& userId, const std::string& userName);

} // namespace tundo
