#pragma once

// The inline review form of an agreement: an overall star rating, four
// attribute ratings and a comment, all held by the caller. Submitting only
// calls the caller's action; a rating can be chosen but never cleared here.

#include "Platform/UI/Binding.h"
#include "Platform/UI/View.h"

#include <functional>
#include <string>

namespace tundo {

struct ReviewSubmissionCard {
    platform::ui::Binding<int> rating;
    platform::ui::Binding<std::string> comment;
    platform::ui::Binding<int> communication;
    platform::ui::Binding<int> punctuality;
    platform::ui::Binding<int> quality;
    platform::ui::Binding<int> value;
    bool isActing = false;
    std::function<void()> onSubmit;

    ReviewSubmissionCard(platform::ui::Binding<int> rating, platform::ui::Binding<std::string> comment,
                         platform::ui::Binding<int> communication, platform::ui::Binding<int> punctuality,
                         platform::ui::Binding<int> quality, platform::ui::Binding<int> value, bool isActing,
                         std::function<void()> onSubmit)
        : rating(std::move(rating)), comment(std::move(comment)), communication(std::move(communication)),
          punctuality(std::move(punctuality)), quality(std::move(quality)), value(std::move(value)), isActing(isActing),
          onSubmit(std::move(onSubmit)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

private:
    platform::ui::View dimension(const platform::ui::LocalizedString& title, platform::ui::Binding<int> value) const;
};

} // namespace tundo
