#include "Tundo/Trust/BadgesView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/AnswerOrNothing.h"
#include "Tundo/Trust/IdentifiedRows.h"
#include "Tundo/Trust/TrustText.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

struct CategoryInfo {
    const char* key;
    const char* english;
    const char* symbol;
};

const std::map<std::string, CategoryInfo>& categoryTable() {
    static const std::map<std::string, CategoryInfo> table{
        {"tasks", {"badges.category_tasks", "Task Completion", "checklist"}},
        {"reviews", {"badges.category_reviews", "Reviews", "star.circle"}},
        {"rating", {"badges.category_rating", "Ratings", "flame"}},
        {"vouches", {"badges.category_vouches", "Vouches", "checkmark.seal"}},
        {"referrals", {"badges.category_referrals", "Referrals", "paperplane"}},
        {"tenure", {"badges.category_tenure", "Membership", "leaf"}},
    };
    return table;
}

// Every word's first letter upper case, the rest lower case.
std::string capitalizedWords(const std::string& text) {
    const std::string lower = lowercased(text);
    std::string out;
    std::size_t start = 0;
    while (start < lower.size()) {
        std::size_t end = lower.find_first_of(" \t\n\r", start);
        if (end == std::string::npos) end = lower.size();
        out += capitalizingFirstCharacter(std::string_view(lower).substr(start, end - start));
        if (end < lower.size()) out += lower[end];
        start = end + 1;
    }
    return out;
}

std::string iconText(const std::optional<std::string>& icon) { return icon.value_or("🏅"); }

View iconDisc(const std::optional<std::string>& icon, double opacity, const Color& fill) {
    return Text(iconText(icon))
        .font(Font::title)
        .opacity(opacity)
        .frame({.width = 44, .height = 44})
        .background(ShapeStyle(fill), Circle());
}

View cardRow(View disc, std::vector<View> lines, View mark) {
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {std::move(disc), VStack({.alignment = HorizontalAlignment::leading, .spacing = 2}, std::move(lines)),
                   Spacer(), std::move(mark)});
}

View descriptionLine(const std::optional<std::string>& description) {
    return when(description.has_value(),
                [&] { return Text(*description).font(Font::caption).foregroundColor(tundoInkSoft()); });
}

} // namespace

BadgeDetailPayload::BadgeDetailPayload(BadgeDoc b, bool e)
    : badge(std::move(b)), earned(e), id(badge.id ? *badge.id : platform::makeUUID()) {}

std::vector<BadgesView::Category> BadgesView::groupByCategory(const std::vector<BadgeDoc>& catalogue) {
    std::map<std::string, std::vector<BadgeDoc>> groups;  // std::string's order is code-point order for UTF-8
    for (const auto& badge : catalogue) groups[badge.category.value_or("Other")].push_back(badge);
    return {groups.begin(), groups.end()};
}

std::string BadgesView::categoryName(const std::string& key) {
    const auto& table = categoryTable();
    if (auto found = table.find(key); found != table.end()) return L(found->second.key, found->second.english).resolve();
    return capitalizedWords(key);
}

std::string BadgesView::categoryIcon(const std::string& key) {
    const auto& table = categoryTable();
    if (auto found = table.find(key); found != table.end()) return found->second.symbol;
    return "rosette";
}

bool BadgesView::isEarned(const BadgeDoc& badge) const {
    if (!badge.id) return false;
    return std::any_of(earned->begin(), earned->end(), [&](const BadgeDoc& e) { return e.id == badge.id; });
}

Task<void> BadgesView::load() {
    auto api = services->usersApi;
    isLoading = true;
    auto [catalogue, mine] = co_await platform::whenAll(answerOrNothing(api->getAllBadges()), answerOrNothing(api->getMyBadges()));
    co_await platform::checkCancellation();
    if (!catalogue && !mine) {
        errorMessage = L("badges.error_load", "Failed to load").resolve();
    } else {
        errorMessage = std::nullopt;
        if (mine) {
            earned = mine->badges.value_or(std::vector<BadgeDoc>{});
            progress = mine->progress.value_or(std::vector<BadgeProgressDoc>{});
        }
        if (catalogue) allByCategory = groupByCategory(catalogue->badges.value_or(std::vector<BadgeDoc>{}));
    }
    isLoading = false;
}

