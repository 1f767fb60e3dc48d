// Cost of rendering screens: a lazy list's first render and a change of one
// of its rows, a keystroke in a real chat thread, the first render of the
// largest real screens, the accessibility snapshot beside a render, and the
// cold start of the app (a child process of
// this binary, timed from its start to the first laid-out screen).
//
//   UIBench --benchmark_repetitions=3      every benchmark, medians of three
//   UIBench --cold-start=welcome|home      one cold start, printed in ms

#include "Platform/Runtime/EventLoops.h"
#include "Platform/Text/Formatting.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Tundo/App/RootView.h"
#include "Tundo/Chat/ChatView.h"
#include "Tundo/Home/HomeView.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskDetailView.h"
#include "Tundo/TaskPosting/CreateTaskView.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// ---- a synthetic lazy list ----------------------------------------------------------

struct Row;
// The kept instance of each row, as its body last saw it.
std::vector<Row*>& rowInstances() {
    static std::vector<Row*> rows;
    return rows;
}

struct Row : Component {
    int index;
    bool clipped = false;  // a card clipped to its corners
    State<bool> starred{false};
    explicit Row(int i, bool clip = false) : index(i), clipped(clip) {}
    View body() override {
        auto& rows = rowInstances();
        if (std::size_t(index) < rows.size()) rows[std::size_t(index)] = this;
        View row = HStack({SystemImage(*starred ? "star.fill" : "star"),
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                  {Text(L("bench.row.title", "Helper %lld", index)).font(Font::subheadline).bold(),
                                   Text("Plumbing, electrical and general repairs").font(Font::caption).lineLimit(2)}),
                           Spacer(), Button("Star", [this] { starred = !*starred; }).buttonStyle(ButtonStyle::bordered)})
                       .padding(12)
                       .background(Color::white, RoundedRectangle(16));
        return clipped ? row.clipShape(RoundedRectangle(16)) : row;
    }
};

struct ListScreen : Component {
    int rows;
    explicit ListScreen(int n) : rows(n) {}
    View body() override {
        return NavigationStack(ScrollView(LazyVStack({.spacing = 10}, {ForEach(rows, [](int i) { return View(Row(i)); })}))
                                   .navigationTitle(L("bench.title", "Helpers")));
    }
};

void countRecords(benchmark::State& state, ViewHost& host) {
    state.counters["draw_cmds"] = double(host.drawList().size());
}

// How much of the tree is built (a lazy stack's rows out of view are not),
// and whether the driver has had every row built.
void countBuilt(benchmark::State& state, ViewHost& host) {
    auto& im = ui::detail::HostAccess::impl(host);
    state.counters["records"] = double(im.bySerial.size());
    state.counters["all_rows"] = im.buildAllRows ? 1 : 0;
}

// Toggles row 3's state and renders, once per iteration; false (the
// benchmark skipped) when that row was never built.
// What each iteration times besides the render: nothing, the draw list
// after it too, or the draw list alone (the render outside the timing).
enum class Drawn { no, also, alone };

bool toggleRowThree(benchmark::State& state, ViewHost& host, Drawn drawn = Drawn::no) {
    Row* row = rowInstances()[3];
    if (!row) {
        state.SkipWithError("row 3 was never built");
        return false;
    }
    host.drawList();
    for (auto _ : state) {
        if (drawn == Drawn::alone) state.PauseTiming();
        row->starred = !*row->starred;
        host.render();
        if (drawn == Drawn::alone) state.ResumeTiming();
        if (drawn != Drawn::no) benchmark::DoNotOptimize(host.drawList());
    }
    return true;
}

// One row of a lazy list changes its state; the render that follows.
void BM_ListRowToggle(benchmark::State& state) {
    VirtualRuntime rt;
    int n = int(state.range(0));
    rowInstances().assign(std::size_t(n), nullptr);
    ViewHost host(ListScreen(n), {390, 844});
    ui::detail::HostAccess::impl(host).rebuildsChangedComponentsAlone = state.range(1) != 0;
    host.render();
    if (!toggleRowThree(state, host)) return;
    countRecords(state, host);
}
// The second argument: 1 rebuilds the changed row alone, 0 from the root.
BENCHMARK(BM_ListRowToggle)->Args({10, 1})->Args({1000, 1})->Args({10, 0})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

