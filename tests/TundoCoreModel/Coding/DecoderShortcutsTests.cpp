// The decoder's shortcuts (remembered key order, only the members present
// visited, nested records entered directly) against its plain walk over every
// field: on the fuzz seeds and on variants of each of their objects (a member
// dropped, repeated, moved first, nulled, of another type, under another
// spelling of its key), both must give the same value or the same error.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreModel/Coding/detail/DecoderChecks.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/OfferRecords.h"
#include "TundoCoreModel/ReceiptRecords.h"
#include "TundoCoreModel/ReviewRecords.h"
#include "TundoCoreModel/SubscriptionRecords.h"
#include "TundoCoreModel/TaskDetailRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"

namespace tundo {
namespace {

namespace bjson = boost::json;

// One object member as written: its key and its value's text.
struct VariantMember {
    std::string key;
    std::string value;
};

// Writes a value; `edit` may rewrite the members of the object with the given
// number (objects counted in document order) before they are written.
class VariantWriter {
public:
    VariantWriter(std::size_t target, std::function<void(std::vector<VariantMember>&)> edit)
        : target_(target), edit_(std::move(edit)) {}

    std::string write(const bjson::value& v) {
        if (v.is_object()) {
            const std::size_t number = objects_++;
            std::vector<VariantMember> members;
            for (const auto& [key, value] : v.as_object()) members.push_back({std::string(key), write(value)});
            if (number == target_) edit_(members);
            std::string out = "{";
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i) out += ',';
                out += bjson::serialize(bjson::string(members[i].key)) + ":" + members[i].value;
            }
            return out + "}";
        }
        if (v.is_array()) {
            std::string out = "[";
            bool first = true;
            for (const auto& element : v.as_array()) {
                if (!first) out += ',';
                first = false;
                out += write(element);
            }
            return out + "]";
        }
        return bjson::serialize(v);
    }

    std::size_t objects() const { return objects_; }

private:
    std::size_t target_;
    std::function<void(std::vector<VariantMember>&)> edit_;
    std::size_t objects_ = 0;
};

std::string snakeOrCamel(const std::string& key) {
    std::string snake = TundoCoders::camelToSnake(key);
    return snake != key ? snake : TundoCoders::snakeToCamel(key);
}

// Every variant of the text: for each object, each member changed in each way.
std::vector<std::string> variantsOf(const std::string& text) {
    const bjson::value root = bjson::parse(text);
    std::vector<std::string> variants{text};
    std::size_t objectCount = 0;
    {
        VariantWriter counter(static_cast<std::size_t>(-1), [](std::vector<VariantMember>&) {});
        counter.write(root);
        objectCount = counter.objects();
    }
    using Edit = std::function<void(std::vector<VariantMember>&, std::size_t)>;
    const std::vector<Edit> edits = {
        [](std::vector<VariantMember>& m, std::size_t i) { m.erase(m.begin() + static_cast<std::ptrdiff_t>(i)); },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].value = "null"; },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].value = "\"text\""; },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].value = "2.5"; },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].value = "7"; },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].value = "true"; },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].value = "{}"; },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].value = "[]"; },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].value = "[null]"; },
        [](std::vector<VariantMember>& m, std::size_t i) { m.push_back({m[i].key, "null"}); },
        [](std::vector<VariantMember>& m, std::size_t i) { m.push_back({m[i].key, m[(i + 1) % m.size()].value}); },
        [](std::vector<VariantMember>& m, std::size_t i) { m.insert(m.begin(), {m[i].key, "\"first\""}); },
        [](std::vector<VariantMember>& m, std::size_t i) { std::rotate(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(i), m.end()); },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].key = snakeOrCamel(m[i].key); },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].key = m[i].key == "_id" ? "id" : m[i].key == "id" ? "_id" : "_" + m[i].key; },
        [](std::vector<VariantMember>& m, std::size_t i) { m[i].key += "_"; },
    };
    for (std::size_t object = 0; object < objectCount; ++object) {
        for (std::size_t member = 0;; ++member) {
            bool inRange = false;
            for (const Edit& edit : edits) {
                VariantWriter writer(object, [&](std::vector<VariantMember>& members) {
                    if (member >= members.size()) return;
                    inRange = true;
                    edit(members, member);
                });
                std::string variant = writer.write(root);
                if (inRange) variants.push_back(std::move(variant));
            }
            if (!inRange) break;
        }
    }
    return variants;
}

template <class T> std::string shortcutOutcome(const std::string& text) {
    try {
        T value = TundoCoders::decode<T>(std::string_view(text));
        if constexpr (coding::Directions<T>::encodes) return "decoded " + TundoCoders::encode(value);
        else return "decoded #" + std::to_string(hashValue(value));
    } catch (const DecodingError& e) {
        return std::string(toString(e.kind())) + " " + e.path() + " " + e.what();
    }
}

// The outcomes of each text as each type, in order.
using OutcomeOfText = std::function<std::string(const std::string&)>;

