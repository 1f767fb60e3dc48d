// The home screen's sections: hero, pill and nudge; task cards and rows with
// their text rules; the community block; categories, tools and helpers.

#include "tests/Tundo/Home/HomeFixture.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Exercises the home screen in two ways: it calls HomeView's text functions directly with tables
// of input, and it renders the screen against scripted server answers and reads it back through a
// driver. The answers are set before show(), and a test that changes the profile calls show()
// again to get a screen built on it. opens() taps an element, compares the screen reached with the
// expected route and goes back, so one screen can serve a run of links. linkLabelStartsWith()
// checks the joined label that a card or row gives to a screen reader.
class HomeSectionsTest : public HomeFixture {
protected:
    // Taps what a query finds, scrolled into view first, and tells which
    // route was opened (the stand-in screen shows it).
    bool opens(ScreenDriver& ui, const platform::ui::testing::Query& what, const Route& route) {
        // An element below the fold has to be brought into view before it can be tapped.
        ui.scrollTo(what);
        ui.tap(what);
        // Read before going back, because leaving the pushed screen takes its text away.
        const bool opened = ui.exists(withText(describe(route)));
        // A tap that pushed nothing leaves the depth at 0. Skipping back() then lets the helper
        // return false and keeps the driver on the home screen for the next check.
        if (ui.navigation().depth > 0) ui.back();
        return opened;
    }
    // A link's label joins its children's, the first of them leading.
    static bool linkLabelStartsWith(ScreenDriver& ui, const std::string& start) {
        // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
        // test. One matching link is enough; the rest of its label is not compared.
        for (auto& link : ui.findAll(ofKind(ViewKind::navigationLink)))
            if (link.label().rfind(start, 0) == 0) return true;
        return false;
    }
};

// Every field but the mode keeps its default, so a test adds just the amount or currency it is
// about.
TaskComp comp(std::optional<std::string> mode) {
    TaskComp c{};
    c.mode = std::move(mode);
    return c;
}

} // namespace

TEST_F(HomeSectionsTest, CompactLocationLabelIsTheFirstPieceTrimmedOfSpacesAndTabs) {
    // The label is split at commas and the first piece that isn't empty wins, so ", Toronto" gives
    // "Toronto". With no such piece, as in ",,,", the label comes back whole, while a blank or
    // absent one gives no value. Newlines are not trimmed: "\tAnnex\n" loses its tab and keeps its
    // line end.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"Leslieville, Toronto", "Leslieville"},
        {", Toronto", "Toronto"},
        {",,,", ",,,"},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"\tAnnex\n, Toronto", "Annex\n"},
    };
    for (const auto& [label, compact] : cases) {
        SCOPED_TRACE(label.value_or("(none)"));
        EXPECT_EQ(HomeView::compactLocationLabel(label), compact);
    }
}

TEST_F(HomeSectionsTest, ThePillShowsTheCompactLabelAndOpensThePicker) {
    // The full label is sent, yet the pill and its spoken label are both expected to hold the
    // compact "Leslieville".
    answerProfile(R"({"local_context": {"label": "Leslieville, Toronto"}})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Leslieville")));
    EXPECT_TRUE(opens(*ui, withLabel("Local context: Leslieville. Change"), Route::neighborhood()));

    // A blank label from the server is no label.
    answerProfile(R"({"local_context": {"label": "   "}})");
    // Built anew so that the blank label is what the screen loads; the pill then offers to set a
    // place and the nudge appears too.
    ui = show();
    EXPECT_TRUE(ui->exists(withKey("home.topbar_set_location")));
    EXPECT_TRUE(ui->exists(withLabel("Set your local context")));
    EXPECT_TRUE(ui->exists(withKey("home.local_context_missing")));
}

