/*
 * Draws the saved helpers screen from the published state of its model and turns taps into model
 * calls. body() hands the model its services, lets content() pick one of four displays, and wraps
 * the result with the load task, the removal alert and the toolbar. A card uses one helper key for
 * its profile links, menu and note editor. Removal takes two steps: the menu sets pendingRemoveId,
 * which opens the alert, and only the alert's button calls remove().
 */
#include "Tundo/Helpers/SavedHelpersView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// The image is asked for at 48 by 48, and the frame and clip are applied after both branches, so
// picture and fallback take the same space and a card does not shift when its picture arrives.
View savedHelperAvatar(const UserDocument& helper) {
    auto circle = [] { return View(Circle()).foregroundColor(tundoSurfaceVariant()); };
    View face;
    if (loadableImageURL(helper.photoUrl)) {
        // circle is captured by value because the phase callback can run after this function has
        // returned.
        face = DownsampledAsyncImage(helper.photoUrl, {48, 48}, [circle](const ImagePhase& phase) -> View {
            if (phase.kind == ImagePhase::Kind::success) return BitmapImage(phase.image).resizable().scaledToFill();
            return circle();
        });
    } else {
        face = circle();
    }
    return face.frame({.width = 48, .height = 48}).clipShape(Circle());
}

View SavedHelpersView::body() {
    auto m = model.shared();
    // Filled before content() and the load task, because load() uses services without a null
    // check. A model that already has services keeps them.
    if (!m->services) m->services = services.shared();
    // The alert has no flag of its own: it is shown while pendingRemoveId has a value, and
    // dismissing it clears the id. A write of true is ignored because it carries no helper key.
    Binding<bool> confirming([m] { return m->pendingRemoveId->has_value(); },
                             [m](const bool& shown) {
                                 if (!shown) m->pendingRemoveId = std::nullopt;
                             });
    View screen = content(m)
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                      .task([m]() -> Task<void> { co_await m->load(); }, TaskPriority::userInitiated)
                      .alert(Text(L("saved_helpers.remove_title", "Remove helper?")), confirming,
                             {Button(L("common.remove", "Remove"),
                                     [this, m] {
                                         // The key is copied into the task before the next line
                                         // clears pendingRemoveId, so the task does not depend on
                                         // the model still holding it.
                                         if (auto key = *m->pendingRemoveId) runTask([m, key = *key] { return m->remove(key); });
                                         m->pendingRemoveId = std::nullopt;
                                     },
                                     ButtonRole::destructive),
                              Button(L("saved_helpers.keep", "Keep"), [m] { m->pendingRemoveId = std::nullopt; }, ButtonRole::cancel)},
                             Text(L("saved_helpers.remove_message", "This helper will no longer appear in your saved list.")));
    return tundoToolbar(screen, L("saved_helpers.title", "Saved helpers"),
                        {NavigationLink(Route::preferredHelpers(), Text(L("saved_helpers.preferred", "Preferred")))});
}

