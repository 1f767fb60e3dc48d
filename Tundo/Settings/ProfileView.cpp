/*
 * Loads the signed-in user's record and lays it out as a column of cards, with free functions for
 * the smaller pieces. The load method fills user and clears errorMessage; content then reads user,
 * isLoading and errorMessage to choose between a loading state, the cards, a full error state and
 * an empty view. Once a record has arrived it stays in place through later loads, so a failed
 * refresh adds a line under the cards instead of replacing them. The top bar button only opens a
 * dialog, and its confirming button runs logout, which ends by clearing the session.
 */
#include "Tundo/Settings/ProfileView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/App/PushRegistration.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Tasks/TaskListText.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/VerificationEmail.h"
#include "Tundo/Components/ScreenCall.h"

#include <cstdio>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// An empty string counts as missing here, so a field that is set but blank gives no card and no
// line in the header.
bool present(const std::optional<std::string>& s) { return s && !s->empty(); }

// The content is stacked under the title. The unbounded width makes a card with little text as
// wide as its neighbours, and the leading alignment keeps that text at the left edge.
View card(LocalizedString title, View content) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(std::move(title)).font(Font::headline).foregroundColor(tundoInk()), std::move(content)})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 14, .horizontalPadding = 14});
}

// The value arrives already formatted as text. The unbounded width lets the counters that header
// puts side by side share the row.
View stat(const std::string& value, LocalizedString label) {
    return VStack({.spacing = 2}, {Text(value).font(Font::title3.bold()),
                                   // One line, shrunk to fit a narrow column rather than break a word.
                                   Text(std::move(label)).font(Font::caption).foregroundColor(tundoInkSoft()).lineLimit(1).minimumScaleFactor(0.7)})
        .frame({.maxWidth = infinity});
}

// The avatar function passes this to remoteImageFilling as the placeholder. It sets no size of its
// own and relies on the frame and circular clip applied there.
View placeholderAvatar(const UserDocument& u) {
    return ZStack({Circle().fill(tundoSurfaceVariant()), Text(ProfileView::initials(u)).font(Font::title2.bold())});
}

// The size is used twice, for the image request and for the frame, so both follow from one
// argument: header passes 96 and gets a 96 by 96 picture clipped to a circle.
View avatar(const UserDocument& u, double size) {
    return remoteImageFilling(u.photoUrl, {size, size}, placeholderAvatar(u))
        .frame({.width = size, .height = size})
        .clipShape(Circle());
}

// Joins the listed skills and the user's own ones into one run of chips, listed ones first.
// Nothing removes duplicates, so a skill present in both lists shows twice. With both lists absent
// or empty the result is an empty view, which content can add without a check.
View skillsSection(const UserDocument& u) {
    std::vector<std::string> skills = u.skills.value_or(std::vector<std::string>{});
    for (const auto& s : u.customSkills.value_or(std::vector<std::string>{})) skills.push_back(s);
    if (skills.empty()) return View();
    std::vector<View> chips;
    // Custom skills pass through localizedTaskCategory as well, so that function receives free
    // text besides known categories.
    for (const auto& s : skills)
        chips.push_back(Text(localizedTaskCategory(s))
                            .font(Font::caption)
                            .padding(EdgeInsets{4, 8, 4, 8})
                            .background(Capsule(RoundedCornerStyle::continuous).fill(tundoSurfaceVariant())));
    return card(L("profile.section_skills", "Skills"),
                LazyVGrid({GridItem::adaptive(100).withSpacing(6)}, {.alignment = HorizontalAlignment::center, .spacing = 6},
                          {ForEachIndexed(chips, [](int, const View& chip) { return chip; })}));
}

