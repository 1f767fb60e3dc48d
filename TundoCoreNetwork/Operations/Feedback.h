// The operations of TundoFeedbackApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Fails with EncodingError, before anything is sent, when a diagnostics
// text is not UTF-8; otherwise with ApiException.
TUNDO_OPERATION(Feedback, submitFeedback, (FeedbackSubmission submission, std::optional<FeedbackAttachment> attachment),
                ENVELOPE(MutationStatus), POST("/api/feedback/with-attachments"),
                FORM(feedbackForm(std::move(submission), std::move(attachment))))
