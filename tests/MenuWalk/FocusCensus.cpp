/*
 * Starts a private accessibility bus with its registry and a reader process, then puts the
 * program's own screen on that bus through the bridge. Each census hands the current screen to the
 * bridge, reads the tree back from the reader and compares it with the snapshot that was handed
 * over. It then presses Tab until the first stop comes round again, tallying what the reader is
 * told is focused against what can be acted on. Requests and replies are lines of text over pipes,
 * so a reply has to be read to its end before the next request is sent. Findings come back as
 * sentences; a broken setup or a silent peer throws instead.
 */
#include "tests/MenuWalk/FocusCensus.h"

#include "Platform/Accessibility/AccessibilityBridge.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/HostInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

// POSIX leaves this declaration to the program; spawn() walks it up to its null end.
extern char** environ;

namespace tundo::testing {

using namespace platform::ui;
using namespace std::chrono_literals;

namespace {

// Answers on the bus come in milliseconds; this only bounds a hung peer.
constexpr auto kPatience = 120s;

// A process the census started, its stdin and stdout piped when asked.
struct Child {
    // -1 here and in the two descriptors means there is nothing to stop or close; stop() puts them
    // back to that.
    pid_t pid = -1;
    int in = -1, out = -1;
    // Bytes already read beyond the last line returned. One read may bring several lines, so they
    // have to survive between readLine() calls.
    std::string buffer;

    // Runs argv[0], looked up on PATH, in this process's environment with `env` laid over it. Both
    // pipes are made whatever `talk` says; false sends the child's stderr to /dev/null. Child has
    // no destructor, so the returned copy keeps the descriptors open until stop() is called on it.
    static Child spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, bool talk) {
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            // An inherited variable that `env` also names is left out, so the child does not get
            // two values for one name.
            if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
        }
        for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
        // These are bare pointers into the strings of `argv` and `vars`, so `vars` must be
        // complete before they are taken: another push_back could move the strings.
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const auto& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
        args.push_back(nullptr);
        envp.push_back(nullptr);
        int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
        // Close-on-exec keeps these ends out of children started later, which would otherwise hold
        // them open and hide an end of file. The copies dup2 makes on 0 and 1 do not carry the
        // flag, so this child keeps those two.
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        if (!talk) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        Child c;
        // The error comes back as the return value, not through errno, which is why strerror()
        // below is given `failed`.
        const int failed = posix_spawnp(&c.pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // The child has its own copies of these ends. If the parent kept the writing end of
        // fromChild, read() would not report the end of output after the child exits.
        close(toChild[0]);
        close(fromChild[1]);
        if (failed) {
            close(toChild[1]);
            close(fromChild[0]);
            throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
        }
        c.in = toChild[1];
        c.out = fromChild[0];
        return c;
    }

    // Gives the next line without its newline, or nothing once time runs out or the output ends. A
    // last piece without a newline is not returned; it stays in the buffer. A line already
    // buffered is returned even with a timeout of zero.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto at = buffer.find('\n'); at != std::string::npos) {
                std::string line = buffer.substr(0, at);
                buffer.erase(0, at + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{out, POLLIN, 0};
            // A timeout and an interrupting signal both go round again, where the time left is
            // worked out afresh, so interruptions do not stretch the deadline.
            if (poll(&p, 1, int(left.count())) <= 0) continue;
            char chunk[65536];
            const ssize_t got = read(out, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            buffer.append(chunk, std::size_t(got));
        }
    }

    // The newline added here ends the request. A pipe may take just part of the bytes at a time,
    // so the loop goes on from where the last write stopped.
    void send(const std::string& line) {
        const std::string all = line + "\n";
        for (std::size_t at = 0; at < all.size();) {
            const ssize_t put = write(in, all.data() + at, all.size() - at);
            if (put <= 0) throw std::runtime_error("the reader is gone");
            at += std::size_t(put);
        }
    }

