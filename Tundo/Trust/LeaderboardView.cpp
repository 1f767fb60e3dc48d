/*
 * Fetches the board, the top-rated list and the user's own rank together, then shows them as a
 * rank card, a row of tabs and a list. load() fills the state, and body() and its helpers turn
 * that state into views; the one thing they write is the tab index, when a tab is pressed. That
 * index has no fixed meaning: tabs() works out which scopes exist at the moment, and the index is
 * a position in its result. currentScope() does that lookup, and the choice of list, row style and
 * empty text follows from it.
 */
#include "Tundo/Trust/LeaderboardView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/RowIdentity.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Trust/RemoteImage.h"
#include "Tundo/Trust/TrustText.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

Task<void> LeaderboardView::load() {
    auto api = services->usersApi;
    isLoading = true;
    errorMessage = std::nullopt;
    // No failure target is passed, so an empty result is the sign that a call failed. The code
    // below decides separately for each of the three what that means.
    const ScreenCallRules silently{.whenCancelled = WhenCancelled::carryOn};
    auto [board, best, rank] = co_await platform::whenAll(
        screenCall(api->getLeaderboard(), silently), screenCall(api->getTopRated(), silently), screenCall(api->getMyRank(), silently));
    // The check comes after the answers are in and before they are stored, so that the empty
    // results of a cancelled load are not taken for a failed one.
    co_await platform::checkCancellation();
    // Without a board the earlier lists and name stay as they were. body() shows the message only
    // while all three lists are empty, so a failed refresh over existing rows leaves the rows on
    // screen.
    if (!board) {
        errorMessage = L("leaderboard.error_load", "Failed to load leaderboard").resolve();
    } else {
        // A list missing from the answer is stored as an empty one, so rows of an earlier load do
        // not linger beside a newer board.
        leaders = board->leaders.value_or(std::vector<LeaderEntry>{});
        neighborhoodLeaders = board->neighborhoodLeaders.value_or(std::vector<LeaderEntry>{});
        neighborhoodName = board->neighborhoodName;
    }
    // The top-rated list survives a failed call, while myRank takes its answer as it is, so an
    // empty answer removes the rank card.
    if (best) topRated = best->leaders.value_or(std::vector<LeaderEntry>{});
    myRank = rank;
    // This has to follow the write to neighborhoodLeaders, because tabs() depends on it. With
    // three tabs and index 2, a reload that brings no neighbourhood rows leaves two tabs; 2 is
    // then out of range and goes back to 0.
    if (*tab < 0 || std::size_t(*tab) >= tabs().size()) tab = 0;
    isLoading = false;
}

// The order here is what gives the tab index its meaning: global is at 0, and top rated is at 2
// when there are neighbourhood rows but at 1 when there are none.
std::vector<LeaderboardView::Scope> LeaderboardView::tabs() const {
    std::vector<Scope> out{Scope::global};
    if (!neighborhoodLeaders->empty()) out.push_back(Scope::neighborhood);
    out.push_back(Scope::topRated);
    return out;
}

// An index outside the present tabs reads as global instead of running past the end of the vector.
LeaderboardView::Scope LeaderboardView::currentScope() const {
    auto all = tabs();
    if (*tab >= 0 && std::size_t(*tab) < all.size()) return all[std::size_t(*tab)];
    return Scope::global;
}

// Returns a reference into the state, not a copy, so it must not be kept across a load() that
// replaces the list. rankedLeaders() copies the entries, which is why the rows do not depend on
// it.
const std::vector<LeaderEntry>& LeaderboardView::currentList() const {
    switch (currentScope()) {
    case Scope::global: return *leaders;
    case Scope::neighborhood: return *neighborhoodLeaders;
    case Scope::topRated: return *topRated;
    }
    // The three scopes have returned by now; this covers a value outside the enum, so control
    // cannot run off the end.
    return *leaders;
}

std::vector<LeaderboardView::RankedLeader> LeaderboardView::rankedLeaders(const std::vector<LeaderEntry>& list) {
    std::vector<std::optional<std::string>> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const LeaderEntry& e = list[i];
        // The position counts from 0: an entry at index 3 with no id, name or rank becomes
        // "rank-3". An unnamed entry ranked 3 gives the same text, and uniqueRowIds() then tells
        // the two apart.
        if (e.user && e.user->id) ids.push_back(*e.user->id);
        else if (e.username) ids.push_back(*e.username);
        else if (e.displayName) ids.push_back(*e.displayName);
        else ids.push_back("rank-" + std::to_string(e.rank ? *e.rank : std::int64_t(i)));
    }
    auto unique = uniqueRowIds(ids);
    std::vector<RankedLeader> out;
    // Moving out of unique[i] relies on uniqueRowIds() giving one id per entry, in the order of
    // the list.
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back({std::move(unique[i]), list[i]});
    return out;
}

