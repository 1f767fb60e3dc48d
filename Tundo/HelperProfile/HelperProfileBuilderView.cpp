/*
 * Loads the user's own helper profile into a form held in screen state and sends that form back on
 * Save. load passes the record through fill, which turns numbers into field text, and save passes
 * the form through request, which parses the text again, so a new field has to be handled in both
 * conversions. body chooses between spinner, load error and form from the loading flags, and
 * connects the add sheets to the form's lists. Until a load has succeeded Save stays disabled,
 * since the form would still hold its defaults.
 */
#include "Tundo/HelperProfile/HelperProfileBuilderView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/HelperProfile/HelperProfileItemSheets.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoHelperProfilesApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

const std::vector<HelperProfileBuilderView::BillingOption>& HelperProfileBuilderView::minimumBillableOptions() {
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid. The form's default of 60 has to remain among these values for the picker to
    // have a row for it.
    static const std::vector<BillingOption> options = {{15, "helper_profile.min_15", "15 min"},
                                                       {30, "helper_profile.min_30", "30 min"},
                                                       {60, "helper_profile.min_60", "1 hour"},
                                                       {90, "helper_profile.min_90", "1.5 hours"},
                                                       {120, "helper_profile.min_120", "2 hours"}};
    return options;
}

const std::vector<HelperProfileBuilderView::BillingOption>& HelperProfileBuilderView::roundingOptions() {
    // The form's default of 15 has to remain in this list, for the same reason.
    static const std::vector<BillingOption> options = {{1, "helper_profile.round_1", "1 min (no rounding)"},
                                                       {5, "helper_profile.round_5", "5 min"},
                                                       {10, "helper_profile.round_10", "10 min"},
                                                       {15, "helper_profile.round_15", "15 min"},
                                                       {30, "helper_profile.round_30", "30 min"},
                                                       {60, "helper_profile.round_60", "1 hour"}};
    return options;
}

// Missing values are treated in two ways. Inside a helper or insurance record that is present, a
// missing text, number or list clears its field; when the whole record is absent, its fields are
// left as they were.
void HelperProfileBuilderView::fill(HelperProfileForm& form, const HelperEnhancedProfile& profile) {
    form.bio = profile.bio.value_or("");
    if (const auto& helper = profile.helper) {
        form.languages = helper->languages.value_or(std::vector<std::string>{});
        // The number becomes editable text here, and request turns it back with parseAmount, so
        // the two formats must agree.
        form.hourlyRate = helper->hourlyRate ? TaskDetailFormatting::formatAmountInput(*helper->hourlyRate) : "";
        form.responseMinutes = helper->responseTimeMinutes ? std::to_string(*helper->responseTimeMinutes) : "";
        form.availabilityNote = helper->availabilityNote.value_or("");
        form.portfolio = helper->portfolio.value_or(std::vector<HelperPortfolioItem>{});
        form.advancedSkills = helper->advancedSkills.value_or(std::vector<HelperAdvancedSkill>{});
        form.equipment = helper->equipment.value_or(std::vector<HelperEquipment>{});
        if (const auto& billing = helper->billing) {
            // Billing minutes have no blank state, so a missing value leaves the current one, at
            // first the default of 60 or 15.
            if (billing->minBillableMinutes) form.billingMinBillableMinutes = *billing->minBillableMinutes;
            if (billing->roundingMinutes) form.billingRoundingMinutes = *billing->roundingMinutes;
        }
    }
    if (const auto& insurance = profile.insurance) {
        form.insuranceProvider = insurance->provider.value_or("");
        form.insurancePolicy = insurance->policyNumber.value_or("");
        form.insuranceCoverage = insurance->coverageAmount ? TaskDetailFormatting::formatAmountInput(*insurance->coverageAmount) : "";
        // Remembers that there was insurance to begin with, so that emptying the fields later is
        // still sent as a change.
        form.insuranceWasSet = true;
    }
}

UpdateHelperProfileRequest HelperProfileBuilderView::request(const HelperProfileForm& form) {
    std::optional<HelperInsurance> insurance;
    // With all fields blank and no insurance loaded, no record is sent. If insurance was loaded
    // and the user clears provider and policy, a record still goes out with both as no value,
    // which is how the clearing reaches the server.
    if (!form.insuranceProvider.empty() || !form.insurancePolicy.empty() || form.insuranceWasSet) {
        insurance = HelperInsurance{form.insuranceProvider.empty() ? std::nullopt : std::optional<std::string>(form.insuranceProvider),
                                    form.insurancePolicy.empty() ? std::nullopt : std::optional<std::string>(form.insurancePolicy),
                                    parseAmount(form.insuranceCoverage), std::nullopt, false};
    }
    // The values are matched by position, and neighbours can share a type, such as the two billing
    // minutes, so a swap could compile unnoticed. Bio and availability note go out even when
    // empty, unlike the insurance texts above.
    return UpdateHelperProfileRequest{form.bio,
                                      form.portfolio,
                                      form.advancedSkills,
                                      std::nullopt,
                                      form.equipment,
                                      form.languages,
                                      std::move(insurance),
                                      parseAmount(form.hourlyRate),
                                      strictInteger(form.responseMinutes),
                                      form.availabilityNote,
                                      form.billingMinBillableMinutes,
                                      form.billingRoundingMinutes};
}