View SavedHelpersView::content(const Model& m) {
    // A container that stays whatever it shows, so the task and the alert keep their place.
    View shown;
    // The spinner needs an empty list too, so a refresh keeps the cards on screen while it loads.
    if (*m->isLoading && m->helpers->empty()) {
        shown = ProgressView().padding(Edges::vertical, 60).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (m->helpers->empty() && m->errorMessage->has_value()) {
        // A failed load empties helpers, so a refresh that fails leads here as well. This case is
        // tested before the empty display, which would otherwise say that nothing is saved.
        shown = VStack({.spacing = 12},
                       {SystemImage("exclamationmark.triangle")
                            .font(Font::largeTitle)
                            .foregroundColor(tundoInkMuted())
                            .accessibilityLabel(L("common.error", "Error")),
                        Text(m->errorMessage->value_or("")).foregroundColor(tundoInkSoft()).multilineTextAlignment(TextAlignment::center),
                        Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->load(); }); })
                            .buttonStyle(ButtonStyle::borderedProminent)
                            .tint(tundoPrimary())})
                    .padding(40)
                    .frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (!m->helpers->empty()) {
        const auto& list = *m->helpers;
        std::vector<int> positions(list.size());
        // The rows are the places 0 to n-1, used both as index into the copied list and for the
        // fallback id: a third record without an id becomes "\x01#2", whose leading control
        // character keeps it apart from an id such as "#2".
        for (std::size_t i = 0; i < list.size(); ++i) positions[i] = int(i);
        // Cards are the records' ids; records without one are told apart by place.
        auto idOf = [&list](int i) { return list[i].id ? *list[i].id : "\x01#" + std::to_string(i); };
        // The two messages are independent, so the status of an earlier action and a newer error
        // can show together above the cards.
        shown = ScrollView(Axis::vertical,
                           LazyVStack({.spacing = 12},
                                      {when(m->statusMessage->has_value(),
                                            [&] { return Text(m->statusMessage->value_or("")).font(Font::caption).foregroundColor(tundoSuccess()); }),
                                       when(m->errorMessage->has_value(),
                                            [&] { return Text(m->errorMessage->value_or("")).font(Font::caption).foregroundColor(tundoError()); }),
                                       // The cards own a copy of the helpers, so that they are
                                       // made only near the view; `this` outlives them.
                                       ForEach(positions, idOf, keptRows([this, m, saved = std::make_shared<const std::vector<UserDocument>>(list)](int i) {
                                           // Copies of the row closure share one immutable vector,
                                           // so rows keep indexing the list they were built from
                                           // even after a reload replaces helpers.
                                           return savedCard(m, (*saved)[std::size_t(i)]);
                                       }))})
                               .padding(Edges::horizontal, 16)
                               .padding(Edges::vertical, 12),
                           true)
                    .refreshable([m]() -> Task<void> { co_await m->load(); });
    } else {
        shown = VStack({.spacing = 12},
                       {SystemImage("bookmark")
                            .font(Font::largeTitle)
                            .foregroundColor(tundoInkMuted())
                            .accessibilityLabel(L("saved_helpers.empty_label", "No saved helpers")),
                        Text(L("saved_helpers.empty_title", "No saved helpers yet")).font(Font::headline).foregroundColor(tundoInk()),
                        Text(L("saved_helpers.empty_body", "Save helpers you've worked with so you can find them again quickly."))
                            .font(Font::caption)
                            .foregroundColor(tundoInkSoft())
                            .multilineTextAlignment(TextAlignment::center)})
                    .padding(40)
                    .frame({.maxWidth = infinity, .maxHeight = infinity});
    }
    return ZStack({shown});
}

View SavedHelpersView::statsLine(const UserDocument& helper) {
    const auto& trust = helper.trust;
    // A missing trust record or rating counts as 0, as do the counts below, so the line keeps its
    // full form for a helper without any history.
    const std::string rating = HelperFormatting::oneDecimal(trust ? trust->avgRating.value_or(0) : 0);
    // The arguments fill the placeholders in order: rating, reviews, jobs, vouches. With 12
    // reviews, 30 jobs and 4 vouches the default text reads "(12 reviews) · 30 jobs · 4 vouches"
    // after the rating. Jobs come from the helper itself, the other figures from trust.
    return Text(L("saved_helpers.rating_summary", "%@ (%lld reviews) \u00B7 %lld jobs \u00B7 %lld vouches", rating,
                  trust ? trust->reviewCount.value_or(0) : 0, helper.jobsCompleted.value_or(0), trust ? trust->vouchCount.value_or(0) : 0))
        .font(Font::caption)
        .foregroundColor(tundoInkSoft());
}

