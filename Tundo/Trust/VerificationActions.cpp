// The four actions of the verification centre and their controls.

#include "Tundo/Trust/VerificationView.h"

#include "Platform/Files/FileChooserView.h"
#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/IdentifiedRows.h"
#include "TundoCoreNetwork/ApiRequestParts.h"
#include "TundoCoreNetwork/TundoVerificationApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

constexpr double idPhotoQuality = 0.9;

std::string trimmedBlanks(const std::string& text) { return std::string(trimmingSpacesAndTabs(text)); }

} // namespace

// Gates the button of the insurance card. Partner and policy number must hold more than blanks and
// tabs, and the amount must parse to a number above zero, so "0" and unreadable text both keep the
// button disabled.
bool VerificationView::insuranceValid() const {
    if (trimmedBlanks(*insurancePartner).empty() || trimmedBlanks(*policyNumber).empty()) return false;
    auto amount = parseAmount(*coverageAmount);
    return amount && *amount > 0;
}

// ---- actions ------------------------------------------------------------------------

Task<void> VerificationView::request() {
    // isActing disables the buttons that start an action while this one runs. On success load()
    // fetches the record again, so the new status comes from the server and is not guessed here;
    // on failure the reload is skipped and the message goes to errorMessage.
    isActing = true;
    if (co_await screenCall(services->verificationApi->requestIdVerification(),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
    isActing = false;
}


// Turns the picked photo into a JPEG and sends it. The item is taken by value, so it lives in the
// coroutine's frame and does not depend on the picker's state, which may change during the awaits.
Task<void> VerificationView::uploadId(PhotoPickerItem item) {
    auto api = services->verificationApi;
    isActing = true;
    // A pick may arrive without data. Each early exit of this method has to reset isActing itself,
    // or the controls would stay disabled.
    if (!item.data) {
        errorMessage = L("verification.error_photo_unreadable", "Couldn't read that photo.").resolve();
        isActing = false;
        co_return;
    }
    // Decoding and encoding a camera photo takes a while: off the main loop.
    auto bytes = item.data;
    // Between this switch and the one back, the code touches locals only. State that the views
    // read is written on the main loop.
    co_await platform::onBackground();
    auto jpeg = platform::transcodeToJPEG(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                          idPhotoQuality);
    // The return to the main loop comes before the result is examined, because both outcomes go on
    // to write state.
    co_await platform::onMain();
    if (!jpeg) {
        errorMessage = L("verification.error_photo_format", "Choose a JPEG or PNG image.").resolve();
        isActing = false;
        co_return;
    }
    // The name and type are fixed since the bytes are JPEG by now, whatever format was picked.
    if (co_await screenCall(api->uploadIdDocument("id.jpg", "image/jpeg", std::move(*jpeg)),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        // The selection is dropped once the server has taken the document. This changes
        // idPickerItem again, but the change handler in body() ignores an empty value, so no
        // second upload starts.
        idPickerItem = std::nullopt;
        co_await load();
    }
    isActing = false;
}


// The provider is a copy made when the button was built, so choosing another one in the menu
// during the request does not alter what is sent.
Task<void> VerificationView::requestBackgroundCheck(std::string provider) {
    isActing = true;
    if (co_await screenCall(
            services->verificationApi->requestBackgroundCheck(StringMapBody{{"provider", provider}, {"check_type", "standard"}}),
            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
    isActing = false;
}


Task<void> VerificationView::addInsurance() {
    // The amount is parsed again because the request needs the number, not just the verdict of
    // insuranceValid(). Leaving here happens before isActing is set, so there is nothing to undo.
    auto amount = parseAmount(*coverageAmount);
    if (!amount || !(*amount > 0)) co_return;
    isActing = true;
    // Takes away the confirmation of an earlier entry until this one is accepted. stepCount()
    // reads the same flag, so the level shown follows it.
    insuranceAdded = false;
    // The texts are trimmed the same way as in insuranceValid(), so what was checked is what is
    // sent. The partner is an id when it came from the menu and free text when it was typed, and
    // the amount is written from the parsed number, not from the field.
    StringMapBody body{{"partner", trimmedBlanks(*insurancePartner)},
                       {"policy_number", trimmedBlanks(*policyNumber)},
                       {"coverage_amount", queryText(*amount)}};
    if (co_await screenCall(services->verificationApi->addInsurance(std::move(body)),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        // The form is reset only after the server has accepted it; a failed attempt leaves the
        // entries in place for another try.
        insurancePartner = "";
        policyNumber = "";
        coverageAmount = "";
        insuranceAdded = true;
        errorMessage = std::nullopt;
        co_await load();
    }
    isActing = false;
}


// ---- controls -----------------------------------------------------------------------

View VerificationView::idUploadButton() {
    // The picker works with a list while the view keeps one optional item, so this binding
    // converts both ways: no item is an empty list, and of a list the first item is kept. Writing
    // it is what starts the upload, through the change handler in body().
    Binding<std::vector<PhotoPickerItem>> selection(
        [this] { return idPickerItem->has_value() ? std::vector<PhotoPickerItem>{**idPickerItem} : std::vector<PhotoPickerItem>{}; },
        [this](const std::vector<PhotoPickerItem>& items) {
            if (items.empty()) idPickerItem = std::nullopt;
            else idPickerItem = items.front();
        });
    return platform::files::PhotosPicker(selection, 1, PhotosPickerFilter::images,
                        Label(*isActing ? L("verification.uploading", "Uploading…") : L("verification.upload_id", "Upload ID"),
                              "doc.badge.plus")
                            .foregroundColor(tundoOnPrimary())
                            .frame({.maxWidth = infinity})
                            .padding(Edges::vertical, 10)
                            .background(ShapeStyle(tundoPrimary()), RoundedRectangle(10, RoundedCornerStyle::continuous)))
        .disabled(*isActing);
}

// Dereferences providers and its list without a test, so it may be called only when both are
// present; content() checks that first.
View VerificationView::providerChooser() {
    const auto& list = *(*providers)->providers;
    std::vector<View> items;
    for (const auto& [rowId, provider] : identifiedRows(list, &VerificationProvider::id)) {
        const std::string title = provider.name ? *provider.name : provider.id ? *provider.id : std::string("—");
        items.push_back(Button(title, [this, chosen = provider.id.value_or("")] { backgroundCheckProvider = chosen; }).id(rowId));
    }
    std::optional<std::string> chosenName;
    // The choice is kept as an id, so its name has to be looked up again for the label. A provider
    // without an id is an empty optional, which equals no string and so cannot match.
    for (const auto& provider : list) {
        if (provider.id == *backgroundCheckProvider) {
            chosenName = provider.name;
            break;
        }
    }
    View label = HStack({.alignment = VerticalAlignment::center},
                        {chosenName ? Text(*chosenName) : Text(L("verification.select_provider", "Select background-check provider")),
                         Spacer(), SystemImage("chevron.down")})
                     .font(Font::subheadline)
                     .foregroundColor(backgroundCheckProvider->empty() ? tundoInkSoft() : tundoInk());
    return Menu(label, std::move(items)).modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

View VerificationView::insuranceCard() {
    // The tests run from the outside in, each making the next dereference valid. An empty partner
    // list counts as none, so the user gets a text field and not a menu with nothing in it.
    const bool hasPartners =
        providers->has_value() && (*providers)->insurancePartners && !(*providers)->insurancePartners->empty();
    std::vector<View> items{
        Text(L("verification_insurance_title", "Insurance")).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
        Text(L("verification.add_insurance_desc", "Add your liability insurance for higher trust and premium task access."))
            .font(Font::caption)
            .foregroundColor(tundoInkSoft())};
    // Both branches write the same insurancePartner: the menu stores the chosen partner's id, the
    // text field whatever is typed. insuranceValid() and addInsurance() treat the two alike.
    if (hasPartners) {
        const auto& partners = *(*providers)->insurancePartners;
        items.push_back(
            Text(L("verification_insurance_select", "Select an insurance partner:")).font(Font::caption).foregroundColor(tundoInkSoft()));
        std::vector<View> choices;
        for (const auto& [rowId, partner] : identifiedRows(partners, &InsurancePartner::id))
            choices.push_back(
                Button(partner.name.value_or("—"), [this, chosen = partner.id.value_or("")] { insurancePartner = chosen; }).id(rowId));
        std::optional<std::string> chosenName;
        // As with the background-check providers, the stored id is turned back into a name for the
        // label; without a match the general prompt is shown.
        for (const auto& partner : partners) {
            if (partner.id == *insurancePartner) {
                chosenName = partner.name;
                break;
            }
        }
        items.push_back(Menu(HStack({.alignment = VerticalAlignment::center},
                                    {(chosenName ? Text(*chosenName) : Text(L("verification_insurance_partner", "Insurance partner")))
                                         .foregroundColor(insurancePartner->empty() ? tundoInkSoft() : tundoInk()),
                                     Spacer(),
                                     SystemImage("chevron.down").font(Font::caption).foregroundColor(tundoInkSoft())})
                                 .padding(10)
                                 .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(10, RoundedCornerStyle::continuous)),
                             std::move(choices)));
    } else {
        items.push_back(TextField(L("verification_insurance_partner", "Insurance partner"), insurancePartner.binding())
                            .textFieldStyle(TextFieldStyle::roundedBorder));
    }
    items.push_back(TextField(L("verification_insurance_policy", "Policy number"), policyNumber.binding())
                        .textFieldStyle(TextFieldStyle::roundedBorder)
                        .autocorrectionDisabled());
    items.push_back(TextField(L("verification_insurance_coverage", "Coverage amount ($)"), coverageAmount.binding())
                        .keyboardType(KeyboardType::decimalPad)
                        .textFieldStyle(TextFieldStyle::roundedBorder));
    // One value drives both the faded colour and the disabled state, so the button cannot look
    // active while it refuses presses.
    const bool disabled = !insuranceValid() || *isActing;
    items.push_back(Button(Text(L("verification_insurance_add", "Add Insurance"))
                               .foregroundColor(tundoOnPrimary())
                               .frame({.maxWidth = infinity})
                               .padding(Edges::vertical, 10)
                               .background(ShapeStyle(disabled ? tundoPrimary().opacity(0.4) : tundoPrimary()),
                                           RoundedRectangle(10, RoundedCornerStyle::continuous)),
                           [this] { runTask([this] { return addInsurance(); }); })
                        .disabled(disabled));
    // Set by addInsurance() and not by load(), so it confirms an entry made on this screen, not
    // insurance the server already knew of.
    if (*insuranceAdded)
        items.push_back(Label(L("toast.insurance_added", "Insurance added"), "checkmark.circle.fill")
                            .font(Font::caption)
                            .foregroundColor(tundoSuccess()));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10}, std::move(items))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

} // namespace tundo
