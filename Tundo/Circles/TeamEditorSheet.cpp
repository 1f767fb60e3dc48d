/*
 * Shows a name and description form and passes the result to the presenter's callback.
 */
#include "Tundo/Circles/TeamEditorSheet.h"

#include "Tundo/Components/TextRules.h"

namespace tundo {

using namespace platform::ui;

void TeamEditorSheet::saveTapped() {
    // Trimming serves this check alone; the name is handed over with its blanks.
    if (trimmingWhitespaceAndNewlines(*name).empty()) return;
    // The callback and both texts are captured by value, so the task needs nothing from the sheet
    // and later typing does not alter what is saved.
    runTask([save = save, name = *name, description = *description] { return save(name, description); });
}

View TeamEditorSheet::body() {
    return NavigationStack(
        Form({TextField(L("teams.name_label", "Name"), name.binding()),
              TextField(L("teams.description_label", "Description"), description.binding(), Axis::vertical)})
            .navigationTitle(title)
            .toolbar({ToolbarItem{ToolbarPlacement::cancellationAction, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::confirmationAction, Button(L("common.save", "Save"), [this] { saveTapped(); })}}));
}

} // namespace tundo
