/*
 * Draws the assistant's list tabs, each from its own tab data in the view model. Jobs, bids and
 * requests share simpleTab, which chooses between progress, empty state, error and list; chats
 * makes the same choice itself, as it also loads further pages and has a banner of its own. A tap
 * on a conversation goes to the controller, a tap on a card to the callback the tab was given.
 * Retrying after an error and pulling to reload call the same load method of the view model.
 */
#include "Tundo/Assistant/AssistantListTabs.h"

#include "Platform/Runtime/MainLoop.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Assistant/AssistantStates.h"
#include "Tundo/Assistant/AssistantViewModel.h"
#include "Tundo/Assistant/StatusPill.h"
#include "Tundo/Chat/ConversationRow.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Tasks/TaskListText.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Shown as the title of a card whose job, bid or task has none.
const std::string emDash = "\u2014";

// The scrolling part of a list tab: rows 8 points apart, pulled to reload.
View tabList(std::vector<View> rows, std::function<Task<void>()> reload) {
    // The padding is inside the scroll view, so it moves with the rows and the scrolling area
    // itself reaches the edges.
    return ScrollView(Axis::vertical,
                      LazyVStack({.spacing = 8}, std::move(rows)).padding(EdgeInsets{8, 16, 8, 16}))
        .refreshable(std::move(reload));
}

// The card of a job, a bid or a task: the whole card is the button.
View tabCard(std::vector<View> lines, std::function<void()> onTap) {
    const ShapeValue shape = RoundedRectangle(12, RoundedCornerStyle::continuous);
    // The order of the modifiers matters: the frame first stretches the lines to the full width,
    // the padding then widens the card around them, and only then is the surface drawn, so it
    // covers the padding too. Fill and border use the same shape, so their corners agree.
    return Button(VStack({.alignment = HorizontalAlignment::leading, .spacing = 6}, std::move(lines))
                      .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                      .padding(12)
                      .background(ShapeStyle(tundoSurface()), shape)
                      .overlay(shape.stroke(tundoBorder(), 1)),
                  std::move(onTap))
        .buttonStyle(ButtonStyle::plain);
}

// The pill's builder dereferences status, so the condition before it has to rule out an absent
// one; an empty one is left out as well, and the title then stands alone.
View titleLine(const std::string& title, const std::optional<std::string>& status) {
    return HStack({Text(title).font(Font::subheadline.bold()).lineLimit(1), Spacer(),
                   when(status && !status->empty(), [&] { return View(StatusPill{*status, StatusFormatting::label(*status)}); })});
}

View softLine(const std::string& text, std::optional<int> lines = 1) {
    return Text(text).font(Font::caption).foregroundStyle(tundoInkSoft()).lineLimit(lines);
}

// The states every simple list tab shares; `list` is built only when there are items.
template <class T>
View simpleTab(const AssistantTabData<T>& data, View empty, const std::function<void()>& retry,
               const std::function<View()>& list) {
    // Tested before the error, so a retry from the error screen shows progress even if the old
    // error is still set. A reload with 3 rows on screen skips this branch and keeps them visible.
    if (data.isLoading && data.items.empty()) return assistantCenteredProgress();
    if (!data.error && data.items.empty()) return empty;
    // Rows that were loaded stay on screen when a later load fails; the error then shows only as a
    // banner above them.
    if (!data.items.empty())
        return VStack({.spacing = 0},
                      {when(data.error.has_value(), [&] { return View(AssistantStaleBanner{*data.error}); }), list()});
    // Reached only with no items and an error set, since every other combination has returned
    // above; the dereference relies on that order of tests.
    return AssistantErrorState{*data.error, retry};
}

View chatsErrorBanner(const std::string& message) {
    return HStack({.spacing = 8},
                  {SystemImage("exclamationmark.triangle.fill").accessibilityHidden(), Text(message).font(Font::caption), Spacer()})
        .padding(EdgeInsets{8, 12, 8, 12})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(tundoError().opacity(0.12))
        .foregroundStyle(tundoError());
}

} // namespace

// ---- chats -------------------------------------------------------------------------

std::optional<std::string> ChatsTab::formatRelative(const std::optional<std::string>& iso) {
    return formatConversationTime(iso, mainLoop().wallNow(), ConversationTimeStyle::fixedPatterns);
}

View ChatsTab::body() {
    auto vm = viewModel.shared();
    // A reference into the view model's published value, good for building the view only.
    // Callbacks that run later capture vm or copies of single values instead.
    const auto& chats = *vm->chats;
    if (chats.isLoading && chats.items.empty()) return assistantCenteredProgress();
    if (!chats.error && chats.items.empty())
        return AssistantEmptyState{"bubble.left.and.bubble.right",
                                   L("assistant.empty_chats_title", "No conversations yet").resolve(),
                                   L("assistant.empty_chats_subtitle", "Message a helper or task poster to start.").resolve()};
    // The test above has already returned for an empty list without an error, so the error is
    // present here.
    if (chats.items.empty())
        return AssistantErrorState{*chats.error, [this, vm] { runTask([vm] { return vm->loadChats(); }); }};

    // back() needs a list that is not empty, which the returns above ensure. The id is copied into
    // each row, so a longer list gives its rows a new last id when the view is rebuilt.
    const std::optional<std::string> lastId = chats.items.back().id;
    View rows = ForEach(chats.items, &ConversationDocument::id, [this, vm, lastId](const ConversationDocument& conv) {
        auto controller = vm->controller;
        auto open = [controller, conv] {
            // A conversation without an id cannot be opened, so its tap does nothing.
            if (!conv.id) return;
            std::optional<std::string> name;
            // The display name comes before the username. With neither, or with no other user, the
            // name stays absent and the sheet keeps its own title.
            if (conv.otherUser) name = conv.otherUser->displayName ? conv.otherUser->displayName : conv.otherUser->username;
            controller->openThread(*conv.id, name);
        };
        return Button(conversationCard(conv, ConversationTimeStyle::fixedPatterns), open)
            .buttonStyle(ButtonStyle::plain)
            .onAppear([this, vm, id = conv.id, lastId] {
                // Paging hangs on the last row coming into view: of 20 conversations only the 20th
                // asks for more, and once 20 more have been added it is the 40th. The row can
                // appear again after scrolling away, so the same page may be asked for more than
                // once.
                if (id == lastId) runTask([vm] { return vm->loadMoreChats(); });
            });
    });
    // The banner is outside the scrolling list, so it stays in view while the rows move; the
    // spinner for the next page is inside it, after the last row.
    return VStack({.spacing = 0},
                  {when(chats.error.has_value(), [&] { return chatsErrorBanner(*chats.error); }),
                   tabList({rows, when(chats.isLoadingMore, [] { return ProgressView().padding(Edges::vertical, 12); })},
                           [vm] { return vm->loadChats(); })});
}

