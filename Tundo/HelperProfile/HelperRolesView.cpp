/*
 * Draws one card per community role and runs the opt-in, opt-out and apply calls behind the
 * buttons. A fixed table supplies the texts, and the last server answer, held in roles, supplies
 * each role's flag and status, joined to the table by the role key. An action goes through act(),
 * which makes the call, stores a notice and then runs load() again, so the cards show what the
 * server reports and not a local guess. The static helpers turn a key and the answer into a status
 * text, a colour and an active flag, and treat a missing answer as inactive.
 */
#include "Tundo/HelperProfile/HelperRolesView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Help/HelpText.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// What the server says about one role. Either field may be absent, and the functions that read it
// decide which one counts.
struct RoleFields {
    std::optional<bool> flag;
    std::optional<std::string> status;
};

// Maps a table key to its pair of fields in the answer. A missing answer or an unknown key gives
// two empty fields, which isActive() reads as false and statusText() as "inactive". A role added
// to roleTable() needs a line here too, or its card stays inactive whatever the server sends.
RoleFields fieldsOf(const std::string& key, const std::optional<HelperRolesResponse>& roles) {
    if (!roles) return {};
    if (key == "emergency-helper") return {roles->emergencyHelper, roles->emergencyHelperStatus};
    if (key == "captain") return {roles->captain, roles->captainStatus};
    if (key == "mentor") return {roles->mentor, roles->mentorStatus};
    return {};
}

// The unlimited width is set on the label inside the button, so the button grows with its label to
// fill the card.
View bigButton(const LocalizedString& title, std::function<void()> action, bool prominent, bool disabled) {
    View button = Button(Text(title).frame({.maxWidth = infinity}), std::move(action));
    if (prominent) button = button.buttonStyle(ButtonStyle::borderedProminent).tint(tundoPrimary());
    else button = button.buttonStyle(ButtonStyle::bordered);
    return button.disabled(disabled);
}

// Stands in the button's place when a role has nothing to press.
View note(const LocalizedString& text, const Color& color) { return Text(text).font(Font::caption).foregroundStyle(color); }

} // namespace

// Built once on the first call and shared by reference afterwards. The order here is the order of
// the cards. Each key must be unique, since ForEach identifies the cards by it, and must match the
// strings tested in fieldsOf() and actionButton(). The position of an example also counts:
// roleCard() numbers the translation keys by it, so reordering the examples pairs them with other
// translations.
const std::vector<HelperRolesView::RoleSpec>& HelperRolesView::roleTable() {
    static const std::vector<RoleSpec> table = {
        {"emergency-helper",
         "Emergency Helper",
         "heart.fill",
         "Available for urgent, same-day requests. You'll be prioritized for emergency tasks in your area and receive "
         "push alerts the moment a neighbor needs help.",
         {"Flooded basement that needs bailing before morning",
          "Stranded without childcare while a family member is in hospital",
          "A senior neighbor needs a ride to an urgent medical appointment"},
         "Coverage: Tundo's Guarantee Fund applies to all emergency dispatches. Personal liability insurance is "
         "recommended but not required."},
        {"captain",
         "Captain",
         "star.fill",
         "Lead and coordinate teams of helpers for larger tasks. This role is earned through a strong track record of "
         "completed jobs and positive reviews.",
         {"Organize a crew of four to move a whole-house within a weekend",
          "Run a neighborhood cleanup and split supplies across helpers", "Lead a multi-day home-reno assist team"},
         "Requirement: ID verified, 10+ completed jobs with a 4.5+ rating, and proof of general liability coverage ($1M "
         "CAD recommended)."},
        {"mentor",
         "Mentor",
         "person.fill",
         "Guide new helpers through their first tasks. This role is earned by invitation based on your experience and "
         "community standing.",
         {"Check in with a new helper during their first paid job", "Answer questions in the neighborhood helpers circle",
          "Vouch for promising newcomers after a practice shadow-shift"},
         "Invite-only. Vouches are independently moderated. No additional insurance required."}};
    return table;
}

LocalizedString HelperRolesView::localizedRole(const std::string& key, const std::string& fallback) { return L(key, fallback); }

// Shortens a role key for use in translation keys. A key without the suffix, such as "captain",
// comes back unchanged.
std::string HelperRolesView::shortKey(const std::string& key) {
    static const std::string suffix = "-helper";
    std::string result = key;
    // After an erase the search resumes at the same position, because the text behind the suffix
    // has moved up to it. For "emergency-helper" the match is at 9, the erase leaves "emergency",
    // and the next search from 9 finds nothing and ends the loop.
    for (std::size_t at = result.find(suffix); at != std::string::npos; at = result.find(suffix, at)) result.erase(at, suffix.size());
    return result;
}

