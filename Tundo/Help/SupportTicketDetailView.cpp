/*
 * Shows one support ticket as a conversation and lets the user reply. body() runs refreshLoop(),
 * which calls load() again and again, while send() posts a reply and then uses the same load() to
 * bring it into the thread. Both paths share the ticket, replies and errorMessage states. A
 * failure fills the screen only while there is no ticket to show; after that it appears as a line
 * below the replies.
 */
#include "Tundo/Help/SupportTicketDetailView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Help/SupportTicketText.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoSupportApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;
using namespace std::chrono_literals;

namespace {

constexpr RoundedCornerStyle kContinuous = RoundedCornerStyle::continuous;

// Support replies sit at the leading edge on a bordered surface, and the user's own sit at the
// trailing edge on the primary colour. The ink has to switch with the fill to stay readable.
View replyRow(const SupportReply& reply) {
    const bool support = SupportTicketDetailView::isFromSupport(reply);
    const std::optional<std::string> time = supportRelativeTime(reply.createdAt);
    View bubble =
        VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
               {support ? Text(L("support_ticket.from_support", "Support")).font(Font::caption2.bold()).foregroundStyle(tundoPrimary())
                        : Text(L("support_ticket.from_you", "You"))
                              .font(Font::caption2.bold())
                              .foregroundStyle(tundoOnPrimary().opacity(0.9)),
                Text(reply.message.value_or(""))
                    .font(Font::subheadline)
                    .foregroundStyle(support ? tundoInk() : tundoOnPrimary()),
                when(time.has_value(), [&] {
                    return Text(*time).font(Font::caption2).foregroundStyle(support ? tundoInkMuted()
                                                                                    : tundoOnPrimary().opacity(0.8));
                })})
            .padding(10)
            .background(RoundedRectangle(12, kContinuous).fill(support ? tundoSurface() : tundoPrimary()))
            .overlay(RoundedRectangle(12, kContinuous).stroke(support ? tundoBorder() : Color::clear, 1));
    // The spacer on the opposite side keeps at least 32 points free, so even a long message still
    // shows which side it belongs to.
    return support ? HStack({bubble, Spacer(32)}) : HStack({Spacer(32), bubble});
}

} // namespace

// The match ignores case but covers the whole name: "Support" counts, "support team" does not. A
// reply with no author is shown as the user's.
bool SupportTicketDetailView::isFromSupport(const SupportReply& reply) {
    return lowercased(reply.author.value_or("")) == "support";
}

bool SupportTicketDetailView::canSend() const { return !*isSending && !trimmingWhitespaceAndNewlines(*draft).empty(); }

// A failed call returns before the assignments, so the ticket and replies already on screen
// survive a failed refresh.
Task<void> SupportTicketDetailView::load() {
    auto answer = co_await screenCall(services->supportApi->getTicket(ticketId), {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    ticket = std::move(answer->ticket);
    // A missing list becomes an empty one, which also clears replies from an earlier load.
    replies = answer->replies.value_or(std::vector<SupportReply>{});
    errorMessage = std::nullopt;
}


// Loads at once and then waits 30 seconds after each load has ended, so calls from this loop never
// overlap. A load that takes 2 seconds puts the next start 32 seconds after the last.
Task<void> SupportTicketDetailView::refreshLoop() {
    // Ends with the screen's visibility: the sleep throws once cancelled.
    for (;;) {
        co_await checkCancellation();
        co_await load();
        co_await sleepFor(30s);
    }
}

Task<void> SupportTicketDetailView::send() {
    // A copy, because the field stays editable while the reply is on its way. The untrimmed text
    // is kept since that is what the field holds and what the prefix test below compares.
    const std::string sentDraft = *draft;
    const std::string text(trimmingWhitespaceAndNewlines(sentDraft));
    // Repeats the test of canSend(), as a second tap can start this before the button is redrawn
    // as disabled. The flag is set before the first co_await, so the later call sees it.
    if (text.empty() || *isSending) co_return;
    isSending = true;
    if (!co_await screenCall(services->supportApi->replyToTicket(ticketId, text),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        // The draft is left untouched on failure, so the user can send it again.
        isSending = false;
        co_return;
    }
    // Only what was sent leaves the field: text typed while the reply was on
    // its way stays for the next one.
    const std::string now = *draft;
    // With "Hi " sent and the field now "Hi there", "there" remains; an unchanged field becomes
    // empty. If the beginning was edited meanwhile, the prefix no longer matches and the whole
    // text stays.
    draft = now.starts_with(sentDraft) ? now.substr(sentDraft.size()) : now;
    // Reloading while isSending is still set keeps the button disabled until the thread has been
    // refreshed.
    co_await load();
    // A reload that failed right after the reply went through leaves no message.
    errorMessage = std::nullopt;
    isSending = false;
}


// The ticket comes in as an argument, but the replies and the failure line are read from the
// screen's state.
View SupportTicketDetailView::ticketBlocks(const SupportTicket& shown) {
    const std::optional<std::string> opened = supportRelativeTime(shown.createdAt);
    const bool hasStatus = shown.status && !shown.status->empty();
    View header = VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                         {Text(supportTicketTitle(shown)).font(Font::title3.bold()).foregroundStyle(tundoInk()),
                          HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                 {when(hasStatus, [&] { return supportStatusPill(*shown.status); }),
                                  when(opened.has_value(), [&] {
                                      return Text(L("support_ticket.opened", "Opened %@", *opened))
                                          .font(Font::caption2)
                                          .foregroundStyle(tundoInkMuted());
                                  })})})
                      .frame({.maxWidth = infinity, .alignment = Alignment::leading});

    // The banner depends on the resolution text and not on the status, so a resolution of only
    // spaces shows no banner.
    const bool resolved = shown.resolution && !trimmingSpacesAndTabs(*shown.resolution).empty();
    View banner = when(resolved, [&] {
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                      {Label(L("support_ticket.resolved", "Resolved"), "checkmark.seal.fill")
                           .font(Font::caption.bold())
                           .foregroundStyle(tundoSuccess()),
                       Text(*shown.resolution).font(Font::subheadline).foregroundStyle(tundoInk())})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .padding(12)
            .background(RoundedRectangle(12, kContinuous).fill(tundoSuccess().opacity(0.1)))
            .overlay(RoundedRectangle(12, kContinuous).stroke(tundoSuccess().opacity(0.25), 1));
    });

    View request = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                          {Text(L("support_ticket.your_request", "Your request"))
                               .font(Font::caption.bold())
                               .foregroundStyle(tundoInkSoft()),
                           Text(shown.message.value_or("")).font(Font::subheadline).foregroundStyle(tundoInk())})
                       .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});

    // Rows are identified by reply id, which lets a refresh match them to the rows already shown.
    View thread = ForEach(*replies, &SupportReply::id, [](const SupportReply& r) { return replyRow(r); });
    View failure = when(errorMessage->has_value(),
                        [this] { return Text(**errorMessage).font(Font::caption).foregroundStyle(tundoError()); });
    return Group({header, banner, request, thread, failure});
}