// The same toggle until the window has its draw list (the second argument:
// 1 the render and the list, 0 the list alone).
void BM_ListRowToggleDrawn(benchmark::State& state) {
    VirtualRuntime rt;
    int n = int(state.range(0));
    rowInstances().assign(std::size_t(n), nullptr);
    ViewHost host(ListScreen(n), {390, 844});
    host.render();
    if (!toggleRowThree(state, host, state.range(1) ? Drawn::also : Drawn::alone)) return;
    countRecords(state, host);
}
BENCHMARK(BM_ListRowToggleDrawn)->ArgsProduct({{10, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);

// The first render of a lazy list in a phone's viewport.
void BM_ListFirstRender(benchmark::State& state) {
    VirtualRuntime rt;
    int n = int(state.range(0));
    rowInstances().assign(std::size_t(n), nullptr);
    for (auto _ : state) {
        auto host = std::make_unique<ViewHost>(ListScreen(n), Size{390, 844});
        host->render();
        benchmark::DoNotOptimize(host->drawList());
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListFirstRender)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The whole tree rebuilt and laid out again (what every change cost before
// renders were incremental), for comparison.
void BM_RenderListScreen(benchmark::State& state) {
    VirtualRuntime rt;
    rowInstances().assign(std::size_t(state.range(0)), nullptr);
    ViewHost host(ListScreen(int(state.range(0))));
    host.render();
    for (auto _ : state) {
        host.invalidate();
        host.render();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderListScreen)->Arg(25)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
    VirtualRuntime rt;
    rowInstances().assign(200, nullptr);
    ViewHost host(ListScreen(200));
    host.render();
    for (auto _ : state) benchmark::DoNotOptimize(host.drawList());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

// A notice that comes and goes above a scrolled page of n rows (a plain
// stack: every row is built and laid out), until it is drawn. The notice
// is a component of its own, rebuilt alone.
struct Notice : Component {
    State<bool> shown{false};
    static inline Notice* instance = nullptr;
    View body() override {
        instance = this;
        return when(*shown, [] { return Text("Saved: your changes are live").padding(); });
    }
};

struct NoticePage : Component {
    int rows;
    bool clipped = false;
    explicit NoticePage(int n, bool clip = false) : rows(n), clipped(clip) {}
    View body() override {
        std::vector<View> list;
        for (int i = 0; i < rows; ++i) list.push_back(View(Row(i, clipped)));
        return NavigationStack(ScrollView(VStack({.spacing = 10}, {Notice(), VStack({.spacing = 10}, list)}))
                                   .navigationTitle(L("bench.title", "Helpers")));
    }
};

void rowInsertedAbove(benchmark::State& state, bool clipped) {
    VirtualRuntime rt;
    int n = int(state.range(0));
    rowInstances().assign(std::size_t(n), nullptr);
    ViewHost host(NoticePage(n, clipped), {390, 844});
    host.render();
    host.drawList();
    auto& im = ui::detail::HostAccess::impl(host);
    im.shiftedPlacements = im.drawnPieces = 0;
    for (auto _ : state) {
        Notice::instance->shown = !*Notice::instance->shown;
        host.render();
        benchmark::DoNotOptimize(host.drawList());
    }
    state.counters["shifted"] = double(im.shiftedPlacements) / double(state.iterations());
    state.counters["drawn_anew"] = double(im.drawnPieces) / double(state.iterations());
    countRecords(state, host);
}
void BM_RowInsertedAbove(benchmark::State& state) { rowInsertedAbove(state, false); }
BENCHMARK(BM_RowInsertedAbove)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

// The same with each row clipped to its rounded corners (the second
// argument: 1 shifts the clipped rows with their clips, 0 places them
// again, as before clips moved with what they clip).
void BM_ClippedRowInsertedAbove(benchmark::State& state) {
    ViewHost::Impl::shiftsClippedByDefault = state.range(1) != 0;
    rowInsertedAbove(state, true);
    ViewHost::Impl::shiftsClippedByDefault = true;
}
BENCHMARK(BM_ClippedRowInsertedAbove)->ArgsProduct({{50, 400}, {1, 0}})->Unit(benchmark::kMicrosecond);

// A settings screen in a navigation stack, with a title and a button in its
// bar, a search field and n rows of switches, presenting a sheet with a
// note field.
struct SwitchesModel : ObservableObject {
    Published<std::string> search{this, ""};
    Published<std::string> note{this, ""};
    Published<bool> sheet{this, false};
    std::vector<bool> switches;
};

struct SwitchesScreen : Component {
    std::shared_ptr<SwitchesModel> model;
    int rows;
    SwitchesScreen(std::shared_ptr<SwitchesModel> m, int n) : model(std::move(m)), rows(n) {}
    View body() override {
        auto m = model;
        observe(*m);
        std::vector<View> list;
        for (int i = 0; i < rows; ++i) {
            std::size_t at = std::size_t(i);
            list.push_back(Toggle(L("bench.switch", "Notify me of job %lld", i),
                                  Binding<bool>([m, at] { return bool(m->switches[at]); }, [m, at](bool v) { m->switches[at] = v; }))
                               .padding(EdgeInsets{6, 16, 6, 16}));
        }
        return NavigationStack(VStack({.spacing = 0},
                                      {TextField(L("bench.search", "Search settings"), bind(m, &SwitchesModel::search)).padding(12),
                                       ScrollView(VStack({.spacing = 0}, list))})
                                   .navigationTitle(L("bench.settings", "Settings"))
                                   .toolbar({ToolbarItem{ToolbarPlacement::topBarTrailing, Button("Done", [] {})}})
                                   .sheet(bind(m, &SwitchesModel::sheet), [m] {
                                       return TextField(L("bench.note", "Note"), bind(m, &SwitchesModel::note)).padding();
                                   }));
    }
};

// A keystroke on that screen until it is drawn: in its search field
// (second argument 0) or in the sheet's field over it (1); the third: 1
// draws the bar and the switches anew only when what they show changed, 0
// in every list, as before; the fourth: 0 times the keystroke and the list,
// 1 the list alone.
void BM_SwitchesKeystroke(benchmark::State& state) {
    ViewHost::Impl::comparesDrawnValuesByDefault = state.range(2) != 0;
    {
        VirtualRuntime rt;
        auto model = std::make_shared<SwitchesModel>();
        model->switches.assign(std::size_t(state.range(0)), false);
        ScreenDriver ui(SwitchesScreen(model, int(state.range(0))), {390, 844});
        model->sheet = state.range(1) != 0;
        ui.settle();
        auto field = withKey(state.range(1) ? "bench.note" : "bench.search");
        ui.focus(field);
        ui.host().drawList();
        auto& im = ui::detail::HostAccess::impl(ui.host());
        im.drawnPieces = 0;
        int typed = 0;
        for (auto _ : state) {
            if (++typed % 40 == 0) {
                state.PauseTiming();
                ui.clearText(field);
                ui.host().drawList();
                state.ResumeTiming();
            }
            const bool alone = state.range(3) != 0;
            if (alone) state.PauseTiming();
            ui.typeText(field, "a");
            if (alone) state.ResumeTiming();
            benchmark::DoNotOptimize(ui.host().drawList());
        }
        state.counters["drawn_anew"] = double(im.drawnPieces) / double(state.iterations());
        countRecords(state, ui.host());
    }
    ViewHost::Impl::comparesDrawnValuesByDefault = true;
}
BENCHMARK(BM_SwitchesKeystroke)->ArgsProduct({{20, 100}, {0, 1}, {1, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A thread screen in the shape of the chat's, over the layer alone: an
// observed model with the messages and the draft, a lazy stack of bubbles
// scrolled to the newest, and a growing composer bound to the draft.
struct BenchMessage {
    std::string id;
    std::string text;
    bool mine = false;
};

struct ThreadModel : ObservableObject {
    Published<std::vector<BenchMessage>> messages{this};
    Published<std::string> draft{this, ""};
};

struct Bubble : Component {
    BenchMessage message;
    explicit Bubble(BenchMessage m) : message(std::move(m)) {}
    View body() override {
        View bubble = Text(message.text)
                          .padding(EdgeInsets{8, 12, 8, 12})
                          .foregroundStyle(message.mine ? Color::white : Color::primary)
                          .background(message.mine ? Color::blue : Color::gray, RoundedRectangle(16))
                          .frame({.maxWidth = 300, .alignment = message.mine ? Alignment::trailing : Alignment::leading});
        return HStack({when(message.mine, [] { return Spacer(); }), bubble, when(!message.mine, [] { return Spacer(); })});
    }
};

struct ThreadScreen : Component {
    StateObject<ThreadModel> model;
    explicit ThreadScreen(int n)
        : model([n] {
              auto m = std::make_shared<ThreadModel>();
              std::vector<BenchMessage> list;
              for (int i = 0; i < n; ++i)
                  list.push_back({"m" + std::to_string(i),
                                  "Message number " + std::to_string(i) + ": are you still free on Saturday morning for the fence?",
                                  i % 3 == 0});
              m->messages = std::move(list);
              return m;
          }) {}
    View body() override {
        auto m = model.shared();
        View thread = ScrollViewReader([m](ScrollViewProxy proxy) {
            return ScrollView(LazyVStack({.spacing = 8}, {ForEach(*m->messages, &BenchMessage::id, [](const BenchMessage& message) {
                                  return View(Bubble(message));
                              })}).padding(12))
                .onAppear([m, proxy] {
                    if (!m->messages->empty()) proxy.scrollTo(m->messages->back().id, UnitPoint::bottom);
                });
        });
        View composer = HStack({TextField(L("bench.composer", "Message"), bind(m, &ThreadModel::draft), Axis::vertical).lineLimit(1, 4),
                                Button("Send", [m] { m->draft = ""; }).disabled(m->draft->empty())})
                            .padding(12);
        return NavigationStack(VStack({.spacing = 0}, {thread, composer}).navigationTitle(L("bench.thread", "Thread")));
    }
};

// A keystroke in that composer with n messages, until the screen is drawn.
void BM_ThreadKeystroke(benchmark::State& state) {
    VirtualRuntime rt;
    ScreenDriver ui(ThreadScreen(int(state.range(0))), {390, 844});
    ui::detail::HostAccess::impl(ui.host()).rebuildsChangedComponentsAlone = state.range(1) != 0;
    ui.settle();
    auto composer = withKey("bench.composer");
    ui.focus(composer);
    int typed = 0;
    for (auto _ : state) {
        if (++typed % 40 == 0) {
            state.PauseTiming();
            ui.clearText(composer);
            state.ResumeTiming();
        }
        ui.typeText(composer, "a");
    }
    countBuilt(state, ui.host());
}
BENCHMARK(BM_ThreadKeystroke)->Args({20, 1})->Args({500, 1})->Args({20, 0})->Args({500, 0})->Unit(benchmark::kMicrosecond);

// ---- real screens over a scripted server ------------------------------------------------

std::string chatMessage(int i) {
    std::string from = i % 3 ? "u2" : "u1";
    return R"({"_id":"m)" + std::to_string(i) + R"(","conversation_id":"c1","from_user_id":")" + from +
           R"(","text":"Message number )" + std::to_string(i) +
           R"(: are you still free on Saturday morning for the fence?","created_at":"2024-05-01T14:03:00Z"})";
}

std::string chatThread(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + chatMessage(i);
    return R"({"current_user_id":"u1","messages":[)" + list + "]}";
}

// A keystroke in the composer of a chat thread holding n messages, until the
// screen is laid out again (`drawn`: and its draw list made).
void chatKeystroke(benchmark::State& state, Drawn drawn) {
    tundo::testing::LocaleScope locale{"en_US", "UTC"};
    {
        tundo::testing::AppHarness app;
        app.signIn();
        app.server->onData("POST", "/api/chat/conversations/c1/mark-read", "{}");
        app.server->onData("GET", "/api/chat/conversations/c1/messages", chatThread(int(state.range(0))));
        app.navigationPath->push(Route::chat("c1"));
        auto ui = app.showInStack(Text("Root").navigationDestination<Route>([](const Route& route) {
            if (route.kind() == Route::Case::chat) return View(ChatView(route.conversationId()));
            return View(Text("Another screen"));
        }));
        ui::detail::HostAccess::impl(ui->host()).rebuildsChangedComponentsAlone = state.range(1) != 0;
        ui->settle();
        auto composer = withKey("chat.message_placeholder");
        ui->focus(composer);
        ui->host().drawList();
        int typed = 0;
        for (auto _ : state) {
            // Long drafts would grow the field: start again now and then.
            if (++typed % 40 == 0) {
                state.PauseTiming();
                ui->clearText(composer);
                if (drawn != Drawn::no) ui->host().drawList();
                state.ResumeTiming();
            }
            if (drawn == Drawn::alone) state.PauseTiming();
            ui->typeText(composer, "a");
            if (drawn == Drawn::alone) state.ResumeTiming();
            if (drawn != Drawn::no) benchmark::DoNotOptimize(ui->host().drawList());
        }
        state.counters["messages"] = double(state.range(0));
        countBuilt(state, ui->host());
    }
}
void BM_ChatKeystroke(benchmark::State& state) { chatKeystroke(state, Drawn::no); }
BENCHMARK(BM_ChatKeystroke)->Args({20, 1})->Args({500, 1})->Args({20, 0})->Args({500, 0})->Unit(benchmark::kMicrosecond);

// The same until the draw list is made (the second argument: 1 the
// keystroke and the list, 0 the list alone); components rebuilt alone.
void BM_ChatKeystrokeDrawn(benchmark::State& state) {
    chatKeystroke(state, state.range(1) ? Drawn::also : Drawn::alone);
}
BENCHMARK(BM_ChatKeystrokeDrawn)->ArgsProduct({{20, 500}, {1, 0}})->Unit(benchmark::kMicrosecond);

std::string homeTask(int i) {
    std::string id = std::to_string(i);
    return R"({"id": "t)" + id + R"(", "title": "Help moving a sofa )" + id +
           R"(", "category": "Moving", "city": "Toronto", "status": "open", "comp": {"mode": "fixed", "amount": 80},
              "description": "Two flights of stairs, no elevator; bring a friend.", "location": {"approx_area": "Annex"}})";
}

std::string homePost(int i) {
    std::string id = std::to_string(i);
    return R"({"id": "p)" + id + R"(", "category": "general", "images": [], "tags": [], "mentions": [],
              "pinned_by_author": false, "reaction_counts": {}, "comment_count": 3, "rsvp_going_count": 0,
              "rsvp_interested_count": 0, "view_count": 12, "status": "published", "my_poll_vote": [], "is_saved": false,
              "body_text": "Has anyone seen a grey cat near the park? Post )" + id + R"("})";
}

