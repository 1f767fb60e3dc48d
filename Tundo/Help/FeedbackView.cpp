/*
 * Draws the feedback form, sends it, and swaps to a thank-you page once the submission succeeds.
 * The controls write into component state, and the builder methods read that state to draw.
 * Picking a photo changes `attachment`; the change handler in body() then runs loadAttachment(),
 * which stores the bytes and name that send() uploads. `submitted` decides which page body()
 * shows: send() sets it, and reset() clears it to bring the form back.
 */
#include "Tundo/Help/FeedbackView.h"

#include "Platform/Files/FileChooserView.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoFeedbackApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// `raw` is what the picker stores and send() submits; `key` and `english` serve the visible label,
// so a wording change leaves the submitted value alone.
struct FeedbackType {
    const char* raw;
    const char* key;
    const char* english;
};
constexpr FeedbackType kTypes[] = {
    {"suggestion", "feedback.type_suggestion", "Suggestion"},
    {"bug", "feedback.type_bug", "Bug report"},
    {"compliment", "feedback.type_compliment", "Compliment"},
    {"other", "feedback.type_other", "Other"},
};

// Enforced through the character-limit modifier on the message field; send() does not measure the
// length itself.
constexpr int kMessageLimit = 5000;

View section(const LocalizedString& header, std::vector<View> rows) {
    return Section(Text(header), std::move(rows)).listRowBackground(Color::clear);
}

} // namespace

// A message of spaces and line breaks alone counts as empty. The saving flag keeps the Send button
// disabled while a request runs, so one message is not submitted twice. send() does not repeat
// these checks.
bool FeedbackView::canSend() const { return !*isSaving && !trimmingWhitespaceAndNewlines(*message).empty(); }