    // Waits for the process to end after the signal, so no zombie is left. Calling it twice is
    // harmless, as the second call finds -1 in all three fields.
    void stop() {
        if (in >= 0) close(in);
        if (out >= 0) close(out);
        in = out = -1;
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
};

// Cuts a line at its tabs and undoes the backslash escapes: a backslash followed by t becomes a
// tab inside the field and does not end it, one followed by n becomes a newline, and any other
// escaped character stands for itself. An empty line gives one empty field, so callers check the
// field count before indexing.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            out.push_back(field);
            field.clear();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            const char c = line[++i];
            field += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            field += line[i];
        }
    }
    out.push_back(field);
    return out;
}

// Empty items are dropped, so an empty field gives an empty set and not a set holding an empty
// name.
std::set<std::string> listOf(const std::string& commas) {
    std::set<std::string> out;
    std::stringstream in(commas);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.insert(item);
    return out;
}

// One object of the reader's tree.
struct BusNode {
    // The path is the key in BusTree::nodes, and `parent` is the path of another object, which
    // need not be in the tree.
    std::string path, parent;
    int index = 0;
    std::string role, name;
    std::set<std::string> states, interfaces;
    std::vector<std::string> children;  // paths, in order
    // Points into the snapshot given to Impl::tree(), which must outlive this node. It stays null
    // for an object with no counterpart there, and the census's checks pass over such objects.
    const AccessibleNode* ours = nullptr;  // what the UI layer handed over for it

    // Either name is enough here; compare() is where a missing one of the two is reported.
    bool enabled() const { return states.count("sensitive") || states.count("enabled"); }
    // Entries count by their role even when they offer no Action interface, since one types into
    // them.
    bool actionable() const {
        return enabled() && (interfaces.count("Action") || interfaces.count("EditableText") || role == "entry" || role == "password text");
    }
};

// `window` stays empty when no top frame was found, and then no node is paired with the UI layer's
// elements.
struct BusTree {
    std::map<std::string, BusNode> nodes;
    std::string window;
    // Null for a path the tree does not hold. The pointer is good until the tree is replaced,
    // which may happen in the middle of a Tab round.
    const BusNode* at(const std::string& path) const {
        auto it = nodes.find(path);
        return it == nodes.end() ? nullptr : &it->second;
    }
};

// The states the bridge maps, by the names AT-SPI gives them.
struct StateName {
    // One state may have several rows: an enabled element is expected to carry both "enabled" and
    // "sensitive" on the bus.
    AccessibleState ours;
    const char* bus;
};
constexpr StateName kStates[] = {
    {AccessibleState::focused, "focused"},       {AccessibleState::focusable, "focusable"}, {AccessibleState::enabled, "enabled"},
    {AccessibleState::enabled, "sensitive"},     {AccessibleState::checked, "checked"},     {AccessibleState::selected, "selected"},
    {AccessibleState::expandable, "expandable"}, {AccessibleState::expanded, "expanded"},   {AccessibleState::editable, "editable"},
    {AccessibleState::showing, "showing"},       {AccessibleState::visible, "visible"},     {AccessibleState::multiLine, "multi-line"},
    {AccessibleState::singleLine, "single-line"}, {AccessibleState::modal, "modal"},         {AccessibleState::busy, "busy"},
    {AccessibleState::selectable, "selectable"},
};

// What the reader should call the element's role; the window is the one role whose bus name is set
// here and not by roleName().
std::string busRole(const AccessibleNode& n) { return n.role == AccessibleRole::window ? "frame" : roleName(n.role); }

// The states the reader should report for the element. A checked toggle button is expected to give
// both "checked" and "pressed", while a checked element of another role gives "checked" alone.
std::set<std::string> busStates(const AccessibleNode& n) {
    std::set<std::string> out;
    for (const StateName& s : kStates)
        if (has(n.states, s.ours)) out.insert(s.bus);
    if (n.role == AccessibleRole::toggleButton && has(n.states, AccessibleState::checked)) out.insert("pressed");
    return out;
}

