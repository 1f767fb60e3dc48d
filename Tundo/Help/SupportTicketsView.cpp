/*
 * Fetches the user's support requests and draws them as cards, or draws a loading, error or empty
 * state in their place. The screen's task, a pull to refresh and the error state's retry all run
 * the same load, which writes the three state fields; the body only reads them and picks what to
 * show. Requests already fetched outrank both the busy flag and an error, so a failed refresh does
 * not take the list away.
 */
#include "Tundo/Help/SupportTicketsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Help/SupportTicketText.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoSupportApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

View ticketCard(const SupportTicket& ticket) {
    const bool unread = ticket.unread.value_or(false);
    const std::string id = ticket.id.value_or("");
    // The last activity is the newest of the times the request has.
    const std::optional<std::string>& last =
        ticket.lastReplyAt ? ticket.lastReplyAt : ticket.updatedAt ? ticket.updatedAt : ticket.createdAt;
    // The time is picked by presence, not by comparing values: the last reply, else the update,
    // else the creation. It is empty when the picked time is absent or cannot be parsed, and the
    // line below the title is then left out.
    const std::optional<std::string> activity = supportRelativeTime(last);

    // A read request keeps a clear dot of the same size, so titles line up across read and unread
    // cards.
    View dot = Circle()
                   .fill(unread ? tundoPrimary() : Color::clear)
                   .frame({.width = 8, .height = 8})
                   .padding(Edges::top, 6);
    // Colour and font weight are the only other signs of an unread request, so the label puts it
    // into words for a screen reader.
    dot = unread ? dot.accessibilityLabel(L("support_tickets.unread", "Unread")) : dot.accessibilityLabel(std::string());
    View text = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                       {Text(supportTicketTitle(ticket))
                            .font(Font::subheadline.weighted(unread ? FontWeight::bold : FontWeight::semibold))
                            .foregroundStyle(tundoInk())
                            .lineLimit(2),
                        when(activity.has_value(), [&] {
                            // Reading *activity is valid only while it holds a value, which is
                            // what the condition passed to when stands for.
                            return Text(L("support_tickets.last_activity", "Last activity %@", *activity))
                                .font(Font::caption2)
                                .foregroundStyle(tundoInkMuted());
                        })});
    // An empty status counts as none; otherwise the card would end in a pill without text.
    const bool hasStatus = ticket.status && !ticket.status->empty();
    View row = HStack({.alignment = VerticalAlignment::top, .spacing = 10},
                      {dot, text, Spacer(8), when(hasStatus, [&] { return supportStatusPill(*ticket.status); })})
                   .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
    // A request without an id arrives here as an empty string; its card is still drawn but cannot
    // be opened, since the route would name no request.
    return NavigationLink(Route::supportTicketDetail(id), row).buttonStyle(ButtonStyle::plain).disabled(id.empty());
}

} // namespace

// The call is handed the busy flag and the error field to report through. Without an answer it
// returns early and leaves the earlier tickets in place.
Task<void> SupportTicketsView::load() {
    auto answer = co_await screenCall(services->supportApi->listTickets(), {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    // An answer without a list counts as an empty list, which leads to the empty state and not to
    // an error.
    tickets = answer->tickets.value_or(std::vector<SupportTicket>{});
    errorMessage = std::nullopt;
}


View SupportTicketsView::emptyState() const {
    return VStack({.alignment = HorizontalAlignment::center, .spacing = 12},
                  {ZStack({Circle().fill(tundoPrimary().opacity(0.1)),
                           SystemImage("lifepreserver").font(Font::title2).foregroundStyle(tundoPrimary()).accessibilityHidden()})
                       .frame({.width = 72, .height = 72}),
                   Text(L("support_tickets.empty_title", "No support requests yet"))
                       .font(Font::headline)
                       .foregroundStyle(tundoInk())
                       .multilineTextAlignment(TextAlignment::center),
                   Text(L("support_tickets.empty_subtitle",
                          "When you contact support, your requests and our replies show up here."))
                       .font(Font::callout)
                       .foregroundStyle(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center)})
        .frame({.maxWidth = infinity})
        .padding(24)
        .padding(Edges::top, 40);
}

View SupportTicketsView::body() {
    std::vector<View> column;
    // The order of the tests matters: isLoading starts as true, so the first drawing shows loading
    // and not "No support requests yet".
    if (*isLoading && tickets->empty()) {
        column.push_back(TundoLoadingState());
    } else if (tickets->empty() && errorMessage->has_value()) {
        column.push_back(TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }));
    } else if (tickets->empty()) {
        column.push_back(emptyState());
    } else {
        column.push_back(ForEach(*tickets, &SupportTicket::id, [](const SupportTicket& t) { return ticketCard(t); }));
        // With cards on screen an error becomes a small line beneath them instead of replacing
        // them.
        if (errorMessage->has_value())
            column.push_back(Text(**errorMessage).font(Font::caption).foregroundStyle(tundoError()));
    }
    View list = ScrollView(Axis::vertical,
                           VStack({.alignment = HorizontalAlignment::center, .spacing = 12}, std::move(column))
                               .padding(Edges::horizontal, 16)
                               .padding(Edges::vertical, 16),
                           true)
                    .background(tundoSurfaceVariant())
                    .refreshable([this] { return load(); })
                    .task([this] { return load(); });
    return tundoToolbar(list, L("support_tickets.title", "Support requests"));
}

} // namespace tundo
