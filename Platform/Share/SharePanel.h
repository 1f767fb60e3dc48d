#pragma once

// Our own share panel (the desktop has no share sheet): `content` with a
// ShareAction that offers Copy, Email (a mailto: link with the share's
// subject and text), Open in Browser for a web link, and Save… for a file
// (our file chooser in save mode: a folder and a name, never replacing a
// file without asking).

#include "Platform/UI/View.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tundo::platform {

ui::View withSharePanel(ui::View content);

struct SharePanelActions {
    // The mail link's escaping: percentEncodeComponent (Platform/Http/Url.h).
    static std::string percentEncoded(std::string_view text);
    static std::string mailtoURL(const std::vector<std::string>& items, const std::optional<std::string>& subject);
    // The first http(s) link among the items.
    static std::optional<std::string> webLink(const std::vector<std::string>& items);
    // The first item naming an existing regular file in the temporary folder
    // (where the app writes what it shares).
    static std::optional<std::filesystem::path> file(const std::vector<std::string>& items);
    // Copies `file` into `folder` under a name not taken yet; the copy's path.
    static std::filesystem::path saveCopy(const std::filesystem::path& file, const std::filesystem::path& folder);
    // The user's downloads folder (UserFolders).
    static std::filesystem::path downloadsFolder();
};

} // namespace tundo::platform
