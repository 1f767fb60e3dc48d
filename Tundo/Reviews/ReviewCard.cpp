// How the reviews screen draws one review, and the card's Reply and Edit.

#include "Tundo/Reviews/ReviewsView.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/RemoteImage.h"
#include "Tundo/Trust/TrustText.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Forces a score into 1 to 5: 0 becomes 1, 7 becomes 5 and 3 stays.
std::int64_t clampedScore(std::int64_t score) { return score < 1 ? 1 : score > 5 ? 5 : score; }

View actionLabel(const LocalizedString& title, const std::string& symbol) {
    return Label(title, symbol)
        .font(Font::caption.bold())
        .padding(EdgeInsets{6, 14, 6, 14})
        .foregroundColor(tundoPrimary())
        .overlay(Capsule(RoundedCornerStyle::continuous).stroke(tundoPrimary(), 1));
}

} // namespace

// Setting replyTarget is what opens the reply sheet, through the binding in body. The text is
// cleared first, so a draft left from a cancelled reply does not turn up under another review.
void ReviewsView::beginReply(const ReviewDocument& review) {
    replyText = "";
    replyTarget = review;
}

// Fills the edit fields from the stored review and then opens the sheet. Every score is brought
// into 1 to 5, because the sheet has chips for just those values and would otherwise show a row
// with none selected.
void ReviewsView::beginEdit(const ReviewDocument& review) {
    editText = review.comment.value_or("");
    // A review without an overall rating starts at 5; a stored 0 starts at 1.
    const std::int64_t overall = review.rating ? clampedScore(*review.rating) : 5;
    editRating = overall;
    // Taking a pointer to member lets one lambda serve the four attributes. An absent attribute
    // falls back to the overall score: with a rating of 4 and only quality stored as 2, quality
    // starts at 2 and the other three at 4.
    const auto sub = [&](std::optional<std::int64_t> ReviewAttributes::*field) {
        if (review.attributes && ((*review.attributes).*field)) return clampedScore(*((*review.attributes).*field));
        return overall;
    };
    editCommunication = sub(&ReviewAttributes::communication);
    editPunctuality = sub(&ReviewAttributes::punctuality);
    editQuality = sub(&ReviewAttributes::quality);
    editValue = sub(&ReviewAttributes::value);
    // Set last, since this opens the sheet and the fields must be filled by then.
    editTarget = review;
}

View ReviewsView::avatar(const std::optional<std::string>& urlStr, const std::string& name) {
    const std::string initial(firstCharacters(name, 1));
    // The initial is captured by value, so the lambda does not depend on this call's locals when
    // remoteImage uses it.
    auto placeholder = [initial] {
        return ZStack({View(Circle()).foregroundColor(tundoSurfaceVariant()), Text(initial).font(Font::caption.bold())})
            .frame({.width = 40, .height = 40});
    };
    // An address that fails the check gets the same disc that otherwise serves as the image's
    // placeholder. Both are 40 by 40, so the header keeps its layout either way.
    if (!isLoadableImageURL(urlStr)) return placeholder();
    return remoteImage(*urlStr, {40, 40}, placeholder).frame({.width = 40, .height = 40}).clipShape(Circle());
}

View ReviewsView::attributeBadge(const LocalizedString& label, std::optional<std::int64_t> value) {
    // An absent score or one below 1 yields an empty view, so a stored 0 is not shown as "0/5".
    if (!value || *value < 1) return View();
    return VStack({.spacing = 2}, {Text(L("reviews.attr_score", "%lld/5", *value)).font(Font::caption2.bold()),
                                   Text(label).font(Font::caption2).foregroundColor(tundoInkSoft())});
}