TEST_F(HomeSectionsTest, TheNudgeShowsAfterALoadWithoutALabelUntilDismissed) {
    // A profile that loads but carries no local_context is what brings up the nudge.
    answerProfile(R"({"display_name": "Mia"})");
    auto ui = show();
    ASSERT_TRUE(ui->exists(withKey("home.local_context_missing")));
    // A smaller y is higher up, so the nudge must sit above the hero's subtitle.
    EXPECT_LT(ui->find(withKey("home.local_context_missing")).frame().y, ui->find(withKey("home.hero_subtitle")).frame().y);
    EXPECT_TRUE(opens(*ui, withKey("home.set_neighborhood_cta"), Route::neighborhood()));

    // Hidden while any load runs.
    app.server->hold("GET", "/api/users/me");
    // Moving the clock on by 45 seconds sets off a reload without any tap.
    ui->advance(45s);
    EXPECT_FALSE(ui->exists(withKey("home.local_context_missing")));
    // Once the answer arrives, still without a label, the nudge must come back: a load hides it
    // but does not dismiss it.
    app.server->release("GET", "/api/users/me");
    ui->settle();
    ASSERT_TRUE(ui->exists(withKey("home.local_context_missing")));

    ui->tap(withLabel("Dismiss"));
    EXPECT_FALSE(ui->exists(withKey("home.local_context_missing")));
    // Dismissal has to outlast both ways of reloading, the timed one and the pull, although the
    // server still sends no label.
    ui->advance(45s);
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withKey("home.local_context_missing")));
}

TEST_F(HomeSectionsTest, QuickPostPushesTheTextAsTypedOnlyWhenItHasWords) {
    auto ui = show();
    auto field = withKey("home.quick_post_placeholder");
    // Spaces and a line break count as no words, so the post button stays away.
    ui->typeText(field, " \n ");
    EXPECT_FALSE(ui->exists(withLabel("Post task")));
    // The keyboard's submit is a second way to post and has to apply the same rule; an empty path
    // shows that nothing was pushed.
    ui->focus(field);
    ui->submit();
    EXPECT_TRUE(app.navigationPath->path->empty());

    ui->replaceText(field, "  Walk my dog ");
    ASSERT_TRUE(ui->exists(withLabel("Post task")));
    // Posts twice, by the button and then by submit, without going back between them. The path
    // therefore ends with two equal routes.
    ui->tap(withLabel("Post task"));
    ui->focus(field);
    ui->submit();
    // The spaces around the words are kept in the route: blankness is judged on the text, but the
    // text itself is passed on untrimmed.
    EXPECT_EQ(*app.navigationPath->path,
              (std::vector<Route>{Route::createTask("  Walk my dog "), Route::createTask("  Walk my dog ")}));
    // Posting does not clear the field.
    EXPECT_EQ(ui->find(field).value(), "  Walk my dog ");
}

TEST_F(HomeSectionsTest, TheShortcutsOpenPostingAndMyTasks) {
    auto ui = show();
    // Unlike the quick post, this shortcut opens with blank text as well and hands it over as it
    // stands.
    ui->typeText(withKey("home.quick_post_placeholder"), "  ");
    EXPECT_TRUE(opens(*ui, withKey("home.post_task"), Route::createTask("  ")));
    ui->clearText(withKey("home.quick_post_placeholder"));
    EXPECT_TRUE(opens(*ui, withKey("home.post_task"), Route::createTask("")));
    EXPECT_TRUE(opens(*ui, withKey("home.my_tasks"), Route::myTasks()));
}

