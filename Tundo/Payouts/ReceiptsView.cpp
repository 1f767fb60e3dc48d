// The receipts list: one load of the user's receipts, one card per receipt
// linking to its detail, and the loading, error and empty blocks.

#include "Tundo/Payouts/ReceiptsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

View receiptStruckThrough(const View& text, const Color& color) {
    // The UI layer has no struck-through text: a hairline across the middle of the text stands for it.
    return text.overlay(Rectangle().fill(ShapeStyle(color)).frame({.height = 1}).accessibilityIdentifier("receipts.strikethrough"));
}

// Used for the first load, the retry button and pull-to-refresh alike. screenCall is handed
// isLoading and errorMessage to report through, so this method itself writes only the outcome of a
// call that gave an answer.
Task<void> ReceiptsView::load() {
    // A load cut short by leaving the screen shows nothing.
    auto answer =
        co_await screenCall(services->usersApi->listReceipts(std::nullopt), {.busy = isLoading, .failure = errorMessage});
    // Returning here leaves receipts as they were, so cards from an earlier load stay on screen
    // when a refresh brings no answer.
    if (!answer) co_return;
    // An answer without a list is stored as an empty one, which body shows as "No receipts yet."
    // and not as an error.
    receipts = answer->receipts.value_or(std::vector<ReceiptDoc>{});
    // Clears the message of an earlier failed load once there is an answer; otherwise body would
    // go on showing it under the fresh cards.
    errorMessage = std::nullopt;
}


View ReceiptsView::receiptRow(const ReceiptDoc& r) {
    // Only a value equal to true voids the row; an absent flag reads as not voided. The flag
    // drives the number's colour, the badge, the amount's colour and the line through it.
    const bool voided = r.voided == true;
    // A title that is present is used even when empty; the kind's name stands in only when there
    // is none.
    const std::string title = r.taskTitleSnapshot ? *r.taskTitleSnapshot : localizedKind(r.kind);
    const std::string subtitle = receiptSubtitle(r);
    // The total is kept in cents and formatMoney is given whole units: 1250 becomes 12.5. A
    // missing total counts as 0, and a missing currency takes the default that task details use.
    const std::string amount = TaskDetailFormatting::formatMoney(double(r.totalCents.value_or(0)) / 100.0,
                                                                 r.currency.value_or(TaskDetailFormatting::defaultCurrency));

    View number = HStack({.alignment = VerticalAlignment::center, .spacing = 6},
                         {Text(r.receiptNumber.value_or("\u2014"))
                              .font(Font::caption)
                              .foregroundColor(voided ? tundoError() : tundoInkMuted()),
                          when(voided, [] {
                              return Text(L("receipts.voided_badge", "VOIDED"))
                                  .font(Font::caption2.bold())
                                  .foregroundColor(tundoError())
                                  .padding(EdgeInsets{1, 6, 1, 6})
                                  .background(ShapeStyle(tundoError().opacity(0.12)), RoundedRectangle(6, RoundedCornerStyle::continuous));
                          })});
    View left = VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                       {number, Text(title).font(Font::subheadline.bold()).lineLimit(1).foregroundColor(tundoInk()),
                        when(!subtitle.empty(), [&] {
                            return Text(subtitle).font(Font::caption).lineLimit(1).foregroundColor(tundoInkSoft());
                        })});
    View total = Text(amount).font(Font::subheadline.bold()).foregroundColor(voided ? tundoInkMuted() : tundoSuccess());
    // Font and colour are already set on the text at this point, and the line is drawn over the
    // finished amount. The figure stays readable, with the same muted colour for text and line.
    if (voided) total = receiptStruckThrough(total, tundoInkMuted());
    return HStack({.alignment = VerticalAlignment::center}, {left, Spacer(), total})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

View ReceiptsView::body() {
    // The refresh callback below captures this handle without reading it. Its purpose there is to
    // be held for as long as the callback exists, so it should not be dropped as unused.
    auto keep = keepAlive();
    std::vector<View> column;
    // The loading block appears only while there are no cards, so a refresh does not blank a
    // filled list. isLoading starts as true, which keeps the empty block from showing before the
    // first load has run.
    if (*isLoading && receipts->empty()) {
        column.push_back(TundoLoadingState());
    } else if (*errorMessage && receipts->empty()) {
        // Takes the whole page only when there is nothing else to show. The first star reads the
        // state and the second the optional, which the branch condition has just found to be set.
        column.push_back(VStack({.alignment = HorizontalAlignment::center, .spacing = 12},
                                {SystemImage("exclamationmark.triangle")
                                     .font(Font::largeTitle)
                                     .foregroundColor(tundoInkMuted())
                                     .accessibilityLabel(L("common.error", "Error")),
                                 Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                                 Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                                     .buttonStyle(ButtonStyle::borderedProminent)
                                     .tint(tundoPrimary())})
                             .padding(Edges::vertical, 40));
    } else if (!receipts->empty()) {
        // Keyed by id; missing or repeated ids are told apart by their order.
        std::map<std::string, int> seen;
        std::vector<std::pair<std::string, ReceiptDoc>> keyed;
        for (const auto& r : *receipts) {
            const std::string id = r.id.value_or("");
            // The counter starts at 0 for each new id and rises after use: ids "a", "a" and a
            // missing one give the keys "a#0", "a#1" and "#0". Without the number, repeated ids
            // would give ForEach equal keys.
            keyed.emplace_back(id + "#" + std::to_string(seen[id]++), r);
        }
        column.push_back(ForEach(
            keyed, [](const auto& entry) { return entry.first; },
            [this](const auto& entry) {
                // A receipt without an id still gets a card and a link; the route then carries an
                // empty id.
                return NavigationLink(Route::receiptDetail(entry.second.id.value_or("")), receiptRow(entry.second))
                    .buttonStyle(ButtonStyle::plain);
            }));
    } else {
        // Reached when nothing is loading, no error is set and the list is empty.
        column.push_back(VStack({.alignment = HorizontalAlignment::center, .spacing = 8},
                                {SystemImage("doc.text").font(Font::largeTitle).foregroundColor(tundoInkMuted()),
                                 Text(L("receipts.empty", "No receipts yet.")).foregroundColor(tundoInkSoft())})
                             .padding(Edges::vertical, 40));
    }
    // With cards on screen, this caption is the only place where a failed refresh is reported.
    if (*errorMessage) column.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));

    // Pulling down and the page's own task run the same load, so both update the list, the busy
    // flag and the message in the same way.
    View page = ScrollView(Axis::vertical, VStack({.alignment = HorizontalAlignment::center, .spacing = 10}, std::move(column)).padding(16))
                    .refreshable([this, keep] { return load(); })
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(page, L("receipts.title", "Receipts"));
}

} // namespace tundo