View BadgesView::body() {
    const bool allEmpty = earned->empty() && progress->empty() && allByCategory->empty();
    View state;
    if (*isLoading && allEmpty) {
        state = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (errorMessage->has_value() && allEmpty) {
        state = VStack({.spacing = 12},
                       {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                        Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                            .buttonStyle(ButtonStyle::bordered)})
                    .padding(32);
    } else {
        state = content();
    }
    View page = ZStack({state})
                    .frame({.maxWidth = infinity, .maxHeight = infinity})
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); }, TaskPriority::userInitiated)
                    .sheet(
                        selectedBadge.binding(), &BadgeDetailPayload::id,
                        [this](const BadgeDetailPayload& payload) {
                            return View(NavigationStack(
                                            badgeDetailSheet(payload)
                                                .navigationTitle(L("badges.fallback_name", "Badge"))
                                                .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                                                .toolbar({ToolbarItem{ToolbarPlacement::topBarTrailing,
                                                                      Button(L("common.close", "Close"),
                                                                             [this] { selectedBadge = std::nullopt; })}})))
                                .presentationDetents({PresentationDetent::medium()});
                        });
    return tundoToolbar(page, L("badges.title", "Badges"));
}

View BadgesView::content() {
    std::vector<View> items;
    if (earned->empty() && progress->empty() && allByCategory->empty()) {
        items.push_back(VStack({.spacing = 8},
                               {SystemImage("rosette").font(Font::largeTitle).foregroundColor(tundoInkSoft()).accessibilityHidden(),
                                Text(L("badges.empty_title", "No badges yet")).font(Font::headline),
                                Text(L("badges.empty_body",
                                       "Complete tasks, collect reviews, and vouch for neighbors to start earning badges."))
                                    .font(Font::caption)
                                    .foregroundColor(tundoInkSoft())
                                    .multilineTextAlignment(TextAlignment::center)})
                            .frame({.maxWidth = infinity})
                            .padding(Edges::top, 48));
    }
    if (!earned->empty()) {
        items.push_back(Text(L("badges.your_count", "Your badges (%lld)", earned->size()))
                            .font(Font::title3.bold())
                            .padding(Edges::top, 4));
        items.push_back(ForEach(identifiedRows(*earned, &BadgeDoc::id), &std::pair<std::string, BadgeDoc>::first,
                                [this](const auto& row) { return earnedCard(row.second); }));
    }
    if (!progress->empty()) {
        items.push_back(Text(L("badges.almost_there", "Almost there")).font(Font::title3.bold()).padding(Edges::top, 8));
        items.push_back(ForEach(identifiedRows(*progress, &BadgeProgressDoc::id),
                                &std::pair<std::string, BadgeProgressDoc>::first,
                                [this](const auto& row) { return progressCard(row.second); }));
    }
    if (!allByCategory->empty()) {
        items.push_back(Text(L("badges.all_badges", "All badges")).font(Font::title3.bold()).padding(Edges::top, 8));
        items.push_back(ForEach(*allByCategory, &Category::first, [this](const Category& category) {
            std::vector<View> rows{HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                          {SystemImage(categoryIcon(category.first)).foregroundColor(tundoPrimary()),
                                           Text(categoryName(category.first)).font(Font::headline)})
                                       .padding(Edges::top, 6)};
            rows.push_back(ForEach(identifiedRows(category.second, &BadgeDoc::id), &std::pair<std::string, BadgeDoc>::first,
                                   [this](const auto& row) { return availableCard(row.second, isEarned(row.second)); }));
            return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(rows));
        }));
    }
    auto keep = keepAlive();
    return ScrollView(Axis::vertical,
                      VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(items)).padding(20))
        .refreshable([this, keep] { return load(); });
}

View BadgesView::earnedCard(const BadgeDoc& badge) {
    return Button(cardRow(iconDisc(badge.icon, 1, tundoWarning().opacity(0.15)),
                          {Text(badge.name.value_or("—")).font(Font::subheadline.bold()), descriptionLine(badge.description)},
                          SystemImage("checkmark.circle.fill").foregroundColor(tundoPrimary()))
                      .padding(12)
                      .background(ShapeStyle(tundoPrimary().opacity(0.12)), RoundedRectangle(12, RoundedCornerStyle::continuous)),
                  [this, badge] { selectedBadge = BadgeDetailPayload(badge, true); })
        .buttonStyle(ButtonStyle::plain);
}

