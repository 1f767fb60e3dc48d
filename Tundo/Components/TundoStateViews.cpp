/*
 * Builds the loading, empty, error and list-section views from the values each struct holds,
 * leaving out optional parts that have no value. The empty and error views share one badge, and
 * the two Retry buttons share one title. The full-size views pass their plain callbacks straight
 * to a button, while the list section has to start an asynchronous retry from its tap handler.
 */
#include "Tundo/Components/TundoStateViews.h"

#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The symbol is hidden from accessibility because the text next to the badge already carries the
// meaning.
View badge(const std::string& symbol, const Color& fill, const Color& symbolColor) {
    return ZStack({Circle().fill(fill).frame({.width = 72, .height = 72}),
                   SystemImage(symbol).font(Font::title2).foregroundStyle(symbolColor).accessibilityHidden()});
}

LocalizedString retryTitle() { return L("common.retry", "Retry"); }

} // namespace

View TundoLoadingState::body() const {
    // An empty caption counts as none, since an empty text would still take up its place and
    // spacing in the stack.
    const bool captioned = title && !title->empty();
    return VStack({.spacing = 10},
                  {ProgressView(), when(captioned, [this] {
                       return Text(*title).font(Font::callout).foregroundStyle(tundoInkSoft());
                   })})
        .frame({.maxWidth = infinity, .minHeight = 200})
        .padding(Edges::vertical, 40);
}

View TundoEmptyState::body() const {
    // One shape both clips the gradient and draws the border, so the corners coincide. The inner
    // frame caps the card at 360 points; the outer one takes the full width around it.
    const ShapeValue card = RoundedRectangle(16, RoundedCornerStyle::continuous);
    return VStack({.spacing = 14},
                  {badge(icon, tundoPrimary(), tundoOnPrimary()),
                   Text(title).font(Font::headline).multilineTextAlignment(TextAlignment::center),
                   when(subtitle.has_value(), [this] {
                       return Text(*subtitle)
                           .font(Font::callout)
                           .foregroundStyle(tundoInkMuted())
                           .multilineTextAlignment(TextAlignment::center);
                   }),
                   when(actionLabel && onAction, [this] {
                       return Button(*actionLabel, onAction).buttonStyle(ButtonStyle::borderedProminent).padding(Edges::top, 4);
                   })})
        .frame({.maxWidth = 360})
        .padding(Edges::horizontal, 18)
        .padding(Edges::vertical, 22)
        .background(LinearGradient::of({tundoSurface(), tundoPrimary().opacity(0.1)}, UnitPoint::topLeading,
                                       UnitPoint::bottomTrailing))
        .clipShape(card)
        .overlay(card.strokeBorder(tundoBorder(), 1))
        .frame({.maxWidth = infinity})
        .padding(16);
}

// An empty onRetry drops the button, because calling an empty std::function throws
// std::bad_function_call.
View TundoErrorState::body() const {
    return VStack({.spacing = 12},
                  {badge("exclamationmark.triangle", tundoError().opacity(0.1), tundoError()),
                   Text(message).font(Font::callout).foregroundStyle(tundoError()).multilineTextAlignment(TextAlignment::center),
                   when(static_cast<bool>(onRetry),
                        [this] { return Button(retryTitle(), onRetry).buttonStyle(ButtonStyle::bordered); })})
        .frame({.maxWidth = infinity})
        .padding(24);
}

// Loading is tested first, so an error left over from the last attempt stays hidden while a retry
// runs and shows again if the caller has not cleared it by the end.
View TundoListStateSection::body() const {
    if (isLoading) return Section({ProgressView().frame({.maxWidth = infinity})});
    if (errorMessage) {
        // Copied so that the button's closures own the callable; this view value may be gone by
        // the time of the tap.
        auto again = retry;
        return Section({VStack({.spacing = 10},
                               {SystemImage("exclamationmark.triangle")
                                    .font(Font::title2)
                                    .foregroundStyle(tundoInkMuted())
                                    .accessibilityLabel(L("common.error", "Error")),
                                Text(*errorMessage).foregroundStyle(tundoInkSoft()).multilineTextAlignment(TextAlignment::center),
                                when(static_cast<bool>(again), [again] {
                                    // The tap handler is an ordinary function and cannot co_await,
                                    // so it spawns the task.
                                    return Button(retryTitle(), [again] { spawn([again] { return again(); }); })
                                        .buttonStyle(ButtonStyle::borderedProminent)
                                        .tint(tundoPrimary());
                                })})
                            .frame({.maxWidth = infinity})
                            .padding(Edges::vertical, 12)});
    }
    return Section({Text(emptyText).foregroundStyle(tundoInkSoft())});
}

} // namespace tundo
