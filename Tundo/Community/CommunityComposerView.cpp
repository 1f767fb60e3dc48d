/*
 * Draws the new-post form and turns its state into one create-post request. Chips, pickers and
 * text fields write to the state members, and body() reads them back to choose the sections and to
 * enable the buttons. Picked photos are uploaded by loadImages, and only the resulting URLs are
 * kept for the request. pollValid and eventActive decide both what the form shows and what
 * makeRequest sends, so the two agree. submit checks the poll again, sends the request and closes
 * the screen only on success.
 */
#include "Tundo/Community/CommunityComposerView.h"

#include "Platform/Files/FileChooserView.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoCirclesApi.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"

#include <algorithm>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

struct QuickStart {
    const char* slug;
    const char* symbol;
    LocalizedString label;
};

// Each slug here must also be in categorySlugs, because applyIntent ignores a slug it doesn't find
// there.
std::vector<QuickStart> quickStarts() {
    return {{"ask", "\U0001F64B", L("community.intent.ask", "Ask")},
            {"event", "\U0001F4C5", L("community.intent.event", "Event")},
            {"lost_found", "\U0001F43E", L("community.intent.lost_found", "Lost & found")},
            {"recommendation", "\u2B50", L("community.intent.recommend", "Recommend")}};
}

std::string trimmedBlanks(const std::string& text) { return std::string(trimmingSpacesAndTabs(text)); }

} // namespace

// The event starts out one hour long: a composer opened at 12:00 proposes 12:00 to 13:00.
CommunityComposerView::CommunityComposerView(std::optional<std::string> intent)
    : initialIntent(std::move(intent)), eventStart(mainLoop().wallNow()), eventEnd(mainLoop().wallNow() + std::chrono::seconds(3600)) {}

// The first string is stored in `category` and sent, the second is both the lookup key and the
// default text of the label. Changing a label therefore changes which translation is found. The
// list also serves as the check on incoming intents.
const std::vector<std::pair<std::string, std::string>>& CommunityComposerView::categorySlugs() {
    static const std::vector<std::pair<std::string, std::string>> slugs{
        {"discussion", "Discussion"}, {"event", "Event"}, {"activity", "Activity"},
        {"announcement", "Announcement"}, {"news", "News"}, {"ask", "Ask"},
        {"offer", "Offer"}, {"lost_found", "Lost & Found"}, {"recommendation", "Recommendation"},
    };
    return slugs;
}

bool CommunityComposerView::pollValid() const {
    // A closed poll is never valid, even with its fields filled in. Switching the poll off thus
    // keeps the typed text in the form but leaves it out of the request.
    if (!*pollOpen || trimmedBlanks(*pollQuestion).empty()) return false;
    // Blank options are not counted: "Yes", " ", "No", "" has two filled ones and passes, while
    // "Yes", "" has one and fails.
    auto filled = std::count_if(pollOptions->begin(), pollOptions->end(), [](const std::string& o) { return !trimmedBlanks(o).empty(); });
    return filled >= 2;
}

// The category "event" is enough by itself; for another category the toggle decides.
bool CommunityComposerView::eventActive() const { return *eventOpen || *category == "event"; }

std::string CommunityComposerView::isoUTC(std::chrono::system_clock::time_point when) {
    // The quoted 'Z' is literal text, so it is true only because the zone passed is UTC. The fixed
    // POSIX locale keeps the user's regional settings out of the result. An event picked as 14:00
    // at UTC+2 on 15 June 2026 gives "2026-06-15T12:00:00Z".
    return formatDate(when, "yyyy-MM-dd'T'HH:mm:ss'Z'", "en_US_POSIX", "UTC");
}

CommunityCreatePostRequest CommunityComposerView::makeRequest(bool asDraft) const {
    std::optional<CommunityPollIn> poll;
    // An incomplete poll is left out here without an error; submit is what stops it with a
    // message.
    if (pollValid()) {
        std::vector<CommunityPollOptionIn> options;
        // Blank options are dropped and the rest keep their order. pollValid counted with the same
        // trimming, so at least two remain.
        for (const auto& option : *pollOptions) {
            std::string text = trimmedBlanks(option);
            if (!text.empty()) options.push_back({std::move(text)});
        }
        poll = CommunityPollIn{trimmedBlanks(*pollQuestion), std::move(options), *pollMulti, std::nullopt};
    }
    std::vector<CommunityImage> attached;
    for (const auto& image : *images) attached.push_back({image.url, std::nullopt, std::nullopt});
    const bool event = eventActive();
    // The visibility word and the circle id come from the same field, so "circle" goes with an id
    // and "public" with none.
    const bool inCircle = selectedCircleId->has_value();
    // The values are matched to the record's fields by position, so the nullopt entries hold
    // places and can't be left out. A field added to or moved in the record needs the same change
    // here.
    return CommunityCreatePostRequest{std::string(trimmingWhitespaceAndNewlines(*postBody)),
                                      std::nullopt,
                                      *category,
                                      std::move(attached),
                                      std::nullopt,
                                      std::move(poll),
                                      event ? std::optional(isoUTC(*eventStart)) : std::nullopt,
                                      event ? std::optional(isoUTC(*eventEnd)) : std::nullopt,
                                      event ? std::optional(*eventLocation) : std::nullopt,
                                      std::nullopt,
                                      std::nullopt,
                                      std::nullopt,
                                      false,
                                      asDraft,
                                      std::string(inCircle ? "circle" : "public"),
                                      *selectedCircleId};
}

