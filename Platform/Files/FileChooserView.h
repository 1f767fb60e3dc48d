#pragma once

// Our own file chooser, drawn with the UI layer in the app's window: the
// user's folders, the files a caller asks for (pictures only, a selection
// limit, a size limit), and a save mode (a folder and a file name, never
// replacing a file without asking). Cancelling hands nothing over.
//
// The photo picker, file importer and save panel below are drop-ins for the
// UI layer's own: in a test they stay the UI layer's stand-ins (the screen
// driver picks), in the window (`setChooserInWindow(true)`, done by `main`)
// they show the desktop's own file dialog where one answers
// (`setDesktopFileDialog`, DesktopFileDialog.h), else this chooser. Either
// opens in the folder a file was last chosen in or saved to.

#include "Platform/Files/FileChooser.h"
#include "Platform/UI/View.h"

#include <functional>

namespace tundo::platform::files {

void setChooserInWindow(bool inWindow);
bool chooserInWindow();

// The chooser in open mode: `onChoose` gets the chosen files (read whole
// when `readFiles`, else only checked), after which the caller closes it.
ui::View FileChooserView(ChooserRequest request, bool readFiles, std::function<void(std::vector<ChosenFile>)> onChoose,
                         std::function<void()> onCancel);
// The chooser in save mode: saves a copy of `source` where the user says.
ui::View SaveChooserView(ChooserRequest request, std::filesystem::path source,
                         std::function<void(std::filesystem::path saved)> onSaved, std::function<void()> onCancel);

// A picked file as the picker hands it over: its path is its identity, its
// bytes come unchanged, its type is the one its first bytes show.
ui::PhotoPickerItem pickerItem(const ChosenFile& file);

// The photo picker button.
ui::View PhotosPicker(ui::Binding<std::vector<ui::PhotoPickerItem>> selection, int maxSelectionCount,
                      ui::PhotosPickerFilter matching, ui::View label, std::optional<std::uintmax_t> maxBytes = {});
// The photo picker shown while `isPresented`.
ui::View photosPicker(ui::View content, ui::Binding<bool> isPresented, ui::Binding<std::vector<ui::PhotoPickerItem>> selection,
                      int maxSelectionCount, ui::PhotosPickerFilter matching, std::optional<std::uintmax_t> maxBytes = {});
// The file importer shown while `isPresented`; hands over checked paths.
ui::View fileImporter(ui::View content, ui::Binding<bool> isPresented, std::vector<std::string> allowedContentTypes,
                      bool allowsMultipleSelection, std::function<void(const ui::FileImportResult&)> onCompletion,
                      std::optional<std::uintmax_t> maxBytes = {});
// "Save…" while `isPresented`: a copy of the file `source` names is saved
// where the user says; `onSaved` gets where.
ui::View saveChooser(ui::View content, ui::Binding<bool> isPresented, std::function<std::filesystem::path()> source,
                     std::function<void(std::filesystem::path saved)> onSaved);

} // namespace tundo::platform::files
