#pragma once

// The report sheet of a comment: the post's report form under its own header.

#include "Tundo/Community/ReportPostSheet.h"

namespace tundo {

struct CommentReportSheet : CommunityReportSheetBase {
    explicit CommentReportSheet(Submit onSubmit) : CommunityReportSheetBase(std::move(onSubmit), "spam", "", false) {}

    platform::ui::View body() override;
};

} // namespace tundo
