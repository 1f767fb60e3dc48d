/*
 * Draws a form for creating a package above the list of packages the server holds, and runs the
 * calls behind both. The form's fields write draft state, submit() turns the drafts into a
 * request, and submit() and remove() both finish a successful call with load(), so the list is
 * read back from the server and not edited locally. A failed load is kept in errorMessage and
 * shown in the list section, while failed creates and deletes share saveMessage, which is shown
 * inside the form.
 */
#include "Tundo/HelperProfile/PackagesView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Each code is at once the picker's label, its tag and the value sent in the request. The initial
// "CAD" of the currency state must stay among them, or the picker starts with no matching row.
const std::vector<std::string>& PackagesView::currencies() {
    static const std::vector<std::string> codes = {"CAD", "USD", "EUR", "SEK", "BRL", "MXN", "CHF"};
    return codes;
}

// canCreate() and submit() both count tasks through this, so the button and the request agree on
// what a filled row is: {" Mow lawn ", "", "\t"} yields one title, too few for a package. Row
// order and duplicates are kept.
std::vector<std::string> PackagesView::validTaskTitles(const std::vector<std::string>& tasks) {
    std::vector<std::string> titles;
    for (const auto& task : tasks) {
        // The trimmed view points into the caller's string, so emplace_back makes the owned copy
        // that outlives it.
        std::string_view trimmed = trimmingSpacesAndTabs(task);
        if (!trimmed.empty()) titles.emplace_back(trimmed);
    }
    return titles;
}

bool PackagesView::canCreate(bool isSaving, const std::string& title, const std::string& priceText,
                             const std::vector<std::string>& tasks) {
    if (isSaving || trimmingSpacesAndTabs(title).empty()) return false;
    // Text that does not parse as an amount blocks the button just as zero or a negative price
    // does.
    auto price = parseAmount(priceText);
    if (!price || *price <= 0) return false;
    return validTaskTitles(tasks).size() >= 2;
}

