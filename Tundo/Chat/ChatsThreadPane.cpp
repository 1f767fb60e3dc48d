/*
 * Shows one conversation inside the assistant's hub, with a model in its pane form and a photo
 * picker beside the text composer. Each render hands the model the current unread callback and a
 * function that refreshes the hub, so a mark-read can reach both. The services are attached during
 * the first render, the view's task then runs open(), and disappearing runs close(). Typed text
 * leaves through sendThenFocus(), a picked photo through the model's pick().
 */
#include "Tundo/Chat/ChatsThreadPane.h"

#include "Platform/Files/FileChooserView.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantStates.h"
#include "Tundo/Assistant/AssistantViewModel.h"
#include "Tundo/Chat/ChatBubble.h"
#include "Tundo/Chat/ChatThreadModel.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

using Model = std::shared_ptr<ChatThreadModel>;

// Not a capturing coroutine: the model replaces its function on every render.
Task<void> refreshHub(std::weak_ptr<AssistantViewModel> hub) {
    // The weak pointer is a parameter by value, so the coroutine keeps its own copy. Locking it
    // holds the hub for the length of the refresh; if the hub is already gone, the task ends
    // without doing anything.
    if (auto vm = hub.lock()) co_await vm->refreshUnreadCount();
}

// The pane's content for one conversation. It needs both the services and the hub's view model in
// the environment, and the model it owns lives as long as the view's identity, which the body at
// the end of the file ties to the conversation id.
struct PaneScreen : Component {
    EnvironmentObject<AppServices> services;
    EnvironmentObject<AssistantViewModel> viewModel;
    StateObject<ChatThreadModel> model;
    FocusState<bool> composerFocused;
    // Kept here only to be handed to the model on each render.
    std::function<void()> onUnreadChanged;

    PaneScreen(std::string conversationId, std::function<void()> onUnreadChanged)
        : model([conversationId] { return std::make_shared<ChatThreadModel>(ChatThreadModel::Host::pane, conversationId); }),
          onUnreadChanged(std::move(onUnreadChanged)) {}

    View body() override {
        auto m = model.shared();
        if (!m->isAttached()) m->attach(services.shared());
        // Set on every render, not just at the attach: the model outlives a single render, and the
        // parent may pass a new callback later. Both functions must be in place before open()
        // marks the thread read.
        m->onUnreadChanged = onUnreadChanged;
        // Held weakly so that the model's function does not keep the hub alive after the sheet has
        // let it go.
        std::weak_ptr<AssistantViewModel> hub = viewModel.shared();
        m->refreshUnreadCount = [hub] { return refreshHub(hub); };
        // Derived from sendError, so dismissing the alert must clear the text; otherwise it would
        // show again at the next render.
        Binding<bool> alertShown([m] { return m->sendError->has_value(); },
                                 [m](const bool& shown) {
                                     if (!shown) m->sendError = std::nullopt;
                                 });
        return VStack({.spacing = 0}, {threadArea(m), when(*m->isPeerTyping, [] { return typingLine(); }), composer(m)})
            .scrollContentBottomMargin(0)
            .task(m->conversationId, [m] { return m->open(); })
            .onDisappear([m] { m->close(); })
            .alert(Text(L("assistant.send_failed_title", "Send failed")), alertShown,
                   {Button(L("common.ok", "OK"), [m] { m->sendError = std::nullopt; }, ButtonRole::cancel)},
                   Text(m->sendError->value_or("")));
    }

    // Loading and empty share one placeholder here, so a first load shows no spinner, unlike the
    // full screen. Error replaces the whole area, while messages leaves the switch and goes on to
    // the list.
    View threadArea(const Model& m) {
        auto retry = [this, m] { runTask([m] { return m->refresh(); }); };
        switch (m->area()) {
            case ChatThreadModel::Area::error:
                return View(AssistantErrorState{m->loadError->value_or(""), retry})
                    .background(Color::systemGroupedBackground)
                    .ignoresSafeArea();
            case ChatThreadModel::Area::loading:
            case ChatThreadModel::Area::empty:
                return View(AssistantEmptyState{"bubble.left.and.bubble.right",
                                                L("assistant.thread_empty_title", "No messages yet").resolve(),
                                                L("assistant.thread_empty_subtitle", "Send the first message to start the conversation.")
                                                    .resolve()})
                    .background(Color::systemGroupedBackground)
                    .ignoresSafeArea();
            case ChatThreadModel::Area::messages: break;
        }
        // The banner appears when a refresh failed but earlier messages are still there to show.
        // It passes its own wording, where the full screen uses the banner's default.
        return VStack({.spacing = 0},
                      {when(m->loadError->has_value(),
                            [&] {
                                return View(StaleThreadBanner{
                                    retry, L("assistant.thread_stale", "Connection lost. Showing the last messages we have.")});
                            }),
                       messagesList(m)});
    }