Task<void> FeedbackView::send() {
    const std::string trimmedSubject(trimmingWhitespaceAndNewlines(*subject));
    // The message goes out as typed, while the subject goes trimmed, and a blank one is left out.
    // A rating of 0 means no star was chosen and is sent as absent; 4 is sent as 4. In the
    // diagnostics entry, the first call fetches the function from the environment and the second
    // runs it, so the values are read anew at sending time.
    FeedbackSubmission submission{
        .type = *feedbackType,
        .message = *message,
        .subject = trimmedSubject.empty() ? std::nullopt : std::optional<std::string>(trimmedSubject),
        .rating = *rating >= 1 ? std::optional<std::int64_t>(*rating) : std::nullopt,
        .contactOk = *contactOk,
        .diagnostics = deviceDiagnostics(diagnosticsSource.get()()),
    };
    std::optional<FeedbackAttachment> file;
    // The bytes decide whether a file goes along; the name only labels it and has a fallback.
    if (attachmentData->has_value())
        file = FeedbackAttachment{attachmentName->value_or("feedback-screenshot.jpg"), "image/jpeg", **attachmentData};
    // Only a result that tests true leads to the thanks page. Otherwise the fields keep their
    // contents, so the user can press Send again without retyping.
    if (co_await screenCall(services->feedbackApi->submitFeedback(std::move(submission), std::move(file)),
                            {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        submitted = true;
        errorMessage = std::nullopt;
    }
}


// Runs whenever `attachment` changes. No item means the choice was withdrawn, so the stored bytes
// and name must go too, or send() would still upload the old picture.
Task<void> FeedbackView::loadAttachment(std::optional<PhotoPickerItem> item) {
    if (!item) {
        attachmentData = std::nullopt;
        attachmentName = std::nullopt;
        co_return;
    }
    // The library hands the bytes over as they are; an item without them
    // leaves the earlier attachment in place.
    if (!item->data) co_return;
    // The bytes and the name are set together: send() looks at the bytes, while attachmentRows()
    // looks at the name to show that a picture is attached.
    attachmentData = std::string(item->data->begin(), item->data->end());
    attachmentName = std::string("screenshot.jpg");
}

// Keeps the feedback type, so the next message starts with the one last chosen. The error text
// needs no clearing here because send() has already done so on success.
void FeedbackView::reset() {
    submitted = false;
    message = std::string();
    subject = std::string();
    rating = 0;
    attachment = std::nullopt;
    attachmentData = std::nullopt;
    attachmentName = std::nullopt;
    contactOk = false;
}

// Star n is filled when n is at most the rating: a rating of 3 fills stars 1 to 3 and leaves 4 and
// 5 as outlines. Tapping a star sets its number and never toggles it off, so the row needs the
// Clear button, shown from 1 up, to return to 0.
View FeedbackView::ratingRow() {
    std::vector<View> row;
    for (int n = 1; n <= 5; ++n) {
        const bool filled = n <= *rating;
        row.push_back(Button(SystemImage(filled ? "star.fill" : "star")
                                 .font(Font::title3)
                                 .foregroundStyle(filled ? tundoWarning() : tundoInkMuted()),
                             [this, n] { rating = n; })
                          .buttonStyle(ButtonStyle::plain)
                          .accessibilityLabel(L("review.stars_count", Plural{"%lld star", "%lld stars"}, n)));
    }
    row.push_back(Spacer());
    row.push_back(when(*rating >= 1, [this] {
        return Button(Text(L("common.clear", "Clear")).font(Font::caption), [this] { rating = 0; });
    }));
    return HStack({.alignment = VerticalAlignment::center, .spacing = 4}, std::move(row));
}

// The picker works with a list, but the form holds at most one item. This binding translates both
// ways: no attachment reads as an empty list, and an empty list written back clears the
// attachment.
View FeedbackView::attachmentRows() {
    Binding<std::vector<PhotoPickerItem>> selection(
        [this] { return attachment->has_value() ? std::vector<PhotoPickerItem>{**attachment} : std::vector<PhotoPickerItem>{}; },
        [this](const std::vector<PhotoPickerItem>& items) {
            if (items.empty()) attachment = std::nullopt;
            else attachment = items.front();
        });
    // The label follows the stored name, not the picked item, so the check mark waits until
    // loadAttachment() has taken the bytes.
    const std::optional<std::string> name = *attachmentName;
    const Color tint = name ? tundoSuccess() : tundoPrimary();
    View title = name ? Text(*name) : Text(L("feedback.attach_screenshot", "Attach a screenshot (optional)"));
    View label = Label(title, SystemImage(name ? "checkmark.circle.fill" : "photo.on.rectangle.angled")).foregroundStyle(tint);
    return Group({platform::files::PhotosPicker(selection, 1, PhotosPickerFilter::images, label), when(name.has_value(), [this] {
                      return Button(Label(L("feedback.remove_attachment", "Remove attachment"), "xmark.circle"),
                                    [this] {
                                        // The bytes and name are cleared here as well, so they are
                                        // gone at once instead of waiting for the change handler's
                                        // task.
                                        attachment = std::nullopt;
                                        attachmentData = std::nullopt;
                                        attachmentName = std::nullopt;
                                    },
                                    ButtonRole::destructive);
                  })});
}

View FeedbackView::form() {
    std::vector<View> typeOptions;
    // Tags are std::string to match the state behind the picker; choosing "Bug report" stores
    // "bug".
    for (const auto& t : kTypes) typeOptions.push_back(Text(L(t.key, t.english)).tag(std::string(t.raw)));
    // The text field and its limit modifier share this binding, so both act on the same text.
    auto messageBinding = message.binding();
    // Built by the same function send() uses, so the user sees the kind of details that will go
    // with the message.
    const std::string diagnostics = diagnosticsLine(deviceDiagnostics(diagnosticsSource.get()()));
    const std::optional<std::string> failure = *errorMessage;

    std::vector<View> sections{
        section(L("feedback.type_section", "Type"),
                {Picker(L("feedback.type_picker", "Feedback type"), feedbackType.binding(), std::move(typeOptions))
                     .labelsHidden()
                     .pickerStyle(PickerStyle::inlined)}),
        section(L("feedback.your_section", "Your feedback"),
                {TextField(L("feedback.subject", "Subject (optional)"), subject.binding()),
                 TextField(L("feedback.message_placeholder", "Tell us what's on your mind"), messageBinding, Axis::vertical)
                     .lineLimit(5, 12)
                     .modifier(TundoCharacterLimit{.text = messageBinding, .max = kMessageLimit, .showCounter = true})}),
        section(L("feedback.rate_section", "Rate your experience"), {ratingRow()}),
        section(L("feedback.attachment_section", "Attachment"), {attachmentRows()}),
        section(L("feedback.contact_section", "Follow-up"),
                {Toggle(L("feedback.contact_ok", "You can contact me about this feedback"), contactOk.binding())}),
        section(L("feedback.diagnostics_section", "Diagnostics"),
                {Text(diagnostics).font(Font::caption).foregroundStyle(tundoInkSoft())}),
        when(failure.has_value(),
             [&] { return Section({Text(*failure).foregroundStyle(tundoError())}).listRowBackground(Color::clear); }),
        section(L("feedback.previous_section", "Previous feedback"),
                {VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                        {Text(L("feedback.past_blurb_1", "Previously submitted feedback stays on file with our support team."))
                             .font(Font::caption),
                         Text(L("feedback.past_blurb_2_in_app",
                                "To follow up, submit a new request through the in-app support system."))
                             .font(Font::caption)
                             .foregroundStyle(tundoInkSoft())}),
                 NavigationLink(Route::supportTickets(),
                                Label(L("feedback.view_support_requests", "View your support requests"), "lifepreserver"))}),
    };
    // Disabling the whole form while saving stops edits that the request, already holding its own
    // copy, would miss.
    return Form(std::move(sections))
        .scrollContentBackground(Visibility::hidden)
        .background(tundoSurfaceVariant())
        .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter})
        .disabled(*isSaving);
}

