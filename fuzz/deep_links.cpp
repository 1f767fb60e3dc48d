// Links that open the app (the app's scheme, the website, notification action
// URLs). Oracles: nothing throws; every identifier a route carries is valid
// UTF-8 and, written back as one percent-encoded segment of the canonical
// app link, gives the same route; an action URL reads the same with white
// space around it, and a bare path reads as that path on the website; the
// website's host matches in any case.

#include "fuzz/FuzzSupport.h"
#include "Platform/Http/Url.h"
#include "Platform/Text/Utf8.h"
#include "Tundo/Shell/DeepLink.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace {

using tundo::DeepLink;
using tundo::Route;

std::optional<Route> routeOf(std::string_view url) {
    try {
        return DeepLink::route(url);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("deep links never throw", __FILE__, __LINE__, e.what());
    }
}

std::optional<Route> routeOfAction(const std::optional<std::string>& url) {
    try {
        return DeepLink::routeFromActionURL(url);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("deep links never throw", __FILE__, __LINE__, e.what());
    }
}

// The app link that names this route with its identifier, where it has one.
std::optional<std::string> canonicalLink(const Route& route) {
    using tundo::platform::percentEncodeComponent;
    using Case = Route::Case;
    switch (route.kind()) {
    case Case::taskDetail: return "tundo://tasks/" + percentEncodeComponent(route.taskId());
    case Case::agreementDetail: return "tundo://agreements/" + percentEncodeComponent(route.agreementId());
    case Case::helperProfile: return "tundo://helper/" + percentEncodeComponent(route.helperId());
    case Case::chat: return "tundo://inbox/" + percentEncodeComponent(route.conversationId());
    case Case::supportTicketDetail: return "tundo://support/tickets/" + percentEncodeComponent(route.ticketId());
    case Case::directInvoiceDetail: return "tundo://invoices/" + percentEncodeComponent(route.invoiceId());
    case Case::directInvoiceQr: return "tundo://invoices/" + percentEncodeComponent(route.invoiceId()) + "/qr";
    case Case::communityPostDetail: return "tundo://community/posts/" + percentEncodeComponent(route.postId());
    case Case::communityTagFeed: return "tundo://community/tags/" + percentEncodeComponent(route.tag());
    default: return std::nullopt;
    }
}

const std::string& identifier(const Route& route) {
    using Case = Route::Case;
    switch (route.kind()) {
    case Case::taskDetail: return route.taskId();
    case Case::agreementDetail: return route.agreementId();
    case Case::helperProfile: return route.helperId();
    case Case::chat: return route.conversationId();
    case Case::supportTicketDetail: return route.ticketId();
    case Case::directInvoiceDetail:
    case Case::directInvoiceQr: return route.invoiceId();
    case Case::communityPostDetail: return route.postId();
    default: return route.tag();
    }
}

void checkRoute(const std::optional<Route>& route) {
    if (!route) return;
    const auto link = canonicalLink(*route);
    if (!link) return;
    FUZZ_REQUIRE(tundo::platform::isValidUtf8(identifier(*route)));
    const auto again = routeOf(*link);
    FUZZ_REQUIRE_MSG(again && *again == *route, *link);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(tundo::fuzz::asText(data, size));

    const auto route = routeOf(text);
    checkRoute(route);

    const auto action = routeOfAction(text);
    checkRoute(action);
    FUZZ_REQUIRE(routeOfAction(" \t" + text + "\n ") == action);
    const bool bare = std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c >= 0x7F; });
    if (bare && !text.empty() && text.front() == '/')
        FUZZ_REQUIRE(action == routeOf(std::string(DeepLink::webOrigin) + text));

    // The same link on the website's host written in capitals.
    for (std::string_view host : {DeepLink::wwwWebHost, DeepLink::webHost}) {
        const std::string prefix = "https://" + std::string(host);
        if (text.rfind(prefix, 0) == 0 && (text.size() == prefix.size() || text[prefix.size()] == '/')) {
            std::string upper = text;
            std::transform(upper.begin() + 8, upper.begin() + static_cast<long>(prefix.size()), upper.begin() + 8,
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            FUZZ_REQUIRE(routeOf(upper) == route);
            break;
        }
    }
    return 0;
}
