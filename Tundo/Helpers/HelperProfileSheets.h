#pragma once

// The report and vouch sheets the helper profile opens. Both belong to the
// reviews, vouches and reports area, which is not in the app yet; until it
// is, these two functions show a plain sheet naming the target, so switching
// over to ReportSheet and CreateVouchSheet touches nothing else.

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
