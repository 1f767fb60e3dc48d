#include "Tundo/Helpers/HelperProfileViewModel.h"

#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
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
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        if (!e.message.empty()) return e.message;
    } catch (...) {
    }
    return std::nullopt;
}

std::string withoutOuterAtSigns(const std::string& id) {
    std::size_t first = 0, last = id.size();
    while (first < last && id[first] == '@') ++first;
    while (last > first && id[last - 1] == '@') --last;
    return id.substr(first, last - first);
}

} // namespace

const std::vector<std::string> HelperProfileViewModel::offerCurrencies = {"CAD", "USD", "EUR", "SEK", "BRL", "MXN", "CHF"};

std::string HelperProfileViewModel::targetId() const { return resolvedHelperId->value_or(helperId); }

Task<void> HelperProfileViewModel::startUp() {
    co_await load();
    co_await loadFriendStatus();
    co_await loadPreferredState();
    co_await loadHelperUser();
    co_await loadOfferableTasks();
}

Task<void> HelperProfileViewModel::load() {
    isLoading = true;
    try {
        co_await loadBaseProfile();
        co_await loadEnhancedProfile();
    } catch (...) {
        isLoading = false;
        throw;
    }
    isLoading = false;
}

Task<void> HelperProfileViewModel::loadBaseProfile() {
    const auto context = co_await platform::currentContext();
    auto api = services;
    std::string fallback;
    try {
        auto answer = co_await api->helpersApi->getHelper(helperId);
        resolvedHelperId = answer.helper.id.value_or(helperId);
        helper = std::move(answer.helper);
        errorMessage = std::nullopt;
        co_return;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        fallback = failureMessage(std::current_exception(), context).value_or(std::string());
    }
    co_await loadBaseProfileByUsername(std::move(fallback));
}

Task<void> HelperProfileViewModel::loadBaseProfileByUsername(std::string fallbackMessage) {
    auto api = services;
    try {
        auto found = co_await api->usersApi->getUserByUsername(withoutOuterAtSigns(helperId));
        const std::string id = found.user.userId ? *found.user.userId : found.user.id.value_or(helperId);
        resolvedHelperId = id;
        auto answer = co_await api->helpersApi->getHelper(id);
        helper = std::move(answer.helper);
        errorMessage = std::nullopt;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        errorMessage = apiMessage(std::current_exception()).value_or(fallbackMessage);
    }
}

Task<void> HelperProfileViewModel::loadEnhancedProfile() {
    auto api = services;
    try {
        enhanced = co_await api->helperProfilesApi->getPublicProfile(targetId());
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        enhanced = std::nullopt;
    }
}

Task<void> HelperProfileViewModel::loadHelperUser() {
    const std::string id = targetId();
    if (id.empty()) co_return;
    auto api = services;
    try {
        helperUser = (co_await api->usersApi->getUser(id)).user;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        helperUser = std::nullopt;
    }
}

// ---- friend and preferred-helper actions ------------------------------------------

Task<void> HelperProfileViewModel::loadFriendStatus() {
    const std::string id = targetId();
    if (id.empty()) co_return;
    auto api = services;
    try {
        auto answer = co_await api->friendsApi->status(id);
        friendStatus = answer.status;
        friendRequestId = answer.requestId;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        friendStatus = std::string("none");
        friendRequestId = std::nullopt;
    }
}

Task<void> HelperProfileViewModel::sendFriendRequest() {
    const auto context = co_await platform::currentContext();
    const std::string id = targetId();
    if (id.empty()) co_return;
    auto api = services;
    try {
        co_await api->friendsApi->sendRequest(id, std::nullopt);
        friendStatus = std::string("pending_outgoing");
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        errorMessage = failureMessage(std::current_exception(), context, L("friends.send_failed", "Could not send friend request"));
    }
}

Task<void> HelperProfileViewModel::acceptFriendRequest() {
    const auto context = co_await platform::currentContext();
    const auto requestId = *friendRequestId;
    if (!requestId || requestId->empty()) co_return;
    auto api = services;
    try {
        co_await api->friendsApi->respond(*requestId, true);
        friendStatus = std::string("friend");
        friendRequestId = std::nullopt;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        errorMessage = failureMessage(std::current_exception(), context, L("friends.accept_failed", "Could not accept friend request"));
    }
}

