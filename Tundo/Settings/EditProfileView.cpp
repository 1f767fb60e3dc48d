/*
 * Draws the profile form and carries its edits to the server. load() fills two equal snapshots,
 * fields for editing and original for comparison; the inputs write into fields through bindings,
 * and hasUnsavedChanges() compares the two to decide whether leaving needs a question. save()
 * sends a tidied copy of fields and closes the screen. Photos take a separate path: picking or
 * removing one calls the server at once, ends up in photoUrl and does not count as an unsaved
 * edit. Load, save and photo calls share errorMessage, which is drawn as the last section.
 */
#include "Tundo/Settings/EditProfileView.h"

#include "Platform/Files/FileChooserView.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "Tundo/Components/VerificationEmail.h"
#include "Tundo/Components/ScreenCall.h"


namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Each code is both the text of a picker row and its tag, so the string listed here is the one
// stored in preferredCurrency and sent by save().
const std::vector<std::string> currencies{"CAD", "USD", "EUR", "SEK", "BRL", "MXN", "CHF"};

std::string trimmed(const std::string& s) { return std::string(trimmingWhitespaceAndNewlines(s)); }

// Turns a field into an optional request value: " Oslo " gives "Oslo", while "" and a field of
// blanks give no value at all.
std::optional<std::string> emptyAsNil(const std::string& s) {
    auto t = trimmed(s);
    if (t.empty()) return std::nullopt;
    return t;
}

View footnote(const std::string& text) { return Text(text).font(Font::footnote).foregroundColor(tundoInkSoft()); }

} // namespace

// Trims first, so a leading space is not taken for the first letter of a name. body() passes the
// names from fields, not from original, so the initials follow the typing before anything is
// saved.
std::string EditProfileView::avatarInitials(const std::string& firstName, const std::string& lastName) {
    return capitalInitials({trimmingWhitespaceAndNewlines(firstName), trimmingWhitespaceAndNewlines(lastName)});
}

// Answers false during loading, when there is nothing of the user's to lose. The comparison uses
// the raw text, without the trimming that save() applies, so one added trailing space already
// counts as a change, and deleting it again makes the two equal once more.
bool EditProfileView::hasUnsavedChanges() const { return !*isLoading && *fields != *original; }

// Gathers the answer in a local snapshot and stores it whole, so the form does not pass through
// half-filled states. Absent texts become empty strings, since the inputs bind to plain strings.
// When the call fails, fields and original both stay as they were.
Task<void> EditProfileView::load() {
    auto answer = co_await screenCall(services->usersApi->getMe(), {.busy = isLoading, .failure = errorMessage});
    if (answer) {
        const auto& u = answer->user;
        ProfileSnapshot f;
        f.firstName = u.firstName.value_or("");
        f.lastName = u.lastName.value_or("");
        f.bio = u.bio.value_or("");
        f.phone = u.phone.value_or("");
        f.city = u.city.value_or("");
        f.region = u.region.value_or("");
        f.address = u.address.value_or("");
        f.website = u.website.value_or("");
        f.linkedin = u.linkedin.value_or("");
        // The fallback goes into fields and original alike, so a profile without a currency opens
        // as unchanged. It is still part of the form, though: saving an edit to the city of such a
        // profile sends "CAD" along with it.
        f.preferredCurrency = u.preferredCurrency.value_or("CAD");
        fields = f;
        // A missing contact block and a missing flag both read as not verified; the && also keeps
        // an absent block from being dereferenced. The two lines below follow the same pattern.
        emailVerified = u.contact && u.contact->emailVerified.value_or(false);
        phoneVerified = u.contact && u.contact->phoneVerified.value_or(false);
        idVerified = u.verification && u.verification->idVerified.value_or(false);
        usernameDisplay = u.username.value_or("");
        // The contact address wins when there is one; otherwise the account's own email is shown,
        // and an empty text when that is absent too.
        recoveryEmailDisplay = (u.contact && u.contact->email) ? *u.contact->email : u.email.value_or("");
        photoUrl = u.photoUrl;
        // Must receive the same snapshot as fields. Left out, the form would count as edited right
        // after loading and the back button would ask about discarding changes nobody made.
        original = f;
    }
}

