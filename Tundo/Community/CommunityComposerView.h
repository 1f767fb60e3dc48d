#pragma once

// Writing a community post: quick-start chips, a category, the audience
// (public or one of the user's circles), the text, photos (uploaded as soon
// as they are picked), an optional poll and event details. Draft and Post
// each send one create-post request with a fresh idempotency key and close
// the screen once the server accepts it; nothing is kept on the device.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/CircleRecords.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

struct CommunityComposerView : platform::ui::Component {
    static constexpr int maxImages = 8;
    static constexpr int maxPollOptions = 8;
    static constexpr int maxBodyLength = 4000;
    static constexpr int maxLocationLength = 200;

    explicit CommunityComposerView(std::optional<std::string> initialIntent);

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::optional<std::string> initialIntent;
    platform::ui::State<std::string> postBody;
    platform::ui::State<std::string> category{std::string("discussion")};
    platform::ui::State<std::vector<platform::ui::PhotoPickerItem>> pickerItems;
    platform::ui::State<std::vector<CommunityImage>> images;
    platform::ui::State<bool> pollOpen{false};
    platform::ui::State<std::string> pollQuestion;
    platform::ui::State<std::vector<std::string>> pollOptions{std::vector<std::string>{"", ""}};
    platform::ui::State<bool> pollMulti{false};
    platform::ui::State<bool> eventOpen{false};
    platform::ui::State<std::chrono::system_clock::time_point> eventStart;
    platform::ui::State<std::chrono::system_clock::time_point> eventEnd;
    platform::ui::State<std::string> eventLocation;
    platform::ui::State<std::vector<CircleDocument>> circles;
    platform::ui::State<std::optional<std::string>> selectedCircleId;
    platform::ui::State<bool> saving{false};
    platform::ui::State<std::optional<std::string>> error;

    // The picker's categories: slug and label (the label is its own key).
    static const std::vector<std::pair<std::string, std::string>>& categorySlugs();

    platform::ui::View body() override;

    // A question and at least two options with something in them (blanks
    // trimmed), while the poll is open.
    bool pollValid() const;
    bool eventActive() const;
    // The request Draft (`asDraft`) or Post sends from the form as it stands.
    CommunityCreatePostRequest makeRequest(bool asDraft) const;
    // "2026-06-15T12:00:00Z".
    static std::string isoUTC(std::chrono::system_clock::time_point when);

private:
    void applyIntent(const std::string& slug);
    platform::Task<void> loadCircles();
    platform::Task<void> loadImages(std::vector<platform::ui::PhotoPickerItem> items);
    platform::Task<void> submit(bool asDraft);

    platform::ui::View quickStart();
    platform::ui::View pollSection();
};

} // namespace tundo
