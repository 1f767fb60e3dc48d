#include "Tundo/App/ShellSeams.h"

#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Chat/DraftStore.h"

#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

platform::ui::View notificationCenterSheet(std::shared_ptr<AppServices>,
                                           std::shared_ptr<NotificationCenterViewModel> viewModel,
                                           std::function<void(const Route&)>) {
    auto model = viewModel;
    return NavigationStack(VStack({.spacing = 12},
                                  {SystemImage("bell").font(Font::largeTitle).foregroundColor(tundoInkMuted()),
                                   Text(L("route_placeholder.message", "This screen is not available yet."))
                                       .foregroundColor(tundoInk())})
                               .frame({.maxWidth = infinity, .maxHeight = infinity})
                               .background(tundoBg())
                               .navigationTitle(L("notifications.title", "Notifications"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({{ToolbarPlacement::topBarLeading,
                                          Button(L("common.done", "Done"), [model] { model->isPresented = false; })}}));
}

platform::ui::View assistantFloatingButton() { return View(AssistantFAB{}); }

void clearChatDrafts() { DraftStore::shared().clearAll(); }

} // namespace tundo
