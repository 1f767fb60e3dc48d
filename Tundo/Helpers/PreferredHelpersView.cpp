/*
 * Shows the viewer's preferred helpers above a list of suggestions and lets a card move between
 * the two. body() gives the model its services and runs load() on appearance and on pull to
 * refresh; content() chooses between a spinner, a full-page error and the lists. Both lists go
 * through cards() and preferredCard(), where one flag decides whether the card's button calls
 * demote() or promote() on the model. The lists, the messages and the loading flag all live in
 * that model.
 */
#include "Tundo/Helpers/PreferredHelpersView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "Tundo/Helpers/SavedHelpersView.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

View PreferredHelpersView::body() {
    auto m = model.shared();
    // Done before the task and the refresh action are attached, so that load() finds the services
    // in place; later drawings leave them as they are.
    if (!m->services) m->services = services.shared();
    View screen = ZStack({content(m)})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                      .task([m]() -> Task<void> { co_await m->load(); }, TaskPriority::userInitiated)
                      .refreshable([m]() -> Task<void> { co_await m->load(); });
    return tundoToolbar(screen, L("preferred_helpers.title", "Preferred helpers"));
}

View PreferredHelpersView::content(const Model& m) {
    // Tested first, so the spinner replaces the lists as well as any message whenever isLoading is
    // set.
    if (*m->isLoading)
        return ProgressView().padding(Edges::vertical, 60).frame({.maxWidth = infinity, .maxHeight = infinity});
    // The error takes the whole page only when there is nothing else to show. With two preferred
    // helpers on screen, for example, the same message appears as a caption below the lists and
    // the cards stay usable.
    if (m->errorMessage->has_value() && m->preferred->empty() && m->suggestions->empty()) {
        return VStack({.spacing = 12},
                      {Text(m->errorMessage->value_or("")).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                       Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->load(); }); })
                           .buttonStyle(ButtonStyle::borderedProminent)
                           .tint(tundoPrimary())})
            .padding(40)
            .frame({.maxWidth = infinity, .maxHeight = infinity});
    }
    // An empty preferred list keeps its heading and gets a hint in place of cards, while an empty
    // suggestion list disappears together with its heading.
    View mine = m->preferred->empty()
                    ? Text(L("preferred_helpers.empty", "No preferred helpers yet. Promote a saved helper or pick from the suggestions below."))
                          .font(Font::subheadline)
                          .foregroundColor(tundoInkSoft())
                    : cards(m, *m->preferred, true);
    View suggested = when(!m->suggestions->empty(), [&] {
        return Group({Text(L("preferred_helpers.suggested", "Suggested")).font(Font::headline).foregroundColor(tundoInk()).padding(Edges::top, 8),
                      cards(m, *m->suggestions, false)});
    });
    return ScrollView(Axis::vertical,
                      LazyVStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                                 {when(m->statusMessage->has_value(),
                                       [&] { return Text(m->statusMessage->value_or("")).font(Font::caption).foregroundColor(tundoSuccess()); }),
                                  Text(L("preferred_helpers.my_preferred", "My preferred")).font(Font::headline).foregroundColor(tundoInk()), mine,
                                  suggested,
                                  when(m->errorMessage->has_value(),
                                       [&] { return Text(m->errorMessage->value_or("")).font(Font::caption).foregroundColor(tundoError()); })})
                          .padding(Edges::horizontal, 16)
                          .padding(Edges::vertical, 12),
                      true);
}

View PreferredHelpersView::cards(const Model& m, const std::vector<UserDocument>& list, bool isPreferred) {
    // Cards are the records' ids; records without one are told apart by place.
    std::vector<std::pair<std::string, UserDocument>> keyed;
    keyed.reserve(list.size());
    // Keys must differ within a list, or two rows would count as the same one. A third record
    // without an id gets the control character followed by "#2", which an ordinary id such as "#2"
    // does not match. The records are copied in beside their keys, so rows built later do not read
    // a list that the model may have replaced by then.
    for (std::size_t i = 0; i < list.size(); ++i) keyed.emplace_back(list[i].id ? *list[i].id : "\x01#" + std::to_string(i), list[i]);
    // In a group, so the cards are the lazy stack's rows; kept (made only
    // near the view): `this` outlives the rows.
    return Group({ForEach(
        keyed, [](const auto& entry) { return entry.first; },
        keptRows([this, m, isPreferred](const auto& entry) { return preferredCard(m, entry.second, isPreferred); }))});
}

