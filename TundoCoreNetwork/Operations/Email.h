// The operations of TundoEmailApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Email, getAccount, (), BARE(EmailAccountResponse), GET("/api/email/account"))
// `folder`: "inbox", "sent" or "drafts", sent unchecked.
TUNDO_OPERATION(Email, getInbox, (std::int64_t page, std::int64_t perPage, std::string folder),
                BARE(EmailInboxResponse), GET("/api/email/inbox"), QUERY("page", page), QUERY("per_page", perPage),
                QUERY("folder", folder))
TUNDO_OPERATION(Email, getEmail, (std::string emailId), BARE(EmailMessage), GET("/api/email/messages/{}", emailId))
TUNDO_OPERATION(Email, sendEmail, (EmailSendRequest request), BARE(EmailSendResponse), POST("/api/email/send"),
                BODY(EmailSendRequest, std::move(request)))
// Marks read, or unread with false.
TUNDO_OPERATION(Email, markRead, (std::string emailId, bool isRead), BARE(EmailSendResponse),
                POST("/api/email/messages/{}/read", emailId), BODY(EmailReadRequest, isRead))
TUNDO_OPERATION(Email, deleteEmail, (std::string emailId), BARE(EmailSendResponse),
                DELETE("/api/email/messages/{}", emailId))
TUNDO_OPERATION(Email, getUnreadCount, (), BARE(EmailUnreadResponse), GET("/api/email/unread-count"))