// The user record is optional, so each look into it is guarded. Callers that show the result to
// others shorten it first, as leaderRow() does with privacyName().
std::string LeaderboardView::leaderName(const LeaderEntry& entry) {
    if (entry.displayName) return *entry.displayName;
    if (entry.user && entry.user->displayName) return *entry.user->displayName;
    if (entry.user && entry.user->username) return *entry.user->username;
    return L("leaderboard.name_fallback", "Neighbor").resolve();
}

// A completedCount of 0 does not settle the matter: (0, 7) gives 7, (3, 7) gives 3, and two absent
// values give 0. The rank card and the rows both use this, so their figures follow one rule.
std::int64_t LeaderboardView::taskCount(std::optional<std::int64_t> completedCount, std::optional<std::int64_t> jobsCompleted) {
    if (completedCount && *completedCount > 0) return *completedCount;
    return jobsCompleted.value_or(0);
}

View LeaderboardView::body() {
    const bool listsEmpty = leaders->empty() && neighborhoodLeaders->empty() && topRated->empty();
    View state;
    // The spinner needs all data to be missing, so a refresh keeps the present rows visible.
    // isLoading starts out true, which makes this the first state shown, and a retry comes back
    // here because load() clears the message and sets the flag again.
    if (*isLoading && listsEmpty && !myRank->has_value()) {
        state = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (errorMessage->has_value() && listsEmpty) {
        state = VStack({.spacing = 12},
                       {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                        Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                            .buttonStyle(ButtonStyle::bordered)})
                    .padding(32);
    } else {
        state = content();
    }
    // The load task is attached to the outer page, which wraps whichever of the three states is
    // inside, and not to one of those states.
    View page = ZStack({state})
                    .frame({.maxWidth = infinity, .maxHeight = infinity})
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(page, L("leaderboard.title", "Leaderboard"));
}

View LeaderboardView::content() {
    const auto& list = currentList();
    // Read once and captured by the rows, so the figures they show belong to the same scope as the
    // list.
    const bool isTop = currentScope() == Scope::topRated;
    View body;
    if (!list.empty()) {
        // The refresh handler holds this handle beside the raw pointer, since load() goes on
        // writing members after its awaits.
        auto keep = keepAlive();
        body = ScrollView(Axis::vertical, LazyVStack({.spacing = 8}, {ForEach(
                                                                          rankedLeaders(list), &RankedLeader::id,
                                                                          keptRows([this, isTop](const RankedLeader& row) {
                                                                              return leaderRow(row.entry, isTop);
                                                                          }))})
                                              .padding(16))
                   .refreshable([this, keep] { return load(); });
    } else {
        body = VStack({VStack({.spacing = 8},
                              {SystemImage("trophy").font(Font::largeTitle).foregroundColor(tundoInkSoft()),
                               Text(isTop ? L("leaderboard.empty_top_rated", "No top-rated neighbors yet.")
                                          : L("leaderboard.empty_activity", "No activity yet."))
                                   .foregroundColor(tundoInkSoft())})
                           .padding(32),
                       Spacer()});
    }
    // The card is built inside a lambda, so myRank is not dereferenced while the arguments are
    // being evaluated; it may be empty then.
    return VStack({.spacing = 0}, {when(myRank->has_value(), [this] { return myRankCard(**myRank).padding(16); }),
                                   tabBar().padding(Edges::horizontal, 16).padding(Edges::bottom, 8), body});
}

View LeaderboardView::tabBar() {
    auto all = tabs();
    std::vector<View> buttons;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Scope scope = all[i];
        const bool selected = int(i) == *tab;
        LocalizedString title = L("leaderboard.global", "Global");
        // A neighbourhood name from the server is shown as it came, while the fixed titles are
        // localised, hence the two variables. When the text is set it wins over the title.
        std::optional<std::string> verbatim;
        if (scope == Scope::neighborhood) {
            if (neighborhoodName->has_value()) verbatim = **neighborhoodName;
            else title = L("leaderboard.neighborhood", "Neighborhood");
        } else if (scope == Scope::topRated) {
            title = L("leaderboard.top_rated", "Top rated");
        }
        const ShapeValue capsule = Capsule();
        // A press stores the position, but the button's identity is its scope. When a
        // neighbourhood tab comes in, top rated moves from position 1 to 2 and still has the
        // identity 2, so it stays the same button.
        buttons.push_back(Button((verbatim ? Text(*verbatim) : Text(title))
                                     .font(Font::caption.bold())
                                     .lineLimit(1)
                                     .padding(EdgeInsets{6, 14, 6, 14})
                                     .foregroundColor(selected ? tundoOnPrimary() : tundoInk())
                                     .background(ShapeStyle(selected ? tundoPrimary() : tundoSurface()), capsule)
                                     .overlay(capsule.stroke(selected ? tundoPrimary() : tundoBorder(), 1)),
                                 [this, i] { tab = int(i); })
                              .buttonStyle(ButtonStyle::plain)
                              .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none)
                              .id(int(scope)));
    }
    // Each tab keeps its text on one line; a row wider than the window scrolls.
    return ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(buttons)), false).fixedSize(false, true);
}

