/*
 * Gives the community records declared in the header their coding definitions, so the schema
 * builder and typed decoding templates are instantiated here and not in each file that includes
 * the records.
 */
#include "TundoCoreModel/CommunityRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

// Names every record of the header, in the header's order. A new record there must be added here
// too, or its coding has no definition; a new field needs only its record's own TUNDO_RECORD list.
TUNDO_DEFINE_RECORDS(CommunityAuthor, CommunityImage, CommunityPollOption, CommunityPoll, CommunityPost,
                     CommunityComment, CommunityCommentsList, CommunityCreateCommentRequest, CommunityCommentEnvelope,
                     CommunityFeedResponse, CommunityDraftsResponse, CommunityPostDetail, CommunityStreak,
                     CommunityCreatePostResponse, CommunitySaveResponse, CommunityPollOptionIn, CommunityPollIn,
                     CommunityCreatePostRequest, CommunityImageUploadResponse, CommunityReactionRequest,
                     CommunityReactionsResponse, CommunityPollVoteRequest, CommunityPollResultsResponse,
                     CommunityRsvpRequest, CommunityRsvpRow, CommunityRsvpsList, CommunityReportRequest,
                     CommunityReportEnvelope, CommunityReportTarget, CommunityReportTargetSnapshot, CommunityReportRow,
                     CommunityReportsList, CommunityResolveReportRequest, CommunityMentionRow, CommunityMentionResponse,
                     CommunityTagsTrending, CommunityTagsTrendingResponse, CommunityMutes)

}  // namespace tundo