std::optional<std::string> HelperProfileBuilderView::languageToAdd(const std::string& typed) {
    // The trimmed view points into `typed`, hence the copy into a string on return. "  French"
    // gives "French", while spaces alone give none.
    std::string_view trimmed = trimmingSpacesAndTabs(typed);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

LocalizedString HelperProfileBuilderView::hourlyRateLabel() const {
    // Filled by load. With "EUR" the label reads "Hourly rate (EUR/hr)".
    if (*preferredCurrency)
        return L("helper_profile.hourly_rate_currency", "Hourly rate (%@/hr)", **preferredCurrency);
    return L("helper_profile.hourly_rate_account_currency", "Hourly rate (account currency/hr)");
}

Task<void> HelperProfileBuilderView::load() {
    // Held in a local because it is needed again after the first await.
    auto s = services.shared();
    // On a repeat load hasLoaded is already true, so body keeps the form on screen and the flag
    // just disables Save.
    isLoading = true;
    loadError = std::nullopt;
    auto answer = co_await screenCall(s->helperProfilesApi->getMyProfile(), {.failure = loadError});
    // hasLoaded is left alone: after a failed first load body offers Retry, and after a failed
    // reload the form stays.
    if (!answer) {
        isLoading = false;
        co_return;
    }
    // Without the user the rate label names the account currency.
    auto me = co_await screenCall(s->usersApi->getMe());
    preferredCurrency = me ? me->user.preferredCurrency : std::nullopt;
    completeness = answer->completeness;
    form.mutate([&](HelperProfileForm& fields) { fill(fields, *answer); });
    // The move comes after the score and the form have been taken from the answer, as both read
    // it.
    profile = std::move(answer);
    hasLoaded = true;
    isLoading = false;
}

Task<void> HelperProfileBuilderView::save() {
    // The request is built from the form before the wait begins, so edits made while saving stay
    // on screen but are not part of this save.
    auto answer = co_await screenCall(services->helperProfilesApi->updateMyProfile(request(*form)),
                                      {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) co_return;
    // The reply is a new completeness score, not a profile, so the score section is updated and
    // the form is not refilled.
    completeness = std::move(*answer);
    saveMessage = L("helper_profile.profile_updated", "Profile updated.").resolve();
    errorMessage = std::nullopt;
}


Binding<std::string> HelperProfileBuilderView::formText(std::string HelperProfileForm::*field) {
    return form.binding().member(field);
}

View HelperProfileBuilderView::body() {
    // Copied into the Retry and Save handlers, which go on using a bare `this` after body has
    // returned.
    auto keep = keepAlive();
    View content;
    // Spinner and error page both require that nothing has loaded yet. Once a load has succeeded,
    // the form is the branch taken, also during a reload.
    if (*isLoading && !*hasLoaded) {
        content = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (loadError->has_value() && !*hasLoaded) {
        content = VStack({.spacing = 12},
                         {Text(**loadError).multilineTextAlignment(TextAlignment::center).foregroundStyle(tundoError()),
                          Button(L("common.retry", "Retry"), [this, keep] { runTask([this] { return load(); }); })
                              .buttonStyle(ButtonStyle::bordered)})
                      .padding(32)
                      .frame({.maxWidth = infinity, .maxHeight = infinity});
    } else {
        content = formContent();
    }
    // Takes a pointer to one of the form's lists and returns the callback a sheet uses as onAdd.
    // Both lambdas are generic, so the same code serves three record types.
    auto append = [this](auto field) {
        return [this, field](auto item) { form.mutate([&](HelperProfileForm& fields) { (fields.*field).push_back(std::move(item)); }); };
    };
    View screen =
        Group({content})
            .task([this] { return load(); })
            .sheet(showAddPortfolio.binding(),
                   [append] { return View(NavigationStack(AddPortfolioItemSheet(append(&HelperProfileForm::portfolio)))); })
            .sheet(showAddSkill.binding(),
                   [append] { return View(NavigationStack(AddAdvancedSkillSheet(append(&HelperProfileForm::advancedSkills)))); })
            .sheet(showAddEquipment.binding(),
                   [append] { return View(NavigationStack(AddEquipmentSheet(append(&HelperProfileForm::equipment)))); });
    // Saving before a load has succeeded would send the empty form over the stored profile.
    View saveButton = Button(*isSaving ? L("common_saving", "Saving…") : L("common_save", "Save"),
                             [this, keep] { runTask([this] { return save(); }); })
                          .disabled(*isSaving || *isLoading || !*hasLoaded);
    return tundoToolbar(screen, L("helper_profile.title", "Helper profile"), {saveButton});
}

} // namespace tundo