std::string list(const char* key, int n, std::string (*item)(int)) {
    std::string out = std::string("{\"") + key + "\": [";
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item(i);
    return out + "]}";
}

std::string homeHelper(int i) {
    std::string id = std::to_string(i);
    return R"({"id": "h)" + id + R"(", "display_name": "Helper )" + id +
           R"(", "rate_hourly": 30, "vouch_count": 2, "trust": {"avg_rating": 4.75}, "helper_city": "Toronto"})";
}

// The scripted answers of a signed-in home screen with a full feed.
void answerHome(tundo::testing::AppHarness& app) {
    app.server->onData("GET", "/api/users/me", R"({"user": {"display_name": "Mia", "city": "Toronto", "home_neighborhood_id": "n1",
                                                  "local_context": {"label": "Annex"}}})");
    app.server->onData("GET", "/api/tasks", list("tasks", 30, homeTask));
    app.server->onData("GET", "/api/tasks/mine", list("tasks", 10, homeTask));
    app.server->onData("GET", "/api/helpers/available", list("helpers", 20, homeHelper));
    app.server->onData("GET", "/api/community/posts", list("posts", 30, homePost));
    app.server->on("GET", "/api/email/unread-count", 200, R"({"count": 2})");
    app.server->on("GET", "/api/email/inbox", 200, R"({"emails": []})");
    app.server->onData("GET", "/api/chat/unread-count", R"({"count": 1})");
    app.server->onData("GET", "/api/notifications/unread-count", R"({"unread_count": 0})");
    app.server->onData("GET", "/api/payments/config", R"({"enabled": false})");
}