// On failure the packages already loaded are left as they are, so a failed refresh does not empty
// the list.
Task<void> PackagesView::load() {
    auto answer = co_await screenCall(services->packagesApi->listPackages(), {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    packages = std::move(answer->packages);
    // listSection() tests for an error before it falls back to the empty state, so a leftover
    // message would hide that state when the server holds no packages.
    errorMessage = std::nullopt;
}


// isSaving is set before the first suspension, which disables the button while the call runs, and
// it is cleared on each return below. Only the task count is checked again here; the name and
// price rely on canCreate() having enabled the button.
Task<void> PackagesView::submit() {
    isSaving = true;
    saveMessage = std::nullopt;
    auto titles = validTaskTitles(*tasks);
    if (titles.size() < 2) {
        saveMessage = L("packages.tasks_required", "Add at least two tasks").resolve();
        isSaving = false;
        co_return;
    }
    std::vector<PackageTaskItem> items;
    // The titles are moved out one by one, so the count check has to come before this and titles
    // must not be read afterwards.
    for (auto& taskTitle : titles) items.push_back(PackageTaskItem{std::nullopt, std::move(taskTitle), std::nullopt, std::nullopt});
    // A description of nothing but spaces and tabs is sent as absent and not as an empty text.
    std::string trimmedDescription(trimmingSpacesAndTabs(*description));
    PackageCreateRequest body{std::string(trimmingSpacesAndTabs(*title)),
                              trimmedDescription.empty() ? std::nullopt : std::optional<std::string>(trimmedDescription),
                              std::move(items),
                              parseAmount(*priceText).value_or(0),
                              *currency,
                              std::nullopt,
                              std::nullopt,
                              true};
    // On failure the drafts stay in the form, so the user can correct them and try again without
    // retyping.
    if (!co_await screenCall(services->packagesApi->createPackage(std::move(body)),
                             {.failure = saveMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    // The drafts are cleared only once the server has accepted the package. The chosen currency is
    // kept for the next one, and the two blank rows match the minimum of two tasks.
    title = std::string();
    description = std::string();
    priceText = std::string();
    tasks = std::vector<std::string>{"", ""};
    co_await load();
    isSaving = false;
}

// The row leaves the list only through the reload, so after a failed delete it is still there and
// the reason appears in the form above.
Task<void> PackagesView::remove(std::string packageId) {
    if (co_await screenCall(services->packagesApi->deletePackage(std::move(packageId)),
                            {.failure = saveMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
}


View PackagesView::body() {
    auto keep = keepAlive();
    View form = Form({createSection(), listSection()}).refreshable([this, keep] { return load(); }).task([this] { return load(); });
    return tundoToolbar(tundoDismissKeyboardOnScroll(form), L("packages.title", "Packages"));
}

View PackagesView::createSection() {
    auto keep = keepAlive();
    std::vector<View> currencyOptions;
    for (const auto& code : currencies()) currencyOptions.push_back(Text(code).tag(code));
    // This copy fixes the number of rows for one drawing, while the bindings below read and write
    // the live tasks by index. The add button is offered up to nine rows, which makes the tenth
    // the last.
    const auto rows = *tasks;
    View taskFields = ForEach(int(rows.size()), [this](int index) {
        // A field can outlive its row, for instance when submit() cuts five rows back to two. The
        // index checks then make a read give an empty text and drop a write.
        auto binding = Binding<std::string>([this, index] { return index < int(tasks->size()) ? (*tasks)[std::size_t(index)] : std::string(); },
                                            [this, index](const std::string& text) {
                                                tasks.mutate([&](std::vector<std::string>& all) {
                                                    if (index < int(all.size())) all[std::size_t(index)] = text;
                                                });
                                            });
        const std::string placeholder = L("packages.task_title_placeholder", "Task title").resolve() + " " + std::to_string(index + 1);
        return TextField(LocalizedString{placeholder, placeholder, {}}, binding);
    });
    const bool enabled = canCreate(*isSaving, *title, *priceText, *tasks);
    return Section(
        LKey("packages.create_title"),
        {TextField(LKey("packages.name_label"), title.binding()),
         TextField(LKey("packages.description_label"), description.binding(), Axis::vertical).lineLimit(2, 4),
         TextField(LKey("packages.price_label"), priceText.binding()).keyboardType(KeyboardType::decimalPad),
         Picker(LKey("packages.currency_label"), currency.binding(), std::move(currencyOptions)),
         Text(LKey("packages.tasks_label")).font(Font::footnote).foregroundStyle(tundoInkMuted()), taskFields,
         when(rows.size() <= 9,
              [this] {
                  return Button(LKey("packages.add_task"), "plus.circle",
                                [this] { tasks.mutate([](std::vector<std::string>& all) { all.emplace_back(); }); });
              }),
         when(saveMessage->has_value(),
              [this] { return Text(**saveMessage).font(Font::footnote).foregroundStyle(tundoError()); }),
         Button(HStack({.alignment = VerticalAlignment::center, .spacing = 6},
                       {when(*isSaving, [] { return ProgressView().controlSize(ControlSize::small); }),
                        Text(LKey("packages.create_button"))}),
                [this, keep] { runTask([this] { return submit(); }); })
             .disabled(!enabled)});
}

// The loading and error states replace the content only while no packages are loaded, so a refresh
// keeps the current rows visible.
View PackagesView::listSection() {
    auto keep = keepAlive();
    View content;
    if (*isLoading && packages->empty()) content = TundoLoadingState();
    else if (errorMessage->has_value() && packages->empty())
        content = TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    else if (!packages->empty())
        content = ForEach(*packages, &PackageSummary::id, [this](const PackageSummary& package) { return packageRow(package); });
    else content = TundoEmptyState{.icon = "shippingbox", .title = LKey("packages.empty")};
    return Section(LKey("packages.your_packages"), {content});
}

View PackagesView::packageRow(const PackageSummary& package) {
    auto keep = keepAlive();
    // The delete action runs long after this call, so it captures its own copy of the id and not
    // the package reference.
    const std::string id = package.id;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                  {Text(package.name.value_or("—")).font(Font::subheadline.bold()),
                   when(package.totalPrice.has_value(),
                        [&] {
                            return Text(TaskDetailFormatting::formatMoney(*package.totalPrice, package.currency.value_or("CAD")))
                                .font(Font::caption)
                                .foregroundStyle(tundoInkMuted());
                        })})
        .swipeActions({Button(L("common.delete", "Delete"), "trash", [this, keep, id] { runTask([this, id] { return remove(id); }); },
                              ButtonRole::destructive)},
                      HorizontalEdge::trailing, true);
}

} // namespace tundo
