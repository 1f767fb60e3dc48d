/*
 * Builds the assistant sheet from two shared objects: the controller, which holds the active tab,
 * the open conversation and the notice, and the view model, which holds the loaded lists. Taps in
 * the tab bar and toolbar change only the controller; body then derives a key from its state, and
 * a task bound to that key loads the matching tab into the view model. Navigation out runs through
 * callbacks, after the controller is told to close. The handlers hold copies of what they need,
 * not the sheet itself.
 */
#include "Tundo/Assistant/AssistantSheet.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Assistant/AssistantListTabs.h"
#include "Tundo/Assistant/AssistantViewModel.h"
#include "Tundo/Assistant/ScheduleTab.h"
#include "Tundo/Chat/ChatsThreadPane.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The identity of the tab-load task: a new tab, or leaving a conversation, loads again.
struct TabReloadKey {
    AssistantTab::Value tab;
    // True while a conversation is open. Opening one from the chats tab changes the key from
    // {chats, false} to {chats, true}, and going back changes it again, which is what makes the
    // list reload with fresh previews and counts.
    bool inDrill;
    friend bool operator==(const TabReloadKey&, const TabReloadKey&) = default;
};

// Runs once per key. With a conversation open it returns at once, since the list is hidden then;
// otherwise it awaits the one load that belongs to the tab. The shared pointer is a by-value
// parameter, so it stays in the coroutine frame and keeps the model alive across the wait. A new
// tab needs a case here as well as in content().
Task<void> loadTab(std::shared_ptr<AssistantViewModel> vm, TabReloadKey key) {
    if (key.inDrill) co_return;
    switch (key.tab) {
        case AssistantTab::chats: co_await vm->loadChats(); break;
        case AssistantTab::schedule: co_await vm->loadSchedule(); break;
        case AssistantTab::jobs: co_await vm->loadJobs(); break;
        case AssistantTab::bids: co_await vm->loadBids(); break;
        case AssistantTab::requests: co_await vm->loadRequests(); break;
    }
}

} // namespace

// The view model comes from make, not from its constructor, because only make registers the
// observer that keeps the unread count current. The three callbacks may be empty; each is tested
// before it is called.
AssistantSheet::AssistantSheet(std::shared_ptr<AppServices> services, std::function<void(const std::string&)> onNavigateToTask,
                               std::function<void(const std::string&)> onNavigateToAgreement,
                               std::function<void()> onNavigateToAvailability)
    : viewModel([services] { return AssistantViewModel::make(services); }),
      onNavigateToTask(std::move(onNavigateToTask)),
      onNavigateToAgreement(std::move(onNavigateToAgreement)),
      onNavigateToAvailability(std::move(onNavigateToAvailability)) {}

// Builds one equal-width button per tab, in the order allCases() gives. The active tab is read
// once, so a single button at most is drawn as selected. A tap only calls setTab; the load follows
// from the changed key in body.
View AssistantSheet::tabBar() {
    auto c = controller.shared();
    const AssistantTab active = *c->activeTab;
    std::vector<View> buttons;
    for (AssistantTab tab : AssistantTab::allCases()) {
        const bool selected = tab == active;
        const Color tint = selected ? tundoPrimary() : tundoInkSoft();
        View label = VStack({.spacing = 4}, {SystemImage(tab.systemImage()).font(Font::system(18)), Text(tab.title()).font(Font::caption2)})
                         .foregroundStyle(tint)
                         .padding(Edges::vertical, 8)
                         .frame({.maxWidth = infinity})
                         .overlay(when(selected, [] { return View(Rectangle().fill(tundoPrimary())).frame({.height = 3}); }),
                                  Alignment::bottom);
        // The plain style leaves the tint as the only colouring, and the selected trait tells a
        // screen reader what the tint and the underline show to the eye.
        buttons.push_back(Button(label, [c, tab] { c->setTab(tab); })
                              .buttonStyle(ButtonStyle::plain)
                              .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none));
    }
    return HStack({.spacing = 0}, std::move(buttons)).background(tundoSurface()).accessibilityAddTraits(AccessibilityTraits::isTabBar);
}

