/*
 * Draws the job history from the lists that `load` fills: the filter and sort chips, a summary
 * line, then the jobs and the paid outside invoices. The chips only set `filter` and `sortBy`.
 * `mainBlock` applies them while building, so changing one needs no request and leaves the full
 * lists untouched. The summary is taken from the unfiltered jobs and therefore stays the same
 * under each filter.
 */
#include "Tundo/Tasks/JobHistoryView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Tasks/OutsideInvoiceCard.h"
#include "Tundo/Tasks/TaskListChip.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cstdio>

namespace tundo {

using namespace platform::ui;

namespace {

View sectionHeading(const LocalizedString& title) {
    return Text(title)
        .font(Font::caption.weighted(FontWeight::heavy))
        .foregroundStyle(tundoInkSoft())
        .padding(Edges::horizontal, 16);
}

// Stands in for the rows of one section, with the same side padding of 16 as the cards so that the
// edges line up.
View emptyLine(const LocalizedString& text) {
    return Text(text).font(Font::caption).foregroundStyle(tundoInkSoft()).padding(Edges::horizontal, 16);
}

// Shows the selection by text colour, fill and border, and also as an accessibility trait, since
// colour alone would not reach a screen reader.
View sortChip(const LocalizedString& label, bool selected, std::function<void()> action) {
    View text = Text(label)
                    .font(Font::caption)
                    .foregroundStyle(selected ? tundoPrimary() : tundoInkSoft())
                    .padding(EdgeInsets{5, 12, 5, 12})
                    .background(ShapeStyle(selected ? tundoSurfaceVariant() : tundoSurface()), Capsule())
                    .overlay(Capsule().stroke(ShapeStyle(selected ? tundoPrimary() : tundoBorder()), 1))
                    .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
    return Button(text, std::move(action)).buttonStyle(ButtonStyle::plain);
}

} // namespace

View JobHistoryView::body() {
    auto keep = keepAlive();
    // Decides where an error appears. With content it is a line below the lists, and without any
    // `mainBlock` shows it as a full page, so the message is not shown twice.
    const bool hasContent = !allJobs->empty() || !allInvoices->empty();
    View page =
        ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                          {filterBar(), sortBar(), statsRow(), mainBlock(),
                           when(errorMessage->has_value() && hasContent,
                                [&] {
                                    return Text(**errorMessage)
                                        .font(Font::caption)
                                        .foregroundStyle(tundoError())
                                        .padding(Edges::horizontal, 16);
                                })})
                       .padding(Edges::vertical, 12)
                       .frame({.maxWidth = infinity, .alignment = Alignment::leading}))
            .refreshable([this, keep] { return load(); })
            .task([this] { return load(); })
            .background(tundoSurfaceVariant());
    return tundoToolbar(page, L("jobs_history_title", "Job History"));
}

View JobHistoryView::filterBar() {
    // The chip is marked by comparing its value with the state, so one at most is selected. The
    // values must be the ones `jobsFor` and `invoicesFor` test for.
    auto chip = [this](const std::string& value, const char* key) {
        return taskListFilterChip(LKey(key), *filter == value, [this, value] { filter = value; });
    };
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                  {chip("all", "jobs_filter_all"), chip("completed", "jobs_filter_completed"),
                   chip("cancelled", "jobs_filter_cancelled"), Spacer()})
        .padding(Edges::horizontal, 16);
}

View JobHistoryView::sortBar() {
    // "highest" and "rating" are the values `jobsFor` knows by name, while "recent" reaches its
    // default order. The sort applies to jobs only, and invoices keep the order `load` gave them.
    auto chip = [this](const std::string& value, const char* key) {
        return sortChip(LKey(key), *sortBy == value, [this, value] { sortBy = value; });
    };
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                  {chip("recent", "jobs_sort_recent"), chip("highest", "jobs_sort_highest"), chip("rating", "jobs_sort_rating"),
                   Spacer()})
        .padding(Edges::horizontal, 16);
}

View JobHistoryView::statsRow() {
    auto line = stats(*allJobs, *wallet);
    // Without a completed job the whole line is dropped, earnings and rating included.
    if (line.count < 1) return View();
    std::string earned;
    // Puts the separator before each text but the first, so two currencies read as one text with a
    // single dot between them and one currency has none.
    for (const auto& text : line.earned) earned += (earned.empty() ? "" : " · ") + text;
    return HStack({.alignment = VerticalAlignment::center, .spacing = 16},
                  {Text(L("jobs_completed_count", "%lld completed", line.count)),
                   when(!line.earned.empty(), [&] { return Text(L("jobs_earned_amount", "%@ earned", earned)); }),
                   when(line.averageRating.has_value(),
                        [&] {
                            char average[32];
                            // Rounds to one decimal: ratings 5, 4 and 4 average 4.333 and show as
                            // "4.3".
                            std::snprintf(average, sizeof average, "%.1f", *line.averageRating);
                            return Text(L("jobs_avg_rating", "★ %@ avg rating", std::string(average)));
                        })})
        .font(Font::caption)
        .foregroundStyle(tundoInkSoft())
        .padding(Edges::horizontal, 16);
}