std::string detailRequest(int i) {
    std::string id = std::to_string(i);
    return R"({"id": "r)" + id + R"(", "helper_id": "h)" + id + R"(", "status": "pending", "requested_amount": 75,
              "message": "I can come on Saturday with my own tools.", "helper": {"id": "h)" + id +
           R"(", "display_name": "Helper )" + id + R"(", "trust": {"avg_rating": 4.5}, "jobs_completed": 12}})";
}

const std::string& fullDetail() {
    static const std::string json = [] {
        std::string requests;
        for (int i = 0; i < 12; ++i) requests += (i ? "," : "") + detailRequest(i);
        return R"({"task": {"id": "t1", "title": "Fix the fence", "status": "open", "category": "Handyman",
                   "description": "The back fence lost three boards in the storm; the posts are fine. Paint is in the shed.",
                   "comp": {"mode": "fixed", "amount": 80, "currency": "CAD"}, "city": "Toronto",
                   "location": {"approx_area": "Leslieville", "address": "12 Pape Ave"},
                   "schedule": {"window": "weekend", "flexible": true, "estimated_minutes": 180},
                   "photos": [], "created_at": "2024-05-01T14:03:00Z"},
                   "is_owner": true, "current_user_id": "u1", "poster": {"id": "u1", "display_name": "Ana"},
                   "request_count": 12, "interested": [)" +
               requests + "]}";
    }();
    return json;
}

