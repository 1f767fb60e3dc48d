#pragma once

// The user's own reviews under two tabs, those received and those given,
// with the rating summary of the received ones and a star filter. A card
// answers a received review or edits a given one in the screen's sheets.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/ReviewRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

// The body of an edit: all three keys, every time.
struct ReviewEditPayload {
    std::string comment;
    std::int64_t rating = 5;
    ReviewAttributes attributes;

    static constexpr auto codingDirection = coding::Direction::encodeOnly;
    TUNDO_RECORD(ReviewEditPayload, comment, rating, attributes)
};

struct ReviewsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<ReviewDocument>> received;
    platform::ui::State<std::vector<ReviewDocument>> given;
    platform::ui::State<int> tab{0};  // 0 received, 1 given
    platform::ui::State<int> ratingFilter{0};  // 0 all, else exactly that rating
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> actionMessage;

    platform::ui::State<std::optional<ReviewDocument>> replyTarget;
    platform::ui::State<std::string> replyText;
    platform::ui::State<bool> isReplying{false};
    platform::ui::State<std::optional<ReviewDocument>> editTarget;
    platform::ui::State<std::string> editText;
    platform::ui::State<std::int64_t> editRating{5};
    platform::ui::State<std::int64_t> editCommunication{5};
    platform::ui::State<std::int64_t> editPunctuality{5};
    platform::ui::State<std::int64_t> editQuality{5};
    platform::ui::State<std::int64_t> editValue{5};
    platform::ui::State<bool> isEditing{false};

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> sendReply(ReviewDocument review);
    platform::Task<void> sendEdit(ReviewDocument review);

    std::vector<ReviewDocument> currentList() const;
    // Over the received reviews that have a rating; 0 when none has.
    double averageRating() const;
    // Received reviews rated 1 to 5, by star (index 0 is one star).
    std::array<std::int64_t, 5> starCounts() const;
    // The payload of the edit sheet's fields: the comment trimmed, each score held to 1-5.
    ReviewEditPayload editPayload() const;
    // What the card's Edit button puts into the edit fields.
    void beginEdit(const ReviewDocument& review);
    void beginReply(const ReviewDocument& review);

private:
    platform::ui::View content();
    platform::ui::View histogramCard();
    platform::ui::View ratingFilterChips();
    platform::ui::View reviewCard(const ReviewDocument& review);
    platform::ui::View avatar(const std::optional<std::string>& urlStr, const std::string& name);
    platform::ui::View attributeBadge(const platform::ui::LocalizedString& label, std::optional<std::int64_t> value);
    platform::ui::View replySheet(const ReviewDocument& review);
    platform::ui::View editSheet(const ReviewDocument& review);
    platform::ui::View editScoreRow(const platform::ui::LocalizedString& label, platform::ui::Binding<std::int64_t> value);
};

// The reviews screen's capsule chip, with its own accessibility label when given.
platform::ui::View reviewChip(const platform::ui::LocalizedString& label, bool isSelected, std::function<void()> action);
platform::ui::View reviewChip(const std::string& label, bool isSelected, std::function<void()> action,
                              std::optional<platform::ui::LocalizedString> accessibilityLabel = std::nullopt);

} // namespace tundo