void CommunityComposerView::applyIntent(const std::string& slug) {
    const auto& slugs = categorySlugs();
    // An unknown slug leaves the current category as it is, so an intent handed to the screen
    // can't select something the picker doesn't offer.
    if (std::none_of(slugs.begin(), slugs.end(), [&](const auto& s) { return s.first == slug; })) return;
    category = slug;
    // The toggle stays on when the category changes later, so the event section remains until the
    // user switches it off.
    if (slug == "event") eventOpen = true;
}

Task<void> CommunityComposerView::loadCircles() {
    auto answer = co_await screenCall(services->circlesApi->listCircles());
    std::vector<CircleDocument> offered;
    // A circle without an id is dropped, because an empty id is the picker's value for Public.
    // Membership only excludes a circle when it is explicitly false. If the request fails the list
    // ends up empty and body() leaves out the audience section.
    if (answer)
        for (auto& circle : answer->circles.value_or(std::vector<CircleDocument>{}))
            if (circle.id && circle.isMember != false) offered.push_back(std::move(circle));
    circles = std::move(offered);
}


Task<void> CommunityComposerView::loadImages(std::vector<PhotoPickerItem> items) {
    auto api = services->communityApi;
    for (const auto& item : items) {
        // Checked again before each upload because the list grows inside the loop. With 6 images
        // attached and 4 more picked, two successful uploads reach 8 and the last two items are
        // not sent.
        if (static_cast<int>(images->size()) >= maxImages) break;
        // An item without bytes is passed over and takes up none of the allowed places.
        if (!item.data || item.data->empty()) continue;
        // One that failed is skipped without a word; the count shows what was attached.
        auto stored = co_await screenCall(api->uploadImage("image.jpg", "image/jpeg", std::string(item.data->begin(), item.data->end())));
        if (stored) images.mutate([&](auto& list) { list.push_back({stored->url, std::nullopt, std::nullopt}); });
    }
    // Clearing the selection is itself a change that the form watches, so loadImages may be
    // started again with an empty list. The check keeps that second run from writing once more,
    // which would otherwise repeat.
    if (!items.empty()) pickerItems = std::vector<PhotoPickerItem>{};
}


Task<void> CommunityComposerView::submit(bool asDraft) {
    // This applies to drafts as well: an open poll has to be complete before either button can
    // send. Closing the poll lifts the demand.
    if (*pollOpen && !pollValid()) {
        error = L("community.composer.error_poll_incomplete", "Polls need a question and at least 2 filled options.").resolve();
        co_return;
    }
    error = std::nullopt;
    // The request is put together before the first suspension, so edits made while it is being
    // sent don't change it.
    auto request = makeRequest(asDraft);
    // body() disables both buttons while `saving` is set, which holds off a second send. On
    // failure the method ends here with the form still filled in, and the text in `error` is shown
    // as the last section.
    if (!co_await screenCall(services->communityApi->createPost(std::move(request), makeUUID()), {.busy = saving, .failure = error}))
        co_return;
    dismiss();
}


View CommunityComposerView::quickStart() {
    std::vector<View> chips;
    for (const auto& chip : quickStarts()) {
        // The highlight follows the category and not the last tap, so choosing "Ask" in the
        // category picker lights the Ask chip too.
        const bool on = *category == chip.slug;
        const std::string slug = chip.slug;
        chips.push_back(Button((Text(std::string(chip.symbol) + " ") + Text(chip.label))
                                   .font(Font::caption.bold())
                                   .foregroundColor(Color::primary)
                                   .padding(Edges::horizontal, 10)
                                   .padding(Edges::vertical, 6)
                                   .background(on ? Color::accentColor.opacity(0.15) : Color::secondarySystemBackground)
                                   .overlay(View(Capsule().strokeBorder(ShapeStyle(on ? Color::accentColor : tundoBorder()), 1)))
                                   .clipShape(Capsule()),
                               [this, slug] { applyIntent(slug); })
                            .buttonStyle(ButtonStyle::plain));
    }
    return communityHorizontalRow(HStack({.spacing = 6}, std::move(chips)));
}

