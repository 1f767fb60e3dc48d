/*
 * Lays out the full-tab placeholders and the stale-data banner from the texts they are given.
 * Nothing here loads or keeps state; a retry goes straight to the caller's callback.
 */
#include "Tundo/Assistant/AssistantStates.h"

#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// The unbounded frame makes the block take the whole tab, so its content sits in the middle
// instead of at the top.
View AssistantEmptyState::body() const {
    return VStack({.spacing = 12},
                  {SystemImage(systemImage).font(Font::system(42)).foregroundStyle(tundoInkSoft()),
                   Text(title).font(Font::headline),
                   Text(subtitle)
                       .font(Font::subheadline)
                       .foregroundStyle(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center)})
        .padding(32)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

View AssistantErrorState::body() const {
    return VStack({.spacing = 12},
                  {SystemImage("exclamationmark.triangle").font(Font::system(36)).foregroundStyle(tundoWarning()),
                   Text(message).font(Font::subheadline).multilineTextAlignment(TextAlignment::center),
                   Button(L("common.retry", "Retry"), onRetry).buttonStyle(ButtonStyle::bordered)})
        .padding(32)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// Takes the full width but only its own height, leaving the rest to the list below. The icon is
// hidden from accessibility because the bold line already says what it means.
View AssistantStaleBanner::body() const {
    return HStack({SystemImage("exclamationmark.triangle.fill").accessibilityHidden(),
                   VStack({.alignment = HorizontalAlignment::leading},
                          {Text(L("assistant.stale_data", "Couldn't refresh — showing saved data.")).font(Font::caption.bold()),
                           Text(message).font(Font::caption2)}),
                   Spacer()})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(tundoError().opacity(0.12))
        .foregroundStyle(tundoError());
}

// The two spacers share the leftover height equally, which centres the spinner vertically.
View assistantCenteredProgress() {
    return VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
}

} // namespace tundo
