// The operations of TundoCirclesApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Circles, listCircles, (), ENVELOPE(CirclesEnvelope), GET("/api/circles"))
TUNDO_OPERATION(Circles, listCirclesByNeighborhood, (std::string neighborhoodId), ENVELOPE(CirclesEnvelope),
                GET("/api/circles/neighborhood/{}", neighborhoodId))
TUNDO_OPERATION(Circles, listInvites, (), ENVELOPE(CircleInvitesEnvelope), GET("/api/circles/invites"))
TUNDO_OPERATION(Circles, getCircle, (std::string circleId), ENVELOPE(CircleEnvelope), GET("/api/circles/{}", circleId))
TUNDO_OPERATION(Circles, createCircle, (CreateCircleRequest request), ENVELOPE(CreateCircleResponse),
                POST("/api/circles"), BODY(CreateCircleRequest, std::move(request)))
// Joining takes the invite token alone; the answer names the circle.
TUNDO_OPERATION(Circles, joinCircle, (JoinCircleRequest request), ENVELOPE(CreateCircleResponse),
                POST("/api/circles/join"), BODY(JoinCircleRequest, std::move(request)))
TUNDO_OPERATION(Circles, createInviteLink, (std::string circleId, CircleInviteLinkRequest body),
                ENVELOPE(CircleInviteLinkResponse), POST("/api/circles/{}/invite-link", circleId),
                BODY(CircleInviteLinkRequest, std::move(body)))
TUNDO_OPERATION(Circles, listCircleMembers, (std::string circleId), ENVELOPE(CircleMembersEnvelope),
                GET("/api/circles/{}/members", circleId))
// A flat JSON object of the caller's texts, keys as given.
TUNDO_OPERATION(Circles, addMember, (std::string circleId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/circles/{}/members", circleId), BODY(StringMapBody, std::move(body)))
// Leaving a circle is removing oneself.
TUNDO_OPERATION(Circles, removeMember, (std::string circleId, std::string userId), ENVELOPE(MutationStatus),
                DELETE("/api/circles/{}/members/{}", circleId, userId))
TUNDO_OPERATION(Circles, updateCircle, (std::string circleId, StringMapBody body), ENVELOPE(MutationStatus),
                PATCH("/api/circles/{}", circleId), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Circles, deleteCircle, (std::string circleId), ENVELOPE(MutationStatus),
                DELETE("/api/circles/{}", circleId))