TEST_F(HomeSectionsTest, BudgetLabelRules) {
    // Sets no mode, so the rows built with it are chosen by pricingType alone.
    auto hourly = [](std::optional<double> amount, std::optional<double> cap) {
        TaskComp c{};
        c.pricingType = "hourly";
        c.amount = amount;
        c.maxSpend = cap;
        return c;
    };
    // Either bound may be left out, and an absent currency is shown as CAD.
    auto budget = [](std::string mode, std::optional<double> min, std::optional<double> max, std::optional<std::string> currency) {
        TaskComp c{};
        c.mode = std::move(mode);
        c.budget = TaskBudget{min, max, std::move(currency)};
        return c;
    };
    // Hourly pricing without an amount: the label falls through to the budget range and gets no
    // "/hr".
    TaskComp hourlyBudget = budget("budget", 40, 60, std::nullopt);
    hourlyBudget.pricingType = "hourly";
    // A range needs its minimum. With a maximum of 80 alone, the label uses the amount, 30.
    TaskComp budgetWithoutMin = budget("budget", std::nullopt, 80, std::nullopt);
    budgetWithoutMin.amount = 30;
    // An amount takes precedence over the word "Trade", which is shown when there is no amount.
    TaskComp tradeWithAmount = comp("trade");
    tradeWithAmount.amount = 15;
    TaskComp eurAmount = comp("fixed");
    eurAmount.amount = 12.5;
    eurAmount.currency = "EUR";
    // Equal bounds collapse, so 50 to 50 reads "$50 CAD". The mode is matched by exact case:
    // "Budget" is not a budget, and with no amount to fall back on it gives an empty label. Whole
    // sums have no decimals, while 12.5 is written with two, as "€12.50 EUR".
    const std::pair<std::optional<TaskComp>, std::string> cases[] = {
        {std::nullopt, ""},
        {hourly(25, std::nullopt), "$25 CAD/hr"},
        {hourly(25, 200), "$25 CAD/hr · max $200 CAD"},
        {hourlyBudget, "$40 CAD\u2013$60 CAD"},
        {budget("budget", 50, 80, "USD"), "$50 USD\u2013$80 USD"},
        {budget("paid", 50, 50, std::nullopt), "$50 CAD"},
        {budget("budget", 50, std::nullopt, std::nullopt), "$50 CAD"},
        {budgetWithoutMin, "$30 CAD"},
        {budget("Budget", 50, 80, std::nullopt), ""},
        {comp("trade"), "Trade"},
        {tradeWithAmount, "$15 CAD"},
        {comp("free"), ""},
        {eurAmount, "€12.50 EUR"},
    };
    // The index marks a failing row, since the terms themselves have no short name to print.
    int i = 0;
    for (const auto& [terms, label] : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(HomeView::budgetLabel(terms), label);
    }
}

TEST_F(HomeSectionsTest, CategoryEmojiIsExactWhileTheCategoryNameIsNormalised) {
    struct Case {
        std::optional<std::string> category;
        std::string emoji, name;
    };
    // The emoji needs the exact spelling, so "yard work" gets the fallback although its name still
    // becomes "Yard work". The name is trimmed and lowercased after a capital first letter: " pet
    // care " gives "Pet care". "Rides" has no emoji of its own and keeps its name.
    const Case cases[] = {
        {"Yard Work", "\U0001F331", "Yard work"},   {"yard work", "\u2728", "Yard work"},
        {"Home Repairs", "\U0001F527", "Home repairs"}, {"Painting", "\U0001F3A8", "Painting"},
        {" pet care ", "\u2728", "Pet care"},        {"", "\u2728", ""},
        {"Driving", "\U0001F697", "Driving"},        {"Rides", "\u2728", "Rides"},
    };
    for (const auto& c : cases) {
        // The category is dereferenced here and below, so each row must hold a value; the absent
        // category is checked after the loop.
        SCOPED_TRACE(*c.category);
        EXPECT_EQ(HomeView::categoryEmoji(c.category), c.emoji);
        EXPECT_EQ(HomeView::localizedCategory(*c.category), c.name);
    }
    EXPECT_EQ(HomeView::categoryEmoji(std::nullopt), "\u2728");
}

