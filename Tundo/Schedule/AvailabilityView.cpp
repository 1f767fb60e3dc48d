/*
 * Builds the editor screen from the model's state and sends each edit back through the model's
 * setters, which decide whether and when to save. The body shows either a spinner or the stack of
 * cards, starts the load when the screen appears, and wraps the result in the override sheets and
 * the toolbar. The cards hold no state of their own; they receive the shared model and capture it
 * in their bindings and actions. The model needs its services before the load runs, so the body
 * hands them over first.
 */
#include "Tundo/Schedule/AvailabilityView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

View AvailabilityView::body() {
    auto m = model.shared();
    // load reads the API through this pointer, so it has to be set before the task below or Retry
    // can run. Later passes through the body leave it as it is.
    if (!m->services) m->services = services.shared();

    View content;
    // While loading there are no controls on the screen, so nothing can be edited that the answer
    // would then overwrite.
    if (*m->isLoading) {
        content = ProgressView().frame({.maxWidth = infinity}).padding(Edges::vertical, 60);
    } else {
        content = VStack({.alignment = HorizontalAlignment::leading, .spacing = 14},
                         {saveStatusBar(m),
                          when(!*m->hasLoaded,
                               [&] {
                                   // Shown as long as no load has succeeded. Until then
                                   // scheduleSave refuses to save, so a new load is the way to
                                   // make the cards take effect.
                                   return Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->load(); }); })
                                       .buttonStyle(ButtonStyle::bordered);
                               }),
                          when(m->conflictMessage->has_value(),
                               [&] { return Text(m->conflictMessage->value_or("")).font(Font::caption).foregroundColor(tundoInkSoft()); }),
                          helperModeSection(m), listingAreaSection(m), statusSection(m), weeklyHoursSection(m), overridesSection(m),
                          distanceSection(m), responseSection(m), instantBookSection(m),
                          when(*m->saveStatus == SaveStatus::error && m->errorMessage->has_value(), [&] {
                              // Both conditions are needed: a failed load also fills errorMessage
                              // but leaves saveStatus alone, and then Retry is what speaks for it.
                              return Text(m->errorMessage->value_or("")).font(Font::caption).foregroundColor(tundoError());
                          })})
                      .padding(16);
    }
    // The appearance task sits on the scroll view, which stays whatever it shows.
    View screen = tundoDismissKeyboardOnScroll(ScrollView(Axis::vertical, content))
                      .background(tundoSurfaceVariant())
                      .ignoresSafeArea()
                      .task([m]() -> Task<void> { co_await m->load(); });
    // The sheets hang on the whole screen rather than on the cards, so they do not depend on which
    // content is showing.
    return tundoToolbar(overrideSheets(screen, m), L("settings.availability", "Availability"));
}

View AvailabilityView::saveStatusBar(const Model& m) {
    switch (*m->saveStatus) {
    // A blank text of the same font holds the line's height, so the cards do not jump when a
    // status appears or fades.
    case SaveStatus::idle: return Text(" ").font(Font::caption);
    case SaveStatus::saving: return Text(L("common.saving", "Saving\u2026")).font(Font::caption).foregroundColor(tundoInkSoft());
    case SaveStatus::saved: return Text(L("common.saved", "Saved")).font(Font::caption).foregroundColor(tundoSuccess());
    case SaveStatus::error: return Text(L("common.save_failed", "Save failed")).font(Font::caption).foregroundColor(tundoError());
    }
    // Reached only for a value outside the enumerators; every named state returns above.
    return View();
}

View AvailabilityView::helperModeSection(const Model& m) {
    // Unlike the other controls, this switch does not go through the autosave: setHelperMode sends
    // its own request at once, and a failure flips the switch back.
    Binding<bool> on([m] { return *m->helperMode; }, [m](const bool& value) { m->setHelperMode(value); });
    return HStack({.alignment = VerticalAlignment::center},
                  {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text(L("availability.helper_mode_title", "Helper Mode")).font(Font::headline).foregroundColor(tundoInk()),
                           Text(L("availability.helper_mode_body",
                                  "Turn this on to appear as a helper in your area. Neighbors will be able to find you on the community page."))
                               .font(Font::caption)
                               .foregroundColor(tundoInkSoft())})
                       .layoutPriority(1),
                   Spacer(), Toggle(L("availability.helper_mode_title", "Helper Mode"), on).labelsHidden().tint(tundoPrimary()).accessibilityIdentifier("availability.helper_mode_switch")})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

// The value is what the model stores and sends, while the label is only for display. Keeping them
// apart leaves the stored status independent of the language.
View AvailabilityView::statusChip(const Model& m, const std::string& value, const LocalizedString& label) {
    // Selection is derived by comparison, so a stored status other than the three offered leaves
    // every chip unselected.
    const bool selected = *m->status == value;
    const ShapeValue capsule = Capsule(RoundedCornerStyle::continuous);
    return Button(Text(label)
                      .font(Font::caption.bold())
                      .foregroundColor(selected ? tundoOnPrimary() : tundoInk())
                      .padding(Edges::horizontal, 14)
                      .padding(Edges::vertical, 8)
                      .background(ShapeStyle(selected ? tundoPrimary() : tundoSurface()), capsule)
                      .overlay(capsule.stroke(selected ? tundoPrimary() : tundoBorder(), 1)),
                  [m, value] { m->setStatus(value); })
        .buttonStyle(ButtonStyle::plain)
        .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
}

View AvailabilityView::statusSection(const Model& m) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("availability.status_title", "Status")).font(Font::headline).foregroundColor(tundoInk()),
                   HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                          {statusChip(m, "available", L("availability.status_available", "Available")),
                           statusChip(m, "busy", L("availability.status_busy", "Busy")),
                           statusChip(m, "away", L("availability.status_away", "Away"))})})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

} // namespace tundo
