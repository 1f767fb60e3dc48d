// The operations of TundoAdminReportsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// The six filters travel as given when present (`targetType` may list
// several kinds, comma-separated; the two flags are texts); the three
// numbers always. The answer's cursor cannot be sent back: pages go by number.
TUNDO_OPERATION(AdminReports, listReports,
                (std::optional<std::string> status, std::optional<std::string> targetType,
                 std::optional<std::string> riskLevel, std::optional<std::string> category,
                 std::optional<std::string> autoActioned, std::optional<std::string> analysisFailed,
                 std::int64_t minDistinctReporters, std::int64_t page, std::int64_t perPage),
                ENVELOPE(CommunityReportsList), GET("/api/admin/reports"), QUERY("status", status),
                QUERY("target_type", targetType), QUERY("risk_level", riskLevel), QUERY("category", category),
                QUERY("auto_actioned", autoActioned), QUERY("analysis_failed", analysisFailed),
                QUERY("min_distinct_reporters", minDistinctReporters), QUERY("page", page), QUERY("per_page", perPage))
TUNDO_OPERATION(AdminReports, dismiss, (std::string reportId), ENVELOPE(MutationStatus),
                POST("/api/admin/reports/{}/dismiss", reportId), BODY(NoFields))
TUNDO_OPERATION(AdminReports, warn, (std::string reportId), ENVELOPE(MutationStatus),
                POST("/api/admin/reports/{}/warn", reportId), BODY(NoFields))
TUNDO_OPERATION(AdminReports, hide, (std::string reportId), ENVELOPE(MutationStatus),
                POST("/api/admin/reports/{}/hide", reportId), BODY(NoFields))
TUNDO_OPERATION(AdminReports, restore, (std::string reportId), ENVELOPE(MutationStatus),
                POST("/api/admin/reports/{}/restore", reportId), BODY(NoFields))
TUNDO_OPERATION(AdminReports, restrict, (std::string reportId), ENVELOPE(MutationStatus),
                POST("/api/admin/reports/{}/restrict", reportId), BODY(NoFields))
TUNDO_OPERATION(AdminReports, liftRestriction, (std::string reportId), ENVELOPE(MutationStatus),
                POST("/api/admin/reports/{}/lift_restriction", reportId), BODY(NoFields))
TUNDO_OPERATION(AdminReports, escalate, (std::string reportId), ENVELOPE(MutationStatus),
                POST("/api/admin/reports/{}/escalate", reportId), BODY(NoFields))
