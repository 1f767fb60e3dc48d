/*
 * Draws the review form and sends it in two steps, the review itself and then its photos. The
 * state remembers how far a submission got: reviewCreated closes the first step, and pendingPhotos
 * holds what the second still has to send, so another Submit resumes where the last one stopped.
 * Picking photos runs apart from this: a change of the picker's selection calls uploadPhotos(),
 * which only stores the bytes until submit() sends them. The sheet closes by itself only once
 * nothing is left to attach.
 */
#include "Tundo/Reviews/CreateReviewSheet.h"

#include "Platform/Files/FileChooserView.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTrustApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// A sub-rating starts at 0 and the star buttons set 1 to 5, so 0 means the row was never tapped: 0
// becomes absent, 4 stays 4.
std::optional<std::int64_t> ratedOrAbsent(std::int64_t score) {
    if (score >= 1) return score;
    return std::nullopt;
}

// Used only after the review has been posted, both when its id cannot be found and when a photo
// fails, since Submit is the way on in either case.
LocalizedString photosFailedText() {
    return L("review.photos_upload_failed",
             "Your review was posted, but the photos couldn't be attached. Tap Submit to try again.");
}

EdgeInsets rowInsets() { return {6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter}; }

// Stars up to the current score are filled: at 3, stars 1 to 3 are filled and 4 and 5 are
// outlines. Tapping star i makes the score i.
View starButton(Binding<std::int64_t> binding, std::int64_t i, bool titleSize) {
    View star = SystemImage(binding.get() < i ? "star" : "star.fill").foregroundColor(tundoWarning());
    if (titleSize) star = star.font(Font::title2);
    star = titleSize ? star.frame({.minWidth = 44, .minHeight = 44}) : star.frame({.minWidth = 40, .minHeight = 44});
    // The content shape makes the whole frame react to a tap, not just the drawn star.
    return Button(star.contentShape(Rectangle()), [binding, i] { binding.set(i); })
        .buttonStyle(ButtonStyle::borderless)
        .accessibilityLabel(starsCountLabel(i));
}

} // namespace

LocalizedString starsCountLabel(std::int64_t count) {
    return L("review.stars_count", Plural{"%lld star", "%lld stars"}, count);
}

// The overall rating is sent as it stands, because it starts at 5 and the buttons keep it within 1
// to 5; an untouched form therefore sends 5. With only communication set to 4, the other three
// attributes are absent.
CreateReviewRequest CreateReviewSheet::reviewBody() const {
    return CreateReviewRequest{
        *rating, comment->empty() ? std::nullopt : std::optional<std::string>(*comment),
        ReviewAttributes{ratedOrAbsent(*communication), ratedOrAbsent(*punctuality), ratedOrAbsent(*quality), ratedOrAbsent(*value)},
        std::nullopt};
}

// ---- photos ---------------------------------------------------------------------

Task<void> CreateReviewSheet::uploadPhotos(std::vector<PhotoPickerItem> items) {
    // Nothing goes over the network here: the picked bytes are copied into pendingPhotos. The flag
    // disables the picker and changes its label meanwhile.
    isUploadingPhotos = true;
    for (const auto& item : items) {
        // An item that delivers nothing is left out; the others still come.
        if (!item.data) continue;
        // New photos must go to the end of the list, because uploadPendingPhotos() tells them by
        // position from those it is already sending. The UUID gives each photo a file name of its
        // own.
        pendingPhotos.mutate([&](std::vector<PendingPhoto>& photos) {
            photos.push_back({"review-" + platform::makeUUID() + ".jpg", "image/jpeg",
                              std::string(item.data->begin(), item.data->end())});
        });
    }
    // Emptying the selection leaves the picker ready for the next choice and keeps these photos
    // from being added again. The change this causes is ignored by the handler in body(), which
    // skips an empty list.
    photoPickerItems = std::vector<PhotoPickerItem>{};
    isUploadingPhotos = false;
    co_return;
}

Task<bool> CreateReviewSheet::uploadPendingPhotos() {
    // Without photos no review id is needed, so the lookup is skipped and submit() can close the
    // sheet.
    if (pendingPhotos->empty()) co_return true;
    auto api = services->trustApi;
    // submit() keeps no id from createReview(), so it is looked up here, once; later attempts
    // reuse the stored one.
    if (!createdReviewId->has_value()) {
        std::optional<std::string> found;
        // The server lists the caller's given reviews newest first.
        if (auto mine = co_await screenCall(api->getMyReviews(), {.whenCancelled = WhenCancelled::carryOn});
            mine && mine->given && !mine->given->empty())
            found = mine->given->front().id;
        createdReviewId = found;
    }
    // The photos stay in pendingPhotos untouched, so the next Submit repeats the lookup and then
    // sends them.
    if (!createdReviewId->has_value()) {
        errorMessage = photosFailedText().resolve();
        co_return false;
    }
    const std::string reviewId = **createdReviewId;
    // A copy, since the user may pick more photos while a call is awaited, and growing the list
    // would invalidate a loop running over it.
    const std::vector<PendingPhoto> sending = *pendingPhotos;
    std::vector<PendingPhoto> failed;
    for (const auto& photo : sending)
        if (!co_await screenCall(api->addReviewMedia(reviewId, photo.filename, photo.mime, photo.data),
                                 {.whenCancelled = WhenCancelled::carryOn}))
            failed.push_back(photo);
    // Photos picked while these were being sent wait for the next Submit.
    std::vector<PendingPhoto> remaining = failed;
    const auto& now = *pendingPhotos;
    // Entries past the count that was sent are the ones picked meanwhile. If three are sent, the
    // second fails and one more is picked, remaining holds the second and the new one: 2 against 1
    // failed, so addedMeanwhile is true.
    for (std::size_t i = sending.size(); i < now.size(); ++i) remaining.push_back(now[i]);
    const bool addedMeanwhile = remaining.size() > failed.size();
    // This comes after the loop above, which still reads the old list through the reference.
    pendingPhotos = std::move(remaining);
    if (!failed.empty()) {
        errorMessage = photosFailedText().resolve();
        co_return false;
    }
    // False without an error message when only newly picked photos remain: the sheet then stays
    // open for another Submit.
    co_return !addedMeanwhile;
}

