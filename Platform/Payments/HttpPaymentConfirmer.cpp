/*
 * Loads a payment's details and a customer's saved cards from a JSON payment service over HTTP,
 * and confirms payments with it. The two loading calls go through get and throw
 * PaymentServiceError with text fit to show, while confirm goes through post and reports its
 * outcomes as a PaymentConfirmation. Answers are read leniently field by field, then each caller
 * decides which missing fields it can't do without. The service address, transport and fallback
 * bank question are set at construction and shared by the calls, so the object must outlive any
 * task it has started.
 */
#include "Platform/Payments/HttpPaymentConfirmer.h"

#include "Platform/Config/InfoDictionary.h"
#include "Platform/Http/Url.h"
#include "Platform/Payments/detail/CardText.h"
#include "Platform/UI/Localization.h"

#include <boost/json.hpp>

namespace tundo::platform {

namespace {

// Thirty seconds for each exchange, not for a whole confirmation: confirm may post twice and wait
// for the bank in between.
constexpr std::chrono::milliseconds kPaymentServiceTimeout{30'000};

std::string paymentText(const char* key, const char* fallback) { return ui::L(key, fallback).resolve(); }
std::string unreachable() { return paymentText("payment_sheet.unreachable", "The payment service can't be reached. Try again."); }
std::string notConfirmed() { return paymentText("payment_sheet.not_confirmed", "The payment couldn't be confirmed."); }
std::string notLoaded() { return paymentText("payment_sheet.not_loaded", "This payment can't be shown right now."); }

// Parses with an error code, so a body that isn't JSON, such as a proxy's HTML page, gives none
// instead of throwing. JSON other than an object gives none too.
std::optional<boost::json::object> objectOf(const std::string& body) {
    boost::system::error_code ec;
    auto value = boost::json::parse(body, ec);
    if (ec || !value.is_object()) return std::nullopt;
    return std::move(value.as_object());
}

// A missing field, a null and a value of another type all read as empty, so callers need only test
// for empty text.
std::string stringField(const boost::json::object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

std::optional<std::int64_t> integerField(const boost::json::object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    if (!v) return std::nullopt;
    // Only whole numbers count: 1050 is accepted, but 10.5 or 10.0 is parsed as a double and gives
    // none, so an amount is never rounded. An unsigned value is taken only if it fits the signed
    // type.
    if (v->is_int64()) return v->as_int64();
    if (v->is_uint64() && v->as_uint64() <= std::uint64_t(INT64_MAX)) return std::int64_t(v->as_uint64());
    return std::nullopt;
}

// The service's refusal, {"error": {code, message}}, when it sent one.
struct Refusal {
    std::string code;
    std::string message;
};
std::optional<Refusal> refusalOf(const std::string& body) {
    const auto o = objectOf(body);
    if (!o) return std::nullopt;
    const auto* error = o->if_contains("error");
    if (!error || !error->is_object()) return std::nullopt;
    // Code or message may be empty here; callers check the message before showing it.
    return Refusal{stringField(error->as_object(), "code"), stringField(error->as_object(), "message")};
}

// Only the id is required, because it is what a later confirmation sends. Other missing fields
// become empty text, 0 or false, and the card is still listed.
std::optional<SavedPaymentCard> cardOf(const boost::json::value& value) {
    if (!value.is_object()) return std::nullopt;
    const auto& o = value.as_object();
    SavedPaymentCard card;
    card.id = stringField(o, "id");
    card.brand = stringField(o, "brand");
    card.last4 = stringField(o, "last4");
    card.expMonth = int(integerField(o, "exp_month").value_or(0));
    card.expYear = int(integerField(o, "exp_year").value_or(0));
    const auto* isDefault = o.if_contains("is_default");
    card.isDefault = isDefault && isDefault->is_bool() && isDefault->as_bool();
    if (card.id.empty()) return std::nullopt;
    return card;
}

} // namespace

HttpPaymentConfirmer::HttpPaymentConfirmer(std::string serviceURL, std::shared_ptr<HttpTransport> transport,
                                           BankConfirmation bankConfirmation)
    : serviceURL_(std::move(serviceURL)), transport_(std::move(transport)), bankConfirmation_(std::move(bankConfirmation)) {
    // Paths are appended without a leading slash, so the base must end in one: a base ending in
    // "/api" then yields "/api/v1/confirm".
    if (serviceURL_.empty() || serviceURL_.back() != '/') serviceURL_ += '/';
}

// Gives null when the setting is absent or isn't an absolute http or https URL, so the caller must
// check the result before using it.
std::shared_ptr<PaymentSheetConfirmer> HttpPaymentConfirmer::fromConfiguration(const InfoDictionary& configuration,
                                                                               std::shared_ptr<HttpTransport> transport) {
    const auto configured = configuration.text("TundoPaymentServiceURL");
    if (!configured) return nullptr;
    const std::string trimmedURL = detail::trimmed(*configured);
    const auto url = parseAbsoluteUrl(trimmedURL);
    if (!url || (url->scheme != "https" && url->scheme != "http")) return nullptr;
    return std::make_shared<HttpPaymentConfirmer>(trimmedURL, std::move(transport));
}

std::optional<HttpPaymentConfirmer::Expiry> HttpPaymentConfirmer::parseExpiry(std::string_view text) {
    return parseCardExpiry(text);
}

// The path and key are taken by value, so the coroutine owns them however long it is suspended.
// The bearer differs by caller: the publishable key for an intent, the customer's ephemeral key
// for saved cards.
Task<HttpResponse> HttpPaymentConfirmer::get(std::string path, std::string bearer) {
    HttpRequest request;
    request.url = serviceURL_ + path;
    request.timeout = kPaymentServiceTimeout;
    request.headers.set("Accept", "application/json");
    request.headers.set("Authorization", "Bearer " + bearer);
    co_return co_await transport_->perform(std::move(request));
}

Task<HttpResponse> HttpPaymentConfirmer::post(std::string body) {
    HttpRequest request;
    request.url = serviceURL_ + "v1/confirm";
    request.method = "POST";
    request.timeout = kPaymentServiceTimeout;
    request.headers.set("Content-Type", "application/json");
    request.headers.set("Accept", "application/json");
    request.body = std::move(body);
    co_return co_await transport_->perform(std::move(request));
}

Task<PaymentIntentDetails> HttpPaymentConfirmer::retrieveIntent(PaymentSheet sheet, std::string publishableKey) {
    // The intent's id is the part of the client secret before the marker: "pi_1_secret_x" gives
    // "pi_1". Without the marker, find returns npos and substr takes the whole text as the id.
    const auto cut = sheet.clientSecret.find("_secret_");
    const std::string id = sheet.clientSecret.substr(0, cut);
    HttpResponse response;
    try {
        response = co_await get("v1/intents/" + percentEncodeComponent(id) + "?client_secret=" +
                                    percentEncodeComponent(sheet.clientSecret),
                                std::move(publishableKey));
    } catch (const TransportError&) {
        throw PaymentServiceError(unreachable());
    }
    if (response.statusCode != 200) {
        const auto refusal = refusalOf(response.body);
        // The service's own message is preferred, since it can say why; a missing or empty one
        // falls back to the general text.
        throw PaymentServiceError(refusal && !refusal->message.empty() ? refusal->message : notLoaded());
    }
    const auto o = objectOf(response.body);
    const bool setup = sheet.intent == PaymentSheet::Intent::setup;
    // The answer must be of the kind the sheet was opened for, so a setup sheet never shows a
    // payment, nor a payment sheet a setup.
    if (!o || stringField(*o, "object") != (setup ? "setup_intent" : "payment_intent")) throw PaymentServiceError(notLoaded());
    PaymentIntentDetails details;
    details.description = stringField(*o, "description");
    if (const auto* method = o->if_contains("payment_method")) details.paymentMethod = cardOf(*method);
    // A setup charges nothing, so its amount and currency stay unset.
    if (!setup) {
        details.amount = integerField(*o, "amount");
        details.currency = stringField(*o, "currency");
        // The sheet names what it charges: without it, there is nothing to pay.
        if (!details.amount || *details.amount < 0 || details.currency.empty()) throw PaymentServiceError(notLoaded());
    }
    co_return details;
}

Task<std::vector<SavedPaymentCard>> HttpPaymentConfirmer::savedCards(PaymentSheetConfiguration::Customer customer) {
    HttpResponse response;
    try {
        response = co_await get("v1/customers/" + percentEncodeComponent(customer.id) + "/payment_methods",
                                customer.ephemeralKeySecret);
    } catch (const TransportError&) {
        throw PaymentServiceError(unreachable());
    }
    // Any status but 200 is treated like an unreadable body. An empty "data" array is a valid
    // answer and gives an empty list; a missing one throws.
    const auto o = response.statusCode == 200 ? objectOf(response.body) : std::nullopt;
    const auto* data = o ? o->if_contains("data") : nullptr;
    if (!data || !data->is_array()) throw PaymentServiceError(notLoaded());
    std::vector<SavedPaymentCard> cards;
    // An entry without an id is skipped, and the remaining cards are still offered.
    for (const auto& value : data->as_array())
        if (auto card = cardOf(value)) cards.push_back(std::move(*card));
    co_return cards;
}

Task<PaymentConfirmation> HttpPaymentConfirmer::confirm(PaymentSheet sheet, PaymentMethodChoice method,
                                                        std::string publishableKey, BankConfirmation askBank) {
    // The caller's bank question takes precedence over the one given at construction. If both are
    // empty, a payment that needs the bank is refused further down.
    if (!askBank) askBank = bankConfirmation_;
    boost::json::object payload{{"client_secret", sheet.clientSecret}, {"publishable_key", publishableKey}};
    if (method.savedCardId) {
        payload["payment_method"] = *method.savedCardId;
    } else {
        // Problems with a typed card are answered before anything is sent. This must stay ahead of
        // the expiry below, which is dereferenced unchecked and so relies on unreadable dates
        // having been turned away here.
        if (auto problem = cardEntryProblem(method.card)) co_return PaymentConfirmation::refused(std::move(*problem));
        const auto expiry = parseExpiry(method.card.expiry);
        payload["card"] = boost::json::object{{"number", detail::digitsOnly(method.card.number)},
                                              {"exp_month", expiry->month},
                                              {"exp_year", expiry->year},
                                              {"cvc", detail::trimmed(method.card.cvc)}};
        // Sent only for a newly typed card, and only when saving was asked for; a saved card skips
        // this branch.
        if (method.saveForLater) payload["save_card"] = true;
    }
    // The card lives only in this payload for as long as the exchange lasts.
    method = {};

    // At most two rounds. The first may answer "requires_action"; once the bank question is
    // answered yes, the second sends the same payload plus "authenticated". A second
    // "requires_action" ends as failed rather than asking again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        HttpResponse response;
        try {
            response = co_await post(boost::json::serialize(payload));
        } catch (const TransportError&) {
            // Trying again is safe: a payment that went through answers so.
            co_return PaymentConfirmation::refused(unreachable());
        }
        // A 402 is the service declining the card, so it comes back as refused, with the service's
        // message where there is one. Other statuses outside 200 to 299 come back as failed with a
        // general text.
        if (response.statusCode == 402) {
            const auto refusal = refusalOf(response.body);
            if (!refusal || refusal->message.empty())
                co_return PaymentConfirmation::refused(paymentText("payment_sheet.declined", "Your card was declined."));
            // Tells the caller that the number itself was at fault, as opposed to, say, a decline
            // for lack of funds.
            const bool numberRejected = refusal->code == "invalid_number" || refusal->code == "incorrect_number";
            co_return PaymentConfirmation::refused(refusal->message, numberRejected);
        }
        if (response.statusCode < 200 || response.statusCode > 299) co_return PaymentConfirmation::failed(notConfirmed());
        const auto o = objectOf(response.body);
        // An unreadable body gives an empty status, which ends as failed below: success is
        // reported only when the service says "succeeded".
        const std::string status = o ? stringField(*o, "status") : std::string();
        if (status == "succeeded") co_return PaymentConfirmation::succeeded();
        if (status != "requires_action" || attempt > 0) co_return PaymentConfirmation::failed(notConfirmed());
        // The bank wants the cardholder to confirm; without their yes the
        // card is refused, and another may be tried.
        bool confirmed = false;
        if (askBank) confirmed = co_await askBank();
        if (!confirmed)
            co_return PaymentConfirmation::refused(paymentText("payment_sheet.bank_confirmation", "Your bank needs to confirm this payment."));
        // Set only after a yes from the bank question, and picked up when the next round
        // serializes the payload again.
        payload["authenticated"] = true;
    }
    co_return PaymentConfirmation::failed(notConfirmed());
}

} // namespace tundo::platform
