/*
 * Wraps a view so that a share started inside it opens a dialog of actions. The panel handler
 * stores what is shared and then raises a flag; body() builds the buttons from that stored share,
 * using the SharePanelActions helpers to decide whether a link or file button belongs there.
 * Saving takes a second step: its button stores a path, and a non-empty path is what shows the
 * file chooser. Both dialogs close through bindings whose setters decide when the sharer's
 * callback runs.
 */
#include "Platform/Share/SharePanel.h"

#include "Platform/Device/Device.h"
#include "Platform/Files/FileChooserView.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Preferences/UserFolders.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/State.h"
#include "Platform/Http/Url.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace tundo::platform {

namespace {

// The separator is added only once there is text, so {"a", "", "b"} gives "a\n\nb" while {"", "a"}
// gives just "a".
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += '\n';
        text += item;
    }
    return text;
}

// The latest share. It stays in place after the panel closes, because the chooser that may follow
// still needs its callback.
struct Pending {
    std::vector<std::string> items;
    std::optional<std::string> subject;
    std::function<void()> closed;  // whoever shared, told when the panel is gone
};

struct SharePanelHost : ui::Component {
    ui::View content;
    ui::State<bool> shown{false};
    ui::State<Pending> pending;
    // The file being saved through the chooser; empty while none is.
    ui::State<std::string> saving;

    ui::View body() override {
        using namespace ui;
        ShareAction share;
        auto shownBinding = shown.binding();
        auto pendingBinding = pending.binding();
        share.panelHandler = [shownBinding, pendingBinding](const std::vector<std::string>& items,
                                                            const std::optional<std::string>& subject, std::function<void()> closed) {
            // Stored before the flag is raised, so the panel has its items by the time it opens.
            pendingBinding.set(Pending{items, subject, std::move(closed)});
            shownBinding.set(true);
        };
        // The callback is copied out before it runs: one that starts another share replaces the
        // pending one, which would otherwise destroy the function while it is running.
        auto closed = [pendingBinding] {
            if (auto done = pendingBinding.get().closed) done();
        };
        const Pending& now = pending.get();
        std::vector<View> actions;
        actions.push_back(Button(L("share.copy", "Copy"), [items = now.items] { Pasteboard::general().setString(joined(items)); }));
        actions.push_back(Button(L("share.email", "Email"), [now] {
            Device::openURL(SharePanelActions::mailtoURL(now.items, now.subject));
        }));
        if (auto link = SharePanelActions::webLink(now.items))
            actions.push_back(Button(L("share.open_in_browser", "Open in Browser"), [url = *link] { Device::openURL(url); }));
        auto savingBinding = saving.binding();
        // Choosing this only stores the path, which turns saveShown on. It has to be stored before
        // the panel is set to hidden, or panelShown would report the share as closed too early.
        if (auto file = SharePanelActions::file(now.items))
            actions.push_back(Button(L("share.save_as", "Save\u2026"), [savingBinding, file = file->string()] { savingBinding.set(file); }));
        // Does nothing itself, since panelShown's setter reports the closing.
        actions.push_back(Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel));
        // Has no flag of its own: shown means that `saving` holds a path. Setting it to false
        // clears the path first, so a repeated false finds it empty and the sharer is told once.
        Binding<bool> saveShown([savingBinding] { return !savingBinding.get().empty(); },
                                [savingBinding, closed](const bool& shown) {
                                    if (shown || savingBinding.get().empty()) return;
                                    savingBinding.set(std::string());
                                    closed();
                                });
        // Any way the panel goes (a choice, Escape, a click beside it) but
        // Save…, which closes with its chooser.
        Binding<bool> panelShown([shownBinding] { return shownBinding.get(); },
                                 [shownBinding, savingBinding, closed](const bool& shown) {
                                     // Read before the flag changes, so that only a step from
                                     // shown to hidden counts and a second dismissal tells nobody.
                                     const bool wasShown = shownBinding.get();
                                     shownBinding.set(shown);
                                     if (wasShown && !shown && savingBinding.get().empty()) closed();
                                 });
        // The file is saved where the user says (in the desktop's dialog, or
        // our chooser), under the name they give.
        return files::saveChooser(
            content.environment<ShareKey>(share).confirmationDialog(Text(L("share.title", "Share")), panelShown, Visibility::visible,
                                                                    std::move(actions)),
            saveShown, [savingBinding] { return std::filesystem::path(savingBinding.get()); }, [](const std::filesystem::path&) {});
    }
};

} // namespace

std::string SharePanelActions::percentEncoded(std::string_view text) { return percentEncodeComponent(text); }

// The body always comes last, even when empty, so the "&" after a subject is never left dangling.
// An empty subject is left out like a missing one.
std::string SharePanelActions::mailtoURL(const std::vector<std::string>& items, const std::optional<std::string>& subject) {
    std::string url = "mailto:?";
    if (subject && !subject->empty()) url += "subject=" + percentEncoded(*subject) + "&";
    url += "body=" + percentEncoded(joined(items));
    return url;
}

// The link must start the item, in lower case; a link in the middle of a sentence does not count.
// The item is returned whole.
std::optional<std::string> SharePanelActions::webLink(const std::vector<std::string>& items) {
    for (const auto& item : items)
        if (item.starts_with("https://") || item.starts_with("http://")) return item;
    return std::nullopt;
}

std::optional<std::filesystem::path> SharePanelActions::file(const std::vector<std::string>& items) {
    // Only what the app itself wrote (the data export, in the temporary
    // folder) counts as a file: a shared text that happens to name one of
    // the user's files is text.
    std::error_code error;
    // Both sides are resolved, so links and ".." cannot make a path look as if it were inside the
    // folder when it is not.
    const auto temporary = std::filesystem::weakly_canonical(std::filesystem::temp_directory_path(), error);
    if (error) return std::nullopt;
    for (const auto& item : items) {
        // Ordinary shared text stops here instead of being resolved against the current directory.
        if (item.empty() || item.front() != '/') continue;
        const auto path = std::filesystem::weakly_canonical(item, error);
        if (error || !std::filesystem::is_regular_file(path, error)) continue;
        // Compares whole path components, and all of the folder's must match: /tmp accepts
        // /tmp/export.json but not /tmp2/export.json.
        auto [end, _] = std::mismatch(temporary.begin(), temporary.end(), path.begin(), path.end());
        if (end == temporary.end()) return std::filesystem::path(item);
    }
    return std::nullopt;
}

// If export.json is taken it tries "export (2).json", then "export (3).json". copy_file without
// options refuses an existing target, so a file that appears after the check is not replaced; that
// and other failures throw.
std::filesystem::path SharePanelActions::saveCopy(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    auto stem = file.stem().string(), extension = file.extension().string();
    auto target = folder / file.filename();
    for (int n = 2; std::filesystem::exists(target); ++n)
        target = folder / (stem + " (" + std::to_string(n) + ")" + extension);
    std::filesystem::copy_file(file, target);
    return target;
}

std::filesystem::path SharePanelActions::downloadsFolder() {
    return UserFolders::current().downloads;
}

ui::View withSharePanel(ui::View content) {
    SharePanelHost host;
    host.content = std::move(content);
    return ui::View(host);
}

} // namespace tundo::platform