View CommunityComposerView::pollSection() {
    std::vector<View> rows{TextField(LKey("community.composer.poll_question"), pollQuestion.binding())};
    for (std::size_t i = 0; i < pollOptions->size(); ++i) {
        // Each field reaches its option by index, and both directions check that index against the
        // list as it is at that moment. A read past the end gives an empty string and a write past
        // the end is dropped.
        Binding<std::string> option([this, i] { return i < pollOptions->size() ? (*pollOptions)[i] : std::string(); },
                                    [this, i](const std::string& text) {
                                        pollOptions.mutate([&](auto& list) {
                                            if (i < list.size()) list[i] = text;
                                        });
                                    });
        // Options are numbered from 1 for the user. The cast makes the argument match the 64-bit
        // integer that %lld expects.
        rows.push_back(TextField(L("community.composer.poll_option", "Option %lld", static_cast<std::int64_t>(i + 1)), option));
    }
    rows.push_back(Button(LKey("community.composer.poll_add_option"), [this] {
        // At maxPollOptions the tap does nothing. The form starts with two blank options, so six
        // can be added.
        if (static_cast<int>(pollOptions->size()) < maxPollOptions) pollOptions.mutate([](auto& list) { list.emplace_back(); });
    }));
    rows.push_back(Toggle(LKey("community.composer.poll_multi"), pollMulti.binding()));
    // A newly opened poll is still blank, so this hint is there from the start and goes away once
    // the poll can be sent.
    if (!pollValid()) rows.push_back(Text(LKey("community.composer.poll_incomplete")).font(Font::caption).foregroundColor(tundoError()));
    return Section(Text(LKey("community.composer.poll")), std::move(rows));
}

View CommunityComposerView::body() {
    std::vector<View> categoryOptions;
    for (const auto& [slug, label] : categorySlugs()) categoryOptions.push_back(Text(L(label, label)).tag(slug));
    std::vector<View> sections{
        Section(Text(LKey("community.composer.quick_start")), {quickStart()}),
        Section(Text(LKey("community.composer.category")),
                {Picker(Text(""), category.binding(), std::move(categoryOptions)).pickerStyle(PickerStyle::menu).labelsHidden()})};
    if (!circles->empty()) {
        // The tags must have the type of selectedCircleId, an optional string, for the picker to
        // match them. Public is the empty optional, hence the explicit type.
        std::vector<View> audience{Text(L("community.visibility.public", "Public")).tag(std::optional<std::string>())};
        for (const auto& circle : *circles) {
            View name = circle.name ? Text(*circle.name) : Text(L("circle.fallback_name", "Circle"));
            audience.push_back(name.tag(circle.id));
        }
        sections.push_back(Section(Text(LKey("community.composer.visibility")),
                                   {Picker(Text(""), selectedCircleId.binding(), std::move(audience)).pickerStyle(PickerStyle::menu).labelsHidden()}));
    }
    sections.push_back(Section(Text(LKey("community.composer.whats_on_mind")),
                               {TextEditor(postBody.binding())
                                    .frame({.minHeight = 140})
                                    .modifier(TundoCharacterLimit{.text = postBody.binding(), .max = maxBodyLength})}));
    std::vector<View> attachments{
        platform::files::PhotosPicker(pickerItems.binding(), std::max(0, maxImages - static_cast<int>(images->size())), PhotosPickerFilter::images,
                     Label(L("community.composer.add_photos_count", "Add photos (%lld)", static_cast<std::int64_t>(images->size())),
                           "photo.on.rectangle")),
        Toggle(LKey("community.composer.add_poll"), pollOpen.binding())};
    // For the category "event" the toggle would have no effect, since eventActive is already true,
    // so it is not shown.
    if (*category != "event") attachments.push_back(Toggle(LKey("community.composer.add_event"), eventOpen.binding()));
    sections.push_back(Section(std::move(attachments)));
    if (*pollOpen) sections.push_back(pollSection());
    if (eventActive()) {
        sections.push_back(Section(Text(LKey("community.composer.event")),
                                   {DatePicker(LKey("community.composer.event_start"), eventStart.binding()),
                                    DatePicker(LKey("community.composer.event_end"), eventEnd.binding()),
                                    TextField(LKey("community.composer.event_location"), eventLocation.binding())
                                        .modifier(TundoCharacterLimit{.text = eventLocation.binding(), .max = maxLocationLength, .showCounter = false})}));
    }
    if (error->has_value()) sections.push_back(Section({Text(**error).font(Font::caption).foregroundColor(tundoError())}));

    // `blocked` holds back both buttons, `nothingToPost` only Post, so an empty draft can be
    // saved. Text, an image or a valid poll is enough to post; event details alone are not.
    const bool blocked = *saving || (*pollOpen && !pollValid());
    const bool nothingToPost = trimmingWhitespaceAndNewlines(*postBody).empty() && images->empty() && !pollValid();
    View form = Form(std::move(sections))
                    .onAppear([this] {
                        if (initialIntent && !initialIntent->empty()) applyIntent(*initialIntent);
                        runTask([this] { return loadCircles(); });
                    })
                    .onChange(*pickerItems, [this](const std::vector<PhotoPickerItem>&, const std::vector<PhotoPickerItem>& picked) {
                        // The picked items are captured by value and passed on by value, so the
                        // upload works on its own list even after loadImages clears the selection.
                        runTask([this, picked] { return loadImages(picked); });
                    });
    return tundoToolbar(form, L("community.composer.nav_title", "New post"),
                        {Button(LKey("community.composer.draft"), [this] { runTask([this] { return submit(true); }); }).disabled(blocked),
                         Button(LKey("community.composer.post"), [this] { runTask([this] { return submit(false); }); })
                             .disabled(blocked || nothingToPost)});
}

} // namespace tundo
