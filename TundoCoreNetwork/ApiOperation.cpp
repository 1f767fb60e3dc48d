/*
 * Builds the table of the server's operations at compile time and hands it out as a span. For the
 * length of the array TUNDO_OPERATION means TUNDO_LIST_OPERATION, so the included rows turn into
 * array elements instead of declarations or definitions of calls. The table is constant data with
 * no set-up step, so it can be read at any time and from any thread.
 */
#include "TundoCoreNetwork/ApiOperation.h"

namespace tundo {

namespace {

// The domains in the order of their subsystems, not sorted.
// clang-format off
#define TUNDO_OPERATION TUNDO_LIST_OPERATION
// The row for markRead shown in the header becomes ApiOperation{"TundoNotificationsApi",
// "markRead", envelope, "MutationStatus"}.withRequest("POST", "/api/notifications/{}/read")
// followed by a comma. The size follows from the rows, and a domain whose header is not included
// here is absent from the list. Since the array is constexpr, a row with more than 12 query keys
// fails to compile: withQuery's at() would throw.
constexpr ApiOperation kOperations[] = {
// Account.
#include "TundoCoreNetwork/Operations/Auth.h"
#include "TundoCoreNetwork/Operations/Notifications.h"
#include "TundoCoreNetwork/Operations/Push.h"
#include "TundoCoreNetwork/Operations/Location.h"
#include "TundoCoreNetwork/Operations/Meta.h"
#include "TundoCoreNetwork/Operations/Users.h"
#include "TundoCoreNetwork/Operations/Verification.h"
#include "TundoCoreNetwork/Operations/Websocket.h"
// Marketplace.
#include "TundoCoreNetwork/Operations/Tasks.h"
#include "TundoCoreNetwork/Operations/TaskRequests.h"
#include "TundoCoreNetwork/Operations/Offers.h"
#include "TundoCoreNetwork/Operations/QuickOffers.h"
#include "TundoCoreNetwork/Operations/Helpers.h"
#include "TundoCoreNetwork/Operations/Schedule.h"
#include "TundoCoreNetwork/Operations/Packages.h"
#include "TundoCoreNetwork/Operations/Categories.h"
#include "TundoCoreNetwork/Operations/RecurringTasks.h"
#include "TundoCoreNetwork/Operations/SavedSearches.h"
#include "TundoCoreNetwork/Operations/Search.h"
#include "TundoCoreNetwork/Operations/TaskTemplates.h"
#include "TundoCoreNetwork/Operations/HelperProfiles.h"
// Agreements and money.
#include "TundoCoreNetwork/Operations/Agreements.h"
#include "TundoCoreNetwork/Operations/Payments.h"
#include "TundoCoreNetwork/Operations/Payouts.h"
#include "TundoCoreNetwork/Operations/Subscription.h"
#include "TundoCoreNetwork/Operations/DirectInvoices.h"
// Community and social.
#include "TundoCoreNetwork/Operations/Community.h"
#include "TundoCoreNetwork/Operations/Circles.h"
#include "TundoCoreNetwork/Operations/Claims.h"
#include "TundoCoreNetwork/Operations/Friends.h"
#include "TundoCoreNetwork/Operations/Neighborhoods.h"
#include "TundoCoreNetwork/Operations/Teams.h"
#include "TundoCoreNetwork/Operations/Trust.h"
#include "TundoCoreNetwork/Operations/Reports.h"
#include "TundoCoreNetwork/Operations/Tips.h"
// Messaging and safety.
#include "TundoCoreNetwork/Operations/Chat.h"
#include "TundoCoreNetwork/Operations/Support.h"
#include "TundoCoreNetwork/Operations/AdminReports.h"
#include "TundoCoreNetwork/Operations/Email.h"
#include "TundoCoreNetwork/Operations/Faq.h"
#include "TundoCoreNetwork/Operations/Emergency.h"
#include "TundoCoreNetwork/Operations/Feedback.h"
// Earnings and referrals.
#include "TundoCoreNetwork/Operations/Analytics.h"
#include "TundoCoreNetwork/Operations/Expenses.h"
#include "TundoCoreNetwork/Operations/Referrals.h"
#include "TundoCoreNetwork/Operations/ReferralCampaigns.h"
};
#undef TUNDO_OPERATION
// clang-format on

} // namespace

// The span refers to the static array, so it stays valid for the whole run.
std::span<const ApiOperation> apiOperations() { return kOperations; }

} // namespace tundo