std::vector<std::string> shortcutOutcomes(const std::vector<std::string>& texts, const std::vector<OutcomeOfText>& decoders) {
    std::vector<std::string> outcomes;
    for (const std::string& text : texts)
        for (const OutcomeOfText& decode : decoders) outcomes.push_back(decode(text));
    return outcomes;
}

std::vector<std::string> recordSeeds() {
    std::vector<std::string> texts;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TUNDO_SOURCE_DIR) + "/fuzz/corpus/records"))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

TEST(DecoderShortcuts, AgreeWithThePlainWalkOnEveryVariantOfTheSeeds) {
    const std::vector<OutcomeOfText> decoders = {
        shortcutOutcome<TaskDocument>,        shortcutOutcome<TaskDetailDocument>, shortcutOutcome<UserDocument>,
        shortcutOutcome<UserNotificationSettings>, shortcutOutcome<CommunityPost>, shortcutOutcome<AgreementDocument>,
        shortcutOutcome<OfferDocument>,       shortcutOutcome<ReceiptDoc>,         shortcutOutcome<HelperDocument>,
        shortcutOutcome<SubscriptionStatusEnvelope>, shortcutOutcome<ReviewDocument>,
    };
    std::vector<std::string> texts;
    for (const std::string& seed : recordSeeds()) {
        ASSERT_NO_THROW(bjson::parse(seed));
        for (std::string& variant : variantsOf(seed)) texts.push_back(std::move(variant));
    }
    ASSERT_GT(texts.size(), 1000u);

    // The shortcuts on a thread that has seen every variant before (its
    // remembered key orders changing all the time), and on a fresh one.
    const std::vector<std::string> warm = shortcutOutcomes(texts, decoders);
    const std::vector<std::string> cold =
        std::async(std::launch::async, [&] { return shortcutOutcomes(texts, decoders); }).get();
    // The general walk's own shortcuts, without the typed walk in front of them.
    coding::decodeWithoutTypedWalk(true);
    const std::vector<std::string> general = shortcutOutcomes(texts, decoders);
    coding::decodeWithoutTypedWalk(false);
    coding::decodeWithoutShortcuts(true);
    const std::vector<std::string> plain = shortcutOutcomes(texts, decoders);
    coding::decodeWithoutShortcuts(false);

    ASSERT_EQ(warm.size(), plain.size());
    std::size_t decoded = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const std::string& text = texts[i / decoders.size()];
        ASSERT_EQ(warm[i], plain[i]) << "as type " << i % decoders.size() << ": " << text;
        ASSERT_EQ(cold[i], plain[i]) << "as type " << i % decoders.size() << ": " << text;
        ASSERT_EQ(general[i], plain[i]) << "as type " << i % decoders.size() << ": " << text;
        decoded += plain[i].starts_with("decoded ");
    }
    // Both sides of the comparison are exercised.
    EXPECT_GT(decoded, plain.size() / 20);
    EXPECT_LT(decoded, plain.size());
}

// A list of tasks where the members of each object come in changing orders
// and some are left out, as the predictions of the next key are then wrong
// often; the list decodes as each task alone does.
TEST(DecoderShortcuts, ListsWhoseObjectsChangeTheirKeyOrder) {
    std::vector<std::string> tasks;
    for (const std::string& seedText : recordSeeds())
        for (const std::string& variant : variantsOf(seedText))
            if (tasks.size() < 400 && shortcutOutcome<TaskDocument>(variant).starts_with("decoded "))
                tasks.push_back(variant);
    ASSERT_GT(tasks.size(), 100u);
    std::string list = R"({"ok":true,"data":{"tasks":[)";
    for (std::size_t i = 0; i < tasks.size(); ++i) list += (i ? "," : "") + tasks[i];
    list += "]}}";

    using Answer = ApiEnvelope<TasksEnvelope>;
    const Answer answer = TundoCoders::decode<Answer>(list);
    ASSERT_TRUE(answer.data && answer.data->tasks);
    ASSERT_EQ(answer.data->tasks->size(), tasks.size());
    coding::decodeWithoutTypedWalk(true);
    const Answer general = TundoCoders::decode<Answer>(list);
    coding::decodeWithoutTypedWalk(false);
    coding::decodeWithoutShortcuts(true);
    const Answer plain = TundoCoders::decode<Answer>(list);
    std::vector<TaskDocument> alone;
    for (const std::string& task : tasks) alone.push_back(TundoCoders::decode<TaskDocument>(task));
    coding::decodeWithoutShortcuts(false);
    EXPECT_TRUE(*answer.data == *plain.data);
    EXPECT_TRUE(*general.data == *plain.data);
    EXPECT_TRUE(*answer.data->tasks == alone);
}

