// The operations of TundoVerificationApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Verification, requestIdVerification, (), ENVELOPE(MutationStatus), POST("/api/verification/id"))
// One file part named "document"; the name, type and bytes go as given.
TUNDO_OPERATION(Verification, uploadIdDocument, (std::string filename, std::string mimeType, std::string data),
                ENVELOPE(MutationStatus), POST("/api/verification/id/upload"),
                FILE_PART("document", filename, mimeType, data))
// "provider" and "check_type".
TUNDO_OPERATION(Verification, requestBackgroundCheck, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/verification/background-check"), BODY(StringMapBody, std::move(body)))
// "partner", "policy_number" and "coverage_amount" (a number as text).
TUNDO_OPERATION(Verification, addInsurance, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/verification/insurance"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Verification, getProviders, (), ENVELOPE(VerificationProvidersResponse),
                GET("/api/verification/providers"))
