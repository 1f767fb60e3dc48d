// What a user's action brings about where they are, told to a screen reader:
// the notice or error a screen shows after an action, the empty state or the
// new results of a search or a filter. A sighted user sees it appear where
// they acted; a reader hears it once it has shown for a moment (a "Saving…"
// gone at once is not said), as a live region of the platform would tell it.
// Only while someone listens (the desktop's bridge, a test), only on the
// screen where the action was (a new screen or sheet is told by its title),
// and not when the app told the outcome itself.

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/detail/SpawnedTasks.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/State.h"
#include "Platform/UI/detail/HostImpl.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace tundo::platform::ui {

using namespace detail;

namespace {

// How long a change shows before it is told, and how long after the
// action changes are still its outcome.
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kWindow = std::chrono::seconds(15);
// More texts changing at once are a screen's content arriving, not a notice.
constexpr std::size_t kMostTexts = 3;
// How often one element is told per action (a "Saving…", then "Saved").
constexpr int kMostPerElement = 2;

std::atomic<std::uint64_t> gPosted{0};

bool insideRow(const Record* r) {
    for (; r && r->parent; r = r->parent)
        if (r->parent->kind() == NodeKind::forEach) return true;
    return false;
}

// The texts a reader reads on the screen on top, by element, in reading
// order: labels and headings outside the rows of a collection (a message
// sent is a new row, no notice).
std::vector<std::pair<std::uint64_t, std::string>> shownTexts(const ViewHost::Impl& im) {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    const AccessibilitySnapshot snapshot = im.screenSnapshot();
    for (const AccessibleNode& n : snapshot.nodes) {
        if (n.role != AccessibleRole::label && n.role != AccessibleRole::heading) continue;
        if ((n.id & 0xff) != 0 || n.name.find_first_not_of(" \t\n") == std::string::npos) continue;
        if (insideRow(im.record(n.id >> 8))) continue;
        out.emplace_back(n.id, n.name);
    }
    return out;
}

// The collections of rows of the screen on top that list what the user
// looks for (a lazy stack's, grid's or list's), by ForEach, with their ids.
void collectRows(const Record& r, const Layer* layer, std::unordered_map<std::uint64_t, std::vector<std::string>>& out) {
    for (auto& c : r.children) {
        if (!c->displayed || c->layer != layer) continue;
        if (c->kind() == NodeKind::forEach) {
            const Record* holder = c->parent;
            while (holder && (kindOf(holder->kind()).transparent && holder->kind() != NodeKind::section)) holder = holder->parent;
            if (holder && holder->kind() == NodeKind::section)
                for (holder = holder->parent; holder && kindOf(holder->kind()).transparent; holder = holder->parent) {}
            const NodeKind k = holder ? holder->kind() : NodeKind::empty;
            if (k == NodeKind::lazyVStack || k == NodeKind::lazyHStack || k == NodeKind::lazyVGrid || k == NodeKind::list)
                out.emplace(c->serial, c->node().ids.all());
            continue;  // rows inside rows are the rows' own
        }
        collectRows(*c, layer, out);
    }
}
std::unordered_map<std::uint64_t, std::vector<std::string>> shownRows(const ViewHost::Impl& im) {
    std::unordered_map<std::uint64_t, std::vector<std::string>> out;
    for (auto it = im.layers.rbegin(); it != im.layers.rend(); ++it)
        if (const LayerKind k = (*it)->kind; k == LayerKind::root || k == LayerKind::sheet || k == LayerKind::fullScreenCover) {
            if ((*it)->content) collectRows(*(*it)->content, it->get(), out);
            break;
        } else if (k != LayerKind::alert && k != LayerKind::confirmationDialog && k != LayerKind::menu) {
            break;
        }
    return out;
}

bool sharesAny(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (const std::string& x : a)
        if (std::find(b.begin(), b.end(), x) != b.end()) return true;
    return false;
}

} // namespace

std::uint64_t detail::announcementsPosted() { return gPosted.load(); }
void detail::countAnnouncementPosted() { ++gPosted; }

struct ViewHost::Impl::ActionOutcome {
    std::uint64_t tasksFrom = 0;
    std::uint64_t postedAt = 0;
    MainLoop::TimePoint until;
    // What showed before the action and at the last look, and the rows
    // before the action.
    std::unordered_map<std::uint64_t, std::string> before, shown;
    std::unordered_map<std::uint64_t, std::vector<std::string>> rowsBefore;
    // Changes waiting to have shown a moment: texts by element (with their
    // place in reading order), and a collection's new rows.
    struct Waiting {
        std::string text;
        MainLoop::TimePoint since;
        std::size_t order = 0;
    };
    std::unordered_map<std::uint64_t, Waiting> texts;
    std::unordered_map<std::uint64_t, Waiting> rows;
    std::unordered_map<std::uint64_t, int> told;
    TimerHandle check;

    void settle(ViewHost::Impl& im);
};