// The typed walk gives up on the last task of a long list, after it has
// filled all the others: the answer is decoded again from a fresh record,
// so the value or the error is the general walk's, with its path.
TEST(DecoderShortcuts, AGiveUpLateInAListDecodesTheAnswerAgain) {
    const std::string task =
        R"({"_id":"t1","title":"Fence","location":{"approx_area":"Plateau","lat":45.5},"time":{"estimated_minutes":90},)"
        R"("photos":["a.jpg"],"helper":{"id":"h","trust":{"vouch_yes":3}},"schedule_pool":{"slots":[{"_id":"s",)"
        R"("claims":[{"helper_id":"h"}]}]},"urgent":false})";
    struct Case {
        const char* name;
        std::string from, to;  // replaced in the last task
        bool decodes;
    };
    const std::vector<Case> cases = {
        {"an integer written with a fraction", R"("estimated_minutes":90)", R"("estimated_minutes":90.0)", true},
        {"an integer past 64 bits for a number", R"("lat":45.5)", R"("lat":18446744073709551616)", true},
        {"a repeated key, the later one deciding", R"("title":"Fence")", R"("title":7,"title":"Gate")", true},
        {"a repeated nested record", R"("time":{"estimated_minutes":90})",
         R"("time":{"window":"x","estimated_minutes":90},"time":{"estimated_minutes":90})", true},
        {"a key spelled in camel case after an underscore", R"("approx_area")", R"("_approx_area")", true},
        {"a boolean of another type", R"("urgent":false)", R"("urgent":1)", false},
        {"a null list element", R"(["a.jpg"])", R"(["a.jpg",null])", false},
        {"a fraction deep in a nested list", R"("helper_id":"h")", R"("helper_id":2.5)", false},
        {"an integer that does not fit", R"("vouch_yes":3)", R"("vouch_yes":3.5)", false},
    };
    using Answer = ApiEnvelope<TasksEnvelope>;
    auto outcome = [](const std::string& text) {
        try {
            const Answer answer = TundoCoders::decode<Answer>(text);
            return "decoded " + TundoCoders::encode(*answer.data);
        } catch (const DecodingError& e) {
            return std::string(toString(e.kind())) + " " + e.path() + " " + e.what();
        }
    };
    for (const Case& c : cases) {
        std::string last = task;
        const std::size_t at = last.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.name;
        last.replace(at, c.from.size(), c.to);
        std::string list = R"({"ok":true,"data":{"tasks":[)";
        for (int i = 0; i < 300; ++i) list += task + ",";
        list += last + "]}}";

        const std::string typed = outcome(list);
        coding::decodeWithoutTypedWalk(true);
        const std::string general = outcome(list);
        coding::decodeWithoutTypedWalk(false);
        coding::decodeWithoutShortcuts(true);
        const std::string plain = outcome(list);
        coding::decodeWithoutShortcuts(false);
        EXPECT_EQ(typed, plain) << c.name;
        EXPECT_EQ(general, plain) << c.name;
        EXPECT_EQ(plain.starts_with("decoded "), c.decodes) << c.name << ": " << plain;
        if (!c.decodes) EXPECT_NE(plain.find("tasks[300]"), std::string::npos) << c.name << ": " << plain;
    }
}

// Keys that lead to no field are remembered per record type; a known key of
// the same length that differs from one of them in any single byte (its
// first, one in the middle, its last) is still read, where the member order
// has left the expected fields behind and the key is looked up.
TEST(DecoderShortcuts, RememberedUnknownKeysHideNoKnownKey) {
    struct Case {
        std::string key, value;
        bool nestedInTime;  // a member of the task's "time" object
    };
    const std::vector<Case> cases = {
        {"_id", R"("t1")", false},
        {"city", R"("Laval")", false},
        {"title", R"("Fence")", false},
        {"description", R"("Two panels")", false},
        {"schedule_pool", R"({"slots":[]})", false},
        {"estimated_minutes", "90", true},
    };
    auto object = [](const Case& c, const std::string& key) {
        // Every other field first, so the key comes after the ones expected.
        std::string members = c.key == "schedule_pool" ? "" : R"("schedule_pool":{"slots":[]},)";
        if (c.nestedInTime) return R"({"time":{"window":"w","earliest":"e","latest":"l","flexible":true,")" + key +
                                   "\":" + c.value + "}}";
        return "{" + members + R"("urgent":true,")" + key + "\":" + c.value + "}";
    };
    for (const Case& c : cases) {
        for (std::size_t at : {std::size_t{0}, c.key.size() / 2, c.key.size() - 1}) {
            std::string nearMiss = c.key;
            nearMiss[at] = nearMiss[at] == 'z' ? 'y' : 'z';
            const std::string list = R"({"ok":true,"data":{"tasks":[)" + object(c, nearMiss) + "," +
                                     object(c, c.key) + "," + object(c, nearMiss) + "," + object(c, c.key) + "]}}";
            using Answer = ApiEnvelope<TasksEnvelope>;
            const Answer typed = TundoCoders::decode<Answer>(list);
            coding::decodeWithoutShortcuts(true);
            const Answer plain = TundoCoders::decode<Answer>(list);
            coding::decodeWithoutShortcuts(false);
            ASSERT_TRUE(typed.data && typed.data->tasks) << list;
            EXPECT_TRUE(*typed.data == *plain.data) << list;
            EXPECT_TRUE(TundoCoders::encode((*typed.data->tasks)[3]) != TundoCoders::encode((*typed.data->tasks)[2]))
                << list;
        }
    }
}

}  // namespace
}  // namespace tundo