// The hourly rate decides whether the card exists at all: a minimum or a negotiable flag without
// it shows nothing. Amounts are formatted in the preferred currency, or in CAD when none is set.
View ratesSection(const UserDocument& u) {
    auto hourly = u.resolvedRateHourly();
    if (!hourly) return View();
    const std::string currency = u.preferredCurrency.value_or("CAD");
    auto minimum = u.resolvedRateMinimum();
    const bool negotiable = u.resolvedRateNegotiable().value_or(false);
    View minimumText;
    // Minimum hours take precedence and carry the minimum amount in brackets, with 0 standing in
    // for a missing amount: 2 hours and no amount reads "2.0h min" followed by a formatted zero.
    // Without hours the amount stands alone, and with neither the text stays an empty view.
    if (auto hours = u.resolvedMinHours()) {
        minimumText = Text(L("profile.rate_minimum_hours", "%.1fh min (%@)", *hours, TaskDetailFormatting::formatMoney(minimum.value_or(0), currency)));
    } else if (minimum) {
        minimumText = Text(L("profile.rate_minimum", "Min %@", TaskDetailFormatting::formatMoney(*minimum, currency)));
    }
    return card(L("profile.section_rates", "Rates"),
                HStack({.alignment = VerticalAlignment::firstTextBaseline, .spacing = 10},
                       {Text(L("profile.rate_hourly", "%@/hr", TaskDetailFormatting::formatMoney(*hourly, currency)))
                            .font(Font::subheadline.bold())
                            .foregroundColor(tundoPrimary()),
                        minimumText.font(Font::caption).foregroundColor(tundoInkSoft()), Spacer(),
                        when(negotiable, [] {
                            return Text(L("profile.rate_negotiable", "Negotiable"))
                                .font(Font::caption2.bold())
                                .foregroundColor(tundoSuccess())
                                .padding(EdgeInsets{3, 8, 3, 8})
                                .background(Capsule(RoundedCornerStyle::continuous).fill(tundoSuccess().opacity(0.15)));
                        })}));
}

// The check state is otherwise carried only by the icon's shape and colour, so the icon gets a
// spoken label that says whether the item is confirmed.
View verifyRow(const LocalizedString& label, bool checked) {
    // The label is resolved to plain text first because it is inserted into another localized
    // sentence as its %@ argument.
    const std::string text = label.resolve();
    return HStack({SystemImage(checked ? "checkmark.circle.fill" : "circle")
                       .foregroundColor(checked ? tundoSuccess() : tundoInkMuted())
                       .accessibilityLabel(checked ? L("profile.verify_confirmed", "%@ confirmed", text)
                                                   : L("profile.verify_not_confirmed", "%@ not confirmed", text)),
                   Text(label).font(Font::subheadline)});
}

// Both looks share one geometry: the primary button has a filled shape and a clear border, the
// others a clear fill and a coloured border. Text size and padding are the same, so the buttons
// line up in a stack.
View navButton(LocalizedString title, Route route, bool primary) {
    auto shape = RoundedRectangle(10, RoundedCornerStyle::continuous);
    View label = Text(std::move(title))
                     .font(Font::subheadline.bold())
                     .frame({.maxWidth = infinity})
                     .padding(Edges::vertical, 12)
                     .foregroundColor(primary ? tundoOnPrimary() : tundoPrimary())
                     .background(shape.fill(primary ? tundoPrimary() : Color::clear))
                     .overlay(shape.strokeBorder(primary ? Color::clear : tundoPrimary(), 2));
    return NavigationLink(std::move(route), label).buttonStyle(ButtonStyle::plain);
}

} // namespace

// The username is consulted only when the display name is absent, not when it is merely blank.
std::string ProfileView::initials(const UserDocument& u) {
    return nameInitials(u.displayName ? *u.displayName : u.username ? *u.username : "?");
}

// Runs on first appearance, on pull to refresh and from the error state's retry button. It hands
// isLoading and errorMessage to screenCall, which is why neither the busy flag nor the failure
// text is set here.
Task<void> ProfileView::load() {
    auto answer = co_await screenCall(services->usersApi->getMe(), {.busy = isLoading, .failure = errorMessage});
    // No answer leaves user untouched, so a record loaded earlier remains visible.
    if (!answer) co_return;
    user = std::move(answer->user);
    // Cleared only after success; otherwise content would go on showing an old failure beneath
    // fresh cards.
    errorMessage = std::nullopt;
}


// Not a coroutine itself: it returns the helper's task, and the caller awaits that. The two state
// fields passed along are the ones verificationSection reads for the button and the status line.
Task<void> ProfileView::resendEmailVerification() {
    return resendVerificationEmail(services->authApi, isSendingVerifyEmail, verifyEmailStatus);
}

