#pragma once

// The pieces of the post detail screen that deal with one comment: the row
// (author, time, text, the six reaction chips, Reply and Delete or Report),
// the sheet that asks why a comment is reported, and the report itself. The
// screen owns every call and every state they show; the row only reports
// taps. Kept in a namespace of their own, apart from any other comment row
// or report sheet of the same names.

#include "Platform/UI/State.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

namespace postcomments {

struct CommunityCommentRow {
    struct Reaction {
        const char* slug;
        const char* glyph;
    };
    // Every row shows all six, in this order; the slug is what is reported.
    static constexpr std::array<Reaction, 6> reactions{{{"love", "\u2764\uFE0F"},
                                                         {"laugh", "\U0001F602"},
                                                         {"celebrate", "\U0001F389"},
                                                         {"clap", "\U0001F44F"},
                                                         {"fire", "\U0001F525"},
                                                         {"thanks", "\U0001F91D"}}};

    CommunityComment comment;
    std::function<void(const std::string& slug)> onReact;
    std::function<void()> onReply;
    std::function<void()> onDelete;
    std::function<void()> onReport;
    // The signed-in user's own comment: Delete instead of Report.
    bool isOwner = false;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

private:
    platform::ui::View avatar() const;
    platform::ui::View chip(const Reaction& reaction) const;
};

// Why a comment is reported (one of six reasons) and optional details, handed
// to `onSubmit`; the sheet closes once that has returned, whatever came of it.
struct CommentReportSheet : platform::ui::Component {
    struct Reason {
        std::string value;  // sent to the server
        std::string label;
    };
    // Labels in the language in force when first used, kept for the process.
    static const std::vector<Reason>& reasons();

    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::function<platform::Task<void>(std::string reason, std::string details)> onSubmit;
    platform::ui::State<std::string> reason{"spam"};
    platform::ui::State<std::string> details;
    platform::ui::State<bool> isSaving{false};

    explicit CommentReportSheet(std::function<platform::Task<void>(std::string, std::string)> onSubmit)
        : onSubmit(std::move(onSubmit)) {}

    platform::ui::View body() override;

private:
    platform::Task<void> submit();
};

// The report body: target, reason, surface, and the details trimmed of
// white space and line breaks, left out when nothing is left.
StringMapBody commentReportBody(const CommunityComment& comment, const std::string& reason, const std::string& details);

// Sends the report and writes the screen's lines: on success the error line
// is cleared and "Comment reported" shows for 3 seconds (unless replaced by
// another text meanwhile); on failure the error line takes the message.
platform::Task<void> reportCommunityComment(std::shared_ptr<AppServices> services, CommunityComment comment, std::string reason,
                                            std::string details, platform::ui::Binding<std::optional<std::string>> error,
                                            platform::ui::Binding<std::optional<std::string>> successMessage);

// Whether a comment is the signed-in user's: both ids known and equal. An
// unknown user owns no comment, even one without an author id.
bool isOwnComment(const CommunityComment& comment, const std::optional<std::string>& currentUserId);

} // namespace postcomments
} // namespace tundo
