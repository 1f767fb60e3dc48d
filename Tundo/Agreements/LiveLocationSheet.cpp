/*
 * Shows the other party's position on a sheet and offers it as a maps link. The view's task is
 * keyed by the refresh token: the first showing loads once, and the toolbar button puts in a new
 * token, which starts another load. load() fills the loading flag, the position and the message,
 * and body() chooses its sections from these three.
 */
#include "Tundo/Agreements/LiveLocationSheet.h"

#include "Platform/Config/InfoDictionary.h"
#include "Platform/Http/Url.h"
#include "Platform/Text/Formatting.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The system maps app's web address; a deployment may name another.
std::string mapsWebBase() { return InfoDictionary::main().text("TundoMapsWebBaseURL").value_or("https://maps.apple.com/"); }

// Without a precision, to_chars writes the fewest digits that read back as the same number, and
// always with a point, whatever the locale; a decimal comma would clash with the one between the
// coordinates. Fixed format rules out exponents, so 0.00001 stays "0.00001", and 52 becomes
// "52.0". A number that does not fit the buffer gives an empty string.
std::string shortestDecimal(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return {};
    std::string text(buffer, end);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

// For display only: 48.858374 reads "48.85837", while the link keeps all digits.
std::string fiveDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5f", value);
    return buffer;
}

} // namespace

LiveLocationSheet::LiveLocationSheet(std::string agreementId) : agreementId(std::move(agreementId)), refresh(makeUUID()) {}

std::optional<std::string> LiveLocationSheet::mapsLink(double lat, double lng) {
    // NaN and infinity have no place in a link, so the row for it is left out.
    if (!std::isfinite(lat) || !std::isfinite(lng)) return std::nullopt;
    std::optional<UrlParts> base = parseAbsoluteUrl(mapsWebBase());
    if (!base) return std::nullopt;
    if (base->path.empty()) base->path = "/";
    // Replaces any query the configured address brought along: 52 and 4.5 give "ll=52.0,4.5".
    base->query = "ll=" + shortestDecimal(lat) + "," + shortestDecimal(lng);
    base->fragment = std::nullopt;
    return base->toString();
}

Task<void> LiveLocationSheet::load() {
    // A load superseded by a refresh, or cut by closing the sheet, reports
    // nothing: the newer load speaks for the sheet.
    if (auto answer = co_await screenCall(services->agreementsApi->getLiveLocation(agreementId),
                                          {.busy = isLoading, .failure = errorMessage}))
        location = std::move(*answer);
}


View LiveLocationSheet::positionSection(const LiveLocationEnvelope& position) const {
    std::vector<View> rows;
    if (position.displayName) rows.push_back(Text(*position.displayName).bold());
    // Half a position is no use, so latitude and longitude appear together or not at all.
    if (position.lat && position.lng) {
        rows.push_back(Text(L("live_location.lat", "Lat: %@", fiveDecimals(*position.lat))));
        rows.push_back(Text(L("live_location.lng", "Lng: %@", fiveDecimals(*position.lng))));
        if (std::optional<std::string> link = mapsLink(*position.lat, *position.lng))
            rows.push_back(Link(L("live_location.open_maps", "Open in Maps"), *link));
    }
    if (position.updatedAt) {
        const std::optional<TimePoint> date = parseISO8601Date(*position.updatedAt);
        // A time that cannot be parsed is shown as it was received rather than dropped.
        const std::string when = date ? formatDate(*date, DateStyle::shortStyle, DateStyle::shortStyle) : *position.updatedAt;
        rows.push_back(Text(L("live_location.updated", "Updated: %@", when)).font(Font::footnote).foregroundStyle(tundoInkSoft()));
    }
    return Section(Text(L("live_location.position", "Position")), std::move(rows));
}

View LiveLocationSheet::body() {
    View locationBlock;
    // Loading comes first, so a refresh shows the progress view in place of the old position.
    // Before anything has loaded, the block stays an empty view.
    if (*isLoading) {
        locationBlock = Section({ProgressView()});
    } else if (location->has_value()) {
        const LiveLocationEnvelope& position = **location;
        if (position.available == true) locationBlock = positionSection(position);
        else
            locationBlock = Section({(position.reason ? Text(*position.reason)
                                                      : Text(L("live_location.unavailable", "Live location not available.")))
                                         .foregroundStyle(tundoInkSoft())});
    }
    // Independent of the position: when a refresh fails, load() leaves the last position alone,
    // and the message appears below it.
    View errorBlock = errorMessage->has_value() ? Section({Text(**errorMessage).foregroundStyle(tundoError())}) : View();
    return NavigationStack(
        List({locationBlock, errorBlock})
            .task(*refresh, [this] { return load(); })
            .navigationTitle(L("live_location.title", "Live location"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.close", "Close"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(SystemImage("arrow.clockwise"), [this] { refresh = makeUUID(); })
                                      .accessibilityLabel(L("live_location.refresh_label", "Refresh location"))}}));
}

} // namespace tundo