TEST_F(HomeSectionsTest, CardsAndRowsShowTheirPlaceAndOpenTheTask) {
    // Matched by its query as well as its path, so this answer reaches the request for ten tasks
    // and not others to the same path. The second task has no id, title or price, to show what a
    // card does without them.
    app.server->onDataForQuery(
        "GET", "/api/tasks", {{"limit", "10"}},
        tasksJson({taskJson("t1", R"("title": "Sofa", "category": "Moving", "city": "Toronto", "location": {"approx_area": ""},
                                     "comp": {"mode": "fixed", "amount": 80}, "status": "open")"),
                   R"({"category": "", "city": "Ottawa"})"}));
    // Carries the same price as the first card, so a row that showed it would raise the count of
    // "$80 CAD" to 2.
    app.server->onData("GET", "/api/tasks/mine",
                       tasksJson({taskJson("m1", R"("title": "Own", "category": "Yard Work", "city": "Toronto",
                                                     "comp": {"mode": "fixed", "amount": 80}, "status": "in_progress")")}));
    auto ui = show();
    // Card: the chip, the price and the area, blank when the approximate area is empty.
    EXPECT_TRUE(ui->exists(withText("Moving")));
    EXPECT_EQ(ui->count(withText("$80 CAD")), 1u);  // the active row shows no price
    EXPECT_TRUE(ui->exists(withText("Ottawa")));
    EXPECT_TRUE(ui->exists(withText("\u2014")));  // the untitled card
    // The chip names the category; the picture is not read as well.
    EXPECT_FALSE(ui->exists(withLabel("Moving category")));
    EXPECT_TRUE(linkLabelStartsWith(*ui, "Moving, "));
    // The label begins with a space because the empty category name is joined to " category" all
    // the same.
    EXPECT_TRUE(linkLabelStartsWith(*ui, " category, "));  // the empty category's badge
    // Row: the localised category, the status and the place.
    EXPECT_TRUE(ui->exists(withText("Yard work")));
    EXPECT_TRUE(ui->exists(withText("\u00B7 Toronto")));
    EXPECT_TRUE(ui->exists(withText("In progress")));
    // Read once each, without the picture's category or the dot.
    EXPECT_TRUE(linkLabelStartsWith(*ui, "Own, In progress, Yard work, Toronto"));

    EXPECT_TRUE(opens(*ui, withText("Sofa"), Route::taskDetail("t1")));
    // A task that came without an id still opens, with an empty id in its route.
    EXPECT_TRUE(opens(*ui, withText("Ottawa"), Route::taskDetail("")));
    EXPECT_TRUE(opens(*ui, withText("Own"), Route::taskDetail("m1")));
    // The key can occur in several sections. The first match is taken, and with an active task on
    // the screen that one leads to the user's own tasks.
    EXPECT_TRUE(opens(*ui, withKey("View all").inside(anything()).first(), Route::myTasks()));
}

TEST_F(HomeSectionsTest, TheCarouselSubtitleNamesTheLocalContextEvenWhenEmpty) {
    // Both a city and a label are given; the subtitles must use "Annex", not "Toronto".
    answerProfile(R"({"city": "Toronto", "local_context": {"label": "Annex"}})");
    // Two sections ask the same path with different limits, and each gets a task of its own to
    // show.
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson({taskJson("t1")}));
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "20"}}, tasksJson({taskJson("t2")}));
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Showing work near Annex.")));
    EXPECT_TRUE(ui->exists(withText("Fresh work happening around Annex.")));
    // No helpers were scripted, yet the section's subtitle still names the place.
    EXPECT_TRUE(ui->exists(withText("Helpers serving Annex.")));
}