// Either sign is enough: a true flag, or a status of exactly "active" in lower case. An absent
// flag compares unequal to true, so it counts as not set.
bool HelperRolesView::isActive(const std::string& key, const std::optional<HelperRolesResponse>& roles) {
    auto fields = fieldsOf(key, roles);
    return fields.flag == true || fields.status == std::optional<std::string>("active");
}

std::string HelperRolesView::statusText(const std::string& key, const std::optional<HelperRolesResponse>& roles) {
    auto fields = fieldsOf(key, roles);
    // A status from the server wins over the flag. With the flag false and the status "pending"
    // the result is "pending"; with the flag true and no status it is "active".
    if (fields.status) return *fields.status;
    return fields.flag == true ? "active" : "inactive";
}

// Ignores case, unlike isActive(), so "Active" and "active" get the same colour. Any status other
// than the two named here is muted.
Color HelperRolesView::statusColor(const std::string& status) {
    const std::string lower = lowercased(status);
    if (lower == "active") return tundoSuccess();
    if (lower == "pending") return tundoWarning();
    return tundoInkMuted();
}

// Runs on first showing, on pull to refresh, on retry and after each successful action. Without an
// answer it returns early and leaves the roles as they were, so cards that were loaded before can
// still be drawn.
Task<void> HelperRolesView::load() {
    auto answer = co_await screenCall(services->helpersApi->getMyRoles(), {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    roles = std::move(answer);
    // Cleared after a successful answer, so that the message of an earlier failure doesn't stay
    // under fresh cards.
    errorMessage = std::nullopt;
}


// The shared course of the three actions, which differ just in the call and the notice. A failed
// call releases isActing and skips both the notice and the reload.
Task<void> HelperRolesView::act(Task<MutationStatus> call, LocalizedString notice) {
    isActing = true;
    if (!co_await screenCall(std::move(call), {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isActing = false;
        co_return;
    }
    statusMessage = notice.resolve();
    // isActing stays set until the reload is over, so the buttons don't become usable again while
    // the cards still rest on the roles from before the action.
    co_await load();
    isActing = false;
}


Task<void> HelperRolesView::optInEmergency() {
    return act(services->helpersApi->optInEmergency(),
               L("helper_roles.status_opted_in_emergency", "Opted in as Emergency Helper"));
}

Task<void> HelperRolesView::optOutEmergency() {
    return act(services->helpersApi->optOutEmergency(),
               L("helper_roles.status_opted_out_emergency", "Opted out of Emergency Helper"));
}

Task<void> HelperRolesView::applyCaptain() {
    return act(services->helpersApi->applyCaptain(), L("helper_roles.status_captain_submitted", "Captain application submitted"));
}

// The refresh closure holds the keepAlive() handle for as long as the closure itself exists, since
// it uses this when the user pulls.
View HelperRolesView::body() {
    auto keep = keepAlive();
    View page = ScrollView(content())
                    .refreshable([this, keep] { return load(); })
                    .task([this] { return load(); })
                    .background(tundoSurfaceVariant());
    return tundoToolbar(page, L("settings.helper_roles", "Helper roles"));
}

// Loading comes first, and isLoading starts out true, so the first drawing shows the loading state
// before load() has run. An error fills the screen with a retry as long as no roles have arrived;
// after that it appears as a line under the cards, which stay usable.
View HelperRolesView::content() {
    if (*isLoading) return TundoLoadingState();
    if (!roles->has_value()) {
        if (errorMessage->has_value()) return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
        return View();
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14},
                  {VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                          {Text(L("helper_roles.your_roles", "Your helper roles")).font(Font::title3.bold()).foregroundStyle(tundoInk()),
                           Text(L("helper_roles.intro", "Opt into roles that match how you want to help your neighbors. Each role "
                                                        "has its own expectations and benefits."))
                               .font(Font::subheadline)
                               .foregroundStyle(tundoInkSoft())}),
                   ForEach(roleTable(), &RoleSpec::key,
                           [this](const RoleSpec& role) { return roleCard(role, isActive(role.key, *roles)); }),
                   when(statusMessage->has_value(),
                        [this] { return Text(**statusMessage).font(Font::caption).foregroundStyle(tundoSuccess()); }),
                   when(errorMessage->has_value(),
                        [this] { return Text(**errorMessage).font(Font::caption).foregroundStyle(tundoError()); })})
        .padding(16);
}

// Shows the role's state twice, from two sources: the icon and the line under the title follow
// active, while the capsule follows the status text. A captain with a false flag and the status
// "pending" therefore reads "Inactive" under the title and has a capsule in the warning colour.
View HelperRolesView::roleCard(const RoleSpec& role, bool active) {
    // All translation keys of the card grow from this prefix. For the emergency role it is
    // "helper_roles.emergency", which gives "helper_roles.emergency_desc" and
    // "helper_roles.emergency_requirements".
    const std::string prefix = "helper_roles." + shortKey(role.key);
    const std::string status = statusText(role.key, *roles);
    const Color capsuleColor = statusColor(status);
    View capsule = Text(capitalizedWords(status))
                       .font(Font::caption2.bold())
                       .foregroundStyle(capsuleColor)
                       .padding(EdgeInsets{3, 8, 3, 8})
                       .background(ShapeStyle(capsuleColor.opacity(0.15)), Capsule(RoundedCornerStyle::continuous));
    View header = HStack(
        {.alignment = VerticalAlignment::center, .spacing = 12},
        {SystemImage(role.icon).font(Font::title2).foregroundStyle(active ? tundoPrimary() : tundoInkMuted()).frame({.width = 32, .height = 32}),
         VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                {Text(localizedRole(prefix, role.title)).font(Font::headline).foregroundStyle(tundoInk()),
                 active ? Text(L("helper_roles.active", "Active")).font(Font::caption).foregroundStyle(tundoSuccess())
                        : Text(L("helper_roles.inactive", "Inactive")).font(Font::caption).foregroundStyle(tundoInkMuted())}),
         Spacer(), capsule});
    // The heading is the first element of the list, so it stands in the same stack as the examples
    // below it.
    std::vector<View> examples{Text(L("helper_roles.examples", "Examples")).font(Font::caption.bold()).foregroundStyle(tundoInkSoft())};
    for (std::size_t i = 0; i < role.examples.size(); ++i) {
        examples.push_back(HStack({.alignment = VerticalAlignment::top, .spacing = 6},
                                  {Text("•").foregroundStyle(tundoPrimary()),
                                   Text(localizedRole(prefix + "_perk_" + std::to_string(i + 1), role.examples[i]))
                                       .font(Font::caption)
                                       .foregroundStyle(tundoInkSoft())}));
    }
    View requirements = Text(localizedRole(prefix + "_requirements", role.insurance))
                            .font(Font::caption)
                            .foregroundStyle(tundoInkSoft())
                            .padding(10)
                            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                            .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(8, RoundedCornerStyle::continuous));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {header,
                   Text(localizedRole(prefix + "_desc", role.description)).font(Font::subheadline).foregroundStyle(tundoInkSoft()),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 4}, std::move(examples)), requirements,
                   actionButton(role, active)})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