Task<void> HelperProfileViewModel::loadPreferredState() {
    const std::string id = targetId();
    if (id.empty()) co_return;
    auto api = services;
    try {
        auto answer = co_await api->helpersApi->listPreferred();
        bool found = false;
        if (answer.helpers)
            for (const auto& record : *answer.helpers)
                if ((record.id || record.userId) && HelperFormatting::helperKey(record) == id) found = true;
        isPreferred = found;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        isPreferred = false;
    }
}

Task<void> HelperProfileViewModel::togglePreferred() {
    const auto context = co_await platform::currentContext();
    const std::string id = targetId();
    if (id.empty() || *savingPreferred) co_return;
    savingPreferred = true;
    const bool previous = *isPreferred;
    isPreferred = !previous;
    auto api = services;
    try {
        if (previous) co_await api->helpersApi->removePreferred(id);
        else co_await api->helpersApi->addPreferred(id);
        errorMessage = std::nullopt;
    } catch (...) {
        const auto error = std::current_exception();
        isPreferred = previous;
        savingPreferred = false;
        errorMessage = failureMessage(error, context);
        co_return;
    }
    savingPreferred = false;
}

// ---- booking and the direct offer ----------------------------------------------------

void HelperProfileViewModel::bookingSucceeded(const std::string& status) {
    scheduleNotice = status == "confirmed" ? L("schedule.booking_confirmed", "Booking confirmed").resolve()
                                           : L("schedule.booking_offer_sent", "Booking offer sent").resolve();
    weekReloads = *weekReloads + 1;
}

Task<void> HelperProfileViewModel::loadOfferableTasks() {
    auto api = services;
    try {
        offerableTasks = (co_await api->tasksApi->listMyTasks("open")).tasks.value_or(std::vector<TaskDocument>{});
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        offerableTasks = std::vector<TaskDocument>{};
    }
}

Task<void> HelperProfileViewModel::sendOffer() {
    const auto context = co_await platform::currentContext();
    if (*sendingOffer) co_return;
    offerMessageIsError = false;
    if (offerTaskId->empty()) {
        offerMessageIsError = true;
        offerMessage = L("helper_select_task_for_offer", "Choose one of your open tasks first.").resolve();
        co_return;
    }
    const auto amount = parseAmount(*offerAmount);
    if (!amount || !(*amount > 0)) {
        offerMessageIsError = true;
        offerMessage = L("helper_enter_offer_amount", "Enter the amount you're offering.").resolve();
        co_return;
    }
    std::string currency = uppercased(trimmingSpacesAndTabs(*offerCurrency));
    if (currency.empty()) currency = "CAD";
    const std::string description(trimmingWhitespaceAndNewlines(*offerDescription));
    std::optional<std::string> message;
    if (!description.empty()) message = std::string(firstCharacters(description, offerMessageLimit));

    sendingOffer = true;
    TaskComp comp{};
    comp.mode = "fixed";
    comp.amount = *amount;
    comp.currency = currency;
    BuyerOfferCreateRequest body{.helperId = targetId(), .comp = comp, .message = message, .start = std::nullopt, .end = std::nullopt};
    auto api = services;
    try {
        co_await api->tasksApi->createBuyerOffer(*offerTaskId, std::move(body));
        offerMessageIsError = false;
        offerMessage = L("helper_offer_sent", "Offer sent").resolve();
    } catch (...) {
        const auto error = std::current_exception();
        sendingOffer = false;
        offerMessageIsError = true;
        offerMessage = failureMessage(error, context, L("error_failed_to_send_offer", "Failed to send offer"));
        co_return;
    }
    sendingOffer = false;
}

std::string HelperProfileViewModel::minimumHoursText(double hours) {
    const double rounded = std::round(hours * 10) / 10;
    if (std::isfinite(rounded) && rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
        return std::string(buffer, result.ptr);
    }
    return HelperFormatting::oneDecimal(rounded);
}

} // namespace tundo
