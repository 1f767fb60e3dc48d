/*
 * Lays out one conversation full screen: the thread area, a typing line while the peer types, and
 * the composer, stacked without gaps. The state lives in a ChatThreadModel that the screen owns; a
 * render reads its published values and user actions go back to it. The first render attaches the
 * services, the view's task then runs open(), which loads the thread and starts the loops, and
 * disappearing runs close(). Scrolling follows the number of messages: a change asks the model for
 * a target, and the list moves if there is one.
 */
#include "Tundo/Chat/ChatView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Chat/ChatBubble.h"
#include "Tundo/Chat/ChatThreadModel.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

using Model = std::shared_ptr<ChatThreadModel>;

// The screen of one conversation; ChatView gives it the conversation's
// identity, so that another conversation gets a thread of its own.
struct ChatThreadScreen : Component {
    EnvironmentObject<AppServices> services;
    Environment<AssistantClearanceKey> assistantClearance;
    StateObject<ChatThreadModel> model;
    FocusState<bool> composerFocused;

    // The factory captures the id by value, because it may run after the constructor's argument is
    // gone.
    explicit ChatThreadScreen(std::string conversationId)
        : model([conversationId] { return std::make_shared<ChatThreadModel>(ChatThreadModel::Host::fullScreen, conversationId); }) {}

    View body() override {
        auto m = model.shared();
        // The model needs its services before open() or any action runs. The body runs again on
        // each redraw, so the check keeps this to one attach per model.
        if (!m->isAttached()) m->attach(services.shared());
        // The alert has no flag of its own: it is up exactly while sendError holds a text. Closing
        // it has to clear that text, or the next render would bring the alert back.
        Binding<bool> alertShown([m] { return m->sendError->has_value(); },
                                 [m](const bool& shown) {
                                     if (!shown) m->sendError = std::nullopt;
                                 });
        // The composer ends the thread above the assistant button.
        View screen = VStack({.spacing = 0}, {threadArea(m), when(*m->isPeerTyping, [] { return typingIndicator(); }), composer(m)})
                          .scrollContentBottomMargin(0)
                          .background(tundoSurfaceVariant())
                          .ignoresSafeArea()
                          .task(m->conversationId, [m] { return m->open(); })
                          .onDisappear([m] { m->close(); })
                          .alert(Text(LKey("chat.send_failed_title")), alertShown,
                                 {Button(L("common.ok", "OK"), [m] { m->sendError = std::nullopt; }, ButtonRole::cancel)},
                                 Text(m->sendError->value_or("")));
        return tundoToolbar(screen, LKey("chat.title"));
    }

    // Picks one view for the model's area. The first three cases return on their own and fill the
    // space, which keeps the composer at the bottom edge; messages falls out of the switch to the
    // list below.
    View threadArea(const Model& m) {
        auto retry = [this, m] { runTask([m] { return m->refresh(); }); };
        const FrameOptions fill{.maxWidth = infinity, .maxHeight = infinity};
        switch (m->area()) {
            case ChatThreadModel::Area::error: return View(TundoErrorState(m->loadError->value_or(""), retry)).frame(fill);
            case ChatThreadModel::Area::loading: return View(TundoLoadingState()).frame(fill);
            case ChatThreadModel::Area::empty:
                return View(TundoEmptyState{.icon = "bubble.left.and.bubble.right",
                                            .title = LKey("chat.empty.title"),
                                            .subtitle = LKey("chat.empty.subtitle")})
                    .frame(fill);
            case ChatThreadModel::Area::messages: break;
        }
        // A load error can coexist with messages already loaded. The list then stays and the
        // banner above it offers the same retry as the full error view.
        return VStack({.spacing = 0}, {when(m->loadError->has_value(), [&] { return View(StaleThreadBanner{retry}); }), messagesList(m)});
    }

    // Asking takes the target, so call this once per change of the count. Without a target, as
    // when the user has scrolled up to read and a message of the other person's comes in, the list
    // stays where it is.
    static void scrollToEnd(const Model& m, const ScrollViewProxy& proxy) {
        if (auto target = m->takeScrollTarget()) proxy.scrollTo(*target, UnitPoint::bottom);
    }

    static View messagesList(const Model& m) {
        return ScrollViewReader([m](ScrollViewProxy proxy) {
            // Rows are keyed by message id and read the model's shared copy, so a redraw caused by
            // typing or a draft change does not copy the messages.
            return ScrollView(Axis::vertical,
                              LazyVStack({.spacing = 8}, {ForEach(m->shownMessages(), &MessageDocument::id,
                                                                  keptRows([m](const MessageDocument& message) {
                                                                      return ChatBubble{message, m->isMine(message), m->senderName(message)};
                                                                  }))})
                                  .modifier(TundoPageGutter{})
                                  .padding(Edges::vertical, 12))
                .defaultScrollAnchor(UnitPoint::bottom)
                .onScrollGeometryChange([m](const ScrollGeometry& geometry) { m->scrollGeometryChanged(geometry); })
                .onAppear([m, proxy] { scrollToEnd(m, proxy); })
                .onChange(m->messages->size(), [m, proxy] { scrollToEnd(m, proxy); });
        });
    }

    static View typingIndicator() {
        return HStack({.spacing = 6}, {SystemImage("ellipsis.bubble").accessibilityHidden(),
                                       Text(LKey("chat.typing_indicator")).font(Font::caption), Spacer()})
            .foregroundStyle(tundoInkMuted())
            .modifier(TundoPageGutter{})
            .padding(Edges::vertical, 4)
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .accessibilityElement(AccessibilityChildBehavior::combine)
            .accessibilityLabel(LKey("chat.typing_indicator"));
    }

    View composer(const Model& m) {
        const bool sending = *m->isSending;
        // Return in the composer sends, as the button does (Shift+Return breaks the line).
        auto send = [this, m] {
            // Return reaches this without passing the button's disabled state, so canSend() is
            // checked here too; blanks or a send in flight end it. The task holds the model and
            // the focus binding by value, as it outlives this render.
            if (m->canSend()) runTask([m, focused = composerFocused.binding()] { return ChatThreadModel::sendThenFocus(m, focused); });
        };
        // The trailing padding adds only what the assistant button needs beyond the page gutter.
        // With a gutter of 16, a clearance of 72 would add 56, and a clearance of 10 would add 0
        // rather than a negative amount.
        return HStack({.spacing = 8},
                      {TextField(LKey("chat.message_placeholder"), bind(m, &ChatThreadModel::draft), Axis::vertical)
                           .lineLimit(1, 4)
                           .textFieldStyle(TextFieldStyle::roundedBorder)
                           .focused(composerFocused.binding())
                           .submitLabel(SubmitLabel::send)
                           .onSubmit(send)
                           .disabled(sending),
                       Button(sending ? ProgressView() : SystemImage("paperplane.fill"), send)
                           .accessibilityLabel(LKey("chat.send_message"))
                           .disabled(!m->canSend())})
            .modifier(TundoPageGutter{})
            .padding(Edges::trailing, std::max(0.0, assistantClearance.get() - TundoSpacing::pageGutter))
            .padding(Edges::vertical, 12)
            .background(tundoSurface());
    }
};

} // namespace

View ChatView::body() { return View(ChatThreadScreen(conversationId)).id(conversationId); }

} // namespace tundo