// Chooses the one control at the foot of a card. isActing is a single flag for the screen, so a
// running action disables the buttons on the other cards as well.
View HelperRolesView::actionButton(const RoleSpec& role, bool active) {
    auto keep = keepAlive();
    const bool busy = *isActing;
    if (role.key == "emergency-helper") {
        if (active)
            return bigButton(L("helper_roles.opt_out", "Opt out"), [this, keep] { runTask([this] { return optOutEmergency(); }); },
                             false, busy);
        return bigButton(L("helper_roles.opt_in", "Opt in"), [this, keep] { runTask([this] { return optInEmergency(); }); }, true,
                         busy);
    }
    // From here on the status text decides, not active. A missing status counts as "inactive", and
    // any captain status besides "active" and "pending" leads to the apply button.
    const auto fields = fieldsOf(role.key, *roles);
    const std::string status = fields.status.value_or("inactive");
    if (role.key == "captain") {
        if (status == "active") return note(L("helper_roles.captain_active", "You are an active captain"), tundoSuccess());
        if (status == "pending") return note(L("helper_roles.captain_review", "Application under review"), tundoWarning());
        return bigButton(L("helper_roles.captain_apply", "Apply to be a captain"),
                         [this, keep] { runTask([this] { return applyCaptain(); }); }, true, busy);
    }
    if (role.key == "mentor") {
        if (status == "active") return note(L("helper_roles.mentor_active", "You are a mentor — thank you."), tundoSuccess());
        return note(L("helper_roles.mentor_invite_only", "Mentor is invite-only"), tundoInkMuted());
    }
    // A key without a branch above gets an empty view, so its card simply has no control.
    return View();
}

} // namespace tundo
