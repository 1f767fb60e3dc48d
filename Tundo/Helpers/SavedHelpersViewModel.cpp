/*
 * Loads the saved list and edits it after accepted calls, with the notes in a map beside it under
 * the same helper key that the calls and the editor use. An edit runs through editNote,
 * setNoteText for the typed text, closeEditor, and then saveNote with the text that closeEditor
 * returned. The map holds the draft as well as the saved text, so note() hides entries that are
 * empty.
 */
#include "Tundo/Helpers/SavedHelpersViewModel.h"

#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using platform::Task;
using platform::ui::L;

Task<void> SavedHelpersViewModel::load() {
    auto answer = co_await screenCall(services->usersApi->getSavedHelpers(), {.busy = isLoading, .failure = errorMessage});
    if (!answer) {
        // With the list emptied, the view can show its full-screen error and Retry button; notes
        // are left as they were.
        helpers = std::vector<UserDocument>{};
        co_return;
    }
    auto list = answer->helpers.value_or(std::vector<UserDocument>{});
    std::map<std::string, std::string> loaded;
    // Helpers without a note get no entry, so after a load the map holds non-empty notes only.
    for (const auto& helper : list)
        if (helper.note && !helper.note->empty()) loaded[HelperFormatting::helperKey(helper)] = *helper.note;
    helpers = std::move(list);
    notes = std::move(loaded);
    errorMessage = std::nullopt;
}


Task<void> SavedHelpersViewModel::remove(std::string helperKey) {
    auto api = services;
    if (!co_await screenCall(api->usersApi->unsaveHelper(helperKey), {.failure = errorMessage})) co_return;
    helpers.mutate([&](std::vector<UserDocument>& list) {
        std::erase_if(list, [&](const UserDocument& h) { return HelperFormatting::hasKey(h, helperKey); });
    });
    statusMessage = L("saved_helpers.status_removed", "Helper removed").resolve();
}

Task<void> SavedHelpersViewModel::promoteToPreferred(std::string helperKey) {
    auto api = services;
    // No local list changes here: a promoted helper also stays in the saved list.
    if (!co_await screenCall(api->helpersApi->addPreferred(helperKey), {.failure = errorMessage})) co_return;
    statusMessage = L("saved_helpers.status_added_preferred_list", "Added to preferred list").resolve();
}

Task<void> SavedHelpersViewModel::saveNote(std::string helperKey, std::string note) {
    auto api = services;
    if (!co_await screenCall(api->usersApi->setSavedHelperNote(helperKey, note), {.failure = errorMessage})) co_return;
    // The call gets the note as typed, the map the trimmed text: " hi " is kept as "hi", and a
    // note of spaces alone removes the entry.
    const std::string trimmed(trimmingWhitespaceAndNewlines(note));
    notes.mutate([&](std::map<std::string, std::string>& map) {
        if (trimmed.empty()) map.erase(helperKey);
        else map[helperKey] = trimmed;
    });
    statusMessage = L("saved_helpers.status_note_saved", "Note saved").resolve();
}

std::optional<std::string> SavedHelpersViewModel::note(const std::string& helperKey) const {
    auto it = notes->find(helperKey);
    if (it == notes->end() || it->second.empty()) return std::nullopt;
    return it->second;
}

void SavedHelpersViewModel::editNote(const std::string& helperKey) {
    editingNoteId = helperKey;
    // The empty text is added only when the key is missing, so an existing note opens with its
    // words in place.
    if (!notes->contains(helperKey)) notes.mutate([&](std::map<std::string, std::string>& map) { map[helperKey] = ""; });
}

void SavedHelpersViewModel::setNoteText(const std::string& helperKey, const std::string& text) {
    notes.mutate([&](std::map<std::string, std::string>& map) { map[helperKey] = text; });
}

std::string SavedHelpersViewModel::closeEditor(const std::string& helperKey) {
    editingNoteId = std::nullopt;
    auto it = notes->find(helperKey);
    return it == notes->end() ? std::string() : it->second;
}

std::string SavedHelpersViewModel::shownName(const UserDocument& helper) {
    return HelperFormatting::shortName(HelperFormatting::sourceName(helper, "Helper"));
}

std::string SavedHelpersViewModel::skillsLine(const UserDocument& helper) {
    if (!helper.skills || helper.skills->empty()) return {};
    std::string line = HelperFormatting::firstSkills(*helper.skills, 3);
    // Five skills end in " +2"; exactly three get no suffix.
    if (helper.skills->size() > 3) line += " +" + std::to_string(helper.skills->size() - 3);
    return line;
}

} // namespace tundo
