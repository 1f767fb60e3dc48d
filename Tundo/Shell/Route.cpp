/*
 * Implements the route value: a case plus a few general storage fields that the cases share.
 * Factories set the case and fill just the fields it uses, leaving the others at their defaults.
 * Getters check the case before handing out a field, so one stored text can serve as a task id in
 * one route and a receipt id in another without being mistaken. Hashing and the text form read the
 * same storage, so a new case with data needs a factory, a getter and a branch in describe.
 */
#include "Tundo/Shell/Route.h"

#include <array>
#include <sstream>
#include <stdexcept>

namespace tundo {

namespace {

// Indexed by the enum's numeric value in both directions, so the order here must follow the order
// of the enumerators.
constexpr std::array<std::string_view, 3> friendsTabRawValues{"friends", "requests", "find"};

// Turns a case into its quoted name and a comma. The case list takes two macros; passing this one
// for both puts all its entries into one table, in list order.
#define TUNDO_ROUTE_NAME(name) #name,
constexpr std::array<std::string_view, Route::caseCount> caseNames{
    TUNDO_ROUTE_CASES(TUNDO_ROUTE_NAME, TUNDO_ROUTE_NAME)};
#undef TUNDO_ROUTE_NAME

// The shifted seed makes the result depend on the order of the calls, so the same values mixed in
// another order generally give another hash. The unsigned sum may wrap, which is well defined.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Absent text mixes in 0 and nothing more; present text mixes in 1 and then its hash, so even an
// empty text is told apart from an absent one.
void hashOptional(std::size_t& seed, const std::optional<std::string>& text) {
    combine(seed, text.has_value());
    if (text) combine(seed, std::hash<std::string>{}(*text));
}

void quoted(std::ostream& os, const std::string& text) { os << '"' << text << '"'; }

// Absent text is written as nil without quotes, so it differs from a text that reads "nil". The
// dereferenced value picks the overload above.
void quoted(std::ostream& os, const std::optional<std::string>& text) {
    if (text)
        quoted(os, *text);
    else
        os << "nil";
}

} // namespace

// A value outside the table throws std::out_of_range instead of reading past its end.
std::string_view rawValue(FriendsTab tab) { return friendsTabRawValues.at(static_cast<std::size_t>(tab)); }

// The match is exact: "find" is at index 2 and gives the enumerator with that value, while "Find"
// gives nothing.
std::optional<FriendsTab> friendsTabFromRawValue(std::string_view raw) {
    for (std::size_t i = 0; i < friendsTabRawValues.size(); ++i)
        if (friendsTabRawValues[i] == raw) return static_cast<FriendsTab>(i);
    return std::nullopt;
}

std::string_view caseName(Route::Case c) { return caseNames.at(static_cast<std::size_t>(c)); }

// Ties the size of the name table to the last enumerator: adding a case after communityAdmin stops
// the build until this line names the new last one.
static_assert(static_cast<std::size_t>(Route::Case::communityAdmin) + 1 == Route::caseCount);

// Makes a factory for a case whose data is one required text. The field name only names the
// parameter; the value lands in text_, so taskDetail("9") and editTask("9") differ in their case
// alone.
#define TUNDO_ROUTE_TEXT_FACTORY(name, field)   \
    Route Route::name(std::string field) {      \
        Route route(Case::name);                \
        route.text_ = std::move(field);         \
        return route;                           \
    }

TUNDO_ROUTE_TEXT_FACTORY(loginTwoFactor, challenge)
TUNDO_ROUTE_TEXT_FACTORY(taskDetail, taskId)
TUNDO_ROUTE_TEXT_FACTORY(editTask, taskId)
TUNDO_ROUTE_TEXT_FACTORY(createTask, description)
TUNDO_ROUTE_TEXT_FACTORY(agreementDetail, agreementId)
TUNDO_ROUTE_TEXT_FACTORY(openDispute, agreementId)
TUNDO_ROUTE_TEXT_FACTORY(disputeDetail, agreementId)
TUNDO_ROUTE_TEXT_FACTORY(directInvoiceQr, invoiceId)
TUNDO_ROUTE_TEXT_FACTORY(directInvoiceDetail, invoiceId)
TUNDO_ROUTE_TEXT_FACTORY(helperProfile, helperId)
TUNDO_ROUTE_TEXT_FACTORY(chat, conversationId)
TUNDO_ROUTE_TEXT_FACTORY(transactionDetail, transactionId)
TUNDO_ROUTE_TEXT_FACTORY(receiptDetail, receiptId)
TUNDO_ROUTE_TEXT_FACTORY(requestRefund, agreementId)
TUNDO_ROUTE_TEXT_FACTORY(circleDetail, circleId)
TUNDO_ROUTE_TEXT_FACTORY(emailDetail, emailId)
TUNDO_ROUTE_TEXT_FACTORY(supportTicketDetail, ticketId)
TUNDO_ROUTE_TEXT_FACTORY(communityPostDetail, postId)
TUNDO_ROUTE_TEXT_FACTORY(communityTagFeed, tag)
#undef TUNDO_ROUTE_TEXT_FACTORY

Route Route::neighborhoodSelector(bool showSkip) {
    Route route(Case::neighborhoodSelector);
    route.flag_ = showSkip;
    return route;
}

// The tab is stored as given, with no range check here. tasks(2, std::nullopt) is described as
// tasks(tab: 2, category: nil).
Route Route::tasks(int tab, std::optional<std::string> category) {
    Route route(Case::tasks);
    route.number_ = tab;
    route.optionalText_ = std::move(category);
    return route;
}

Route Route::conversationBootstrap(std::string otherUserId, std::optional<std::string> taskId) {
    Route route(Case::conversationBootstrap);
    route.text_ = std::move(otherUserId);
    route.optionalText_ = std::move(taskId);
    return route;
}

Route Route::friends(FriendsTab initialTab) {
    Route route(Case::friends);
    route.friendsTab_ = initialTab;
    return route;
}

Route Route::communityComposer(std::optional<std::string> intent) {
    Route route(Case::communityComposer);
    route.optionalText_ = std::move(intent);
    return route;
}

// Returns quietly when the route's case is listed and throws std::logic_error otherwise: asking a
// chat route for its task id gives "route chat carries no taskId". Callers therefore check kind()
// before using a getter.
void Route::require(std::initializer_list<Case> cases, const char* field) const {
    for (Case c : cases)
        if (c == case_) return;
    throw std::logic_error("route " + std::string(caseName(case_)) + " carries no " + field);
}

// In each getter the comma operator runs the check first and then yields the field. Getters that
// return a reference point into the route itself, so the reference must not outlive it.
const std::string& Route::challenge() const { return require({Case::loginTwoFactor}, "challenge"), text_; }
bool Route::showSkip() const { return require({Case::neighborhoodSelector}, "showSkip"), flag_; }
int Route::tab() const { return require({Case::tasks}, "tab"), number_; }
const std::optional<std::string>& Route::category() const { return require({Case::tasks}, "category"), optionalText_; }
const std::string& Route::taskId() const { return require({Case::taskDetail, Case::editTask}, "taskId"), text_; }
const std::string& Route::description() const { return require({Case::createTask}, "description"), text_; }
// Four cases carry an agreement id; a new one that does must be added to this list, or the getter
// throws for it.
const std::string& Route::agreementId() const {
    return require({Case::agreementDetail, Case::openDispute, Case::disputeDetail, Case::requestRefund}, "agreementId"),
           text_;
}
const std::string& Route::invoiceId() const {
    return require({Case::directInvoiceQr, Case::directInvoiceDetail}, "invoiceId"), text_;
}
const std::string& Route::helperId() const { return require({Case::helperProfile}, "helperId"), text_; }
const std::string& Route::conversationId() const { return require({Case::chat}, "conversationId"), text_; }
const std::string& Route::otherUserId() const { return require({Case::conversationBootstrap}, "otherUserId"), text_; }
// Has a name of its own because taskId() serves the cases where the id is required, while here it
// may be absent.
const std::optional<std::string>& Route::conversationTaskId() const {
    return require({Case::conversationBootstrap}, "taskId"), optionalText_;
}
const std::string& Route::transactionId() const { return require({Case::transactionDetail}, "transactionId"), text_; }
const std::string& Route::receiptId() const { return require({Case::receiptDetail}, "receiptId"), text_; }
const std::string& Route::circleId() const { return require({Case::circleDetail}, "circleId"), text_; }
FriendsTab Route::initialTab() const { return require({Case::friends}, "initialTab"), friendsTab_; }
const std::string& Route::emailId() const { return require({Case::emailDetail}, "emailId"), text_; }
const std::string& Route::ticketId() const { return require({Case::supportTicketDetail}, "ticketId"), text_; }
const std::string& Route::postId() const { return require({Case::communityPostDetail}, "postId"), text_; }
const std::optional<std::string>& Route::intent() const { return require({Case::communityComposer}, "intent"), optionalText_; }
const std::string& Route::tag() const { return require({Case::communityTagFeed}, "tag"), text_; }

std::size_t Route::hashValue() const {
    // Unused fields hold their defaults, so hashing every field in order
    // hashes the case's own data in its order and agrees with equality.
    std::size_t seed = static_cast<std::size_t>(case_);
    combine(seed, std::hash<std::string>{}(text_));
    hashOptional(seed, optionalText_);
    // A negative tab wraps to a large unsigned value, which is well defined and equal for equal
    // tabs. The finished hash is good for one run of the program only, as std::hash promises no
    // more.
    combine(seed, static_cast<std::size_t>(number_));
    combine(seed, flag_);
    combine(seed, static_cast<std::size_t>(friendsTab_));
    return seed;
}

// Gives the case name, followed by its data in brackets if it has any. Texts are quoted but not
// escaped, so the result is for reading, not for parsing back.
std::string describe(const Route& route) {
    std::ostringstream os;
    os << caseName(route.kind());
    switch (route.kind()) {
    case Route::Case::neighborhoodSelector:
        os << "(showSkip: " << (route.showSkip() ? "true" : "false") << ')';
        break;
    case Route::Case::tasks:
        os << "(tab: " << route.tab() << ", category: ";
        quoted(os, route.category());
        os << ')';
        break;
    case Route::Case::conversationBootstrap:
        os << "(otherUserId: ";
        quoted(os, route.otherUserId());
        os << ", taskId: ";
        quoted(os, route.conversationTaskId());
        os << ')';
        break;
    case Route::Case::friends:
        os << "(initialTab: " << rawValue(route.initialTab()) << ')';
        break;
    case Route::Case::communityComposer:
        os << "(intent: ";
        quoted(os, route.intent());
        os << ')';
        break;
    // The cases with one required text share this branch and read text_ directly, which spares a
    // getter per case; the field name is left out, as in taskDetail("9").
    case Route::Case::loginTwoFactor:
    case Route::Case::taskDetail:
    case Route::Case::editTask:
    case Route::Case::createTask:
    case Route::Case::agreementDetail:
    case Route::Case::openDispute:
    case Route::Case::disputeDetail:
    case Route::Case::directInvoiceQr:
    case Route::Case::directInvoiceDetail:
    case Route::Case::helperProfile:
    case Route::Case::chat:
    case Route::Case::transactionDetail:
    case Route::Case::receiptDetail:
    case Route::Case::requestRefund:
    case Route::Case::circleDetail:
    case Route::Case::emailDetail:
    case Route::Case::supportTicketDetail:
    case Route::Case::communityPostDetail:
    case Route::Case::communityTagFeed:
        os << '(';
        quoted(os, route.text_);
        os << ')';
        break;
    // Cases without data end as the bare name. A new case with data that is not listed above also
    // lands here, and its data would be missing from the text.
    default:
        break;
    }
    return os.str();
}

std::ostream& operator<<(std::ostream& os, const Route& route) { return os << describe(route); }

} // namespace tundo