    // Taking the target uses it up, so a second call for the same count should not be expected to
    // scroll again. No target means the user's position is left alone.
    static void scrollToEnd(const Model& m, const ScrollViewProxy& proxy) {
        if (auto target = m->takeScrollTarget()) proxy.scrollTo(*target, UnitPoint::bottom);
    }

    static View messagesList(const Model& m) {
        return ScrollViewReader([m](ScrollViewProxy proxy) {
            // The list is anchored at the bottom, so a thread opens at its newest messages. The
            // geometry reports feed the model's near-the-end state, which decides whether a later
            // arrival may move the list.
            return ScrollView(Axis::vertical,
                              LazyVStack({.spacing = 8}, {ForEach(m->shownMessages(), &MessageDocument::id,
                                                                  keptRows([m](const MessageDocument& message) {
                                                                      return Bubble{message, m->isMine(message), m->senderName(message)};
                                                                  }))})
                                  .padding(EdgeInsets{12, 16, 12, 16}))
                .background(Color::systemGroupedBackground)
                .ignoresSafeArea()
                .onScrollGeometryChange([m](const ScrollGeometry& geometry) { m->scrollGeometryChanged(geometry); })
                .onAppear([m, proxy] { scrollToEnd(m, proxy); })
                .onChange(m->messages->size(), [m, proxy] { scrollToEnd(m, proxy); });
        });
    }

    static View typingLine() {
        return HStack({Text(L("assistant.thread_typing", "Typing\u2026")).font(Font::caption).foregroundStyle(tundoInkMuted()), Spacer()})
            .padding(EdgeInsets{0, 16, 4, 16});
    }

    View composer(const Model& m) {
        const bool sending = *m->isSending;
        // Return in the composer sends, as the button does (Shift+Return breaks the line).
        auto send = [this, m] {
            // The text field can submit while the button is disabled, so the condition is tested
            // again here. Model and focus binding are captured by value because the task runs on
            // after this render.
            if (m->canSend()) runTask([m, focused = composerFocused.binding()] { return ChatThreadModel::sendThenFocus(m, focused); });
        };
        const bool uploading = *m->isUploading;
        // The picker works with a list, the model with at most one item, so this translates: no
        // item becomes an empty list and one item a list of one. On the way back the first entry
        // counts, and an empty list clears the choice.
        Binding<std::vector<PhotoPickerItem>> picked(
            [m] { return m->pickedItem->has_value() ? std::vector<PhotoPickerItem>{**m->pickedItem} : std::vector<PhotoPickerItem>{}; },
            [m](const std::vector<PhotoPickerItem>& items) {
                m->pick(items.empty() ? std::nullopt : std::optional<PhotoPickerItem>(items.front()));
            });
        // A send or an upload disables the picker, so a second photo cannot be chosen meanwhile.
        // The text field is disabled by a send alone: during an upload the user can go on typing.
        return HStack({.spacing = 8},
                      {platform::files::PhotosPicker(picked, 1, PhotosPickerFilter::images, uploading ? ProgressView() : SystemImage("photo"))
                           .accessibilityLabel(L("chat.attach_photo", "Attach photo"))
                           .disabled(sending || uploading),
                       TextField(L("assistant.message_placeholder", "Message"), bind(m, &ChatThreadModel::draft), Axis::vertical)
                           .lineLimit(1, 4)
                           .textFieldStyle(TextFieldStyle::roundedBorder)
                           .focused(composerFocused.binding())
                           .submitLabel(SubmitLabel::send)
                           .onSubmit(send)
                           .disabled(sending),
                       Button(sending ? ProgressView() : SystemImage("paperplane.fill"), send)
                           .accessibilityLabel(L("chat.send_label", "Send message"))
                           .disabled(!m->canSend())})
            .padding(12)
            .background(Color::systemBackground)
            .ignoresSafeArea();
    }
};

} // namespace

View ChatsThreadPane::body() { return View(PaneScreen(conversationId, onUnreadChanged)).id(conversationId); }

} // namespace tundo
