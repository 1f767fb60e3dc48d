#pragma once

// The state and the calls of the saved helpers screen: the saved list with
// each helper's private note, removing a helper, promoting one to the
// preferred helpers and saving a note. The list changes only after the
// server has accepted a change; only the note being typed is local.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/UserRecords.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class SavedHelpersViewModel : public platform::ObservableObject {
public:
    SavedHelpersViewModel() = default;
    explicit SavedHelpersViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<std::vector<UserDocument>> helpers{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<std::optional<std::string>> statusMessage{this};
    platform::Published<std::map<std::string, std::string>> notes{this};
    platform::Published<std::optional<std::string>> editingNoteId{this};
    platform::Published<std::optional<std::string>> pendingRemoveId{this};

    platform::Task<void> load();
    platform::Task<void> remove(std::string helperKey);
    platform::Task<void> promoteToPreferred(std::string helperKey);
    platform::Task<void> saveNote(std::string helperKey, std::string note);

    // The note shown under a card, when there is a non-empty one.
    std::optional<std::string> note(const std::string& helperKey) const;
    // Opens the card's editor (closing any other), with an empty note when it has none.
    void editNote(const std::string& helperKey);
    void setNoteText(const std::string& helperKey, const std::string& text);
    // Closes the editor and starts nothing; "Save note" takes the text it returns.
    std::string closeEditor(const std::string& helperKey);

    // "Mary A." from the display name, else the username, else "Helper".
    static std::string shownName(const UserDocument& helper);
    // The first three skills, then " +N" for the others; empty without skills.
    static std::string skillsLine(const UserDocument& helper);
};

} // namespace tundo
