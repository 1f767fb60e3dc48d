#pragma once

// The sheet in which a party of an agreement reviews the other party: an
// overall rating, four optional sub-ratings, an optional comment and up to
// five photos. The review is created first; the photos are then attached to
// it one by one, and those that fail stay in the sheet to be sent again by
// the next Submit, without posting the review twice.

#include "Platform/UI/UI.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
struct CreateReviewRequest;

struct CreateReviewSheet : platform::ui::Component {
    struct PendingPhoto {
        std::string filename;  // "review-" UUID ".jpg"
        std::string mime;
        std::string data;  // the picker's bytes as they came
    };

    static constexpr std::size_t maxPhotos = 5;
    static constexpr int maxComment = 2000;

    std::string agreementId;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::int64_t> rating{5};
    platform::ui::State<std::int64_t> communication{0};
    platform::ui::State<std::int64_t> punctuality{0};
    platform::ui::State<std::int64_t> quality{0};
    platform::ui::State<std::int64_t> value{0};
    platform::ui::State<std::string> comment;
    platform::ui::State<std::vector<platform::ui::PhotoPickerItem>> photoPickerItems;
    platform::ui::State<std::vector<PendingPhoto>> pendingPhotos;
    platform::ui::State<bool> isUploadingPhotos{false};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> reviewCreated{false};
    platform::ui::State<std::optional<std::string>> createdReviewId;

    explicit CreateReviewSheet(std::string agreementId) : agreementId(std::move(agreementId)) {}

    platform::ui::View body() override;

    platform::Task<void> submit();
    platform::Task<void> uploadPhotos(std::vector<platform::ui::PhotoPickerItem> items);
    // True when no photo is left to attach.
    platform::Task<bool> uploadPendingPhotos();
    // The review as it is sent: sub-ratings of 0 left out, an empty comment too.
    CreateReviewRequest reviewBody() const;

private:
    platform::ui::View starRow(platform::ui::Binding<std::int64_t> binding);
    platform::ui::View attrRow(const platform::ui::LocalizedString& label, platform::ui::Binding<std::int64_t> binding);
    platform::ui::View photoPicker();
};

// "3 stars", "1 star": the accessibility label of a star button.
platform::ui::LocalizedString starsCountLabel(std::int64_t count);

} // namespace tundo