// The order matters. The device is unregistered for push and the server is told while the local
// session still exists, then navigation is reset, and the session is cleared last.
Task<void> ProfileView::logout() {
    // Set before the first suspension, so the top bar button is disabled while the sequence is
    // running.
    isLoggingOut = true;
    // The shared objects are taken before the first co_await, so the steps after it use these
    // handles and do not look anything up through the view again.
    auto shared = services.shared();
    auto path = pathHolder.shared();
    auto drawers = drawerController.shared();
    auto session = sessionManager.shared();
    co_await PushLogout::unregisterCurrentDevice(shared);
    // Signing out always succeeds on the device.
    co_await screenCall(shared->authApi->logout(), {.whenCancelled = WhenCancelled::carryOn});
    // The outcome of the server call is ignored, so a failed request still reaches these local
    // steps. Going back to the root and closing the drawer come before clearSession, so no pushed
    // screen is left on the path when the session goes.
    path->popToRoot();
    drawers->close();
    session->clearSession();
    isLoggingOut = false;
}


// The name falls back from display name to username to a dash, so the title line is there even for
// a sparse record.
View ProfileView::header(const UserDocument& u) {
    const std::string name = u.displayName ? *u.displayName : u.username ? *u.username : "—";
    std::string place;
    if (present(u.city)) place = *u.city;
    // The separator is added only after a city: "Toronto" and "ON" give "Toronto, ON", while a
    // region alone gives "ON". With neither, place stays empty and its line is dropped below.
    if (present(u.region)) place += (place.empty() ? "" : ", ") + *u.region;
    // The record's own count wins, even when it is 0; the count inside trust is read only if the
    // first is absent, and 0 is the last resort.
    const std::int64_t vouches = u.vouchCount ? *u.vouchCount : (u.trust && u.trust->vouchCount) ? *u.trust->vouchCount : 0;
    return VStack({.spacing = 10},
                  {avatar(u, 96), Text(name).font(Font::title2.bold()),
                   when(u.username.has_value(),
                        [&] {
                            return Text(L("profile.username_handle", "@%@", *u.username))
                                .font(Font::subheadline)
                                .foregroundColor(tundoInkSoft());
                        }),
                   when(!place.empty(), [&] { return Text(place).font(Font::subheadline).foregroundColor(tundoInkSoft()); }),
                   when(present(u.neighborhoodName),
                        [&] { return Text(*u.neighborhoodName).font(Font::caption).foregroundColor(tundoInkSoft()); }),
                   HStack({stat(std::to_string(vouches), L("profile.stat_vouches", "Vouches")),
                           stat(std::to_string(u.jobsCompleted.value_or(0)), L("profile.stat_jobs", "Jobs")),
                           stat(std::to_string(u.tasksPosted.value_or(0)), L("profile.stat_tasks_posted", "Tasks posted"))})})
        .frame({.maxWidth = infinity})
        .modifier(TundoCardStyle{});
}

// A missing contact or verification block, or a missing flag inside one, counts as not verified.
View ProfileView::verificationSection(const UserDocument& u) {
    const bool emailVerified = u.contact && u.contact->emailVerified.value_or(false);
    const bool phoneVerified = u.contact && u.contact->phoneVerified.value_or(false);
    const bool idVerified = u.verification && u.verification->idVerified.value_or(false);
    const bool sending = *isSendingVerifyEmail;
    // Stays an empty view once the e-mail is verified, so it can sit in the list of rows without a
    // condition there.
    View resend;
    if (!emailVerified) {
        // The button is disabled while a send is in progress, which keeps a second tap from
        // starting another. The status text below it appears only after the helper has stored one.
        resend = VStack(
            {.alignment = HorizontalAlignment::leading, .spacing = 6},
            {Button(HStack({.spacing = 6}, {when(sending, [] { return ProgressView().controlSize(ControlSize::small); }),
                                            Text(L("profile.resend_verification", "Resend verification email"))
                                                .font(Font::caption.bold())})
                        .foregroundColor(tundoPrimary()),
                    [this] { runTask([this] { return resendEmailVerification(); }); })
                 .buttonStyle(ButtonStyle::plain)
                 .disabled(sending)
                 .padding(Edges::leading, 26),
             when(verifyEmailStatus->has_value(), [this] {
                 return Text(**verifyEmailStatus).font(Font::caption2).foregroundColor(tundoInkSoft()).padding(Edges::leading, 26);
             })});
    }
    return card(L("profile.section_verification", "Verification"),
                VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                       {verifyRow(L("profile.email_verified", "Email verified"), emailVerified), resend,
                        verifyRow(L("profile.phone_verified", "Phone verified"), phoneVerified),
                        verifyRow(L("profile.id_verified", "ID verified"), idVerified)}));
}

