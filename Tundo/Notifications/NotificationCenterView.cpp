/*
 * Turns the shared model into the sheet's screen: body() adds the toolbar, content() picks between
 * loading, error, empty and the list, and list() builds the rows. Marking, archiving and retrying
 * run as spawned tasks on the model, and the screen changes when the model's published state does.
 * Those tasks capture shared pointers to the model and the services, not the view, so they don't
 * depend on the sheet staying open. A tapped row goes through open(), which tries route() first
 * and externalURL() after it.
 */
#include "Tundo/Notifications/NotificationCenterView.h"

#include "Platform/Http/Url.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/DeepLink.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// One notification as a row: the unread dot, the title, the message and how
// long ago it came. Draws its own padding and background.
struct NotificationRow {
    NotificationSummary item;
    // Worked out by the model and passed in, because the record alone doesn't tell of marks made
    // on this device.
    bool isRead = false;

    std::string shownTitle() const {
        return item.title ? *item.title : L("notifications.default_title", "Notification").resolve();
    }
    bool hasMessage() const { return item.message && !item.message->empty(); }

    // A createdAt that doesn't parse gives nothing, and body() then leaves the time line out. The
    // age is measured against the wall clock while drawing, so it moves on only when the row is
    // drawn again.
    std::optional<std::string> relativeTime() const {
        auto date = parseISO8601Date(item.createdAt);
        if (!date) return std::nullopt;
        return platform::formatRelativeDateTime(*date, platform::mainLoop().wallNow());
    }

    // Joins the parts with commas: "New offer" with the message "Open to reply" reads as "New
    // offer, Open to reply, unread". The state is put in words because the dot shows it by colour
    // alone and is hidden from accessibility.
    std::string accessibilityLabel() const {
        std::string label = shownTitle();
        if (hasMessage()) label += ", " + *item.message;
        label += ", ";
        label += isRead ? L("notifications.state_read", "read").resolve() : L("notifications.state_unread", "unread").resolve();
        return label;
    }

    View body() const {
        View title = item.title ? Text(*item.title) : Text(L("notifications.default_title", "Notification"));
        auto time = relativeTime();
        // A read row keeps a clear dot instead of none, so the texts of read and unread rows start
        // at the same place: 16 of padding, 8 of dot and 10 of spacing, 34 in all.
        View dot = Circle()
                       .fill(ShapeStyle(isRead ? Color::clear : tundoPrimary()))
                       .frame({.width = 8, .height = 8})
                       .padding(Edges::top, 6)
                       .accessibilityHidden();
        View texts = VStack({.alignment = HorizontalAlignment::leading, .spacing = 3},
                            {title.font(Font::subheadline.weighted(isRead ? FontWeight::regular : FontWeight::semibold))
                                 .foregroundColor(tundoInk())
                                 .multilineTextAlignment(TextAlignment::leading)
                                 .fixedSize(false, true),
                             when(hasMessage(),
                                  [&] {
                                      return Text(*item.message)
                                          .font(Font::footnote)
                                          .foregroundColor(tundoInkSoft())
                                          .multilineTextAlignment(TextAlignment::leading)
                                          .lineLimit(3);
                                  }),
                             when(time.has_value(),
                                  [&] { return Text(*time).font(Font::caption2).foregroundColor(tundoInkMuted()); })});
        return HStack({.alignment = VerticalAlignment::top, .spacing = 10}, {dot, texts, Spacer(0)})
            .padding(Edges::horizontal, 16)
            .padding(Edges::vertical, 12)
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .background(isRead ? tundoBg() : tundoSurfaceVariant())
            .contentShape(Rectangle())
            .accessibilityElement(AccessibilityChildBehavior::combine)
            .accessibilityLabel(accessibilityLabel());
    }
};

} // namespace

NotificationCenterView::NotificationCenterView(std::shared_ptr<AppServices> services,
                                               std::shared_ptr<NotificationCenterViewModel> model,
                                               std::function<void(const Route&)> onRoute)
    : givenServices(std::move(services)), viewModel(std::move(model)), onRoute(std::move(onRoute)) {}

NotificationCenterView::NotificationCenterView(std::shared_ptr<NotificationCenterViewModel> model,
                                               std::function<void(const Route&)> onRoute)
    : NotificationCenterView(nullptr, std::move(model), std::move(onRoute)) {}

// A container given to the constructor wins; the shorter constructor passes null, which leads to
// the environment's.
std::shared_ptr<AppServices> NotificationCenterView::services() const {
    return givenServices ? givenServices : environmentServices.shared();
}

// A "Task_Cancelled" item leads to the task history even when it has an action URL, which is then
// not looked at. An absent or different kind falls through to the URL, and the result is empty if
// that is no app link.
std::optional<Route> NotificationCenterView::route(const NotificationSummary& item) {
    if (item.type) {
        const std::string type = lowercased(*item.type);
        if (type == "agreement_cancelled") return Route::agreements();
        if (type == "task_cancelled") return Route::taskHistory();
    }
    return DeepLink::routeFromActionURL(item.actionUrl);
}

std::optional<std::string> NotificationCenterView::externalURL(const std::optional<std::string>& actionURL) {
    if (!actionURL) return std::nullopt;
    std::string text(trimmingWhitespaceAndNewlines(*actionURL));
    if (text.empty()) return std::nullopt;
    // The origin goes in front before parsing, since the parser takes absolute URLs: "  /help " is
    // trimmed to "/help" and then becomes the website's address followed by "/help".
    if (text.front() == '/') text = std::string(DeepLink::webOrigin) + text;
    auto parts = platform::parseAbsoluteUrl(text);
    if (!parts) return std::nullopt;
    // Other schemes, such as "mailto", give nothing, so open() never hands them to the system.
    if (parts->scheme != "https" && parts->scheme != "http") return std::nullopt;
    return text;
}

