/*
 * Loads a helper's profile and carries out the viewer's actions on it, writing each outcome to
 * published fields. The base profile comes first, by id and then by username, and settles the id
 * that targetId() gives to the later calls. Server calls go through screenCall, whose options name
 * the fields for progress and failure; its empty result is treated as a failed call. Loads replace
 * their field even on failure, so old data does not linger, while actions change the local state
 * themselves instead of loading it again.
 */
#include "Tundo/Helpers/HelperProfileViewModel.h"

#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoFriendsApi.h"
#include "TundoCoreNetwork/TundoHelperProfilesApi.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <charconv>
#include <cmath>

namespace tundo {

using platform::Task;
using platform::ui::L;

namespace {

// The server's message when the failure carries a non-empty one.
std::optional<std::string> apiMessage(const std::exception_ptr& error) {
    // Rethrowing is how the type behind an exception_ptr is reached, so the pointer must not be
    // null. Other exceptions, and an ApiException with an empty message, give no value, which
    // leaves the choice of words to the caller.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        if (!e.message.empty()) return e.message;
    } catch (...) {
    }
    return std::nullopt;
}

std::string withoutOuterAtSigns(const std::string& id) {
    // Both loops stop where the indices meet, so an id made only of at signs gives an empty
    // string. "@@anna@" has 7 characters: first stops at 2, last at 6, and the 4 characters
    // between them are "anna". At signs inside the name stay.
    std::size_t first = 0, last = id.size();
    while (first < last && id[first] == '@') ++first;
    while (last > first && id[last - 1] == '@') --last;
    return id.substr(first, last - first);
}

} // namespace

const std::vector<std::string> HelperProfileViewModel::offerCurrencies = {"CAD", "USD", "EUR", "SEK", "BRL", "MXN", "CHF"};

std::string HelperProfileViewModel::targetId() const { return resolvedHelperId->value_or(helperId); }

// load() has to come first: it sets resolvedHelperId, and the friend, preferred and user calls
// read it through targetId(). Run earlier, they would ask with the id the screen was opened with,
// which may be a username.
Task<void> HelperProfileViewModel::startUp() {
    co_await load();
    co_await loadFriendStatus();
    co_await loadPreferredState();
    co_await loadHelperUser();
    co_await loadOfferableTasks();
}

Task<void> HelperProfileViewModel::load() {
    // One coroutine for both loads keeps isLoading tied to the pair and not to each call. The
    // second needs the id that the first resolves. A coroutine lambda reads its captures through
    // the closure, so the closure must live until the await ends, as this local does.
    auto both = [this]() -> Task<void> {
        co_await loadBaseProfile();
        co_await loadEnhancedProfile();
    };
    co_await screenCall(both(), {.busy = isLoading});
}


Task<void> HelperProfileViewModel::loadBaseProfile() {
    std::optional<std::string> fallback;
    // A failure here is not final, since the id may be a username. Its message therefore goes to a
    // local and not to errorMessage, and is shown only if the second lookup fails without a
    // message of its own.
    if (auto answer = co_await screenCall(services->helpersApi->getHelper(helperId), {.failure = fallback})) {
        // The id is copied out before the document is moved away in the next step. An answer
        // without an id keeps the one the screen was opened with.
        resolvedHelperId = answer->helper.id.value_or(helperId);
        helper = std::move(answer->helper);
        errorMessage = std::nullopt;
        co_return;
    }
    co_await loadBaseProfileByUsername(fallback.value_or(std::string()));
}


