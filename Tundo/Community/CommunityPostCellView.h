#pragma once

// The card of one community post, in the feed and at the head of a post's
// own screen: author, category, date, the admin pin, title, body, photos,
// the event and poll blocks, six reaction chips and the actions (comments,
// save, share), with Delete on the user's own post and Report on any other.
// It never changes the post it shows: each action is one call, and on
// success `onChanged` tells the owner, which reloads the post; failures show
// in an alert on the card.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

class AppServices;
struct ScreenCallRules;

struct CommunityPostCellView : platform::ui::Component {
    // `onOpen` absent: no comment counter.
    CommunityPostCellView(CommunityPost post, std::optional<std::string> currentUserId, std::function<void()> onOpen,
                          std::function<void()> onChanged);

    platform::ui::EnvironmentObject<AppServices> services;
    CommunityPost post;
    std::optional<std::string> currentUserId;
    std::function<void()> onOpen;
    std::function<void()> onChanged;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> showReportSheet{false};

    platform::ui::View body() override;
    // The same post, the user's own or not, is the same card: the user's id
    // says only that, and its owner's actions act on the post they were
    // made for, so only whether there is a counter (or a change to tell)
    // counts. A feed redrawn around it (the user or a banner arriving, a
    // page below) leaves it as built.
    bool operator==(const CommunityPostCellView& other) const {
        return post == other.post && isOwnPost() == other.isOwnPost() && bool(onOpen) == bool(other.onOpen) &&
               bool(onChanged) == bool(other.onChanged);
    }

    // The post's own author is the user: both ids present and equal.
    bool isOwnPost() const;
    // The post's page on the service's website, and the subject it is shared under.
    static std::string shareURL(const std::string& postId);
    platform::ui::LocalizedString shareSubject() const;
    // How long ago, in abbreviated units; the text as it came when it is no timestamp.
    static std::string friendlyDate(const std::string& timestamp);
    // Every blank-separated word with a capital first letter and the rest small.
    static std::string capitalizedWords(const std::string& text);

private:
    platform::Task<void> tapReaction(std::string key, bool mine);
    platform::Task<void> toggleSave();
    platform::Task<void> deletePost();
    platform::Task<void> reportPost(std::shared_ptr<platform::ui::ComponentBase> keep, std::string reason, std::string details);
    // An action's failure shows in the card's alert.
    ScreenCallRules actionRules();

    platform::ui::View header();
    platform::ui::View photos();
    platform::ui::View reactions();
    platform::ui::View actions();
};

} // namespace tundo