View SavedHelpersView::optionsMenu(const Model& m, const std::string& key) {
    // note() treats an empty entry as none, so a helper whose editor was opened and left blank
    // still offers "Add note".
    const bool hasNote = m->note(key).has_value();
    // The actions copy key, because it refers to a string local to savedCard() that is gone by the
    // time the user taps. Remove only records the key, which makes the alert appear.
    return Menu(SystemImage("ellipsis.circle").font(Font::title3).foregroundColor(tundoInkSoft()),
                {Button(L("saved_helpers.promote", "Promote to preferred"), "star",
                        [this, m, key] { runTask([m, key] { return m->promoteToPreferred(key); }); }),
                 Button(hasNote ? L("saved_helpers.edit_note", "Edit note") : L("saved_helpers.add_note", "Add note"), "square.and.pencil",
                        [m, key] { m->editNote(key); }),
                 Button(L("common.remove", "Remove"), "xmark", [m, key] { m->pendingRemoveId = key; }, ButtonRole::destructive)})
        .accessibilityLabel(L("saved_helpers.options_label", "Helper options"));
}

View SavedHelpersView::noteEditor(const Model& m, const std::string& key) {
    // Edits go straight into the model's notes map, so the draft survives when the card is
    // rebuilt.
    Binding<std::string> text(
        [m, key] {
            auto it = m->notes->find(key);
            return it == m->notes->end() ? std::string() : it->second;
        },
        [m, key](const std::string& value) { m->setNoteText(key, value); });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {TextField(L("saved_helpers.note_placeholder", "Personal note about this helper"), text, Axis::vertical)
                       .lineLimit(2, 4)
                       .padding(8)
                       .background(RoundedRectangle(8, RoundedCornerStyle::continuous).fill(tundoSurface()))
                       .overlay(RoundedRectangle(8, RoundedCornerStyle::continuous).stroke(tundoBorder(), 1)),
                   HStack({Button(L("common.cancel", "Cancel"), [m, key] { m->closeEditor(key); }).buttonStyle(ButtonStyle::bordered), Spacer(),
                           Button(L("saved_helpers.save_note", "Save note"),
                                  [this, m, key] {
                                      // Closing comes first because it returns the draft. The task
                                      // then owns a copy, so later edits cannot change what is
                                      // sent.
                                      std::string note = m->closeEditor(key);
                                      runTask([m, key, note] { return m->saveNote(key, note); });
                                  })
                               .buttonStyle(ButtonStyle::borderedProminent)
                               .tint(tundoPrimary())})});
}

View SavedHelpersView::savedCard(const Model& m, const UserDocument& helper) {
    const std::string key = HelperFormatting::helperKey(helper);
    const std::string skills = SavedHelpersViewModel::skillsLine(helper);
    const Route profile = Route::helperProfile(key);
    View info = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                       {NavigationLink(profile, Text(SavedHelpersViewModel::shownName(helper)).font(Font::subheadline.bold()).foregroundColor(tundoInk()))
                            .buttonStyle(ButtonStyle::plain),
                        HStack({.alignment = VerticalAlignment::center, .spacing = 3},
                               {SystemImage("star.fill").font(Font::caption2).foregroundColor(tundoWarning()).accessibilityHidden(), statsLine(helper)}),
                        when(!skills.empty(), [&] { return Text(skills).font(Font::caption).foregroundColor(tundoInkSoft()).lineLimit(1); })});
    // The picture carries no text, so its link is labelled with the shown name for assistive
    // technology.
    View top = HStack({.alignment = VerticalAlignment::top, .spacing = 12},
                      {NavigationLink(profile, savedHelperAvatar(helper))
                           .buttonStyle(ButtonStyle::plain)
                           .accessibilityLabel(SavedHelpersViewModel::shownName(helper)),
                       info, Spacer(), optionsMenu(m, key)});
    View below;
    // The editor takes precedence over the note text: the draft lives in the same map, so
    // note(key) already returns what is being typed. While editingNoteId is null the comparison is
    // false for every key; with no note either, below stays a default View.
    if (*m->editingNoteId == std::optional<std::string>(key)) {
        below = noteEditor(m, key);
    } else if (auto note = m->note(key)) {
        below = Text(*note)
                    .font(Font::caption)
                    .foregroundColor(tundoInkSoft())
                    .padding(10)
                    .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                    .background(RoundedRectangle(8, RoundedCornerStyle::continuous).fill(tundoSurfaceVariant()));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10}, {top, below})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 14, .horizontalPadding = 14});
}

} // namespace tundo