Task<void> HelperProfileViewModel::loadBaseProfileByUsername(std::string fallbackMessage) {
    auto api = services;
    // The user of that name, then the helper behind it.
    auto find = [this, api]() -> Task<void> {
        auto found = co_await api->usersApi->getUserByUsername(withoutOuterAtSigns(helperId));
        // Prefers the user's userId, then the record's id, and as a last resort the text the
        // screen was opened with.
        const std::string id = found.user.userId ? *found.user.userId : found.user.id.value_or(helperId);
        // Stored before the helper is fetched, so the later loads use the resolved id even when
        // that fetch fails.
        resolvedHelperId = id;
        auto answer = co_await api->helpersApi->getHelper(id);
        helper = std::move(answer.helper);
        errorMessage = std::nullopt;
    };
    // The server's words for this second failure win, and the first lookup's message stands in for
    // them. If the first said "Helper not found" and this one carries no message, the text is
    // "Helper not found". The wording gives a value in either case, though it may be empty.
    co_await screenCall(find(), {.failure = errorMessage, .wording = [fallbackMessage](std::exception_ptr error) {
                                     return std::optional<std::string>(apiMessage(error).value_or(fallbackMessage));
                                 }});
}


Task<void> HelperProfileViewModel::loadEnhancedProfile() {
    // No failure field is given, so a failed call just empties enhanced and the page does without
    // its bio.
    enhanced = co_await screenCall(services->helperProfilesApi->getPublicProfile(targetId()));
}


Task<void> HelperProfileViewModel::loadHelperUser() {
    const std::string id = targetId();
    if (id.empty()) co_return;
    auto answer = co_await screenCall(services->usersApi->getUser(id));
    helperUser = answer ? std::optional<UserDocument>(std::move(answer->user)) : std::nullopt;
}


// ---- friend and preferred-helper actions ------------------------------------------

Task<void> HelperProfileViewModel::loadFriendStatus() {
    const std::string id = targetId();
    if (id.empty()) co_return;
    auto answer = co_await screenCall(services->friendsApi->status(id));
    // A failed call counts as "none", for which the page offers to add a friend. The request id is
    // kept because acceptFriendRequest() has to name the request it answers.
    friendStatus = answer ? answer->status : std::string("none");
    friendRequestId = answer ? answer->requestId : std::nullopt;
}


Task<void> HelperProfileViewModel::sendFriendRequest() {
    const std::string id = targetId();
    if (id.empty()) co_return;
    if (co_await screenCall(services->friendsApi->sendRequest(id, std::nullopt),
                            {.failure = errorMessage, .otherwise = L("friends.send_failed", "Could not send friend request")}))
        friendStatus = std::string("pending_outgoing");
}


Task<void> HelperProfileViewModel::acceptFriendRequest() {
    // Copied before the await, because the published value may be replaced while the call is
    // suspended. Without a request id nothing is sent.
    const auto requestId = *friendRequestId;
    if (!requestId || requestId->empty()) co_return;
    if (!co_await screenCall(services->friendsApi->respond(*requestId, true),
                             {.failure = errorMessage, .otherwise = L("friends.accept_failed", "Could not accept friend request")}))
        co_return;
    // Status and request id change together: the request is used up, so another accept would
    // return at the check above.
    friendStatus = std::string("friend");
    friendRequestId = std::nullopt;
}


Task<void> HelperProfileViewModel::loadPreferredState() {
    const std::string id = targetId();
    if (id.empty()) co_return;
    auto answer = co_await screenCall(services->helpersApi->listPreferred());
    // Stays false when the call fails or the list is absent. Records with neither id nor userId
    // are passed over before their key is compared.
    bool found = false;
    if (answer && answer->helpers)
        for (const auto& record : *answer->helpers)
            if ((record.id || record.userId) && HelperFormatting::helperKey(record) == id) found = true;
    isPreferred = found;
}


