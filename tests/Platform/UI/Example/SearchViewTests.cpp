// The example screen's tests: how a screen is tested with the driver.

#include "tests/Platform/UI/Example/SearchView.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::example;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Answers each search when the test says so.
class FakeSearch : public SearchService {
public:
    struct Request {
        std::string query;
        // Empty until the search starts to wait. answer(), fail() and TearDown() read it
        // unchecked, so a request has to be waiting before any of them runs.
        std::optional<Completer<std::vector<SearchResult>>> done;
    };
    // In order of arrival and never removed, so index i keeps meaning the same search for the
    // whole test.
    std::vector<std::shared_ptr<Request>> requests;

    Task<std::vector<SearchResult>> search(std::string query) override {
        auto request = std::make_shared<Request>();
        request->query = query;
        requests.push_back(request);
        // A plain pointer is enough: the list holds the request by shared_ptr, so it stays put
        // when the list grows.
        Request* waiting = request.get();
        co_return co_await awaitCompletion<std::vector<SearchResult>>(
            [waiting](Completer<std::vector<SearchResult>> c) { waiting->done.emplace(c); });
    }
    void answer(std::size_t i, std::vector<std::string> names) {
        std::vector<SearchResult> results;
        // Each name fills both fields of its result.
        for (auto& n : names) results.push_back({n, n});
        requests.at(i)->done->resolve(results);
    }
    void fail(std::size_t i, const std::string& message) {
        requests.at(i)->done->fail(std::make_exception_ptr(std::runtime_error(message)));
    }
};

class SearchViewTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the screen and destroyed after it.
    VirtualRuntime rt;
    std::shared_ptr<FakeSearch> service = std::make_shared<FakeSearch>();
    ScreenDriver ui{SearchView{}};

    // Registered under the interface type, before any test types, so the screen's searches reach
    // the fake.
    void SetUp() override { ui.environmentObject<SearchService>(service); }
    void TearDown() override {
        // Nothing may stay waiting for an answer when the test ends.
        for (auto& r : service->requests)
            if (!r->done->isCompleted()) r->done->resolve({});
        // Lets the resumed searches finish while the screen, service and runtime still exist.
        ui.settle();
    }
    std::vector<std::string> queries() const {
        std::vector<std::string> q;
        for (auto& r : service->requests) q.push_back(r->query);
        return q;
    }
};

} // namespace

TEST_F(SearchViewTest, TypingIsDebouncedIntoOneSearch) {
    ui.typeText(withKey("search.placeholder"), "mia");
    // 299 ms and then 1 ms pin the delay at 300 ms: no request just before it, and one for the
    // whole word at it.
    ui.advance(299ms);
    EXPECT_TRUE(service->requests.empty());
    ui.advance(1ms);
    EXPECT_EQ(queries(), (std::vector<std::string>{"mia"}));
    EXPECT_TRUE(ui.exists(ofKind(ViewKind::progress)));
    service->answer(0, {"Mia Chen", "Miara K"});
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("Mia Chen")));
    EXPECT_EQ(ui.navigation().titleKey, "search.title");
}

TEST_F(SearchViewTest, AStaleAnswerIsDropped) {
    ui.typeText(withKey("search.placeholder"), "a");
    ui.advance(300ms);
    // Typing adds to the field, which already holds "a", so the second query is "ab".
    ui.typeText(withKey("search.placeholder"), "b");
    ui.advance(300ms);
    ASSERT_EQ(queries(), (std::vector<std::string>{"a", "ab"}));
    // The newer search is answered first, so the older answer comes last and would replace "Abby"
    // if it were accepted.
    service->answer(1, {"Abby"});
    service->answer(0, {"Alan"});
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("Abby")));
    EXPECT_FALSE(ui.exists(withText("Alan")));
}

TEST_F(SearchViewTest, SubmitSearchesAtOnce) {
    ui.typeText(withKey("search.placeholder"), "zoe");
    ui.submit();
    // The test advances no time here, so the query cannot have come from the 300 ms delay.
    EXPECT_EQ(queries(), (std::vector<std::string>{"zoe"}));
}

TEST_F(SearchViewTest, AFailureShowsRetryAndRetryLoadsAgain) {
    ui.typeText(withKey("search.placeholder"), "x");
    ui.advance(300ms);
    service->fail(0, "The network is offline.");
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("The network is offline.")));
    EXPECT_TRUE(ui.exists(withLabel("Error")));
    ui.tap(withKey("common.retry"));
    // Retry issues a second request, hence index 1; its empty result brings up the empty message.
    service->answer(1, {});
    ui.settle();
    EXPECT_TRUE(ui.exists(withKey("search.empty")));
}

TEST_F(SearchViewTest, PullToRefreshReloadsTheList) {
    ui.typeText(withKey("search.placeholder"), "m");
    ui.advance(300ms);
    service->answer(0, {"Mo"});
    ui.settle();
    // The refresh ends when the service answers.
    rt.loop().postAfter(1s, [this] { service->answer(1, {"Mo", "Max"}); });
    // The answer is scheduled beforehand because request 1 exists only once the pull has begun.
    ui.pullToRefresh();
    EXPECT_EQ(service->requests.size(), 2u);
    EXPECT_TRUE(ui.exists(withText("Max")));
}