// Only the first button is primary. These routes are also reachable elsewhere, as with the first
// three, which the settings hub lists too.
View ProfileView::quickActionsSection() {
    return card(L("profile.section_quick_actions", "Quick actions"),
                VStack({.spacing = 10},
                       {navButton(L("settings.edit_profile", "Edit profile"), Route::editProfile(), true),
                        navButton(L("settings.my_skills", "My skills & rates"), Route::mySkills(), false),
                        navButton(L("settings.availability", "Availability"), Route::availability(), false),
                        navButton(L("profile.wallet_earnings", "Wallet & earnings"), Route::wallet(), false),
                        navButton(L("profile.reviews", "Reviews"), Route::reviews(), false),
                        navButton(L("profile.vouches", "Vouches"), Route::vouches(), false),
                        navButton(L("profile.saved_helpers", "Saved helpers"), Route::savedHelpers(), false)}));
}

View ProfileView::content() {
    // The loading state is limited to the time before any record exists, so a refresh does not
    // blank out the cards.
    if (*isLoading && !user->has_value()) return TundoLoadingState();
    if (user->has_value()) {
        const UserDocument& u = **user;
        std::vector<View> cards{header(u)};
        if (present(u.bio))
            cards.push_back(card(L("profile.section_about", "About"), Text(*u.bio).font(Font::subheadline).foregroundColor(tundoInk())));
        cards.push_back(skillsSection(u));
        cards.push_back(ratesSection(u));
        if (present(u.certifications))
            cards.push_back(card(L("profile.section_certifications", "Certifications"), Text(*u.certifications).font(Font::subheadline)));
        // Tests presence and not the number, so a stored 0 still gets a card. Plural picks the
        // wording: 1 gives "1 year" and 4 gives "4 years".
        if (u.experienceYears)
            cards.push_back(card(L("profile.section_experience", "Experience"),
                                 Text(L("profile.experience_years", Plural{"%lld year", "%lld years"}, *u.experienceYears))
                                     .font(Font::subheadline)));
        cards.push_back(verificationSection(u));
        cards.push_back(quickActionsSection());
        if (errorMessage->has_value()) cards.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, std::move(cards));
    }
    // Reached only without a record, so the error takes the whole content area and offers a retry.
    if (errorMessage->has_value())
        return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    // Neither loading, loaded nor failed: there is nothing to show yet.
    return View();
}

// Page, refresh, first load and the dialog are all attached to the scroll view, so they stay in
// force whichever state content returns.
View ProfileView::body() {
    View page = ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, {content()})
                               .modifier(TundoPageGutter{})
                               .padding(Edges::vertical, 12))
                    .refreshable([this] { return load(); })
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); })
                    .confirmationDialog(Text(L("profile.logout_confirm", "Log out?")), showLogoutConfirm.binding(),
                                        Visibility::visible,
                                        {Button(L("settings.log_out", "Log out"), [this] { runTask([this] { return logout(); }); },
                                                ButtonRole::destructive),
                                         Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)});
    // The button only raises showLogoutConfirm; the dialog bound to that flag starts logout.
    return tundoToolbar(page, L("profile.title", "Profile"),
                        {Button(SystemImage("rectangle.portrait.and.arrow.right").foregroundColor(tundoError()),
                                [this] { showLogoutConfirm = true; })
                             .accessibilityLabel(L("settings.log_out", "Log out"))
                             .disabled(*isLoggingOut)});
}

} // namespace tundo