void ViewHost::Impl::userActed() {
    if (accessibilityAnnouncements().observerCount() == 0 || !hasMainLoop()) {
        outcome.reset();
        return;
    }
    const auto now = mainLoop().now();
    if (outcome) {
        // Acting again before the last action's outcome showed: both are told together.
        outcome->until = now + kWindow;
        return;
    }
    outcome = std::make_shared<ActionOutcome>();
    outcome->tasksFrom = platform::detail::nextSpawnedTask();
    outcome->postedAt = announcementsPosted();
    outcome->until = now + kWindow;
    for (auto& [id, text] : shownTexts(*this)) outcome->before.emplace(id, std::move(text));
    outcome->shown = outcome->before;
    outcome->rowsBefore = shownRows(*this);
}

void ViewHost::Impl::tellOutcome() {
    if (!outcome) return;
    ActionOutcome& o = *outcome;
    // Somewhere else now, or told already: a new screen says its title, an
    // alert itself, and what the app announces is its own telling.
    if (screenChanged || announcementsPosted() != o.postedAt || accessibilityAnnouncements().observerCount() == 0 ||
        mainLoop().now() > o.until) {
        outcome.reset();
        return;
    }
    const auto now = mainLoop().now();
    std::unordered_map<std::uint64_t, std::string> shown;
    std::size_t order = 0;
    for (auto& [id, text] : shownTexts(*this)) {
        ++order;
        auto was = o.shown.find(id);
        auto first = o.before.find(id);
        if (first != o.before.end() && first->second == text) o.texts.erase(id);  // back as it was
        else if ((was == o.shown.end() || was->second != text) && o.told[id] < kMostPerElement) o.texts[id] = {text, now, order};
        else if (auto w = o.texts.find(id); w != o.texts.end()) w->second.order = order;
        shown.emplace(id, std::move(text));
    }
    // A text gone before it was told is not.
    for (auto it = o.texts.begin(); it != o.texts.end();)
        it = shown.count(it->first) ? std::next(it) : o.texts.erase(it);
    o.shown = std::move(shown);
    // A collection showing other rows than before (none of the same): the
    // results of a search or a filter, told by their number.
    const auto rows = shownRows(*this);
    for (auto it = o.rows.begin(); it != o.rows.end();)
        it = rows.count(it->first) ? std::next(it) : o.rows.erase(it);
    for (const auto& [serial, ids] : rows) {
        // (A collection rebuilt under another identity, a notice shown
        // before it, is compared with all the rows there were.)
        auto before = o.rowsBefore.find(serial);
        bool fresh = !ids.empty();
        if (before != o.rowsBefore.end()) fresh = fresh && !sharesAny(ids, before->second);
        else
            for (const auto& [_, was] : o.rowsBefore) fresh = fresh && !sharesAny(ids, was);
        auto waiting = o.rows.find(serial);
        const std::string count = L("accessibility.results", Plural{"%lld result", "%lld results"}, (long long)(ids.size())).resolve();
        if (!fresh) {
            if (waiting != o.rows.end()) o.rows.erase(waiting);
        } else if (!o.told.count(serial << 8 | 0xff) && (waiting == o.rows.end() || waiting->second.text != count)) {
            o.rows[serial] = {count, now, 0};
        }
    }
    if (o.texts.empty() && o.rows.empty()) {
        if (!platform::detail::spawnedTasksRunningFrom(o.tasksFrom)) outcome.reset();
        return;
    }
    if (!o.check.isPending()) {
        std::weak_ptr<ActionOutcome> weak = outcome;
        o.check = mainLoop().postAfter(kSettle, [this, weak] {
            if (auto strong = weak.lock(); strong && strong == outcome) strong->settle(*this);
        });
    }
}

void ViewHost::Impl::ActionOutcome::settle(ViewHost::Impl& im) {
    const auto now = mainLoop().now();
    std::vector<std::pair<std::size_t, std::string>> due;
    MainLoop::TimePoint next = MainLoop::TimePoint::max();
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.since + kSettle <= now) {
            due.emplace_back(it->second.order, it->second.text);
            ++told[it->first];
            it = texts.erase(it);
        } else {
            next = std::min(next, it->second.since + kSettle);
            ++it;
        }
    }
    std::vector<std::string> results;
    for (auto it = rows.begin(); it != rows.end();) {
        if (it->second.since + kSettle <= now) {
            results.push_back(it->second.text);
            told[it->first << 8 | 0xff] = 1;
            it = rows.erase(it);
        } else {
            next = std::min(next, it->second.since + kSettle);
            ++it;
        }
    }
    std::sort(due.begin(), due.end());
    std::string message;
    if (due.size() <= kMostTexts)
        for (const auto& [order, text] : due) message += (message.empty() ? "" : ", ") + text;
    // (Several collections at once are a screen's content, not results.)
    if (results.size() == 1) message += (message.empty() ? "" : ", ") + results.front();
    if (!message.empty()) accessibilityAnnouncements().emit(message);
    if (next != MainLoop::TimePoint::max()) {
        std::weak_ptr<ActionOutcome> weak = im.outcome;
        ViewHost::Impl* host = &im;
        check = mainLoop().postAfter(next - now, [host, weak] {
            if (auto strong = weak.lock(); strong && strong == host->outcome) strong->settle(*host);
        });
    } else if (!platform::detail::spawnedTasksRunningFrom(tasksFrom)) {
        im.outcome.reset();
    }
}

} // namespace tundo::platform::ui