View PreferredHelpersView::preferredCard(const Model& m, const UserDocument& helper, bool isPreferred) {
    // One key serves the profile link and both actions, so the card opens the same helper that it
    // adds or removes. The button closures copy it, since a tap comes long after this method has
    // returned.
    const std::string key = HelperFormatting::helperKey(helper);
    const Route profile = Route::helperProfile(key);
    // Falls back from display name to username to a general word. The avatar's accessibility label
    // below follows the same order, so the two links to the profile bear the same name.
    View name = helper.displayName ? Text(*helper.displayName) : helper.username ? Text(*helper.username) : Text(L("home.helper_fallback_name", "Helper"));
    // Rating and job count are added only when present; a helper without either gets an empty line
    // of statistics.
    std::vector<View> stats;
    if (helper.trust && helper.trust->avgRating) {
        const std::string rating = HelperFormatting::oneDecimal(*helper.trust->avgRating);
        stats.push_back(HStack({.spacing = 3},
                               {SystemImage("star.fill").font(Font::caption2).foregroundColor(tundoWarning()).accessibilityHidden(),
                                Text(rating).font(Font::caption2).foregroundColor(tundoInk())})
                            .accessibilityElement(AccessibilityChildBehavior::combine)
                            .accessibilityLabel(L("helpers.rating_label", "Rating %@ out of 5", rating)));
    }
    if (helper.jobsCompleted)
        stats.push_back(Text(L("helpers.jobs_count", "%lld jobs", *helper.jobsCompleted)).font(Font::caption2).foregroundColor(tundoInkMuted()).minimumScaleFactor(0.7));
    // The name and the avatar are separate links and the card as a whole is not one, which leaves
    // the action button outside any link with a tap of its own.
    View info = VStack({.alignment = HorizontalAlignment::leading, .spacing = 3},
                       {NavigationLink(profile, name.font(Font::subheadline.bold()).foregroundColor(tundoInk())).buttonStyle(ButtonStyle::plain),
                        when(helper.skills && !helper.skills->empty(),
                             [&] {
                                 return Text(HelperFormatting::firstSkills(*helper.skills, 3)).font(Font::caption).foregroundColor(tundoInkSoft()).lineLimit(1);
                             }),
                        HStack({.alignment = VerticalAlignment::center, .spacing = 10}, std::move(stats))});
    View action;
    // The flag comes from the list the card was drawn in, not from the record. Cards under the
    // preferred heading remove the helper, and cards under the suggestions add them.
    if (isPreferred) {
        action = Button(SystemImage("xmark.circle.fill").foregroundColor(tundoError()), [this, m, key] { runTask([m, key] { return m->demote(key); }); },
                        ButtonRole::destructive)
                     .buttonStyle(ButtonStyle::plain)
                     .accessibilityLabel(L("saved_helpers.remove_preferred_label", "Remove from preferred"));
    } else {
        action = Button(Label(L("common.add", "Add"), "plus").font(Font::caption.bold()), [this, m, key] { runTask([m, key] { return m->promote(key); }); })
                     .buttonStyle(ButtonStyle::bordered)
                     .tint(tundoPrimary());
    }
    // The avatar link gets a spoken name because a picture has no text to read out. The last
    // fallback is resolved to a string so that all branches of the conditional have one type.
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {NavigationLink(profile, savedHelperAvatar(helper))
                       .buttonStyle(ButtonStyle::plain)
                       .accessibilityLabel(helper.displayName ? *helper.displayName
                                           : helper.username  ? *helper.username
                                                              : L("home.helper_fallback_name", "Helper").resolve()),
                   info, Spacer(), action})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 12});
}

} // namespace tundo