View BadgesView::progressCard(const BadgeProgressDoc& entry) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {cardRow(iconDisc(entry.icon, 1, tundoSurfaceVariant()),
                           {Text(entry.name.value_or("—")).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                            descriptionLine(entry.description)},
                           View()),
                   ProgressView(double(entry.percent.value_or(0)), 100).tint(tundoPrimary()),
                   Text(L("badges.progress_count", "%lld / %lld", entry.current.value_or(0), entry.threshold.value_or(0)))
                       .font(Font::caption2)
                       .foregroundColor(tundoInkSoft())})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
}

View BadgesView::availableCard(const BadgeDoc& badge, bool earnedBadge) {
    const ShapeValue shape = RoundedRectangle(14, RoundedCornerStyle::continuous);
    View row = cardRow(
        iconDisc(badge.icon, earnedBadge ? 1 : 0.55, earnedBadge ? tundoWarning().opacity(0.15) : tundoInkMuted().opacity(0.15)),
        {Text(badge.name.value_or("—")).font(Font::subheadline.bold()).foregroundColor(earnedBadge ? tundoInk() : tundoInkSoft()),
         descriptionLine(badge.description),
         when(!earnedBadge && badge.threshold.has_value(),
              [&] {
                  return Text(L("badges.needs", "Needs %lld", *badge.threshold))
                      .font(Font::caption2)
                      .foregroundColor(tundoInkMuted())
                      .padding(Edges::top, 2);
              })},
        earnedBadge ? SystemImage("checkmark.circle.fill").foregroundColor(tundoSuccess())
                    : SystemImage("lock.fill").foregroundColor(tundoInkMuted()));
    View card = earnedBadge ? row.padding(12)
                                  .background(ShapeStyle(tundoSurfaceVariant()), shape)
                                  .overlay(shape.strokeBorder(tundoPrimary().opacity(0.25), 1))
                            : row.padding(12).background(ShapeStyle(tundoSurface()), shape).overlay(shape.strokeBorder(tundoBorder(), 1));
    return Button(card, [this, badge, earnedBadge] { selectedBadge = BadgeDetailPayload(badge, earnedBadge); })
        .buttonStyle(ButtonStyle::plain);
}

View BadgesView::badgeDetailSheet(const BadgeDetailPayload& payload) {
    const BadgeDoc& badge = payload.badge;
    const bool isEarnedBadge = payload.earned;
    View earnedRow =
        isEarnedBadge
            ? HStack({SystemImage("checkmark.circle.fill").foregroundColor(tundoPrimary()),
                      Text(L("badges.earned", "Earned")).font(Font::subheadline.bold()).foregroundColor(tundoPrimary()),
                      when(badge.earnedAt.has_value(), [] { return Spacer(); }),
                      when(badge.earnedAt.has_value(),
                           [&] { return Text(formatDate(*badge.earnedAt)).font(Font::caption).foregroundColor(tundoInkSoft()); })})
            : HStack({SystemImage("lock.fill"), Text(L("badges.not_earned", "Not earned yet")).font(Font::subheadline)})
                  .foregroundColor(tundoInkSoft());
    return VStack(
               {.alignment = HorizontalAlignment::leading, .spacing = 14},
               {HStack({.alignment = VerticalAlignment::center},
                       {Text(iconText(badge.icon)).font(Font::system(48)).opacity(isEarnedBadge ? 1 : 0.55),
                        VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                               {(badge.name ? Text(*badge.name) : Text(L("badges.fallback_name", "Badge"))).font(Font::title3.bold()),
                                when(badge.category.has_value(), [&] {
                                    return Text(categoryName(*badge.category)).font(Font::caption).foregroundColor(tundoInkSoft());
                                })})}),
                when(badge.description.has_value(), [&] { return Text(*badge.description).font(Font::body); }),
                when(badge.threshold.has_value(),
                     [&] {
                         return HStack({Text(L("badges.requirement", "Requirement")).font(Font::caption).foregroundColor(tundoInkSoft()),
                                        Spacer(), Text(L("badges.threshold_value", "%lld", *badge.threshold)).font(Font::subheadline.bold())});
                     }),
                earnedRow, Spacer()})
        .padding(24);
}

} // namespace tundo
