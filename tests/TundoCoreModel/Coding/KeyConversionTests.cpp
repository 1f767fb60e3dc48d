/*
 * Fixes the conversion between camelCase field names and snake_case JSON keys with tables of
 * examples, one per direction. The two directions are not exact inverses, so each has its own
 * table, and the last test checks the round trip for ordinary field names.
 */
#include <gtest/gtest.h>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {
namespace {

struct Conversion {
    std::string_view input;
    std::string_view output;
};

class CamelToSnake : public testing::TestWithParam<Conversion> {};

TEST_P(CamelToSnake, ConvertsAsSpecified) {
    EXPECT_EQ(TundoCoders::camelToSnake(GetParam().input), GetParam().output);
}

// Each capital is lowered and gets its own underscore unless it stands first, so avatarURL becomes
// avatar_u_r_l and ID becomes i_d. Underscores already there are kept, which is why _Private ends
// up with two. Digits start no new word: Reminder24h gives reminder24h.
INSTANTIATE_TEST_SUITE_P(Examples, CamelToSnake,
                         testing::Values(Conversion{"id", "id"}, Conversion{"conversationId", "conversation_id"},
                                         Conversion{"fromUserId", "from_user_id"},
                                         Conversion{"createdAt", "created_at"}, Conversion{"isRemoved", "is_removed"},
                                         Conversion{"photoUrl", "photo_url"},
                                         Conversion{"expiresInSeconds", "expires_in_seconds"},
                                         Conversion{"communityEventReminder24h", "community_event_reminder24h"},
                                         Conversion{"line1", "line1"}, Conversion{"avatarURL", "avatar_u_r_l"},
                                         Conversion{"ID", "i_d"}, Conversion{"Name", "name"},
                                         Conversion{"_private", "_private"}, Conversion{"_Private", "__private"},
                                         Conversion{"already_snake", "already_snake"}, Conversion{"", ""},
                                         // Beyond ASCII: capitals by their Unicode properties.
                                         Conversion{"prixÉté", "prix_été"}, Conversion{"Ωmega", "ωmega"}));

class SnakeToCamel : public testing::TestWithParam<Conversion> {};

TEST_P(SnakeToCamel, ConvertsAsSpecified) {
    EXPECT_EQ(TundoCoders::snakeToCamel(GetParam().input), GetParam().output);
}

// The name is split at underscores and empty pieces are dropped, so a__b gives aB and name_ gives
// name. The first piece keeps its case, while later ones get a capital and are lowered after it:
// TASK_ID gives TASKId. A name of underscores only has no piece to keep and stays unchanged.
INSTANTIATE_TEST_SUITE_P(Examples, SnakeToCamel,
                         testing::Values(Conversion{"id", "id"}, Conversion{"conversation_id", "conversationId"},
                                         Conversion{"from_user_id", "fromUserId"},
                                         Conversion{"photo_url", "photoUrl"},
                                         Conversion{"expires_in_seconds", "expiresInSeconds"},
                                         Conversion{"community_event_reminder24h", "communityEventReminder24h"},
                                         Conversion{"__a", "a"}, Conversion{"user_ID", "userId"},
                                         Conversion{"URL_path", "URLPath"}, Conversion{"a__b", "aB"},
                                         Conversion{"_created_at", "createdAt"}, Conversion{"name_", "name"},
                                         Conversion{"__v", "v"}, Conversion{"___", "___"},
                                         Conversion{"userId", "userId"}, Conversion{"TASK_ID", "TASKId"},
                                         Conversion{"_foo", "foo"}, Conversion{"", ""},
                                         Conversion{"prix_été", "prixÉté"}, Conversion{"a_ÉTÉ", "aÉté"}));

// The leading underscore is dropped for the bare _id; user_id is an ordinary key and keeps its
// prefix.
TEST(DecodingKey, ReadsUnderscoreIdAsId) {
    EXPECT_EQ(TundoCoders::decodingKey("_id"), "id");
    EXPECT_EQ(TundoCoders::decodingKey("user_id"), "userId");
}

// The round trip needs a name that starts with a small letter: by the tables above, Name would
// come back as name and ID as iD. Digits inside a name do no harm.
TEST(KeyConversion, EveryOrdinaryFieldNameSurvivesTheRoundTrip) {
    for (std::string_view name : {"id", "photoUrl", "communityEventReminder24h", "line1", "maxSpend",
                                  "estimatedHours", "tasksCompletedAsBuyer", "q"})
        EXPECT_EQ(TundoCoders::decodingKey(TundoCoders::camelToSnake(name)), name);
}

}  // namespace
}  // namespace tundo