Task<void> HelperProfileViewModel::togglePreferred() {
    const std::string id = targetId();
    if (id.empty() || *savingPreferred) co_return;
    // The old value is kept for two uses: choosing the call, since isPreferred already holds the
    // new value by then, and restoring the state on failure. From false, the button shows saved at
    // once, addPreferred is called, and a failure sets it back to false.
    const bool previous = *isPreferred;
    isPreferred = !previous;
    auto api = services;
    if (co_await screenCall(previous ? api->helpersApi->removePreferred(id) : api->helpersApi->addPreferred(id),
                            {.busy = savingPreferred, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        errorMessage = std::nullopt;
    else
        isPreferred = previous;
}


// ---- booking and the direct offer ----------------------------------------------------

void HelperProfileViewModel::bookingSucceeded(const std::string& status) {
    // Every status other than "confirmed" is announced as an offer that was sent.
    scheduleNotice = status == "confirmed" ? L("schedule.booking_confirmed", "Booking confirmed").resolve()
                                           : L("schedule.booking_offer_sent", "Booking offer sent").resolve();
    // A counter gives each booking a value of its own, 0 to 1 to 2, with no flag to reset between
    // them.
    weekReloads = *weekReloads + 1;
}

Task<void> HelperProfileViewModel::loadOfferableTasks() {
    auto answer = co_await screenCall(services->tasksApi->listMyTasks("open"));
    offerableTasks = answer ? answer->tasks.value_or(std::vector<TaskDocument>{}) : std::vector<TaskDocument>{};
}


Task<void> HelperProfileViewModel::sendOffer() {
    // Ignores a second send while one is running; the call below is given the same flag to mark
    // its progress.
    if (*sendingOffer) co_return;
    offerMessageIsError = false;
    if (offerTaskId->empty()) {
        offerMessageIsError = true;
        offerMessage = L("helper_select_task_for_offer", "Choose one of your open tasks first.").resolve();
        co_return;
    }
    const auto amount = parseAmount(*offerAmount);
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts;
    // a test for amount <= 0 would let it through.
    if (!amount || !(*amount > 0)) {
        offerMessageIsError = true;
        offerMessage = L("helper_enter_offer_amount", "Enter the amount you're offering.").resolve();
        co_return;
    }
    // " usd " is sent as "USD", and a blank field as "CAD".
    std::string currency = uppercased(trimmingSpacesAndTabs(*offerCurrency));
    if (currency.empty()) currency = "CAD";
    const std::string description(trimmingWhitespaceAndNewlines(*offerDescription));
    std::optional<std::string> message;
    // A description of nothing but whitespace sends no message at all; a longer one is cut to
    // offerMessageLimit.
    if (!description.empty()) message = std::string(firstCharacters(description, offerMessageLimit));

    TaskComp comp{};
    comp.mode = "fixed";
    comp.amount = *amount;
    comp.currency = currency;
    BuyerOfferCreateRequest body{.helperId = targetId(), .comp = comp, .message = message, .start = std::nullopt, .end = std::nullopt};
    // offerMessage carries both outcomes, the failure text from this call or the success text set
    // below, and offerMessageIsError tells them apart. The form fields keep their values either
    // way.
    const bool sent = (co_await screenCall(services->tasksApi->createBuyerOffer(*offerTaskId, std::move(body)),
                                           {.busy = sendingOffer,
                                            .failure = offerMessage,
                                            .whenCancelled = WhenCancelled::carryOn,
                                            .otherwise = L("error_failed_to_send_offer", "Failed to send offer")}))
                          .has_value();
    offerMessageIsError = !sent;
    if (sent) offerMessage = L("helper_offer_sent", "Offer sent").resolve();
}

std::string HelperProfileViewModel::minimumHoursText(double hours) {
    // Rounds to tenths first, so the test for a whole number sees the value that will be shown:
    // 1.96 becomes 20 / 10 = 2 and gives "2", while 1.5 stays 1.5.
    const double rounded = std::round(hours * 10) / 10;
    // The finite and size checks keep the cast to long long in range; other values go to
    // oneDecimal(). Below 1e15 a number has at most 15 digits and a sign, so the buffer is large
    // enough and the result needs no error check.
    if (std::isfinite(rounded) && rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
        return std::string(buffer, result.ptr);
    }
    return HelperFormatting::oneDecimal(rounded);
}

} // namespace tundo