// The interfaces the bridge gives an element beyond Accessible and Component.
std::set<std::string> busInterfaces(const AccessibleNode& n) {
    std::set<std::string> out;
    if (n.actions != AccessibleAction::none) out.insert("Action");
    // Labels and headings are expected to offer Text even when the element carries no text object
    // of its own.
    if (n.text || n.role == AccessibleRole::label || n.role == AccessibleRole::heading) out.insert("Text");
    if (n.text && has(n.states, AccessibleState::editable)) out.insert("EditableText");
    if (n.range) out.insert("Value");
    return out;
}
// Interfaces outside this list are not compared, so the reader may report others freely.
constexpr const char* kComparedInterfaces[] = {"Action", "Text", "EditableText", "Value"};

// Serves as the wording in reports and as the key when Tab stops are tallied, so two controls with
// the same role and name share one key and are told apart by count alone.
std::string said(const std::string& role, const std::string& name) { return role + " \"" + name + "\""; }
std::string said(const BusNode& n) { return said(n.role, n.name); }

// True once one letter, digit or currency sign is found: "€" passes, "-" does not. U8_NEXT moves
// `i` on by itself and gives a negative value for malformed UTF-8, which is why `c` is tested
// before its class is asked for.
bool readable(const std::string& text) {
    for (std::int32_t i = 0; i < std::int32_t(text.size());) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, std::int32_t(text.size()), c);
        if (c >= 0 && (u_isalnum(c) || u_charType(c) == U_CURRENCY_SYMBOL)) return true;
    }
    return false;
}

// The roles whose items are chosen with the arrows. The census uses this twice, to excuse the
// items from being Tab stops and to credit them with their control, and both uses must agree.
bool isItemList(const std::string& role) { return role == "list" || role == "page tab list" || role == "combo box"; }

std::string joined(const std::set<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
    return out;
}

} // namespace

// Holds the processes and the bridge for the census's whole life, together with the talk to the
// reader.
struct FocusCensus::Impl {
    platform::ui::testing::ScreenDriver& ui;
    Child daemon, registry, reader;
    std::unique_ptr<platform::accessibility::AccessibilityBridge> bridge;
    // A focus event has come: the bridge knows the reader listens.
    bool heard = false;
    // What the census took (TUNDO_MENU_WALK_VERBOSE prints it).
    std::chrono::steady_clock::duration starting{}, checking{};
    int screens = 0, presses = 0;

    explicit Impl(platform::ui::testing::ScreenDriver& driver) : ui(driver) {}

    // For requests answered by a single line. Silence and a reply beginning with "error" both
    // throw, so callers parse nothing but real answers.
    std::string ask(const std::string& line) {
        reader.send(line);
        auto reply = reader.readLine(kPatience);
        if (!reply) throw std::runtime_error("the reader did not answer \"" + line + "\"");
        if (reply->starts_with("error")) throw std::runtime_error("the reader: " + *reply);
        return *reply;
    }

    // What the screen shows now, handed to the bridge and told on the bus.
    std::shared_ptr<const AccessibilitySnapshot> hand() {
        // The snapshot returned is the one to set the reader's tree against, so it has to be taken
        // after settle() and not before.
        bridge->update({});
        if (!bridge->settle(kPatience)) throw std::runtime_error("the bridge did not take the screen");
        return bridge->handed();
    }

