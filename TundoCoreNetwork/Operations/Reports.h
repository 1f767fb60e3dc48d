// The operations of TundoReportsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// A flat JSON object of the caller's texts, keys as given; the report
// sheet sends "target_type", "target_id", "reason" and "details".
TUNDO_OPERATION(Reports, createReport, (StringMapBody body), ENVELOPE(CommunityReportEnvelope), POST("/api/reports"),
                BODY(StringMapBody, std::move(body)))
