/*
 * Draws the profile page from the fields of one shared view model. body() hands the model its
 * services, picks a loading, error or profile view from what the model holds, and wraps the result
 * in a scrolling page whose task runs the model's start-up loads. The buttons change nothing here:
 * they either raise a flag on the model or run one of its tasks, and the outcome comes back
 * through the fields read at the next drawing. Services must reach the model before that task
 * starts, because its loads use them without a check.
 */
#include "Tundo/Helpers/HelperProfileView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The frame comes before the background, so the fill covers the full width and not just the label.
// Without a stroke the shape has no border; with one, the overlay repeats the corner radius of 12
// so that the line follows the edge of the fill.
View buttonShape(View label, Color fill, std::optional<Color> stroke, Color text) {
    View shaped = label.font(Font::subheadline.bold())
                      .foregroundColor(text)
                      .frame({.maxWidth = infinity})
                      .padding(Edges::vertical, 12)
                      .background(RoundedRectangle(12, RoundedCornerStyle::continuous).fill(fill));
    if (stroke) shaped = shaped.overlay(RoundedRectangle(12, RoundedCornerStyle::continuous).stroke(*stroke, 1.5));
    return shaped;
}

} // namespace

// The model is passed as a factory, and the lambda holds its own copy of the id, so it can still
// run once the constructor's parameter is gone.
HelperProfileView::HelperProfileView(std::string helperId)
    : helperId(helperId), model([helperId] { return std::make_shared<HelperProfileViewModel>(helperId); }) {}

View HelperProfileView::filledLook(View label) { return buttonShape(std::move(label), tundoPrimary(), std::nullopt, tundoOnPrimary()); }

View HelperProfileView::outlineLook(View label) { return buttonShape(std::move(label), tundoSurface(), tundoPrimary(), tundoPrimary()); }

View HelperProfileView::body() {
    auto m = model.shared();
    // Set on the first drawing and kept on later ones. It has to precede the task below, whose
    // first step already calls through services.
    if (!m->services) m->services = services.shared();

    View content;
    // The order decides what a reload looks like. With a helper already held, isLoading alone does
    // not bring the loading state back, so the profile stays on screen. An error takes the whole
    // page only while there is no helper; otherwise profile() shows it as a caption at its end.
    if (*m->isLoading && !m->helper->has_value()) content = TundoLoadingState();
    else if (!m->helper->has_value() && m->errorMessage->has_value()) content = errorBlock(m);
    else if (m->helper->has_value()) content = profile(m, **m->helper);

    View page = ScrollView(Axis::vertical,
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, {content})
                               .modifier(TundoPageGutter{})
                               .padding(Edges::vertical, 16))
                    .frame({.maxWidth = infinity, .maxHeight = infinity})
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([m]() -> Task<void> { co_await m->startUp(); }, TaskPriority::userInitiated);
    return tundoToolbar(presentSheets(tundoDismissKeyboardOnScroll(page), m), L("helper.title", "Helper"), {optionsMenu(m)});
}

View HelperProfileView::optionsMenu(const Model& m) {
    return Menu(SystemImage("ellipsis.circle"),
                {Button(L("helper.report", "Report helper"), [m] { m->showReport = true; }, ButtonRole::destructive)})
        .accessibilityLabel(L("helper.options", "Helper options"));
}

View HelperProfileView::errorBlock(const Model& m) {
    // Retry runs load(), which is tied to isLoading. As no helper is held when this block shows,
    // body() goes back to the loading state for the length of the call.
    return VStack({.spacing = 12},
                  {SystemImage("exclamationmark.triangle")
                       .font(Font::largeTitle)
                       .foregroundColor(tundoInkMuted())
                       .accessibilityLabel(L("common.error", "Error")),
                   Text(m->errorMessage->value_or("")).multilineTextAlignment(TextAlignment::center).foregroundColor(tundoInkSoft()),
                   Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->load(); }); })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .tint(tundoPrimary())})
        .padding(40)
        .frame({.maxWidth = infinity});
}

