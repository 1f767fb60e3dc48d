// The operations of TundoAnalyticsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Analytics, getDashboard, (), ENVELOPE(AnalyticsDashboard), GET("/api/analytics/dashboard"))
// Dates travel as given; an absent one is left out.
TUNDO_OPERATION(Analytics, getEarnings, (std::optional<std::string> startDate, std::optional<std::string> endDate),
                ENVELOPE(AnalyticsDashboard), GET("/api/analytics/earnings"), QUERY("start_date", startDate),
                QUERY("end_date", endDate))
// The points of the answer's timeline; none when it has no timeline.
TUNDO_OPERATION(Analytics, getTimeline, (std::string period),
                ENVELOPE_AS(TimelineAnswer, std::vector<AnalyticsPoint>, pointsOf),
                GET("/api/analytics/timeline/{}", period))
TUNDO_OPERATION(Analytics, getProjections, (), ENVELOPE(EarningsProjection), GET("/api/analytics/projections"))
TUNDO_OPERATION(Analytics, getTaxReport, (std::int64_t year), ENVELOPE(TaxReport),
                GET("/api/analytics/tax-report/{}", std::to_string(year)))
TUNDO_OPERATION(Analytics, getComparative, (), ENVELOPE(MutationStatus), GET("/api/analytics/comparative"))
TUNDO_OPERATION(Analytics, getTaxReportExport, (std::int64_t year), ENVELOPE(MutationStatus),
                GET("/api/analytics/tax-report/{}/export", std::to_string(year)))