// Builds the card from top to bottom as a list of parts, adding a part only when the review has
// data for it. The selected tab decides which action button may follow.
View ReviewsView::reviewCard(const ReviewDocument& review) {
    // A review without a rating is drawn as 0, which gives five hollow stars.
    const std::int64_t rating = review.rating.value_or(0);
    const bool verified = review.verified == true;
    std::vector<View> stars;
    // Counting from 0 makes the comparison fill exactly as many stars as the rating: for 3, the
    // indexes 0, 1 and 2 are filled.
    for (int i = 0; i < 5; ++i)
        stars.push_back(SystemImage(i < rating ? "star.fill" : "star")
                            .font(Font::caption2)
                            .foregroundColor(tundoWarning())
                            .accessibilityHidden());
    if (verified)
        stars.push_back(Text(L("reviews.verified", "Verified"))
                            .font(Font::caption2.bold())
                            .lineLimit(1)
                            .fixedSize()
                            .padding(EdgeInsets{2, 8, 2, 8})
                            .background(ShapeStyle(tundoSuccess().opacity(0.15)), Capsule(RoundedCornerStyle::continuous))
                            .foregroundColor(tundoSuccess())
                            .padding(Edges::leading, 4));
    // The star row is read out as one element and its children are ignored, so the Verified badge
    // has to be repeated in the label: "4 out of 5 stars, verified".
    const std::string suffix = verified ? L("reviews.rating_verified_suffix", ", verified").resolve() : std::string();
    View starLine = HStack({.spacing = 2}, std::move(stars))
                        .accessibilityElement(AccessibilityChildBehavior::ignore)
                        .accessibilityLabel(L("reviews.rating_label_verified", "%lld out of 5 stars%@", rating, suffix));

    // The visible name passes through privacyName, while the avatar receives the name itself for
    // its initial. The date is read inside a lambda because dereferencing an absent createdAt as a
    // plain argument would be undefined.
    View header = HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                         {avatar(review.otherUserPhoto, review.otherUserName.value_or("U")),
                          VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                 {Text(privacyName(review.otherUserName.value_or("—"))).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                                  starLine}),
                          Spacer(),
                          when(review.createdAt.has_value(), [&] {
                              return Text(formatDate(*review.createdAt)).font(Font::caption2).foregroundColor(tundoInkMuted());
                          })});

    std::vector<View> parts{header};
    if (review.comment && !review.comment->empty())
        parts.push_back(Text(*review.comment).font(Font::body).foregroundColor(tundoInk()));
    if (review.mediaUrls && !review.mediaUrls->empty()) {
        std::vector<View> thumbs;
        int index = 0;
        for (const auto& url : *review.mediaUrls) {
            // Raised before the skip, so the id is the position in mediaUrls, counted from 1. If
            // the second of three addresses is rejected, the thumbnails keep ids 1 and 3. Two
            // equal addresses still get different ids.
            ++index;
            if (!isLoadableImageURL(url)) continue;
            // One shape serves the placeholder and the clip, so the corners match before and after
            // loading.
            const ShapeValue shape = RoundedRectangle(8, RoundedCornerStyle::continuous);
            thumbs.push_back(remoteImage(url, {104, 104},
                                         [shape] { return View(shape).foregroundColor(tundoSurfaceVariant()); })
                                 .frame({.width = 104, .height = 104})
                                 .clipShape(shape)
                                 .accessibilityLabel(L("reviews.media_evidence", "Review evidence"))
                                 .id(index));
        }
        parts.push_back(ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(thumbs)), false).fixedSize(false, true));
    }
    if (review.attributes) {
        const auto& a = *review.attributes;
        parts.push_back(HStack({.spacing = 12}, {attributeBadge(L("reviews.attr_comm", "Comm"), a.communication),
                                                 attributeBadge(L("reviews.attr_punct", "Punct"), a.punctuality),
                                                 attributeBadge(L("reviews.attr_qual", "Qual"), a.quality),
                                                 attributeBadge(L("reviews.attr_value", "Value"), a.value)}));
    }
    // The response, its text and the text's content are tested in this order, each step guarding
    // the next. The result also allows the dereferences in the reply block and decides whether
    // Reply is offered.
    const bool hasResponse = review.response && review.response->text && !review.response->text->empty();
    if (hasResponse)
        parts.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                               {Text(L("reviews.your_reply", "Your reply")).font(Font::caption.bold()).foregroundColor(tundoInkSoft()),
                                Text(*review.response->text).font(Font::caption).foregroundColor(tundoInk())})
                            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                            .padding(10)
                            .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(10, RoundedCornerStyle::continuous)));
    // Tab 0 holds the received reviews, and Reply appears there only while no reply text exists.
    // The lambda keeps its own copy of the review, because the reference passed to this method may
    // be gone when the button is pressed.
    if (!hasResponse && *tab == 0)
        parts.push_back(Button(actionLabel(L("email.reply", "Reply"), "arrowshape.turn.up.left"), [this, review] { beginReply(review); })
                            .buttonStyle(ButtonStyle::plain));
    // Tab 1 holds the given reviews, which can be edited whether or not they have a response.
    if (*tab == 1)
        parts.push_back(Button(actionLabel(L("common.edit", "Edit"), "pencil"), [this, review] { beginEdit(review); })
                            .buttonStyle(ButtonStyle::plain));

    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(parts))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

} // namespace tundo