TEST_F(HomeSectionsTest, CommunityBlockShowsOnlyForAUserWithANeighbourhood) {
    struct Case {
        const char* name;
        bool events, posts;
    };
    const Case cases[] = {{"both empty", false, false}, {"events only", true, false}, {"posts only", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerProfile(R"({"home_neighborhood_id": "n1", "local_context": {"label": "Annex"}})");
        // Recent posts and upcoming events come from one path and are told apart by their query,
        // so each row of the table can fill one list and leave the other empty.
        app.server->onDataForQuery("GET", "/api/community/posts", {{"limit", "3"}},
                                   c.posts ? R"({"posts": [)" + postJson("p1", R"("body_text": "Lost cat")") + "]}" : R"({"posts": []})");
        app.server->onDataForQuery("GET", "/api/community/posts", {{"upcoming_events", "true"}},
                                   c.events ? R"({"posts": [)" + postJson("e1", R"("body_text": "Street party")") + "]}" : R"({"posts": []})");
        auto ui = show();
        EXPECT_TRUE(ui->exists(withText("Posts and events from Annex.")));
        EXPECT_EQ(ui->exists(withKey("home.community_upcoming_events")), c.events);
        EXPECT_EQ(ui->exists(withKey("home.community_recent_posts")), c.posts);
        // The empty state needs both lists to be empty; a single event or post is enough to
        // replace it.
        EXPECT_EQ(ui->exists(withKey("home.community_empty_title")), !c.events && !c.posts);
        if (!c.events && !c.posts) EXPECT_TRUE(opens(*ui, withKey("home.community_ask_neighbors"), Route::communityComposer("ask")));
        if (c.posts) EXPECT_TRUE(opens(*ui, withText("Lost cat"), Route::communityPostDetail("p1")));
    }
    // Without a neighbourhood id the whole block goes, title included.
    answerProfile(R"({"display_name": "Mia"})");
    auto ui = show();
    EXPECT_FALSE(ui->exists(withKey("home.section_community_title")));
}

TEST_F(HomeSectionsTest, CommunityShortcutsAndFeedLinks) {
    // An active neighbourhood brings up the block just as a home one does.
    answerProfile(R"({"active_neighborhood_id": "n1"})");
    // With an empty name here and no label in the profile there is no place to mention, so the
    // subtitle falls back to its general wording.
    app.server->onData("GET", "/api/neighborhoods/*", R"({"neighborhood": {"name": ""}})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Posts, events, and neighbor updates.")));
    EXPECT_TRUE(opens(*ui, withKey("home.community_ask"), Route::communityComposer("ask")));
    EXPECT_TRUE(opens(*ui, withKey("home.community_post_event"), Route::communityComposer("event")));
    EXPECT_TRUE(opens(*ui, withKey("home.community_browse_feed"), Route::communityFeed()));
}

TEST_F(HomeSectionsTest, ASectionsActionKeepsItsLineBesideALongSubtitle) {
    // The subtitle uses the label whole, comma and all, which makes it long enough to compete with
    // the action for width.
    answerProfile(R"({"home_neighborhood_id": "n1", "local_context": {"label": "Annex, a neighbourhood with a long name"}})");
    auto ui = show();
    ASSERT_TRUE(ui->exists(withText("Posts and events from Annex, a neighbourhood with a long name.")));
    // The community header's "View all" (level with its title): its own
    // width, one line of text.
    const auto title = ui->find(withKey("home.section_community_title"));
    std::optional<Rect> link;
    // Other sections may have the same action, so the one wanted is found by position: its frame
    // must overlap the title's vertically, with 20 points of slack below. If several fit, the last
    // one found is kept.
    for (auto& e : ui->findAll(withKey("View all")))
        if (e.frame().maxY() > title.frame().y && e.frame().y < title.frame().maxY() + 20) link = e.frame();
    // Stops the test when no link matched, as the lines below dereference it.
    ASSERT_TRUE(link.has_value());
    EXPECT_LT(link->height, title.frame().height) << "one footnote line, lower than the headline";
    // "View all" has eight characters; at 6.5 points each that makes 52. A narrower link would
    // mean that the subtitle had squeezed it.
    EXPECT_GE(link->width, 8 * 6.5) << "eight characters of the footnote font";
    const auto subtitle = ui->find(withText("Posts and events from Annex, a neighbourhood with a long name."));
    // The subtitle's right edge may touch the link's left edge but not cross it.
    EXPECT_LE(subtitle.frame().maxX(), link->x) << "the subtitle wraps beside it";
}

