// The home screen's frame: the full-screen error or the scrolling page, the
// order of its sections, the branded bar and what starts a load.

#include "Tundo/Home/HomeView.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Email/EmailSummaryCard.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Posted by the neighbourhood picker when the active neighbourhood is set or left.
constexpr const char* kNeighborhoodChanged = "tundoNeighborhoodChanged";

// A pull to refresh keeps the screen alive until its load returns.
platform::Task<void> loadKeepingAlive(std::shared_ptr<ComponentBase> keep, HomeView* home) { co_await home->load(); }

// Sets 12 between the elements of one section, while scrollingContent sets 24 between sections, so
// a title stays visibly closer to its own content.
View column(std::vector<View> elements) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(elements));
}

} // namespace

View HomeView::body() { return homeContent(); }

std::vector<View> HomeView::homeToolbarTrailing() { return {locationToolbarPill()}; }

View HomeView::homeContent() {
    // All five loaded lists have to be empty. Categories and helper tools do not count, because
    // they appear whatever the load brings.
    const bool nothingToShow = recentTasks->empty() && nearbyTasks->empty() && activeItems->empty() && topHelpers->empty() &&
                               communityPreview->empty();
    // The loading test matters on a retry: once isLoading is set, the scrolling page takes over
    // and shows its loading state in place of the old full-screen error. With even one list
    // filled, the error appears as a card above the content instead.
    if (errorMessage->has_value() && nothingToShow && !*isLoading)
        return tundoBrandedToolbar(fullScreenError(), homeToolbarTrailing());
    return tundoBrandedToolbar(scrollingContent(), homeToolbarTrailing());
}

// Requires an error message, since the text below dereferences it unchecked; homeContent tests for
// it first.
View HomeView::fullScreenError() {
    return VStack({.alignment = HorizontalAlignment::center, .spacing = 16},
                  {SystemImage("exclamationmark.triangle.fill")
                       .font(Font::system(48))
                       .foregroundStyle(tundoWarning())
                       .accessibilityLabel(L("common.error", "Error")),
                   Text(L("home.error_title", "Couldn't load Home")).font(Font::title3).bold(),
                   Text(**errorMessage)
                       .font(Font::subheadline)
                       .foregroundStyle(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center)
                       .padding(Edges::horizontal, 32),
                   Button(L("common.retry", "Retry"), [this] { startLoad(); }).buttonStyle(ButtonStyle::borderedProminent)})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(tundoSurfaceVariant())
        .ignoresSafeArea();
}

View HomeView::scrollingContent() {
    // An empty label counts as no neighbourhood. The banner waits for the load to end, because a
    // label may still arrive until then.
    const bool showNudge = !*isLoading && (!localContextLabel->has_value() || (*localContextLabel)->empty()) && !*nudgeDismissed;
    // Looks at the recent and active tasks alone. A reload with either of them filled keeps the
    // old sections on screen instead of replacing them with the loading state.
    const bool loadingFirst = *isLoading && recentTasks->empty() && activeItems->empty();
    View sections;
    if (loadingFirst) {
        sections = TundoLoadingState();
    } else {
        // The order here is the order on the page. Sections under a condition disappear when they
        // have nothing to show; the top helpers stay and explain an empty list themselves.
        sections = VStack({.alignment = HorizontalAlignment::leading, .spacing = 24},
                          {when(!activeItems->empty(), [&] { return column({activeSection()}); }),
                           when(*communityShouldShow, [&] { return column(communityPreviewSection()); }),
                           when(!recentTasks->empty(), [&] { return column({availableTasksCarousel()}); }),
                           column(categoriesSection()), column(helperToolsSection()), column(topHelpersSection()),
                           when(!nearbyTasks->empty(), [&] { return column(nearbyTasksSection()); })});
    }
    // The hero and email cards sit outside the sections, so they stay visible during a first load.
    View page = VStack({.alignment = HorizontalAlignment::leading, .spacing = 24},
                       {when(errorMessage->has_value(), [&] { return errorCard(**errorMessage).padding(Edges::horizontal, gutter); }),
                        when(showNudge, [&] { return neighborhoodNudgeBanner().padding(Edges::horizontal, gutter); }),
                        heroCard().padding(Edges::horizontal, gutter),
                        View(EmailSummaryCard{*emailUnreadCount, *emailMessages}).padding(Edges::horizontal, gutter),
                        sections})
                    .padding(Edges::vertical, 12);
    // Appearing, the timer and a neighbourhood change all go through startLoad. Only the pull
    // awaits load itself, so its task ends when the load does; the shared pointer it carries keeps
    // the plain this valid until then.
    return ScrollView(Axis::vertical, page, true)
        .background(tundoSurfaceVariant())
        .refreshable([this] { return loadKeepingAlive(keepAlive(), this); })
        .onAppear([this] { startLoad(); })
        .onReceiveTimer(autoRefreshInterval, [this] { startLoad(); })
        .onReceiveNotification(kNeighborhoodChanged, [this](const platform::Notification&) { startLoad(); });
}

} // namespace tundo