// ---- submitting -------------------------------------------------------------------

Task<void> CreateReviewSheet::submit() {
    // Disables the Submit button until the end of the run, so a second tap cannot start a parallel
    // one. Each way out has to clear it again.
    isSaving = true;
    errorMessage = std::nullopt;
    if (!*reviewCreated) {
        // On failure the reason goes to errorMessage and the form keeps its input; reviewCreated
        // is still false, so the next Submit tries to create the review again.
        if (!co_await screenCall(services->trustApi->createReview(agreementId, reviewBody()),
                                 {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
            isSaving = false;
            co_return;
        }
        // Set before any photo is sent, so that a photo failure cannot lead to a second
        // createReview().
        reviewCreated = true;
    }
    if (co_await uploadPendingPhotos()) dismiss();
    isSaving = false;
}


// ---- the form ---------------------------------------------------------------------

View CreateReviewSheet::starRow(Binding<std::int64_t> binding) {
    // The counter starts at 1 because it is at once the star's position and the score it sets.
    std::vector<View> stars;
    for (std::int64_t i = 1; i <= 5; ++i) stars.push_back(starButton(binding, i, true));
    return HStack({.alignment = VerticalAlignment::center}, std::move(stars));
}

View CreateReviewSheet::attrRow(const LocalizedString& label, Binding<std::int64_t> binding) {
    std::vector<View> stars;
    for (std::int64_t i = 1; i <= 5; ++i) stars.push_back(starButton(binding, i, false));
    // The stars keep their tap size; a name too long for what is left beside
    // them is drawn smaller rather than broken inside the word.
    return HStack({Text(label).font(Font::subheadline).lineLimit(1).minimumScaleFactor(0.7), Spacer(),
                   HStack({.spacing = 4}, std::move(stars))});
}

View CreateReviewSheet::photoPicker() {
    const std::size_t pending = pendingPhotos->size();
    // With 3 photos pending, 2 more may be picked. The comparison comes first because both sizes
    // are unsigned and the difference would wrap if pending exceeded the maximum.
    const int room = pending >= maxPhotos ? 0 : int(maxPhotos - pending);
    return platform::files::PhotosPicker(photoPickerItems.binding(), room, PhotosPickerFilter::images,
                        Label(*isUploadingPhotos ? L("common.uploading", "Uploading…") : L("review.add_photo", "Add photo"),
                              "photo.on.rectangle"))
        .disabled(*isUploadingPhotos || pending >= maxPhotos);
}

View CreateReviewSheet::body() {
    // The text field and the character limit share this one binding, so the limit acts on the very
    // text being typed.
    auto commentText = comment.binding();
    // Gives the rows of every section the same insets; header and footer are left as they are.
    auto section = [](View header, std::vector<View> rows, View footer = View()) {
        for (auto& r : rows) r = r.listRowInsets(rowInsets());
        return Section(std::move(header), std::move(rows), std::move(footer));
    };
    View form =
        Form({section(Text(L("review.overall_rating", "Overall rating")), {starRow(rating.binding())}),
              section(Text(L("review.breakdown_header", "Breakdown")),
                      {attrRow(L("review.attr_communication", "Communication"), communication.binding()),
                       attrRow(L("review.attr_punctuality", "Punctuality"), punctuality.binding()),
                       attrRow(L("review.attr_quality", "Quality"), quality.binding()),
                       attrRow(L("review.attr_value", "Value"), value.binding())},
                      Text(L("review.breakdown_footer", "Leave any attribute at 0 to use your overall rating.")).font(Font::caption)),
              section(Text(L("review.comment_section", "Comment (optional)")),
                      {TextField(L("review.comment_placeholder", "How was it?"), commentText, Axis::vertical)
                           .lineLimit(3, 8)
                           .modifier(TundoCharacterLimit{.text = commentText, .max = maxComment})}),
              section(Text(L("review.photos_section", "Photos (optional)")), {photoPicker()}),
              when(errorMessage->has_value(),
                   [&] { return section(View(), {Text(**errorMessage).foregroundColor(tundoError())}); })})
            .scrollContentBackground(Visibility::hidden)
            .background(tundoSurfaceVariant())
            .onChange(*photoPickerItems, [this](const std::vector<PhotoPickerItem>&, const std::vector<PhotoPickerItem>& items) {
                // The list is captured by value because the task may outlive the reference passed
                // to this handler.
                if (!items.empty()) runTask([this, items] { return uploadPhotos(items); });
            });
    // Cancel only closes the sheet; a review already created by an earlier Submit stays posted.
    return NavigationStack(
        form.navigationTitle(L("review.title", "Leave a review"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(*isSaving ? L("common.submitting", "Submitting…") : L("common.submit", "Submit"),
                                         [this] { runTask([this] { return submit(); }); })
                                      .disabled(*isSaving)}}));
}

} // namespace tundo