TEST_F(HomeSectionsTest, CommunityCardsNameTheAuthorAndCountReactions) {
    answerProfile(R"({"home_neighborhood_id": "n1", "local_context": {"label": "Annex"}})");
    // Each post varies something else: p1 has reactions, comments and a lowercase category, p2 an
    // empty author name and a category label in mixed case, p3 a lowercase name and a reaction
    // count of zero.
    std::string posts = R"({"posts": [)" +
                        postJson("p1", R"("category": "lost and found", "reaction_counts": {"like": 2, "love": 1}, "comment_count": 4)") +
                        "," + postJson("p2", R"("author": {"display_name": ""}, "category_label": "EVENT night")") + "," +
                        postJson("p3", R"("author": {"display_name": "zoe"}, "reaction_counts": {"like": 0})") + "]}";
    app.server->onDataForQuery("GET", "/api/community/posts", {{"limit", "3"}}, posts);
    app.server->onDataForQuery("GET", "/api/community/posts", {{"upcoming_events", "true"}}, R"({"posts": []})");
    auto ui = show();
    // p3 is the one with a name to show, so the fallback stands on the other two cards.
    EXPECT_EQ(ui->count(withText("Tundoer")), 2u);
    EXPECT_TRUE(ui->exists(withText("T")));
    // The avatar's initial is capitalised, while the name below it stays "zoe" as sent.
    EXPECT_TRUE(ui->exists(withText("Z")));
    EXPECT_TRUE(ui->exists(withText("zoe")));
    EXPECT_TRUE(ui->exists(withText("Lost And Found")));
    // Each word is put in title case, so "EVENT" is lowered as well as "night" raised.
    EXPECT_TRUE(ui->exists(withText("Event Night")));
    EXPECT_TRUE(ui->exists(withText("\U0001F4AC 4")));
    // Reactions of different kinds are summed: 2 likes and 1 love give 3.
    EXPECT_TRUE(ui->exists(withText("\u2764\uFE0F 3")));
    // A missing comment count is shown as 0, but a reaction total of 0 is left out, so the heart
    // appears on one card alone.
    EXPECT_EQ(ui->count(withText("\U0001F4AC 0")), 2u);
    EXPECT_EQ(ui->count(containingText("\u2764\uFE0F")), 1u);
}

TEST_F(HomeSectionsTest, HelperSeedInitialsAndLocation) {
    // The seed starts at 5381 and each character multiplies it by 33 and adds its code: "a" gives
    // 177573 + 97 = 177670. "é" is one step adding 233, though it takes two bytes in UTF-8.
    EXPECT_EQ(HomeView::stableHelperSeed(""), 5381);
    EXPECT_EQ(HomeView::stableHelperSeed("a"), 5381 * 33 + 97);
    EXPECT_EQ(HomeView::stableHelperSeed("é"), 5381 * 33 + 0xE9);  // by Unicode scalar, not byte
    EXPECT_EQ(HomeView::stableHelperSeed("helper-123"), HomeView::stableHelperSeed("helper-123"));
    // Long identities wrap rather than fail.
    EXPECT_NO_THROW(HomeView::stableHelperSeed(std::string(200, 'z')));

    auto user = [](std::optional<std::string> display, std::optional<std::string> username) {
        UserDocument u{};
        u.displayName = std::move(display);
        u.username = std::move(username);
        return u;
    };
    // The double space makes no empty word, and the third name is dropped.
    EXPECT_EQ(HomeView::initials(user("Ana  Maria Lopez", std::nullopt)), "AM");
    // The username stands in for an absent display name, and its initial keeps its case.
    EXPECT_EQ(HomeView::initials(user(std::nullopt, "sam")), "s");
    EXPECT_EQ(HomeView::initials(user(std::nullopt, std::nullopt)), "");

    UserDocument h{};
    // The effective label comes first and is trimmed but not cut at the comma, unlike the compact
    // label.
    h.effectiveLocationLabel = "  Annex, Toronto ";
    h.city = "Ottawa";
    EXPECT_EQ(HomeView::helperLocation(h), "Annex, Toronto");
    // A blank label counts as absent. The helper's own city then wins over "Ottawa" and is trimmed
    // before the region is joined on.
    h.effectiveLocationLabel = " ";
    h.helperCity = " Guelph";
    h.region = "ON";
    EXPECT_EQ(HomeView::helperLocation(h), "Guelph, ON");
    // With both cities gone the region stands alone, without a leading comma.
    h.helperCity.reset();
    h.city.reset();
    EXPECT_EQ(HomeView::helperLocation(h), "ON");
    h.region.reset();
    EXPECT_EQ(HomeView::helperLocation(h), "");
}

