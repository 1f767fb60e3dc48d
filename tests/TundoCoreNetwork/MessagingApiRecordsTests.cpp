// The transfer records declared beside the messaging and safety API clients:
// e-mail, help FAQ and emergency records.
#include <gtest/gtest.h>

#include "TundoCoreNetwork/TundoEmailApi.h"
#include "TundoCoreNetwork/TundoEmergencyApi.h"
#include "TundoCoreNetwork/TundoFaqApi.h"
#include "tests/TundoCoreModel/RecordCases.h"

#include <limits>

namespace tundo {
namespace {

using namespace record_cases;
// Marks an optional field as absent in the positional initialisers below, where "" and 0 would be
// values that are present.
constexpr auto none = std::nullopt;

// Has no state of its own: a row brings the function to run, its input and the expected outcome,
// so records of different types can share this one suite.
class MessagingApiRecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

// A fault anywhere inside an answer fails all of it. With
// {"emails":[{"id":"m1"},{"id":"m2","to":7}]} the good first message is not returned either, and
// the outcome names emails[1].to.
TEST_P(MessagingApiRecordDecoding, DecodesOrFailsTheWholeAnswer) {
    // The outcome is text, either "ok" or the kind of fault followed by its path, so a failing row
    // shows both what was refused and where.
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Paths are spelled with the member names, not the JSON keys: a bad is_read is reported at isRead.
// A bad entry in a recipient list is reported at to, without an index, because the recipients are
// judged as one value. A count of 2.5 is "data corrupted" and not a type mismatch: it is a number,
// but not a whole one. EmailMessage accepts {}, whereas EmailSendRequest insists on its body.
const DecodeCase emailDecoding[] = {
    {faultOf<EmailMessage>, "{}", "ok"},
    {faultOf<EmailMessage>, R"({"to":"a@b.ca"})", "ok"},
    {faultOf<EmailMessage>, R"({"to":["a@b.ca","c@d.ca"]})", "ok"},
    {faultOf<EmailMessage>, R"({"to":[]})", "ok"},
    {faultOf<EmailMessage>, R"({"to":null})", "ok"},
    {faultOf<EmailMessage>, R"({"to":7})", "type mismatch at to"},
    {faultOf<EmailMessage>, R"({"to":{"email":"a@b.ca"}})", "type mismatch at to"},
    {faultOf<EmailMessage>, R"({"to":["a@b.ca",3]})", "type mismatch at to"},
    {faultOf<EmailMessage>, R"({"to":["a@b.ca",null]})", "type mismatch at to"},
    {faultOf<EmailMessage>, R"({"to":true})", "type mismatch at to"},
    {faultOf<EmailMessage>, R"({"is_read":"false"})", "type mismatch at isRead"},
    {faultOf<EmailMessage>, R"({"from_email":5})", "type mismatch at fromEmail"},
    {faultOf<EmailInboxResponse>, "{}", "ok"},
    {faultOf<EmailInboxResponse>, R"({"emails":[{"id":"m1"},{"id":"m2","to":7}]})", "type mismatch at emails[1].to"},
    {faultOf<EmailInboxResponse>, R"({"pagination":{"page":"1"}})", "type mismatch at pagination.page"},
    {faultOf<EmailInboxResponse>, R"({"pagination":{"page":1,"per_page":50,"has_next":true,"hasPrev":false}})", "ok"},
    {faultOf<EmailAccountResponse>, R"({"success":true,"account":null})", "ok"},
    {faultOf<EmailAccountResponse>, R"({"success":"yes"})", "type mismatch at success"},
    {faultOf<EmailSendRequest>, R"({"to":"a","subject":"s"})", "key not found at body"},
    {faultOf<EmailSendResponse>, R"({"success":false,"message":null})", "ok"},
    {faultOf<EmailUnreadResponse>, R"({"count":2.5})", "data corrupted at count"},
    {roundTripOf<EmailMessage>, R"({"_id":"m1","to":"a@b.ca","is_read":true,"body_html":"<p>/</p>"})", "ok"},
};
// The prefix keeps this table apart from the two others that feed the same suite, and must be
// unique among them. Without a name generator GoogleTest numbers the rows from 0, so the one with
// {"to":7} ends in /5, and a row inserted earlier shifts the later numbers.
INSTANTIATE_TEST_SUITE_P(Email, MessagingApiRecordDecoding, ::testing::ValuesIn(emailDecoding));

// Both lists may be missing, but their elements are strict. A null among the categories is "value
// not found" at its index, while an element of the wrong type is a "type mismatch", at items[0]
// for a bare string and at items[0].question for a wrong field inside an object.
const DecodeCase faqDecoding[] = {
    {faultOf<FaqEnvelope>, "{}", "ok"},
    {faultOf<FaqEnvelope>, R"({"items":[{"question":"Fees?"}],"categories":["billing"]})", "ok"},
    {faultOf<FaqEnvelope>, R"({"items":{"question":"Fees?"}})", "type mismatch at items"},
    {faultOf<FaqEnvelope>, R"({"items":["Fees?"]})", "type mismatch at items[0]"},
    {faultOf<FaqEnvelope>, R"({"items":[{"question":3}]})", "type mismatch at items[0].question"},
    {faultOf<FaqEnvelope>, R"({"categories":["billing",null]})", "value not found at categories[1]"},
};
INSTANTIATE_TEST_SUITE_P(Faq, MessagingApiRecordDecoding, ::testing::ValuesIn(faqDecoding));

// The envelopes for contacts and alerts require their key, and the outcome tells a missing key
// ("key not found") from a null one ("value not found"). A contact needs name and email, so
// {"name":"Bo"} in second place fails at contacts[1].email. An alert may be empty, and the trigger
// response accepts a null alert.
const DecodeCase emergencyDecoding[] = {
    {faultOf<EmergencyContactsEnvelope>, R"({"contacts":[]})", "ok"},
    {faultOf<EmergencyContactsEnvelope>, "{}", "key not found at contacts"},
    {faultOf<EmergencyContactsEnvelope>, R"({"contacts":null})", "value not found at contacts"},
    {faultOf<EmergencyContactsEnvelope>, R"({"contacts":[{"name":"Ann","email":"a@x.ca"},{"name":"Bo"}]})",
     "key not found at contacts[1].email"},
    {faultOf<EmergencyContactsEnvelope>, R"({"contacts":[{"name":null,"email":"a@x.ca"}]})",
     "value not found at contacts[0].name"},
    {faultOf<EmergencyContactsEnvelope>, R"({"contacts":[{"name":"Ann","email":"a@x.ca","phone":5145550000}]})",
     "type mismatch at contacts[0].phone"},
    {faultOf<EmergencyContactEnvelope>, "{}", "key not found at contact"},
    {faultOf<EmergencyAlertsEnvelope>, R"({"alerts":[{}]})", "ok"},
    {faultOf<EmergencyAlertsEnvelope>, R"({"alerts":[{"contacts_notified":2}]})", "ok"},
    {faultOf<EmergencyAlertsEnvelope>, R"({"alerts":[{"contacts_notified":"2"}]})",
     "type mismatch at alerts[0].contactsNotified"},
    {faultOf<EmergencyAlertsEnvelope>, R"({"alerts":[{"contacts_notified":2.5}]})",
     "data corrupted at alerts[0].contactsNotified"},
    {faultOf<EmergencyAlertsEnvelope>, "{}", "key not found at alerts"},
    {faultOf<EmergencyAlertTriggerResponse>, R"({"alert":null})", "ok"},
    {faultOf<EmergencyAlertTriggerResponse>, R"({"alert":"al1"})", "type mismatch at alert"},
    {faultOf<EmergencyAlertTriggerRequest>, R"({"message":"Help"})", "key not found at alertType"},
    {roundTripOf<EmergencyContactsEnvelope>,
     R"({"contacts":[{"_id":"c1","name":"Ann","email":"a@x.ca","relationship":"sister","created_at":"2025-05-01"}]})",
     "ok"},
};
INSTANTIATE_TEST_SUITE_P(Emergency, MessagingApiRecordDecoding, ::testing::ValuesIn(emergencyDecoding));

// Kept apart from the decoding suite because a row here has two JSON inputs and a different
// parameter type.
class MessagingApiRecordComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(MessagingApiRecordComparison, ComparesAndHashesEveryField) {
    // Both sides are given as JSON, so a row also shows which spellings and shapes decode to the
    // same record.
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

const CompareCase comparisons[] = {
    {comparisonOf<EmailMessage>, R"({"id":"m1","is_read":true})", R"({"id":"m1","is_read":false})", "different"},
    {comparisonOf<EmailMessage>, R"({"id":"m1"})", R"({"id":"m1","is_read":false})", "different"},
    {comparisonOf<EmailMessage>, R"({"_id":"m1","from_email":"a@b.ca"})", R"({"id":"m1","fromEmail":"a@b.ca"})",
     "equal"},
    {comparisonOf<EmailMessage>, R"({"to":"a@b.ca"})", R"({"to":["a@b.ca"]})", "equal"},
    {comparisonOf<EmailMessage>, R"({"to":["a","b"]})", R"({"to":["b","a"]})", "different"},
    {comparisonOf<EmailMessage>, R"({"to":[]})", R"({})", "different"},
    {comparisonOf<EmergencyAlertRef>, R"({"alert_id":"a"})", R"({"alert_id":"a","contacts_notified":0})",
     "different"},
    {comparisonOf<EmergencyAlertRef>, R"({"alertId":"a"})", R"({"alert_id":"a"})", "equal"},
    {comparisonOf<EmergencyContact>, R"({"_id":"c1","name":"A","email":"e"})", R"({"id":"c1","name":"A","email":"e"})",
     "equal"},
    {comparisonOf<EmergencyContact>, R"({"id":"c1","name":"A","email":"e"})", R"({"id":"c1","name":"B","email":"e"})",
     "different"},
    {comparisonOf<EmergencyAlertTriggerRequest>, R"({"alert_type":"panic","lat":0.0})",
     R"({"alert_type":"panic","lat":-0.0})", "equal"},
};
INSTANTIATE_TEST_SUITE_P(Records, MessagingApiRecordComparison, ::testing::ValuesIn(comparisons));

TEST(EmailRecipients, ReadOneAddressOrAListAndJoinThemForDisplay) {
    const auto one = TundoCoders::decode<EmailMessage>(R"({"to":"a@b.ca"})");
    // Stops the test here if the field is absent, since the lines below dereference it.
    ASSERT_TRUE(one.to.has_value());
    EXPECT_EQ(one.to->addresses, std::vector<std::string>{"a@b.ca"});
    EXPECT_EQ(one.to->displayValue(), "a@b.ca");
    // Always written back as a list.
    EXPECT_EQ(TundoCoders::encode(*one.to), R"(["a@b.ca"])");

    // A repeated address is kept and shown twice; nothing is merged.
    const auto two = TundoCoders::decode<EmailMessage>(R"({"to":["a@b.ca","a@b.ca"]})");
    EXPECT_EQ(two.to->displayValue(), "a@b.ca, a@b.ca");

    // An empty list is a present value without addresses. It has no display text at all, not an
    // empty one, and is written back as [].
    const auto noOne = TundoCoders::decode<EmailMessage>(R"({"to":[]})");
    ASSERT_TRUE(noOne.to.has_value());
    EXPECT_EQ(noOne.to->displayValue(), std::nullopt);
    EXPECT_EQ(TundoCoders::encode(*noOne.to), "[]");

    // An empty string counts as one address that happens to be empty, so the display text is
    // present and empty, unlike that of the empty list above.
    const auto blank = TundoCoders::decode<EmailMessage>(R"({"to":""})");
    EXPECT_EQ(blank.to->addresses, std::vector<std::string>{""});
    EXPECT_EQ(blank.to->displayValue(), "");

    // Without the key the whole field is absent, a third state beside the empty list and the empty
    // address.
    EXPECT_EQ(TundoCoders::decode<EmailMessage>(R"({"id":"m1"})").to, std::nullopt);
}

TEST(EmailRecipients, RefuseAnythingElseWithTheirOwnDescription) {
    // The three shapes refused: a number, an object, and a list that starts well but holds
    // something other than a string.
    for (const char* json :
         {R"({"emails":[{"to":7}]})", R"({"emails":[{"to":{}}]})", R"({"emails":[{"to":["a",1]}]})"}) {
        // Adds the input to any failure message, as the loop would otherwise not show which one
        // failed.
        SCOPED_TRACE(json);
        try {
            (void)TundoCoders::decode<EmailInboxResponse>(json);
            // Without this line an input that decoded without throwing would pass unnoticed, since
            // the checks sit in the catch block.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch);
            // The path ends at the field even for ["a",1], where the second element is the wrong
            // one.
            EXPECT_EQ(e.path(), "emails[0].to");
            EXPECT_EQ(e.detail(), "Email recipients must be a string or an array of strings");
        }
    }
}

TEST(EmailMessage, KeepsAbsentFieldsApartFromFalseAndEmpty) {
    const auto page = TundoCoders::decode<EmailInboxResponse>(R"({"success":true})");
    // The list stays absent instead of becoming empty, so a caller can tell "not sent" from "no
    // messages".
    EXPECT_EQ(page.emails, std::nullopt);
    // Mixes both key styles in one object, fromEmail beside from_name, to show that they may occur
    // together.
    const auto message = TundoCoders::decode<EmailMessage>(
        R"({"_id":"m1","fromEmail":"b@c.ca","from_name":"Bo","received_at":"2025-05-01T10:00:00Z"})");
    EXPECT_EQ(message.id, "m1");
    EXPECT_EQ(message.fromEmail, "b@c.ca");
    EXPECT_EQ(message.fromName, "Bo");
    EXPECT_EQ(message.isRead, std::nullopt);
    // The time is kept as the text received.
    EXPECT_EQ(message.receivedAt, "2025-05-01T10:00:00Z");
}

TEST(EmergencyAlertRef, ReadsItsIdentifierFromAlertIdOnly) {
    // Compares the whole record, so neither id nor _id may end up in any field; status alone is
    // set. EmailMessage differs here, as it does read its id from _id.
    EXPECT_EQ(TundoCoders::decode<EmergencyAlertRef>(R"({"id":"a1","_id":"a2","status":"active"})"),
              (EmergencyAlertRef{none, none, "active", none, none, none, none}));
    EXPECT_EQ(TundoCoders::decode<EmergencyAlertRef>(R"({"alert_id":"a1"})").alertId, "a1");
}

// JSON has no notation for NaN or infinity, so encoding has to throw rather than write a body that
// cannot be parsed.
TEST(EmergencyAlertTriggerRequest, RefusesACoordinateThatIsNotFinite) {
    EXPECT_THROW(TundoCoders::encode(EmergencyAlertTriggerRequest{
                     "panic", none, std::numeric_limits<double>::quiet_NaN(), none, none}),
                 EncodingError);
    // Puts the bad value in the second coordinate with the first absent, so that both fields are
    // checked separately.
    EXPECT_THROW(TundoCoders::encode(EmergencyAlertTriggerRequest{
                     "panic", none, none, std::numeric_limits<double>::infinity(), none}),
                 EncodingError);
}

class MessagingApiRecordEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(MessagingApiRecordEncoding, WritesSnakeCaseKeysAndLeavesAbsentFieldsOut) {
    // The row already contains the value to encode, so encode() takes no argument.
    EXPECT_EQ(GetParam().encode(), GetParam().json);
}

// Absent fields leave no key, not even a null, so a response without an alert is {}, while "" and
// 0 are written, as in "contacts_notified":0. The slashes in body_html stay unescaped. The records
// are filled by position: a field added in the middle of one shifts the values after it, and its
// rows here must be adjusted.
const EncodeCase messagingApiEncoding[] = {
    encodes("send", EmailSendRequest{"a@b.ca", "Hi", "Body"}, R"({"to":"a@b.ca","subject":"Hi","body":"Body"})"),
    encodes("emptySend", EmailSendRequest{"", "", ""}, R"({"to":"","subject":"","body":""})"),
    encodes("message",
            EmailMessage{"m1", none, none, "b@c.ca", none, EmailRecipients{{"a@b.ca"}}, none, none, none, none,
                         "<p>a/b</p>", true, none, none, none, none},
            R"({"id":"m1","from_email":"b@c.ca","to":["a@b.ca"],"body_html":"<p>a/b</p>","is_read":true})"),
    encodes("pagination", EmailPagination{1, 50, none, true, false},
            R"({"page":1,"per_page":50,"has_next":true,"has_prev":false})"),
    encodes("contactNameAndEmail", EmergencyContactCreateRequest{"Ann", "a@x.ca", none, none},
            R"({"name":"Ann","email":"a@x.ca"})"),
    encodes("contactEmptyPhone", EmergencyContactCreateRequest{"Ann", "a@x.ca", "", "sister"},
            R"({"name":"Ann","email":"a@x.ca","phone":"","relationship":"sister"})"),
    encodes("panic", EmergencyAlertTriggerRequest{"panic", none, none, none, none}, R"({"alert_type":"panic"})"),
    encodes("latOnly", EmergencyAlertTriggerRequest{"panic", none, 45.5, none, none},
            R"({"alert_type":"panic","lat":45.5})"),
    encodes("fullAlert", EmergencyAlertTriggerRequest{"panic", "Help", 45.5, -73.6, "ag1"},
            R"({"alert_type":"panic","message":"Help","lat":45.5,"lng":-73.6,"agreement_id":"ag1"})"),
    encodes("alertRef", EmergencyAlertRef{"al1", "panic", "resolved", none, 0, none, "2025-05-01"},
            R"({"alert_id":"al1","alert_type":"panic","status":"resolved","contacts_notified":0,"resolved_at":"2025-05-01"})"),
    encodes("noAlert", EmergencyAlertTriggerResponse{none}, "{}"),
    encodes("faq", FaqEnvelope{std::vector<FaqItemDto>{{"f1", "Fees?", none, "billing"}}, none},
            R"({"items":[{"id":"f1","question":"Fees?","category":"billing"}]})"),
};
INSTANTIATE_TEST_SUITE_P(Bodies, MessagingApiRecordEncoding, ::testing::ValuesIn(messagingApiEncoding));

}  // namespace
}  // namespace tundo