enum class Screen { posting, detail, home };

// The first render of a real screen with its data: from an empty host to
// the screen drawn with the answers in.
void BM_ScreenFirstRender(benchmark::State& state, Screen screen) {
    tundo::testing::LocaleScope locale{"en_US", "UTC"};
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<tundo::testing::AppHarness>("session");
        app->server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
        app->server->onData("GET", "/api/task-templates/system", R"({"templates": []})");
        app->server->onData("GET", "/api/search/bundle-suggestions/t1", R"({"suggestions": []})");
        app->server->onData("GET", "/api/tasks/t1/detail", fullDetail());
        if (screen == Screen::home) answerHome(*app);
        View root;
        switch (screen) {
        case Screen::posting: root = CreateTaskView("Fix the fence"); break;
        case Screen::detail: root = TaskDetailView("t1"); break;
        case Screen::home: root = HomeView(); break;
        }
        state.ResumeTiming();
        auto ui = app->show(NavigationStack(root), {390, 844});
        ui->settle();
        benchmark::DoNotOptimize(ui->drawList());
        state.PauseTiming();
        ui.reset();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_ScreenFirstRender, task_posting, Screen::posting)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFirstRender, task_detail, Screen::detail)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFirstRender, home_feed, Screen::home)->Unit(benchmark::kMillisecond);