View JobHistoryView::mainBlock() {
    // Looks at the full lists and not the filtered ones. A filter that hides all rows therefore
    // leads to the short lines in the sections below, and not to the page for a user without any
    // history.
    const bool empty = allJobs->empty() && allInvoices->empty();
    // Loading and error pages are for an empty screen only, so a refresh or a failed reload leaves
    // the rows in place.
    if (*isLoading && empty) return TundoLoadingState();
    if (errorMessage->has_value() && empty)
        return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    if (empty) {
        return VStack({.spacing = 8},
                      {TundoEmptyState{.icon = "clock.arrow.circlepath",
                                       .title = LKey("jobs_no_history_title"),
                                       .subtitle = LKey("jobs_no_history_desc")},
                       NavigationLink(Route::tasks(2, std::nullopt), Text(LKey("jobs_find_work")).font(Font::subheadline.bold()))})
            .frame({.maxWidth = infinity});
    }
    auto jobs = jobsFor(*allJobs, *filter, *sortBy);
    auto invoices = invoicesFor(*allInvoices, *filter);
    // Each section has its own empty line, so one can be empty while the other has rows. Under
    // "cancelled" the invoice section is always the empty line, as `invoicesFor` returns nothing
    // there.
    View jobRows = jobs.empty() ? emptyLine(LKey("jobs_no_history_title"))
                                : ForEach(jobs, &JobHistoryItem::id, [this](const JobHistoryItem& job) { return jobHistoryRow(job); });
    View invoiceRows = invoices.empty() ? emptyLine(LKey("jobs_outside_invoices_empty"))
                                        : ForEach(invoices, &DirectInvoice::id, [](const DirectInvoice& invoice) {
                                              return outsideInvoiceCard(invoice, L("status_paid", "Paid"));
                                          });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {sectionHeading(LKey("jobs_section_jobs")), jobRows,
                   sectionHeading(LKey("jobs_section_outside_invoices")).padding(Edges::top, 8), invoiceRows});
}

// Builds one job's card. The pieces are worked out first, and each optional one is left out when
// its data is missing. The pay text is always there, because `compText` falls back to a dash.
View JobHistoryView::jobHistoryRow(const JobHistoryItem& item) {
    View title = item.title ? Text(*item.title) : Text(L("jobs_job_fallback_title", "Job"));
    std::string commentPart;
    if (item.reviewComment && !item.reviewComment->empty()) {
        // Counts characters with the same helpers that cut the text, so the ellipsis appears only
        // if something was removed: 50 characters stay whole, and 51 become 50 and "…".
        const bool longer = characterCount(*item.reviewComment) > 50;
        // The leading space belongs to this part, so a rating without a comment ends right after
        // the number.
        commentPart = " \"" + std::string(firstCharacters(*item.reviewComment, 50)) + (longer ? "…" : "") + "\"";
    }
    std::optional<std::string> date;
    if (item.dateIso) {
        // A date that cannot be parsed still shows its first ten characters, which for text
        // beginning "2024-05-02T" is the plain day "2024-05-02".
        if (auto parsed = parseISO8601Date(*item.dateIso))
            date = platform::formatDate(*parsed, platform::DateStyle::medium, platform::DateStyle::none);
        else
            date = std::string(firstCharacters(*item.dateIso, 10));
    }
    View card =
        VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
               {HStack({.alignment = VerticalAlignment::center},
                       {title.font(Font::subheadline.weighted(FontWeight::heavy)).foregroundStyle(tundoInk()), Spacer(),
                        when(!item.status.empty(),
                             [&] {
                                 // Only "completed" gets the success colour. Any other status,
                                 // such as a no-show, is drawn in the error colour.
                                 return Text(StatusFormatting::label(std::string_view(item.status)))
                                     .font(Font::caption.weighted(FontWeight::heavy))
                                     .foregroundStyle(item.status == "completed" ? tundoSuccess() : tundoError());
                             })}),
                HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                       {when(item.category && !item.category->empty(),
                             [&] {
                                 return Text(localizedTaskCategory(*item.category))
                                     .font(Font::caption.weighted(FontWeight::heavy))
                                     .foregroundStyle(tundoPrimary());
                             }),
                        when(item.clientName && !item.clientName->empty(),
                             [&] {
                                 return Text(L("jobs_for_client", "for %@", *item.clientName))
                                     .font(Font::caption)
                                     .foregroundStyle(tundoInkSoft());
                             })}),
                when(item.reviewRating && *item.reviewRating >= 1,
                     [&] {
                         // The comment is shown as part of the rating line, so a review with no
                         // rating, or one below 1, shows neither. Rating 5 with "Great work"
                         // reads: ★ 5 "Great work".
                         return Text(L("★ %lld%@", "★ %lld%@", *item.reviewRating, commentPart))
                             .font(Font::caption)
                             .foregroundStyle(tundoWarning());
                     }),
                when(date.has_value(), [&] { return Text(*date).font(Font::caption2).foregroundStyle(tundoInkSoft()); }),
                Text(compText(item)).font(Font::caption.weighted(FontWeight::black)).foregroundStyle(tundoInk()).padding(Edges::top, 2)})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
    // The card becomes a link only with a task id to open. Otherwise it stays a plain card, and
    // the outer padding below is the same for both.
    if (item.taskId && !item.taskId->empty())
        card = NavigationLink(Route::taskDetail(*item.taskId), card).buttonStyle(ButtonStyle::plain);
    return card.padding(Edges::horizontal, 16);
}

} // namespace tundo