View FeedbackView::thanksView() {
    View again = Text(L("feedback.send_another", "Send another"))
                     .font(Font::subheadline.bold())
                     .padding(Edges::horizontal, 16)
                     .padding(Edges::vertical, 10)
                     .background(Capsule(RoundedCornerStyle::continuous).fill(tundoPrimary()))
                     .foregroundStyle(tundoOnPrimary());
    return VStack({.alignment = HorizontalAlignment::center, .spacing = 12},
                  {SystemImage("checkmark.seal.fill").font(Font::system(56)).foregroundStyle(tundoSuccess()),
                   Text(L("feedback.thanks_title", "Thanks for the feedback")).font(Font::title3.bold()).foregroundStyle(tundoInk()),
                   Text(L("feedback.thanks_body", "We read every submission — if you asked for a reply, we'll be in touch."))
                       .font(Font::subheadline)
                       .foregroundStyle(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center),
                   Button(again, [this] { reset(); }).buttonStyle(ButtonStyle::plain).padding(Edges::top, 10)})
        .padding(32)
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(tundoSurfaceVariant());
}

View FeedbackView::body() {
    const bool done = *submitted;
    std::vector<View> trailing;
    // The thanks page gets no Send button, so a finished submission cannot be repeated from there.
    if (!done)
        trailing.push_back(Button(L("common.send", "Send"), [this] { runTask([this] { return send(); }); }).disabled(!canSend()));
    View content = Group({done ? thanksView() : form()})
                       .onChange(*attachment, [this](const std::optional<PhotoPickerItem>&, const std::optional<PhotoPickerItem>& item) {
                           // The item is captured by value because the task may outlast this
                           // callback and its reference argument.
                           runTask([this, item] { return loadAttachment(item); });
                       });
    return tundoToolbar(content, L("feedback.title", "Feedback"), std::move(trailing));
}

} // namespace tundo