// ---- the accessibility snapshot --------------------------------------------------------

// What the desktop window does for a screen reader after each new render:
// the snapshot of what is shown (argument 0), beside a plain render of the
// same screen, its whole tree rebuilt and laid out again (1), in the same run.
void snapshotBesideRender(benchmark::State& state, ViewHost& host) {
    host.drawList();
    std::size_t nodes = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            auto snapshot = accessibilitySnapshot(host, "Tundo");
            nodes = snapshot.nodes.size();
            benchmark::DoNotOptimize(snapshot);
        } else {
            host.invalidate();
            host.render();
        }
    }
    if (state.range(0) == 0) state.counters["elements"] = double(nodes);
    countBuilt(state, host);
}

// Home, signed in, with a full feed.
void BM_AccessibilitySnapshotHome(benchmark::State& state) {
    tundo::testing::LocaleScope locale{"en_US", "UTC"};
    {
        tundo::testing::AppHarness app("session");
        answerHome(app);
        auto ui = app.show(NavigationStack(HomeView()), {390, 844});
        ui->settle();
        snapshotBesideRender(state, ui->host());
    }
}
BENCHMARK(BM_AccessibilitySnapshotHome)->Name("BM_AccessibilitySnapshot/home")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A chat thread of 500 messages, opened at its end (a lazy stack: the rows
// near the view are built).
void BM_AccessibilitySnapshotChat(benchmark::State& state) {
    tundo::testing::LocaleScope locale{"en_US", "UTC"};
    {
        tundo::testing::AppHarness app;
        app.signIn();
        app.server->onData("POST", "/api/chat/conversations/c1/mark-read", "{}");
        app.server->onData("GET", "/api/chat/conversations/c1/messages", chatThread(500));
        app.navigationPath->push(Route::chat("c1"));
        auto ui = app.showInStack(Text("Root").navigationDestination<Route>([](const Route& route) {
            if (route.kind() == Route::Case::chat) return View(ChatView(route.conversationId()));
            return View(Text("Another screen"));
        }));
        ui->settle();
        snapshotBesideRender(state, ui->host());
    }
}
BENCHMARK(BM_AccessibilitySnapshotChat)->Name("BM_AccessibilitySnapshot/chat_500")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A page of 500 rows in a plain stack, every row built (a star image, two
// texts and a button each): the snapshot walks them all.
void BM_AccessibilitySnapshotList(benchmark::State& state) {
    VirtualRuntime rt;
    rowInstances().assign(500, nullptr);
    ViewHost host(NoticePage(500), {390, 844});
    host.render();
    snapshotBesideRender(state, host);
}
BENCHMARK(BM_AccessibilitySnapshotList)->Name("BM_AccessibilitySnapshot/list_500")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Tab on the same page of 500 rows, each press moving the focus to the next
// row's button (and the render it causes) (argument 0), beside one row
// changing its state and the render that follows (1), in the same run.
void BM_TabPress(benchmark::State& state) {
    VirtualRuntime rt;
    rowInstances().assign(500, nullptr);
    ScreenDriver ui(NoticePage(500), {390, 844});
    ui.settle();
    int pressed = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            // Back to the top now and then: far down, the page scrolls with the focus.
            if (++pressed % 40 == 0) {
                state.PauseTiming();
                ui.pressKey(HostInput::Key::escape);
                ui.host().render();
                state.ResumeTiming();
            }
            ui.pressKey(HostInput::Key::tab);
        } else {
            Row* row = rowInstances()[3];
            row->starred = !*row->starred;
        }
        ui.host().render();
    }
    countBuilt(state, ui.host());
}
BENCHMARK(BM_TabPress)->Name("BM_TabPress/list_500")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- cold start ---------------------------------------------------------------------------