    // Reads the reader's whole tree and pairs its objects with the elements of `ours`. The reply
    // is many lines closed by "end", so it cannot go through ask(). The nodes returned point into
    // `ours`, which the caller must keep alive as long as the tree.
    BusTree tree(const AccessibilitySnapshot& ours) {
        reader.send("tree");
        BusTree t;
        for (;;) {
            auto line = reader.readLine(kPatience);
            if (!line) throw std::runtime_error("the reader did not send the tree");
            if (*line == "end") break;
            if (line->starts_with("error")) throw std::runtime_error("the reader: " + *line);
            const auto f = split(*line);
            // A line of another kind or with too few fields is skipped, which also keeps the
            // indexing below in range.
            if (f.size() < 8 || f[0] != "node") continue;
            BusNode n;
            n.path = f[1];
            n.parent = f[2];
            n.index = std::atoi(f[3].c_str());
            n.role = f[4];
            n.states = listOf(f[5]);
            n.interfaces = listOf(f[6]);
            n.name = f[7];
            t.nodes[n.path] = n;
        }
        // Lines may come in any order, so children are gathered by parent first. The inner map
        // sorts them by index, which gives `children` its order.
        std::map<std::string, std::map<int, std::string>> kids;
        for (const auto& [path, n] : t.nodes) {
            kids[n.parent][n.index] = path;
            // The program's window is the frame directly under the application's root object; a
            // frame deeper in the tree is not taken for it.
            if (n.role == "frame" && n.parent.ends_with("/root")) t.window = path;
        }
        for (auto& [path, n] : t.nodes)
            for (const auto& [index, child] : kids[path]) n.children.push_back(child);
        // Each object beside the element the UI layer handed over in its place.
        if (!t.window.empty() && !ours.nodes.empty()) {
            // Walks both trees side by side by position, beginning with element 0 of the snapshot
            // against the window. Names and roles play no part in the pairing, so a changed name
            // still meets its own element and compare() can report it.
            std::vector<std::pair<std::size_t, std::string>> stack{{0, t.window}};
            while (!stack.empty()) {
                auto [i, path] = stack.back();
                stack.pop_back();
                BusNode& b = t.nodes[path];
                b.ours = &ours.nodes[i];
                // A notification directly under the window is not counted as one of the snapshot's
                // elements. Left in, it would shift its later siblings: notification, A, B against
                // A, B would pair A with the notification.
                std::vector<std::string> children;
                for (const auto& c : b.children)
                    if (!(i == 0 && t.nodes[c].role == "notification")) children.push_back(c);
                // Stops at the end of the shorter list; objects left over keep a null `ours`.
                for (std::size_t k = 0; k < children.size() && k < ours.nodes[i].children.size(); ++k)
                    stack.push_back({ours.nodes[i].children[k], children[k]});
            }
        }
        return t;
    }

    // Where the reader's tree is not what the UI layer handed the bridge.
    static void compare(const AccessibilitySnapshot& ours, const BusTree& t, std::vector<std::string>& out) {
        std::vector<std::string> lost;
        if (t.window.empty()) {
            out.push_back("the reader finds no window of the program");
            return;
        }
        // Pairs elements just as tree() does, notifications left out included; the two walks must
        // stay alike or the reports would speak of other elements than the census checks.
        std::vector<std::pair<std::size_t, std::string>> stack{{0, t.window}};
        while (!stack.empty()) {
            auto [i, path] = stack.back();
            stack.pop_back();
            const AccessibleNode& n = ours.nodes[i];
            const BusNode& b = *t.at(path);
            const std::string who = said(busRole(n), n.name) + (n.identifier.empty() ? "" : " [" + n.identifier + "]");
            if (b.role != busRole(n)) lost.push_back(who + " reaches the reader as a " + b.role);
            if (b.name != n.name) lost.push_back(who + " reaches the reader named \"" + b.name + "\"");
            const std::set<std::string> want = busStates(n);
            // States are compared in both directions: what the element has and the reader lacks,
            // and what the reader adds. Additions are looked for among the names of kStates, so a
            // state the bus has beyond those is no finding; "pressed" is not in that table and is
            // tested on its own.
            std::set<std::string> missing, extra;
            for (const auto& s : want)
                if (!b.states.count(s)) missing.insert(s);
            for (const StateName& s : kStates)
                if (b.states.count(s.bus) && !want.count(s.bus)) extra.insert(s.bus);
            if (b.states.count("pressed") && !want.count("pressed")) extra.insert("pressed");
            if (!missing.empty()) lost.push_back(who + " reaches the reader without " + joined(missing));
            if (!extra.empty()) lost.push_back(who + " reaches the reader " + joined(extra));
            const std::set<std::string> offered = busInterfaces(n);
            // Both counts are 0 or 1, so a difference means exactly one side has the interface,
            // and the wording below follows from which.
            for (const char* iface : kComparedInterfaces)
                if (offered.count(iface) != b.interfaces.count(iface))
                    lost.push_back(who + (offered.count(iface) ? " reaches the reader without its " : " reaches the reader with a ") + iface +
                                   " interface");
            std::vector<std::string> children;
            for (const auto& c : b.children)
                if (!(i == 0 && t.at(c)->role == "notification")) children.push_back(c);
            // A differing number is reported once here, and the walk goes on over the pairs both
            // sides have.
            if (children.size() != n.children.size())
                lost.push_back(who + " reaches the reader with " + std::to_string(children.size()) + " children of its " +
                               std::to_string(n.children.size()));
            for (std::size_t k = 0; k < children.size() && k < n.children.size(); ++k) stack.push_back({n.children[k], children[k]});
        }
        // Keeps one fault that repeats across a screen from flooding the result: of 11 findings, 8
        // are written out and a last line says 3 more.
        constexpr std::size_t shown = 8;
        for (std::size_t k = 0; k < lost.size() && k < shown; ++k) out.push_back("lost on the way: " + lost[k]);
        if (lost.size() > shown) out.push_back("lost on the way: " + std::to_string(lost.size() - shown) + " more");
    }