// Marking as read is started first and not waited for, so the target opens without waiting for the
// server. The sheet is dismissed before the route is passed on, because the route is for the
// screens beneath it.
void NotificationCenterView::open(const NotificationSummary& item) {
    auto model = viewModel.shared();
    auto container = services();
    platform::spawn([model, container, item]() -> Task<void> { co_await model->markRead(item, container); });
    if (auto target = route(item)) {
        dismiss();
        if (onRoute) onRoute(*target);
        return;
    }
    // Reached only when there is no route inside the app. With no usable web link either, the
    // sheet stays open and the tap has only marked the row as read.
    if (auto url = externalURL(item.actionUrl)) {
        dismiss();
        openURL(*url);
    }
}

View NotificationCenterView::list() {
    auto model = viewModel.shared();
    auto container = services();
    const auto& error = *model->errorMessage;
    std::vector<View> rows;
    // content() comes here only with rows to show, so a failed reload or a refused archive appears
    // as a line above them and doesn't replace the list.
    if (error) {
        rows.push_back(Text(*error)
                           .font(Font::caption)
                           .foregroundColor(tundoError())
                           .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                           .listRowBackground(tundoBg()));
    }
    // Kept: rows are made only as they come near the view. `this` is the
    // kept instance, which outlives the rows it shows.
    rows.push_back(ForEach(*model->items, &NotificationSummary::id, keptRows([this, model, container](const NotificationSummary& item) {
        // The list's own insets are set to zero because NotificationRow pads itself; with both,
        // the background that marks an unread row would stop short of the edges.
        return Button(View(NotificationRow{item, model->isRead(item)}.body()), [this, item] { open(item); })
            .buttonStyle(ButtonStyle::plain)
            .listRowInsets(EdgeInsets{})
            .listRowSeparatorTint(tundoBorder())
            .swipeActions({Button(Label(L("email_page.archive", "Archive"), "archivebox"),
                                  [model, container, item] {
                                      platform::spawn([model, container, item]() -> Task<void> {
                                          co_await model->archive(item, container);
                                      });
                                  })
                               .tint(tundoPrimary())},
                          HorizontalEdge::trailing, true);
    })));
    // Rows that arrive above the ones shown (the load after opening, a
    // notification live) would stay hidden above the first row kept in
    // place: the list goes to its newest row, as a notification centre opens.
    const std::optional<std::string> newest = model->items->empty() ? std::nullopt : std::optional(model->items->front().id);
    // The newest id is the list's scroll target and also the value watched for changes. Archiving
    // the first row changes it as well, so the list then goes to the row that took its place. An
    // emptied list has no id and scrolls nowhere.
    return ScrollViewReader([rows = std::move(rows), model, container, newest](ScrollViewProxy proxy) {
        return List(rows)
            .listStyle(ListStyle::plain)
            .scrollContentBackground(Visibility::hidden)
            .background(tundoBg())
            .ignoresSafeArea()
            .refreshable([model, container]() -> Task<void> {
                // Both are awaited in turn, so the pull counts as finished only after the list and
                // then the count have been asked for.
                co_await model->loadList(container);
                co_await model->refreshUnreadCount(container);
            })
            .onChange(newest, [proxy, newest] {
                if (newest) proxy.scrollTo(*newest, UnitPoint::top);
            });
    });
}

View NotificationCenterView::content() {
    auto model = viewModel.shared();
    auto container = services();
    const bool empty = model->items->empty();
    View state;
    // Loading and error take the whole screen only while there are no rows. During a reload the
    // existing rows stay in view, which also keeps the list being pulled from vanishing under the
    // finger.
    if (*model->isLoading && empty) {
        state = TundoLoadingState(L("notifications.loading", "Loading notifications…").resolve());
    } else if (model->errorMessage->has_value() && empty) {
        // Retrying clears the error and raises the loading flag inside loadList(), so this screen
        // gives way to the loading one until the answer comes.
        state = TundoErrorState(**model->errorMessage, [model, container] {
            platform::spawn([model, container]() -> Task<void> { co_await model->loadList(container); });
        });
    } else if (!empty) {
        // Returned as it is, without the frame and background added below, because list() sets its
        // own background and safe area.
        return list();
    } else {
        state = TundoEmptyState{.icon = "bell.slash",
                                .title = L("notifications.empty_title", "You're all caught up"),
                                .subtitle = L("notifications.empty_subtitle", "New notifications will show up here.")};
    }
    return state.frame({.maxWidth = infinity, .maxHeight = infinity}).background(tundoBg()).ignoresSafeArea();
}

View NotificationCenterView::body() {
    auto model = viewModel.shared();
    auto container = services();
    auto close = dismiss.get();
    std::vector<ToolbarItem> items{{ToolbarPlacement::topBarLeading, Button(L("common.done", "Done"), [close] { close(); })}};
    // markAllRead() sets the count to 0 before it asks the server, so the button goes away on the
    // tap; a refusal restores the count and with it the button.
    if (*model->unreadCount >= 1) {
        items.push_back({ToolbarPlacement::topBarTrailing, Button(L("notifications.mark_all_read", "Mark all read"), [model, container] {
                             platform::spawn([model, container]() -> Task<void> { co_await model->markAllRead(container); });
                         })});
    }
    return NavigationStack(content()
                               .navigationTitle(L("notifications.title", "Notifications"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar(std::move(items)));
}

} // namespace tundo