View SupportTicketDetailView::thread() {
    View content;
    // The loading view needs a missing ticket as well as the flag; otherwise each periodic refresh
    // would replace the conversation with it.
    if (*isLoading && !ticket->has_value()) content = TundoLoadingState();
    else if (!ticket->has_value() && errorMessage->has_value())
        content = TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    else if (ticket->has_value()) content = ticketBlocks(**ticket);
    return ScrollView(Axis::vertical,
                      VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, {content})
                          .padding(Edges::horizontal, 16)
                          .padding(Edges::vertical, 16),
                      true)
        .defaultScrollAnchor(UnitPoint::bottom);
}

// The button's clearance is measured from the screen edge, so the 16 points of ordinary padding
// are subtracted: a clearance of 72 adds 56, and one of 10 adds nothing.
View SupportTicketDetailView::composer() {
    // Read once, so the button's colours and its disabled state agree.
    const bool ready = canSend();
    View sendButton = Button(SystemImage("paperplane.fill")
                                 .font(Font::body)
                                 .foregroundStyle(ready ? tundoOnPrimary() : tundoInkMuted())
                                 .padding(10)
                                 .background(Circle().fill(ready ? tundoPrimary() : tundoSurfaceVariant())),
                             [this] { runTask([this] { return send(); }); })
                          .buttonStyle(ButtonStyle::plain)
                          .disabled(!ready)
                          .accessibilityLabel(L("common.send", "Send"));
    // Bottom alignment keeps the send button beside the last line as the field grows from one to
    // five lines.
    View row = HStack({.alignment = VerticalAlignment::bottom, .spacing = 8},
                      {TextField(L("support_ticket.reply_placeholder", "Add a follow-up…"), draft.binding(), Axis::vertical)
                           .lineLimit(1, 5)
                           .textFieldStyle(TextFieldStyle::roundedBorder),
                       sendButton});
    // The assistant button floats over the bottom trailing corner: the send
    // button keeps clear of it.
    return VStack({.spacing = 8}, {row})
        .padding(Edges::horizontal, 16)
        .padding(Edges::trailing, std::max(0.0, assistantClearance.get() - 16))
        .padding(Edges::vertical, 10)
        .background(tundoSurface())
        .overlay(View(tundoBorder()).frame({.height = 1}), Alignment::top);
}

// The refresh task is attached outside thread(), so changing between loading, error and ticket
// does not disturb it. It is keyed by ticketId, which ties the loop to the ticket being shown.
View SupportTicketDetailView::body() {
    // The composer ends the thread above the assistant button.
    View screen = VStack({.spacing = 0}, {thread(), composer()})
                      .scrollContentBottomMargin(0)
                      .background(tundoSurfaceVariant())
                      .task(ticketId, [this] { return refreshLoop(); });
    return tundoToolbar(screen, L("support_ticket.title", "Support request"));
}

} // namespace tundo