// ---- jobs --------------------------------------------------------------------------

View JobsTab::body() {
    auto vm = viewModel.shared();
    const auto& jobs = *vm->jobs;
    // Rows keep a copy of the callback, so a later tap does not reach back into the tab itself.
    auto tap = onAgreementTap;
    return simpleTab(
        jobs,
        AssistantEmptyState{"briefcase", L("assistant.no_jobs_title", "No active jobs").resolve(),
                            L("assistant.no_jobs_subtitle", "Accepted bids you're scheduled or working on will appear here.").resolve()},
        [this, vm] { runTask([vm] { return vm->loadJobs(); }); },
        [&] {
            View rows = ForEach(jobs.items, &AgreementDocument::id, [tap](const AgreementDocument& agreement) {
                const std::string title = agreement.task && agreement.task->title ? *agreement.task->title : emDash;
                std::optional<std::string> client;
                // The same order as for a conversation's name: display name, else username. An
                // absent or empty result leaves the line out.
                if (agreement.client) client = agreement.client->displayName ? agreement.client->displayName : agreement.client->username;
                return tabCard({titleLine(title, agreement.status),
                                when(client && !client->empty(), [&] { return softLine(*client); })},
                               [tap, id = agreement.id] {
                                   // Opens the agreement by its own id, not by its task's. Without
                                   // an id or a callback the tap does nothing.
                                   if (id && tap) tap(*id);
                               });
            });
            return tabList({rows}, [vm] { return vm->loadJobs(); });
        });
}

// ---- bids --------------------------------------------------------------------------

View BidListTab::body() {
    auto vm = viewModel.shared();
    const auto& bids = *vm->bids;
    auto tap = onTaskTap;
    return simpleTab(
        bids,
        AssistantEmptyState{"paperplane", L("assistant_no_bids", "No bids yet").resolve(),
                            L("assistant_no_bids_subtitle", "Bids you place on others' tasks will appear here.").resolve()},
        [this, vm] { runTask([vm] { return vm->loadBids(); }); },
        [&] {
            View rows = ForEach(bids.items, &TaskRequestDocument::id, [tap](const TaskRequestDocument& bid) {
                const std::string title = bid.task && bid.task->title ? *bid.task->title : emDash;
                return tabCard(
                    {titleLine(title, bid.status),
                     when(bid.requestedAmount.has_value(),
                          [&] {
                              // The amount is dereferenced only inside the builder, behind the
                              // check that it is there. A bid of 45 with no currency is formatted
                              // as 45 in CAD.
                              return softLine(TaskDetailFormatting::formatMoney(*bid.requestedAmount,
                                                                                bid.requestedCurrency.value_or("CAD")));
                          }),
                     when(bid.message && !bid.message->empty(),
                          [&] { return Text(L("\"%@\"", "\"%@\"", *bid.message)).font(Font::caption).foregroundStyle(tundoInkSoft()).lineLimit(2); })},
                    [tap, id = bid.taskId] {
                        // Leads to the task that was bid on, so it passes the bid's taskId, while
                        // the bid's own id serves only to identify the row.
                        if (id && tap) tap(*id);
                    });
            });
            return tabList({rows}, [vm] { return vm->loadBids(); });
        });
}

// ---- requests ----------------------------------------------------------------------

View TaskListTab::body() {
    auto vm = viewModel.shared();
    const auto& tasks = *vm->requests;
    auto tap = onTaskTap;
    return simpleTab(
        tasks,
        AssistantEmptyState{"tray.and.arrow.down", L("assistant_no_requests", "No open requests").resolve(),
                            L("assistant_no_requests_subtitle",
                              "Tasks you've posted that are still waiting for helpers will show up here.")
                                .resolve()},
        [this, vm] { runTask([vm] { return vm->loadRequests(); }); },
        [&] {
            View rows = ForEach(tasks.items, &TaskDocument::id, [tap](const TaskDocument& task) {
                // An empty title counts as a missing one and gives the dash.
                const std::string title = task.title && !task.title->empty() ? *task.title : emDash;
                return tabCard({titleLine(title, task.status),
                                when(task.category && !task.category->empty(), [&] { return softLine(localizedTaskCategory(*task.category)); })},
                               [tap, id = task.id] {
                                   if (id && tap) tap(*id);
                               });
            });
            // The reload holds the view model by its shared pointer, so a pull to reload needs
            // nothing from the tab once the view is built.
            return tabList({rows}, [vm] { return vm->loadRequests(); });
        });
}

} // namespace tundo