TEST_F(HomeSectionsTest, HelperRowsShowWhatIsKnownAndOpenTheProfile) {
    // The first helper is known by id, the second by user_id; the routes at the end show that
    // either one opens a profile. The second also lacks a vouch count and a rating.
    app.server->onData("GET", "/api/helpers/available", R"({"helpers": [
        {"id": "h1", "display_name": "Ada Lovelace", "rate_hourly": 30, "vouch_count": 0, "trust": {"avg_rating": 4.75},
         "helper_city": "Toronto"},
        {"user_id": "u2", "display_name": "", "username": "bo", "trust": {}, "preferred_currency": "EUR", "rate_hourly": 20.5}
    ]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Ada Lovelace")));
    EXPECT_TRUE(ui->exists(withText("AL")));
    EXPECT_TRUE(ui->exists(withText("$30 CAD/hr")));
    // A count of zero that was sent is still shown.
    EXPECT_TRUE(ui->exists(withText("0 vouches")));
    // The rating is rounded to one decimal, 4.75 to 4.8.
    EXPECT_TRUE(ui->exists(withText("\u2B50 4.8")));
    EXPECT_TRUE(ui->exists(withText("Toronto")));
    EXPECT_TRUE(linkLabelStartsWith(*ui, "Ada Lovelace photo, Ada Lovelace"));
    // An empty display name falls back to "Helper", not to the username.
    EXPECT_TRUE(ui->exists(withKey("home.helper_fallback_name")));
    // The photo's label uses the empty display name itself, not the fallback, so it begins with a
    // space.
    EXPECT_TRUE(linkLabelStartsWith(*ui, " photo, "));
    EXPECT_TRUE(ui->exists(withText("€20.50 EUR/hr")));
    // An empty trust object gives no star, which leaves the first helper's as the single one.
    EXPECT_EQ(ui->count(containingText("\u2B50")), 1u);
    EXPECT_TRUE(opens(*ui, withText("Ada Lovelace"), Route::helperProfile("h1")));
    EXPECT_TRUE(opens(*ui, withText("€20.50 EUR/hr"), Route::helperProfile("u2")));
}

TEST_F(HomeSectionsTest, NoHelpersSaysSo) {
    // The profile names no place, so the subtitle takes its general form as well.
    answerProfile(R"({"display_name": "Mia"})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("home.no_helpers")));
    EXPECT_TRUE(ui->exists(withText("Nearby helpers with strong ratings.")));
}

TEST_F(HomeSectionsTest, CategoryChipsAndHelperToolsOpenTheirScreens) {
    auto ui = show();
    // The route carries the category spelled as on the chip, capitals included, not in the form
    // localizedCategory() gives.
    EXPECT_TRUE(opens(*ui, withText("Pet Care"), Route::tasks(2, "Pet Care")));
    EXPECT_TRUE(opens(*ui, withText("Yard Work"), Route::tasks(2, "Yard Work")));
    // Finding work passes no category at all, which is a different route from one with an empty
    // category.
    EXPECT_TRUE(opens(*ui, withKey("home.tool_find_work"), Route::tasks(2, std::nullopt)));
    EXPECT_TRUE(opens(*ui, withKey("home.tool_skills"), Route::mySkills()));
    EXPECT_TRUE(opens(*ui, withKey("home.tool_schedule"), Route::availability()));
    EXPECT_TRUE(opens(*ui, withKey("home.tool_earnings"), Route::earnings()));
    EXPECT_TRUE(opens(*ui, withKey("home.tool_invoices"), Route::directInvoices()));
    // With no active task listed, the first such link on the screen is the one for helpers.
    EXPECT_TRUE(opens(*ui, withKey("View all").inside(anything()).first(), Route::helpers()));
}