View HelperProfileView::profile(const Model& m, const HelperDocument& helper) {
    // Empty until the public profile has loaded, and again when that call fails. Only the about
    // section depends on it here, so the rest of the page is still drawn.
    const auto& publicProfile = *m->enhanced;
    // Each test guards the next: no public profile, no bio, and an empty bio all lead to no about
    // section.
    const bool hasBio = publicProfile && publicProfile->bio && !publicProfile->bio->empty();
    const bool hasSkills = helper.skills && !helper.skills->empty();
    auto card = [](View content) { return content.modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14}); };
    auto outlineButton = [](LocalizedString title, std::function<void()> action) {
        return Button(outlineLook(Text(title)), std::move(action)).buttonStyle(ButtonStyle::plain);
    };
    // The optional sections dereference their values inside the lambdas. Passed as plain arguments
    // they would be evaluated even when the condition is false, and an absent bio would be read.
    // The message link takes targetId(), so a page opened with a username leads to a conversation
    // with the resolved id.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14},
                  {header(helper), card(hireCard(m, helper)), statsSection(m, helper), card(scheduleCard(m)),
                   when(hasBio, [&] { return aboutSection(*publicProfile->bio); }), when(hasSkills, [&] { return skillsSection(helper); }),
                   trustSection(m), card(sendOfferCard(m)),
                   NavigationLink(Route::conversationBootstrap(m->targetId(), std::nullopt),
                                  filledLook(Label(L("helper.message_helper", "Message helper"), "bubble.left.and.bubble.right")))
                       .buttonStyle(ButtonStyle::plain),
                   friendButton(m), preferredButton(m),
                   outlineButton(L("helper.book_time", "Book a time"), [m] { m->showBook = true; }),
                   outlineButton(L("helper.rebook_new_task", "Rebook for a new task"), [m] { m->showRebook = true; }),
                   outlineButton(L("helper.vouch_for_them", "Vouch for them"), [m] { m->showVouch = true; }),
                   when(m->errorMessage->has_value(),
                        [&] { return Text(m->errorMessage->value_or("")).font(Font::caption).foregroundColor(tundoError()); })});
}

// Maps the friend status to one of four results: nothing for "self" and "blocked", a plain row
// without an action for "friend" and "pending_outgoing", an accept button for "pending_incoming",
// and an add button for everything else, including the initial "none".
View HelperProfileView::friendButton(const Model& m) {
    const std::string& status = *m->friendStatus;
    auto row = [](View label, Color fill, std::optional<Color> stroke, Color text, bool bold) {
        View shaped = label.font(bold ? Font::subheadline.bold() : Font::subheadline)
                          .foregroundColor(text)
                          .frame({.maxWidth = infinity})
                          .padding(Edges::vertical, 12)
                          .background(RoundedRectangle(12, RoundedCornerStyle::continuous).fill(fill));
        if (stroke) shaped = shaped.overlay(RoundedRectangle(12, RoundedCornerStyle::continuous).stroke(*stroke, 1.5));
        return shaped;
    };
    if (status == "self" || status == "blocked") return View();
    if (status == "friend") return row(Text(L("friends.status.friends", "\u2713 Friends")), tundoSurface(), tundoPrimary(), tundoPrimary(), true);
    if (status == "pending_outgoing")
        return row(Text(L("friends.request_sent", "Request sent")), tundoSurface(), std::nullopt, tundoInkSoft(), false);
    const bool incoming = status == "pending_incoming";
    View label = incoming ? Label(L("friends.accept", "Accept"), "checkmark.circle") : Label(L("friends.add_as_friend", "Add as friend"), "person.badge.plus");
    // The flag is captured by value, so a tap does what the label promised when it was drawn, even
    // if the status has changed in the meantime.
    return Button(row(label, tundoAccent(), std::nullopt, tundoOnAccent(), true),
                  [this, m, incoming] { runTask([m, incoming] { return incoming ? m->acceptFriendRequest() : m->sendFriendRequest(); }); })
        .buttonStyle(ButtonStyle::plain);
}

// togglePreferred() flips isPreferred before the server answers, so the look changes at the tap
// and changes back if the call fails. The button is disabled while savingPreferred is set, and the
// model refuses a second run as well.
View HelperProfileView::preferredButton(const Model& m) {
    View label = *m->isPreferred ? outlineLook(Label(L("helper.saved_preferred", "Saved to preferred helpers"), "checkmark"))
                                 : filledLook(Text(L("helper.save_preferred", "Save to preferred helpers")));
    return Button(label, [this, m] { runTask([m] { return m->togglePreferred(); }); })
        .buttonStyle(ButtonStyle::plain)
        .disabled(*m->savingPreferred);
}

} // namespace tundo