// An open conversation takes precedence over the active tab, which stays set underneath and is
// shown again after the pop.
View AssistantSheet::content(const std::shared_ptr<AssistantViewModel>& vm) {
    auto c = controller.shared();
    if (const auto& drill = *c->drill) {
        // The pane's callback holds the model weakly, so the pane does not prolong its life. If
        // the model is gone the callback does nothing; otherwise the spawned task takes a strong
        // reference until the count is refreshed.
        std::weak_ptr<AssistantViewModel> hub = vm;
        return ChatsThreadPane(drill->conversationId, [hub] {
            if (auto model = hub.lock()) spawn([model] { return model->refreshUnreadCount(); });
        });
    }
    auto toTask = onNavigateToTask;
    auto toAgreement = onNavigateToAgreement;
    auto toAvailability = onNavigateToAvailability;
    // Shared by the bids and requests tabs. It closes the hub before asking for the task, and
    // captures copies so that it does not depend on this component still existing when the tap
    // comes.
    auto openTask = [c, toTask](const std::string& id) {
        c->close();
        if (toTask) toTask(id);
    };
    switch (AssistantTab::Value(*c->activeTab)) {
        case AssistantTab::chats: return ChatsTab{};
        case AssistantTab::schedule:
            return ScheduleTab(
                [c, toTask, toAgreement](const std::optional<std::string>& agreementId, const std::optional<std::string>& taskId) {
                    c->close();
                    // The agreement wins when a booking carries both ids: agreement A with task T
                    // opens A, no agreement with task T opens T, and neither sets the notice.
                    if (agreementId) {
                        if (toAgreement) toAgreement(*agreementId);
                    } else if (taskId) {
                        if (toTask) toTask(*taskId);
                    } else {
                        c->flashMessage = L("assistant.booking_missing_reference", "Couldn't open this booking \u2014 missing reference.").resolve();
                    }
                },
                [c, toAvailability] {
                    c->close();
                    if (toAvailability) toAvailability();
                });
        case AssistantTab::jobs:
            return JobsTab([c, toAgreement](const std::string& id) {
                c->close();
                if (toAgreement) toAgreement(id);
            });
        case AssistantTab::bids: return BidListTab(openTask);
        case AssistantTab::requests: return TaskListTab(TaskListTab::Kind::requests, openTask);
    }
    // Reached only if the tab's value matches none of the cases above; the view is then empty.
    return View();
}

View AssistantSheet::body() {
    auto c = controller.shared();
    auto vm = viewModel.shared();
    // Drill and flash are copied once, so the toolbar, the tab bar, the title and the load key
    // below all describe the same moment.
    const auto drill = *c->drill;
    const auto flash = *c->flashMessage;
    std::vector<ToolbarItem> items;
    if (drill)
        items.push_back({ToolbarPlacement::topBarLeading,
                         Button(SystemImage("chevron.left"), [c] { c->popThread(); })
                             .accessibilityLabel(L("assistant.back_label", "Back to conversations"))});
    items.push_back({ToolbarPlacement::topBarTrailing, Button(L("common.done", "Done"), [c] { c->close(); })});

    View root = VStack({.spacing = 0},
                       {when(!drill, [this] { return VStack({.spacing = 0}, {tabBar(), Divider()}); }),
                        when(flash.has_value(),
                             [&] {
                                 return Text(*flash)
                                     .font(Font::footnote)
                                     .foregroundStyle(tundoError())
                                     .padding(EdgeInsets{6, 12, 6, 12})
                                     .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                                     .background(tundoError().opacity(0.08));
                             }),
                        content(vm).frame({.maxWidth = infinity, .maxHeight = infinity})})
                    .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                    .toolbar(std::move(items));
    // In a conversation Escape goes back to the list, as its back button does.
    if (drill) root = root.onExitCommand([c] { c->popThread(); });
    // The other person's name is optional even inside a conversation; without it the title stays
    // the general one.
    root = drill && drill->otherName ? root.navigationTitle(*drill->otherName) : root.navigationTitle(L("assistant.title", "Assistant"));
    const TabReloadKey key{AssistantTab::Value(*c->activeTab), drill.has_value()};
    return NavigationStack(root).environmentObject(vm).task(key, [vm, key] { return loadTab(vm, key); });
}

} // namespace tundo