View LeaderboardView::myRankCard(const MyRankEnvelope& rank) {
    const auto column = [](const LocalizedString& value, const LocalizedString& label) {
        return VStack({.spacing = 2}, {Text(value).font(Font::title2.bold()),
                                       Text(label).font(Font::caption).foregroundColor(tundoInkSoft()).lineLimit(1).minimumScaleFactor(0.7)})
            .frame({.maxWidth = infinity});
    };
    // globalRank comes first, then rank, then 0: with only a rank of 12 the card reads "#12", and
    // with neither it reads "#0".
    const std::int64_t global = rank.globalRank ? *rank.globalRank : rank.rank.value_or(0);
    return HStack({.alignment = VerticalAlignment::center, .spacing = 16},
                  {column(L("leaderboard.rank_value", "#%lld", global), L("leaderboard.global", "Global")),
                   when(rank.neighborhoodRank.has_value(),
                        [&] {
                            return column(L("leaderboard.rank_value", "#%lld", *rank.neighborhoodRank),
                                          L("leaderboard.neighborhood", "Neighborhood"));
                        }),
                   column(L("leaderboard.count_value", "%lld", taskCount(rank.completedCount, rank.jobsCompleted)),
                          L("leaderboard.tasks_30d", "Tasks 30d"))})
        .padding(14)
        .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(12, RoundedCornerStyle::continuous));
}

View LeaderboardView::leaderRow(const LeaderEntry& entry, bool isTopRated) {
    // An absent rank equals none of 1, 2 and 3, so it keeps this label and reads "#0"; rank 4
    // reads "#4". The first three places replace both the text and the colour.
    LocalizedString rankLabel = L("leaderboard.rank_value", "#%lld", entry.rank.value_or(0));
    Color rankColor = tundoInkMuted();
    if (entry.rank == 1) {
        rankLabel = L("leaderboard.rank_1st", "1st");
        rankColor = tundoWarning();
    } else if (entry.rank == 2) {
        rankLabel = L("leaderboard.rank_2nd", "2nd");
        rankColor = tundoInkSoft();
    } else if (entry.rank == 3) {
        rankLabel = L("leaderboard.rank_3rd", "3rd");
        rankColor = tundoWarning().opacity(0.6);
    }
    // The name is shortened before anything uses it, and the avatar's letter comes from the short
    // form too: "Sam Lee" gives "Sam L." and "S".
    const std::string shown = privacyName(leaderName(entry));
    std::optional<std::string> photo = entry.photoUrl;
    if (!photo && entry.user) photo = entry.user->photoUrl;

    std::vector<View> figures;
    // Top-rated rows show just the figures that are present, so their column may be empty. The
    // other boards show a task count even when it is 0, and a rating when there is one.
    if (isTopRated) {
        if (entry.averageRating)
            figures.push_back(HStack({.spacing = 2}, {Text(oneDecimal(*entry.averageRating)).font(Font::subheadline.bold()),
                                                      SystemImage("star.fill").font(Font::caption).foregroundColor(tundoWarning())}));
        if (entry.reviewCount)
            figures.push_back(Text(L("leaderboard.reviews_count", "%lld reviews", *entry.reviewCount))
                                  .font(Font::caption)
                                  .foregroundColor(tundoInkSoft()));
    } else {
        figures.push_back(Text(L("leaderboard.tasks_count", "%lld tasks", taskCount(entry.completedCount, entry.jobsCompleted)))
                              .font(Font::subheadline.bold()));
        if (entry.averageRating)
            figures.push_back(HStack({.spacing = 2}, {Text(oneDecimal(*entry.averageRating)).font(Font::caption),
                                                      SystemImage("star.fill").font(Font::caption2).foregroundColor(tundoWarning())}));
    }
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {Text(rankLabel)
                       .font(Font::subheadline.bold())
                       .foregroundColor(rankColor)
                       .frame({.width = 40, .alignment = Alignment::leading}),
                   avatar(photo, std::string(firstCharacters(shown, 1))),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                          {Text(shown).font(Font::subheadline.bold()),
                           when(entry.neighborhood && !entry.neighborhood->empty(), [&] {
                               return Text(*entry.neighborhood).font(Font::caption).foregroundColor(tundoInkSoft());
                           })}),
                   Spacer(), VStack({.alignment = HorizontalAlignment::trailing, .spacing = 0}, std::move(figures))})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 12});
}

View LeaderboardView::avatar(const std::optional<std::string>& photoUrl, const std::string& fallback) {
    // The letter is captured by value because the placeholder may be built after this method has
    // returned, while the picture is loading.
    auto placeholder = [fallback] {
        return ZStack({View(Circle()).foregroundColor(tundoSurfaceVariant()), Text(fallback).font(Font::caption.bold())})
            .frame({.width = 40, .height = 40});
    };
    // Passing this test also means photoUrl has a value, which the next line dereferences. Picture
    // and placeholder have the same 40 by 40 frame, so the row does not shift when one replaces
    // the other.
    if (!isLoadableImageURL(photoUrl)) return placeholder();
    return remoteImage(*photoUrl, {40, 40}, placeholder).frame({.width = 40, .height = 40}).clipShape(Circle());
}

} // namespace tundo