// In the child: the app's root until its first screen is laid out, then one
// byte on `fd`.
int coldStartChild(const std::string& what, int fd) {
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    tundo::testing::AppHarness app;
    if (what == "home") {
        answerHome(app);
        app.signIn();
    }
    auto ui = app.show(RootView(), {390, 844});
    ui->settle();
    if (what == "home" && !ui->exists(withIdentifier("route.home"))) return 2;
    if (what == "welcome" && !ui->exists(withIdentifier("route.welcome"))) return 2;
    char byte = 1;
    if (write(fd, &byte, 1) != 1) return 3;
    return 0;
}

std::string selfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

// Process start to first laid-out screen, in milliseconds (< 0: failed).
double coldStart(const std::string& what) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::string exe = selfPath();
    std::string arg1 = "--cold-start-child=" + what;
    std::string arg2 = "--cold-start-fd=" + std::to_string(fds[1]);
    char* argv[] = {exe.data(), arg1.data(), arg2.data(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    close(fds[1]);
    char byte = 0;
    ssize_t got = read(fds[0], &byte, 1);
    auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != 1) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_ColdStart(benchmark::State& state, const char* what) {
    for (auto _ : state) {
        double ms = coldStart(what);
        if (ms < 0) {
            state.SkipWithError("the child did not show its first screen");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK_CAPTURE(BM_ColdStart, welcome, "welcome")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStart, home_sample_data, "home")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- a lazy grid and a sectioned form ----------------------------------------------

// The synthetic rows as cells of two columns.
struct GridScreen : Component {
    int cells;
    explicit GridScreen(int n) : cells(n) {}
    View body() override {
        return NavigationStack(ScrollView(LazyVGrid({GridItem::flexible(), GridItem::flexible()}, {.spacing = 10},
                                                    {ForEach(cells, [](int i) { return View(Row(i)); })}))
                                   .navigationTitle(L("bench.title", "Helpers")));
    }
};

// The synthetic rows in a form, twenty to a section, from a ForEach of sections.
struct SectionedScreen : Component {
    int rows;
    explicit SectionedScreen(int n) : rows(n) {}
    View body() override {
        int total = rows;
        return NavigationStack(Form({ForEach((total + 19) / 20, keptRows([total](int s) {
                                        int count = std::min(20, total - s * 20);
                                        return Section(Text("Section " + std::to_string(s)),
                                                       {ForEach(count, keptRows([s](int i) { return View(Row(s * 20 + i)); }))});
                                    }))})
                                   .navigationTitle(L("bench.title", "Helpers")));
    }
};

// The first render of either in a phone's viewport. The second argument: 1
// builds the rows near the view, 0 every row (as before they were lazy).
template <class Screen>
void BM_LazyContainerFirstRender(benchmark::State& state) {
    VirtualRuntime rt;
    int n = int(state.range(0));
    rowInstances().assign(std::size_t(n), nullptr);
    for (auto _ : state) {
        auto host = std::make_unique<ViewHost>(Screen(n), Size{390, 844});
        ui::detail::HostAccess::impl(*host).buildAllRows = state.range(1) == 0;
        host->render();
        benchmark::DoNotOptimize(host->drawList());
        state.PauseTiming();
        countBuilt(state, *host);
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_LazyContainerFirstRender, GridScreen)->Name("BM_GridFirstRender")->ArgsProduct({{200, 2000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LazyContainerFirstRender, SectionedScreen)->Name("BM_SectionedFormFirstRender")->ArgsProduct({{200, 2000}, {1, 0}})->Unit(benchmark::kMicrosecond);

// One cell or row changes its state; the render that follows.
template <class Screen>
void BM_LazyContainerRowToggle(benchmark::State& state) {
    VirtualRuntime rt;
    int n = int(state.range(0));
    rowInstances().assign(std::size_t(n), nullptr);
    ViewHost host(Screen(n), {390, 844});
    ui::detail::HostAccess::impl(host).buildAllRows = state.range(1) == 0;
    for (int i = 0; i < 5; ++i) host.render();  // the catch-ups of the first layout
    if (!toggleRowThree(state, host)) return;
    countBuilt(state, host);
}
BENCHMARK_TEMPLATE(BM_LazyContainerRowToggle, GridScreen)->Name("BM_GridRowToggle")->ArgsProduct({{200, 2000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LazyContainerRowToggle, SectionedScreen)->Name("BM_SectionedFormRowToggle")->ArgsProduct({{200, 2000}, {1, 0}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    std::string child;
    int fd = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--cold-start-child=", 19) == 0) child = argv[i] + 19;
        if (std::strncmp(argv[i], "--cold-start-fd=", 16) == 0) fd = std::atoi(argv[i] + 16);
        if (std::strncmp(argv[i], "--cold-start=", 13) == 0) {
            double ms = coldStart(argv[i] + 13);
            std::printf("cold start to %s: %.1f ms\n", argv[i] + 13, ms);
            return ms < 0;
        }
    }
    if (!child.empty()) return coldStartChild(child, fd);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// ---- the same, laying out the whole tree at every render ----------------------------------

namespace {

// Runs `bench` with hosts that measure and place every record at each
// layout, as before layout kept what unchanged records answered: the
// baseline beside the figures above, in the same run.
void BM_LayoutEverything(benchmark::State& state, void (*bench)(benchmark::State&)) {
    ViewHost::Impl::keepsLayoutByDefault = false;
    bench(state);
    ViewHost::Impl::keepsLayoutByDefault = true;
}
BENCHMARK_CAPTURE(BM_LayoutEverything, ListRowToggle, BM_ListRowToggle)->Args({10, 1})->Args({1000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutEverything, ChatKeystroke, BM_ChatKeystroke)->Args({20, 1})->Args({500, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutEverything, ThreadKeystroke, BM_ThreadKeystroke)->Args({20, 1})->Args({500, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutEverything, RenderListScreen, BM_RenderListScreen)->Arg(25)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same, drawing every record anew in each draw list: the baseline of
// the kept pieces.
void BM_DrawEverything(benchmark::State& state, void (*bench)(benchmark::State&)) {
    ViewHost::Impl::keepsDrawingByDefault = false;
    bench(state);
    ViewHost::Impl::keepsDrawingByDefault = true;
}
BENCHMARK_CAPTURE(BM_DrawEverything, ListRowToggleDrawn, BM_ListRowToggleDrawn)->ArgsProduct({{10, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawEverything, ChatKeystrokeDrawn, BM_ChatKeystrokeDrawn)->ArgsProduct({{20, 500}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DrawEverything, RowInsertedAbove, BM_RowInsertedAbove)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

// Moved records placed again from their kept answers instead of shifted.
void BM_PlaceMovedAgain(benchmark::State& state, void (*bench)(benchmark::State&)) {
    ViewHost::Impl::shiftsByDefault = false;
    bench(state);
    ViewHost::Impl::shiftsByDefault = true;
}
BENCHMARK_CAPTURE(BM_PlaceMovedAgain, RowInsertedAbove, BM_RowInsertedAbove)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