    // What the reader said of the focused object at the time of the event, which may differ from
    // what the tree read earlier says.
    struct Told {
        std::string path, role, name;
        std::set<std::string> states;
    };
    // The last object the bus told focused since the last ask.
    std::optional<Told> focus(bool wait) {
        // The wait sent along is a quarter of kPatience, 120000 / 4 = 30000, so the reader can
        // answer that nothing came well before ask() gives up on it and throws.
        const auto f = split(ask(wait ? "await " + std::to_string(std::chrono::milliseconds(kPatience).count() / 4) : "focus"));
        // Any other answer means no focus was told. That is a result for the caller to judge, not
        // an error.
        if (f.size() < 6 || f[0] != "focus") return std::nullopt;
        heard = true;
        return Told{f[2], f[3], f[5], listOf(f[4])};
    }
};

// The order is fixed by what each step needs: the daemon prints the address, the registry and
// reader are started with it, and the bridge starts once the reader has said it is ready.
FocusCensus::FocusCensus(platform::ui::testing::ScreenDriver& ui) : impl_(std::make_unique<Impl>(ui)) {
    Impl& im = *impl_;
    const auto began = std::chrono::steady_clock::now();
    // A bus of the census's own, its registry told where it is (activated,
    // it would look for the session's).
    im.daemon = Child::spawn({"dbus-daemon", "--config-file=/usr/share/defaults/at-spi2/accessibility.conf", "--nofork", "--print-address"},
                             {}, false);
    // With --print-address the daemon writes its address as a line on stdout, so this both fetches
    // the address and waits until the bus is up.
    const auto address = im.daemon.readLine(kPatience);
    if (!address || address->empty()) throw std::runtime_error("the accessibility bus did not start (dbus-daemon, at-spi2-core)");
    // spawn() puts these in place of inherited values, so the registry and the reader do not turn
    // to the desktop's own buses.
    const std::map<std::string, std::string> env{{"AT_SPI_BUS_ADDRESS", *address}, {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
    im.registry = Child::spawn({"/usr/libexec/at-spi2-registryd"}, env, false);
    im.reader = Child::spawn({TUNDO_ATSPI_READER}, env, true);
    // An empty optional is unequal to "ready", so a timeout and an early exit throw here as a
    // wrong word does.
    if (im.reader.readLine(kPatience) != "ready") throw std::runtime_error("the AT-SPI reader did not start");
    // The bridge finds the bus by its address, and the reader's listener registered.
    setenv("AT_SPI_BUS_ADDRESS", address->c_str(), 1);
    // Changes this process's own environment, as the bridge runs in it; both variables must be set
    // right before start(). NO_AT_BRIDGE is the usual switch for keeping accessibility bridges
    // off.
    unsetenv("NO_AT_BRIDGE");
    im.bridge = platform::accessibility::AccessibilityBridge::start(ui.host(), "Tundo");
    // Handed over at once, as the window does, before the bridge has taken
    // the bus: it waits for it, and the first screen's census reads it.
    if (im.bridge) im.bridge->update({});
    if (!im.bridge || !im.bridge->registered()) throw std::runtime_error("the bridge did not take the accessibility bus");
    // Names this process to the reader by its pid, ahead of the first request for a tree.
    im.ask("app " + std::to_string(getpid()));
    if (!im.bridge->settle(kPatience)) throw std::runtime_error("the bridge did not take the first screen");
    std::vector<std::string> lost;
    // Requires the first screen to arrive intact before any census runs, so a fault in the
    // start-up is not mistaken for a fault of a later screen.
    Impl::compare(*im.bridge->handed(), im.tree(*im.bridge->handed()), lost);
    if (!lost.empty()) throw std::runtime_error("the screen handed over as the bridge started is not read: " + lost.front());
    im.starting = std::chrono::steady_clock::now() - began;
}

// Takes things down in the reverse of the order they were started: the bridge goes while its bus
// is still running, and the daemon goes last.
FocusCensus::~FocusCensus() {
    Impl& im = *impl_;
    if (std::getenv("TUNDO_MENU_WALK_VERBOSE")) {
        using seconds = std::chrono::duration<double>;
        std::printf("census: %.2f s to start, %.2f s over %d screens and %d Tab presses\n", seconds(im.starting).count(),
                    seconds(im.checking).count(), im.screens, im.presses);
    }
    im.bridge.reset();
    im.reader.stop();
    im.registry.stop();
    im.daemon.stop();
}

// Reads the still screen first and then goes round it with Tab. Faults of the screen are gathered
// and returned, an empty result meaning none were found; exceptions are left to the bus and the
// reader.
std::vector<std::string> FocusCensus::operator()(int maxPresses) {
    Impl& im = *impl_;
    const auto began = std::chrono::steady_clock::now();
    ++im.screens;
    std::vector<std::string> out;
    // Every row built, as the reader's whole screen.
    im.ui.count(platform::ui::testing::anything());
    // Held for the whole call, because the nodes of `tree` point into this snapshot.
    auto ours = im.hand();
    BusTree tree = im.tree(*ours);
    Impl::compare(*ours, tree, out);

    // Counts how many elements share each role and name, since Tab must stop at that many.
    std::map<std::string, int> actionable;
    for (const auto& [path, n] : tree.nodes) {
        if (!n.ours || path == tree.window || !n.actionable()) continue;
        // True for an empty name as well as one made of blanks. This comes before items are
        // excused below, so a nameless list item is still reported.
        if (n.name.find_first_not_of(" \t\n") == std::string::npos)
            out.push_back("an actionable element without a name: " + n.role + (n.ours->identifier.empty() ? "" : " [" + n.ours->identifier + "]"));
        // A list's, tab list's or menu picker's items are its control's: the arrows choose among them.
        const BusNode* parent = tree.at(n.parent);
        if (n.states.count("selectable") && parent && isItemList(parent->role)) continue;
        ++actionable[said(n)];
    }
    // A text read out with no letter or digit in it (a lone separator, an emoji; a currency sign is read).
    for (const auto& [path, n] : tree.nodes)
        if (n.ours && (n.role == "label" || n.role == "heading") && !readable(n.name)) out.push_back("a text with nothing to read: " + said(n));
    // Selections: what is selected says it can be, and so do its peers.
    for (const auto& [path, n] : tree.nodes) {
        if (!n.ours) continue;
        bool selection = false;
        // A single selected child makes its siblings a group of choices; those without an Action
        // interface cannot be chosen and are not asked for "selectable".
        for (const auto& c : n.children) selection = selection || tree.at(c)->states.count("selected");
        if (!selection) continue;
        for (const auto& c : n.children) {
            const BusNode& peer = *tree.at(c);
            if (peer.interfaces.count("Action") && !peer.states.count("selectable"))
                out.push_back("a choice that does not say it can be selected: " + said(peer));
        }
    }

    // Tab round the screen, hearing what the bus tells focused. What was told before is done with.
    im.focus(false);
    // Where the reader last knew the focus to be. Beginning with the element focused now lets a
    // first Tab that does not move count as a stop there.
    std::string last;
    for (const auto& [path, n] : tree.nodes)
        if (n.ours && n.states.count("focused")) last = path;
    std::uint64_t before = ours->focused;
    std::map<std::string, int> reached;
    std::string first;
    int silent = 0;
    std::string silentAt;
    // Ends when the round closes, when the key is not taken or when maxPresses is used up. In the
    // last two cases the tally so far is still judged below.
    for (int press = 0; press < maxPresses; ++press) {
        if (!im.ui.pressKey(HostInput::Key::tab)) break;
        ++im.presses;
        const auto now = im.hand();
        // An id of zero means nothing is focused, so it is not looked up.
        const AccessibleNode* focused = now->focused ? now->find(now->focused) : nullptr;
        const bool moved = now->focused != before;
        before = now->focused;
        // Until a first focus event comes, the bridge may not yet know the reader listens.
        auto told = im.focus(!im.heard && focused && moved);
        std::string path;
        if (told) {
            path = told->path;
            if (!told->states.count("focused")) out.push_back("told focused but not saying so: " + said(told->role, told->name));
            if (!focused) out.push_back("the reader is told " + said(told->role, told->name) + " is focused where nothing is");
            else if (told->role != busRole(*focused) || told->name != focused->name)
                out.push_back("lost on the way: the focus on " + said(busRole(*focused), focused->name) + " reaches the reader as " +
                              said(told->role, told->name));
            // The focus went to an object the tree lacks, so the screen has changed since it was
            // read. Tree and snapshot are replaced together, as the new nodes point into `now`;
            // `actionable` keeps the counts of the screen as first read.
            if (!tree.at(path)) {
                tree = im.tree(*now);
                ours = now;
            }
        } else if (focused && !moved && !last.empty()) {
            path = last;  // Tab stayed: nothing to tell
        } else {
            // All silent stops are counted, but just the first is described. The stop has no path
            // on the bus, so it can neither close the round nor count as reached.
            if (!silent++) {
                const auto control = im.ui.focusedControl();
                silentAt = focused ? said(busRole(*focused), focused->name)
                                   : control ? control->identifier().value_or(control->text()) : "the bar's back button";
            }
            continue;
        }
        last = path;
        // Tested before the stop is tallied, so the first stop is not counted twice: Save, Cancel,
        // Save ends at the third press with one of each.
        if (path == first) break;
        if (first.empty()) first = path;
        const BusNode* node = tree.at(path);
        // What was told with the event goes before the tree, which may be older; the tree serves
        // the case where Tab stayed and nothing was told.
        const std::string role = told ? told->role : node ? node->role : "";
        const std::string name = told ? told->name : node ? node->name : "";
        if (name.find_first_not_of(" \t\n") == std::string::npos) out.push_back("a focus stop without a name: " + said(role, name));
        ++reached[said(role, name)];
        // A stop whose items are chosen with the arrows reaches them too.
        if (node && isItemList(role))
            for (const auto& c : node->children) ++reached[said(*tree.at(c))];
    }
    if (silent) out.push_back(std::to_string(silent) + " Tab stops the reader is not told are focused (the first: " + silentAt + ")");
    // Elements with the same role and name are told apart by number alone: with two buttons
    // "Delete" and one stop, the report says "(1 of 2)". More stops than elements is no finding.
    for (const auto& [element, count] : actionable) {
        const int got = reached.count(element) ? reached.at(element) : 0;
        if (got < count)
            out.push_back("Tab never reaches " + element + (count > 1 ? " (" + std::to_string(count - got) + " of " + std::to_string(count) + ")" : ""));
    }
    // Adds up over the censuses taken, so the destructor's line gives the total beside the number
    // of screens.
    im.checking += std::chrono::steady_clock::now() - began;
    return out;
}

} // namespace tundo::testing