// Works on a copy of fields taken at the start, so the check and the request see the same values.
Task<void> EditProfileView::save() {
    const ProfileSnapshot f = *fields;
    // Checks the trimmed names, so a name of blanks is refused like an empty one. This return
    // comes before isSaving is set and so has no flag to reset.
    if (trimmed(f.firstName).empty() || trimmed(f.lastName).empty()) {
        errorMessage = L("profile.edit.error_name_required", "First and last name are required.").resolve();
        co_return;
    }
    isSaving = true;
    ProfileUpdateRequest request{};
    // The names go out as plain trimmed text because the check above has ruled out empty ones. The
    // other fields pass through emptyAsNil(), so a blank one leaves its request value unset.
    request.firstName = trimmed(f.firstName);
    request.lastName = trimmed(f.lastName);
    request.bio = emptyAsNil(f.bio);
    request.phone = emptyAsNil(f.phone);
    request.city = emptyAsNil(f.city);
    request.region = emptyAsNil(f.region);
    request.address = emptyAsNil(f.address);
    request.website = emptyAsNil(f.website);
    request.linkedin = emptyAsNil(f.linkedin);
    request.preferredCurrency = emptyAsNil(f.preferredCurrency);
    // Success closes the screen, so original needs no update. On failure the screen stays open
    // with the typed text untouched, and the message appears at the end of the form.
    if (co_await screenCall(services->usersApi->updateProfile(std::move(request)),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        errorMessage = std::nullopt;
        dismiss();
    }
    // Reached after success and failure alike. If it were skipped after a failure, the form would
    // stay disabled under its spinner and the Save button could not be pressed again.
    isSaving = false;
}

// Takes the item by value so that the coroutine keeps its own copy across the awaits. The flag is
// set by hand because it has to cover two calls, the upload and the refresh after it; for that
// reason each early return must clear it itself.
Task<void> EditProfileView::uploadPhoto(PhotoPickerItem item) {
    isUploadingPhoto = true;
    // A picked item can arrive without its bytes. That ends here with a message, before any
    // request is made.
    if (!item.data) {
        errorMessage = L("profile.edit.error_photo_unreadable", "Couldn't read that photo.").resolve();
        isUploadingPhoto = false;
        co_return;
    }
    const std::string bytes(item.data->begin(), item.data->end());
    if (!co_await screenCall(services->usersApi->uploadPhoto("avatar.jpg", "image/jpeg", bytes),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isUploadingPhoto = false;
        co_return;
    }
    // Empties the selection so that picking the same photo again counts as a change and starts a
    // new upload. The reset also triggers the onChange handler in body(), which ignores an empty
    // item.
    pickerItem = std::nullopt;
    errorMessage = std::nullopt;
    // The upload's answer is not used for the address; the new one is fetched here. The flag stays
    // set meanwhile, so the photo buttons come back only after the fetch has ended.
    co_await refreshPhoto();
    isUploadingPhoto = false;
}

// Takes just the photo address from the answer. Calling load() instead would overwrite fields and
// lose whatever the user had typed but not saved. No failure target is passed, so a failed fetch
// does not put an error under an upload that succeeded.
Task<void> EditProfileView::refreshPhoto() {
    // Without an answer the old photo stays until the next load.
    if (auto answer = co_await screenCall(services->usersApi->getMe(), {.whenCancelled = WhenCancelled::carryOn}))
        photoUrl = answer->user.photoUrl;
}

// Shares isUploadingPhoto with uploadPhoto(), so an upload and a removal keep each other out. The
// early return repeats the button's disabled state for a task that starts after the flag has been
// set.
Task<void> EditProfileView::deletePhoto() {
    if (*isUploadingPhoto) co_return;
    // The flag covers one call here, so it is handed over as the busy flag instead of being set by
    // hand.
    if (co_await screenCall(services->usersApi->deletePhoto(), {.busy = isUploadingPhoto,
                                                                 .failure = errorMessage,
                                                                 .whenCancelled = WhenCancelled::carryOn})) {
        // Set locally without asking the server again: the placeholder takes the photo's place and
        // the Remove button disappears.
        photoUrl = std::nullopt;
        errorMessage = std::nullopt;
    }
}

// Not a coroutine itself; it returns the helper's task. The two states handed over feed the email
// row: one switches the button to "Sending…" and disables it, the other holds the text shown
// beneath.
Task<void> EditProfileView::resendEmailVerification() {
    return resendVerificationEmail(services->authApi, isSendingVerifyEmail, verifyEmailStatus);
}

View EditProfileView::body() {
    auto f = fields.binding();
    // An empty address counts as no photo, like an absent one. The test decides both the spoken
    // label and whether Remove is offered.
    const bool hasPhoto = photoUrl->has_value() && !(*photoUrl)->empty();
    const bool uploading = *isUploadingPhoto;
    const std::string initials = avatarInitials(fields->firstName, fields->lastName);
    // Shows the initials, or a person symbol when both names are blank, as they are before the
    // first load has finished.
    View placeholder = ZStack({Circle().fill(tundoSurfaceVariant()),
                               initials.empty() ? SystemImage("person.fill").font(Font::title).foregroundColor(tundoInkSoft()).accessibilityHidden()
                                                : Text(initials).font(Font::title2.bold())});
    // Ties an input to one snapshot field through a pointer to member, so typing goes straight
    // into fields. It captures by reference and may be used only within this call.
    auto field = [&](LocalizedString title, std::string ProfileSnapshot::*member) { return TextField(std::move(title), f.member(member)); };
    // The spoken label sits on the icon, since a seal or a circle alone says nothing to a screen
    // reader. trailingFalse is built for each row but used only when the flag is off: a button, a
    // plain text or a link, depending on the row.
    auto statusRow = [](LocalizedString title, bool flag, LocalizedString yes, LocalizedString no, View trailingFalse) {
        return HStack({SystemImage(flag ? "checkmark.seal.fill" : "circle")
                           .foregroundColor(flag ? tundoSuccess() : tundoInkMuted())
                           .accessibilityLabel(flag ? yes : no),
                       Text(std::move(title)), Spacer(),
                       flag ? Text(L("profile.edit.verified", "Verified")).font(Font::footnote).foregroundColor(tundoInkSoft())
                            : trailingFalse});
    };
    // The picker works with a list while the screen keeps at most one item, so this binding
    // translates: no item becomes an empty list, and a list gives its first element. It stores the
    // choice and nothing more; the upload starts from the onChange handler below.
    Binding<std::vector<PhotoPickerItem>> selection(
        [this] { return pickerItem->has_value() ? std::vector<PhotoPickerItem>{**pickerItem} : std::vector<PhotoPickerItem>{}; },
        [this](const std::vector<PhotoPickerItem>& items) {
            if (items.empty()) pickerItem = std::nullopt;
            else pickerItem = items.front();
        });
    std::vector<View> currencyOptions;
    for (const auto& code : currencies) currencyOptions.push_back(Text(code).tag(code));

    std::vector<View> sections{
        Section(Text(L("profile.edit.photo_section", "Photo")),
                {HStack({Spacer(),
                         remoteImageFilling(*photoUrl, {88, 88}, placeholder)
                             .frame({.width = 88, .height = 88})
                             .clipShape(Circle())
                             .accessibilityLabel(hasPhoto ? L("profile.edit.current_photo_label", "Current profile photo")
                                                          : L("profile.edit.no_photo_label", "No profile photo set")),
                         Spacer()}),
                 platform::files::PhotosPicker(selection, 1, PhotosPickerFilter::images,
                              HStack({SystemImage("camera").accessibilityHidden(),
                                      Text(uploading ? L("profile.edit.uploading", "Uploading…")
                                                     : L("profile.edit.change_photo", "Change profile photo")),
                                      Spacer(), when(uploading, [] { return ProgressView(); })}))
                     .disabled(uploading),
                 when(hasPhoto, [&] {
                     return Button(Label(L("profile.edit.remove_photo", "Remove photo"), "trash"),
                                   [this] { runTask([this] { return deletePhoto(); }); }, ButtonRole::destructive)
                         .disabled(uploading);
                 })}),
        Section(Text(L("profile.edit.account_section", "Account")),
                {HStack({Text(L("profile.edit.username_label", "Username")), Spacer(),
                         Text("@" + *usernameDisplay).foregroundColor(tundoInkSoft())}),
                 HStack({.alignment = VerticalAlignment::firstTextBaseline},
                        {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                {Text(L("profile.edit.recovery_email_label", "Recovery email")), footnote(*recoveryEmailDisplay)}),
                         Spacer(),
                         NavigationLink(Route::changeRecoveryEmail(), Text(L("profile.edit.change", "Change")).font(Font::footnote))}),
                 Text(L("profile.edit.account_note", "Your username is permanent. The recovery email is used for password resets, "
                                                     "receipts, and notifications — not for sign-in."))
                     .font(Font::footnote)
                     .foregroundColor(tundoInkSoft())}),
        Section(Text(L("profile.edit.name_section", "Name")),
                {field(L("profile.edit.first_name", "First name"), &ProfileSnapshot::firstName)
                     .textContentType(TextContentType::givenName)
                     .textInputAutocapitalization(TextInputAutocapitalization::words),
                 field(L("profile.edit.last_name", "Last name"), &ProfileSnapshot::lastName)
                     .textContentType(TextContentType::familyName)
                     .textInputAutocapitalization(TextInputAutocapitalization::words)}),
        Section(Text(L("profile.edit.basics_section", "Basics")),
                {TextField(L("profile.edit.bio", "Bio"), f.member(&ProfileSnapshot::bio), Axis::vertical)
                     .lineLimit(3, 6)
                     .modifier(TundoCharacterLimit{.text = f.member(&ProfileSnapshot::bio), .max = 20000}),
                 field(L("profile.edit.phone", "Phone"), &ProfileSnapshot::phone)
                     .keyboardType(KeyboardType::phonePad)
                     .textContentType(TextContentType::telephoneNumber)}),
        Section(Text(L("profile.edit.location_section", "Location")),
                {field(L("profile.edit.city", "City"), &ProfileSnapshot::city),
                 field(L("profile.edit.region", "Region / Province"), &ProfileSnapshot::region),
                 field(L("profile.edit.address_private", "Address (private)"), &ProfileSnapshot::address),
                 footnote(L("profile.edit.location_hint", "Adding your city and region helps us match you with nearby tasks and neighbors.")
                              .resolve())}),
        Section(Text(L("profile.edit.links_section", "Links")),
                {field(L("profile.edit.website", "Website"), &ProfileSnapshot::website).keyboardType(KeyboardType::url).autocorrectionDisabled(),
                 field(L("profile.edit.linkedin", "LinkedIn"), &ProfileSnapshot::linkedin).autocorrectionDisabled()}),
        Section(Text(L("profile.edit.preferences_section", "Preferences")),
                {Picker(L("profile.edit.preferred_currency", "Preferred currency"), f.member(&ProfileSnapshot::preferredCurrency),
                        std::move(currencyOptions))}),
        Section(Text(L("profile.edit.verification_section", "Verification")),
                {statusRow(L("profile.edit.email_label", "Email"), *emailVerified, L("profile.edit.email_verified_label", "Email verified"),
                           L("profile.edit.email_not_verified_label", "Email not verified"),
                           Button(Text(*isSendingVerifyEmail ? L("profile.edit.sending", "Sending…") : L("profile.edit.verify", "Verify"))
                                      .font(Font::footnote),
                                  [this] { runTask([this] { return resendEmailVerification(); }); })
                               .disabled(*isSendingVerifyEmail)),
                 when(verifyEmailStatus->has_value(), [this] { return footnote(**verifyEmailStatus); }),
                 statusRow(L("profile.edit.phone_label", "Phone"), *phoneVerified, L("profile.edit.phone_verified_label", "Phone verified"),
                           L("profile.edit.phone_not_verified_label", "Phone not verified"),
                           Text(L("profile.edit.not_verified", "Not verified")).font(Font::footnote).foregroundColor(tundoInkSoft())),
                 statusRow(L("profile.edit.government_id", "Government ID"), *idVerified, L("profile.edit.id_verified_label", "ID verified"),
                           L("profile.edit.id_not_verified_label", "ID not verified"),
                           NavigationLink(Route::verification(), Text(L("profile.edit.verify", "Verify")).font(Font::footnote)))}),
        when(errorMessage->has_value(), [this] { return Section({Text(**errorMessage).foregroundColor(tundoError())}); })};

    // Taken once for this drawing and used for the swipe gesture, which has no handler here that
    // could ask first. The back button calls hasUnsavedChanges() again when tapped and so judges
    // the text of that moment.
    const bool unsaved = hasUnsavedChanges();
    // Photo uploads are left out on purpose of the flag's use: it disables the whole form, while
    // an upload blocks just the photo buttons and lets typing go on.
    const bool busy = *isLoading || *isSaving;
    // The standard back button is hidden because it would leave without the question about unsaved
    // changes; the one in the toolbar below takes its place.
    View form = Form(std::move(sections))
                    .scrollContentBackground(Visibility::hidden)
                    .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter})
                    .listRowBackground(Color::clear)
                    .disabled(busy)
                    .overlay(when(busy, [] {
                        return ProgressView().padding().background(Material::regular, RoundedRectangle(10, RoundedCornerStyle::continuous));
                    }))
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); })
                    .onChange(*pickerItem,
                              [this](const std::optional<PhotoPickerItem>&, const std::optional<PhotoPickerItem>& item) {
                                  // Skips the empty item that uploadPhoto() stores after a
                                  // success. The photo is copied into the task, because the
                                  // reference belongs to this callback and the task may run on
                                  // after it has returned.
                                  if (item) runTask([this, picked = *item] { return uploadPhoto(picked); });
                              })
                    .navigationBarBackButtonHidden()
                    .swipeBackDisabled(unsaved)
                    .toolbar({{ToolbarPlacement::topBarLeading,
                               Button(SystemImage("chevron.backward"),
                                      [this] {
                                          // With changes the screen stays and the dialog opens;
                                          // its destructive button calls dismiss() directly, so
                                          // the edits are dropped with the screen and nothing is
                                          // sent.
                                          if (hasUnsavedChanges()) showDiscardDialog = true;
                                          else dismiss();
                                      })
                                   .accessibilityLabel(L("common.back", "Back"))}})
                    .confirmationDialog(Text(L("profile.edit.discard_title", "Discard changes?")), showDiscardDialog.binding(),
                                        Visibility::visible,
                                        {Button(L("profile.edit.discard_confirm", "Discard changes"), [this] { dismiss(); },
                                                ButtonRole::destructive),
                                         Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)},
                                        Text(L("profile.edit.discard_message", "You have unsaved changes that will be lost.")));
    // Save is disabled while a save is running, so a second tap cannot send the profile twice. The
    // button sits outside the form, so the form's own disabled state is not what holds it back.
    return tundoToolbar(form, L("profile.edit.title", "Edit profile"),
                        {Button(L("common.save", "Save"), [this] { runTask([this] { return save(); }); }).disabled(*isSaving)});
}

} // namespace tundo
