// The category section with the server's suggestions, and the poster's own
// record: area, e-mail status, draft owner and currency preset.

#include "Tundo/TaskPosting/CreateTaskView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/TaskPosting/CreateTaskRows.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoCategoriesApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <set>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Builds the category picker and its suggestion chips, which both write the same category value,
// and copies the user's profile into the form's state. Suggestions start in
// scheduleCategorySuggest(), which waits briefly and then calls fetchCategorySuggestions(); the
// names stored there become the chips. Loading the profile also hands the user to
// loadStoredDraft(), so the saved draft is looked up only once the profile has arrived.
const std::vector<std::string>& pickerCategories() {
    static const std::vector<std::string> names{"Moving",   "Cleaning", "Yard Work", "Pet Care", "Handyman",
                                                "Errands",  "Tech Help", "Tutoring", "Rides",    "Assembly",
                                                "Delivery", "Cooking",  "Other"};
    return names;
}

std::string trimmed(const std::string& text) { return std::string(trimmingWhitespaceAndNewlines(text)); }

} // namespace

// The name is turned into a translation key: " Yard Work" becomes "yard_work" and is looked up as
// "category_yard_work". A name outside the set, or one whose lookup just gives back the key, is
// returned unchanged, spaces and capitals included.
std::string CreateTaskView::localizedCategory(const std::string& raw) {
    static const std::set<std::string> keys{"assembly", "cleaning",  "cooking",   "delivery", "errands",
                                            "handyman", "home_repairs", "instant_invoices", "moving", "other",
                                            "pet_care", "rides",     "tech_help", "tutoring", "yard_work"};
    std::string key = lowercased(trimmingSpacesAndTabs(raw));
    for (auto& c : key)
        if (c == ' ') c = '_';
    if (!keys.count(key)) return raw;
    const std::string entry = "category_" + key;
    std::string text = LKey(entry).resolve();
    return text != entry ? text : raw;
}

View CreateTaskView::categorySection() {
    std::vector<View> options{Text(L("task_create.select_category", "Select category…")).tag(std::string())};
    // The tag stays the untranslated name, so the stored category does not depend on the display
    // language.
    for (const auto& name : pickerCategories()) options.push_back(Text(localizedCategory(name)).tag(name));
    std::vector<View> rows{Picker(L("expenses.category", "Category"), category.binding(), std::move(options))};

    std::vector<std::string> shown;
    for (const auto& s : *categorySuggestions)
        if (!s.empty()) shown.push_back(s);
    if (!shown.empty()) {
        rows.push_back(Text(L("task_create.suggested_categories", "Suggested")).font(Font::caption).foregroundColor(tundoInkSoft()));
        std::vector<View> chips;
        auto chosen = category.binding();
        // A chip is highlighted on an exact match with the category, so choosing the same name in
        // the picker lights it up too.
        for (const auto& entry : shown)
            chips.push_back(createTaskChip(Text(localizedCategory(entry)), *category == entry, [chosen, entry] { chosen.set(entry); }));
        rows.push_back(ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(chips)), false));
    }
    return Section(L("expenses.category", "Category"), createTaskRows(std::move(rows)));
}

void CreateTaskView::scheduleCategorySuggest() {
    // Cancelling comes before the length check, so shortening the title to two characters also
    // stops a pending request and clears the chips.
    suggestTask->cancel();
    const std::string t = trimmed(*title);
    if (characterCount(t) < 3) {
        categorySuggestions = std::vector<std::string>{};
        return;
    }
    const std::string d = trimmed(*description);
    auto keep = keepAlive();
    // The task works on the trimmed texts of this call. A further call within 400 ms cancels it
    // during the sleep, so a burst of typing leads to one request.
    suggestTask = platform::spawn([this, keep, t, d]() -> Task<void> {
        try {
            co_await platform::sleepFor(std::chrono::milliseconds(400));
        } catch (const platform::CancellationError&) {
            co_return;
        }
        co_await fetchCategorySuggestions(t, d);
    });
}

Task<void> CreateTaskView::fetchCategorySuggestions(std::string t, std::string d) {
    // Failures change nothing; a cancelled task drops its answer.
    auto answer = co_await screenCall(services->categoriesApi->suggest(std::move(t), std::move(d), 5),
                                      {.whenCancelled = WhenCancelled::carryOn});
    // The form may have moved on while the request ran; without the cancellation check an older
    // title's answer could replace newer suggestions or refill a list just cleared.
    if (!answer || (co_await platform::currentContext()).isCancelled()) co_return;
    std::vector<std::string> names;
    for (const auto& s : answer->suggestions) {
        if (!s.name) continue;
        auto name = trimmed(*s.name);
        if (!name.empty()) names.push_back(std::move(name));
    }
    categorySuggestions = std::move(names);
}

Task<void> CreateTaskView::loadUserGeo() {
    auto me = co_await screenCall(services->usersApi->getMe(), {.whenCancelled = WhenCancelled::carryOn});
    if (!me) co_return;
    const UserDocument& user = me->user;
    userCity = user.city;
    userEmailVerified = user.contact ? user.contact->emailVerified : std::nullopt;
    userRegion = user.region;
    userNeighborhoodId = user.activeNeighborhoodId ? user.activeNeighborhoodId : user.homeNeighborhoodId;
    loadStoredDraft(user);
    // The preferred currency replaces CAD only, so another currency already set, such as USD, is
    // kept. It must also be on the supported list; otherwise CAD stays.
    if (*compCurrency == "CAD" && user.preferredCurrency) {
        for (const auto& code : supportedCompCurrencies())
            if (code == *user.preferredCurrency) compCurrency = code;
    }
}

} // namespace tundo
