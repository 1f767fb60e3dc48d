// A screen reader's view of one program, for the menu walk's census: an
// AT-SPI client (libatspi) on the accessibility bus AT_SPI_BUS_ADDRESS names,
// answering on stdout what it is asked on stdin, a line each:
//   app PID   waits for the program to register; "app NAME"
//   tree      every object of its tree, in one call of the bridge's cache
//             ("node\tPATH\tPARENT\tINDEX\tROLE\tSTATES\tINTERFACES\tNAME"
//             lines, then "end")
//   focus     the last object told focused since the last ask, once all the
//             program sent before this ask is in ("focus\tCOUNT\tPATH\tROLE
//             \tSTATES\tNAME", read through libatspi, or "none")
//   await MS  as focus, but waits up to MS for a focus event to come
// Texts have their tabs, line breaks and backslashes escaped. A process of
// its own: libatspi and atk-bridge share one connection and main context
// in a process, so the walk's program cannot read itself over the bus.

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Focus {
    std::string path;
    AtspiAccessible* object = nullptr;
};
std::vector<Focus> focusEvents;
std::string appName;

std::string escaped(const char* text) {
    std::string out;
    for (const char* c = text ? text : ""; *c; ++c) {
        switch (*c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += *c;
        }
    }
    return out;
}

std::string stateNames(const std::vector<AtspiStateType>& states) {
    auto* klass = static_cast<GEnumClass*>(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
    std::string out;
    for (AtspiStateType s : states) {
        const GEnumValue* v = g_enum_get_value(klass, s);
        if (!v) continue;
        if (!out.empty()) out += ',';
        out += v->value_nick;
    }
    g_type_class_unref(klass);
    return out;
}

void onFocus(AtspiEvent* event, void*) {
    if (event->detail1 != 1 || !event->source) return;
    const char* path = ATSPI_OBJECT(event->source)->path;
    focusEvents.push_back({path ? path : "", static_cast<AtspiAccessible*>(g_object_ref(event->source))});
}

// What has arrived is handled: libdbus's queue, then the events libatspi put off.
void drain() {
    DBusConnection* bus = atspi_get_a11y_bus();
    for (int round = 0; round < 1000; ++round) {
        bool any = false;
        while (dbus_connection_dispatch(bus) == DBUS_DISPATCH_DATA_REMAINS) any = true;
        while (g_main_context_iteration(nullptr, FALSE)) any = true;
        if (!any) return;
    }
}

DBusMessage* call(DBusMessage* message, bool quiet = false) {
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(atspi_get_a11y_bus(), message, 60000, &error);
    dbus_message_unref(message);
    if (!reply && quiet) {
        dbus_error_free(&error);
    } else if (!reply) {
        std::cerr << "atspi-reader: " << (error.message ? error.message : "no reply") << "\n";
        dbus_error_free(&error);
    }
    return reply;
}

std::optional<std::string> appOf(unsigned pid) {
    DBusMessage* reply = call(dbus_message_new_method_call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                                                           "org.a11y.atspi.Accessible", "GetChildren"));
    if (!reply) return std::nullopt;
    std::vector<std::string> names;
    DBusMessageIter it, array;
    dbus_message_iter_init(reply, &it);
    dbus_message_iter_recurse(&it, &array);
    while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT) {
        DBusMessageIter ref;
        dbus_message_iter_recurse(&array, &ref);
        const char* name = nullptr;
        dbus_message_iter_get_basic(&ref, &name);
        names.emplace_back(name);
        dbus_message_iter_next(&array);
    }
    dbus_message_unref(reply);
    for (const std::string& name : names) {
        DBusMessage* ask = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                        "GetConnectionUnixProcessID");
        const char* n = name.c_str();
        dbus_message_append_args(ask, DBUS_TYPE_STRING, &n, DBUS_TYPE_INVALID);
        DBusMessage* answer = call(ask);
        if (!answer) continue;
        dbus_uint32_t got = 0;
        dbus_message_get_args(answer, nullptr, DBUS_TYPE_UINT32, &got, DBUS_TYPE_INVALID);
        dbus_message_unref(answer);
        if (got == pid) return name;
    }
    return std::nullopt;
}

std::string reference(DBusMessageIter* structure) {
    DBusMessageIter ref;
    dbus_message_iter_recurse(structure, &ref);
    dbus_message_iter_next(&ref);
    const char* path = nullptr;
    dbus_message_iter_get_basic(&ref, &path);
    return path ? path : "";
}

// The bridge's cache: every object with its parent, index, interfaces, name, role and states.
bool tree() {
    DBusMessage* reply = call(dbus_message_new_method_call(appName.c_str(), "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems"));
    if (!reply) return false;
    DBusMessageIter it, array;
    dbus_message_iter_init(reply, &it);
    dbus_message_iter_recurse(&it, &array);
    std::string out;
    while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT) {
        DBusMessageIter item;
        dbus_message_iter_recurse(&array, &item);
        const std::string path = reference(&item);
        dbus_message_iter_next(&item);  // the application
        dbus_message_iter_next(&item);
        const std::string parent = reference(&item);
        dbus_message_iter_next(&item);
        dbus_int32_t index = 0, children = 0;
        dbus_message_iter_get_basic(&item, &index);
        dbus_message_iter_next(&item);
        dbus_message_iter_get_basic(&item, &children);
        dbus_message_iter_next(&item);
        std::string interfaces;
        DBusMessageIter names;
        dbus_message_iter_recurse(&item, &names);
        while (dbus_message_iter_get_arg_type(&names) == DBUS_TYPE_STRING) {
            const char* name = nullptr;
            dbus_message_iter_get_basic(&names, &name);
            if (!interfaces.empty()) interfaces += ',';
            interfaces += std::strncmp(name, "org.a11y.atspi.", 15) == 0 ? name + 15 : name;
            dbus_message_iter_next(&names);
        }
        dbus_message_iter_next(&item);
        const char* name = nullptr;
        dbus_message_iter_get_basic(&item, &name);
        dbus_message_iter_next(&item);
        dbus_uint32_t role = 0;
        dbus_message_iter_get_basic(&item, &role);
        dbus_message_iter_next(&item);
        dbus_message_iter_next(&item);  // the description
        std::vector<AtspiStateType> states;
        DBusMessageIter words;
        dbus_message_iter_recurse(&item, &words);
        for (int word = 0; dbus_message_iter_get_arg_type(&words) == DBUS_TYPE_UINT32; ++word) {
            dbus_uint32_t bits = 0;
            dbus_message_iter_get_basic(&words, &bits);
            for (int b = 0; b < 32; ++b)
                if (bits & (1u << b)) states.push_back(AtspiStateType(word * 32 + b));
            dbus_message_iter_next(&words);
        }
        gchar* roleName = atspi_role_get_name(AtspiRole(role));
        out += "node\t" + path + "\t" + parent + "\t" + std::to_string(index) + "\t" + escaped(roleName) + "\t" + stateNames(states) + "\t" +
               interfaces + "\t" + escaped(name) + "\n";
        g_free(roleName);
        dbus_message_iter_next(&array);
    }
    dbus_message_unref(reply);
    std::cout << out << "end" << std::endl;
    return true;
}

// All the program sent before this is in: a call it answers after them.
void catchUp() {
    if (DBusMessage* reply = call(dbus_message_new_method_call(appName.c_str(), "/", "org.freedesktop.DBus.Peer", "Ping")))
        dbus_message_unref(reply);
    drain();
}

void tellFocus() {
    if (focusEvents.empty()) {
        std::cout << "none" << std::endl;
        return;
    }
    Focus& last = focusEvents.back();
    AtspiAccessible* o = last.object;
    // As asked now, not as remembered.
    atspi_accessible_clear_cache(o);
    GError* error = nullptr;
    gchar* role = atspi_accessible_get_role_name(o, &error);
    g_clear_error(&error);
    gchar* name = atspi_accessible_get_name(o, &error);
    g_clear_error(&error);
    AtspiStateSet* set = atspi_accessible_get_state_set(o);
    std::vector<AtspiStateType> states;
    if (GArray* all = set ? atspi_state_set_get_states(set) : nullptr) {
        for (guint i = 0; i < all->len; ++i) states.push_back(g_array_index(all, AtspiStateType, i));
        g_array_free(all, TRUE);
    }
    if (set) g_object_unref(set);
    std::cout << "focus\t" << focusEvents.size() << "\t" << last.path << "\t" << escaped(role) << "\t" << stateNames(states) << "\t"
              << escaped(name) << std::endl;
    g_free(role);
    g_free(name);
    for (Focus& f : focusEvents) g_object_unref(f.object);
    focusEvents.clear();
}

} // namespace

int main() {
    if (atspi_init() < 0) {
        std::cerr << "atspi-reader: no accessibility bus\n";
        return 1;
    }
    // The bus's registry started beside it: asked before it owns its name,
    // the bus would start another, told of some other bus.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);;) {
        DBusError error;
        dbus_error_init(&error);
        const bool up = dbus_bus_name_has_owner(atspi_get_a11y_bus(), "org.a11y.atspi.Registry", &error);
        dbus_error_free(&error);
        if (up) break;
        if (std::chrono::steady_clock::now() > until) {
            std::cerr << "atspi-reader: the registry never came\n";
            return 1;
        }
        g_usleep(10000);
    }
    AtspiEventListener* listener = atspi_event_listener_new(onFocus, nullptr, nullptr);
    GError* error = nullptr;
    if (!atspi_event_listener_register(listener, "object:state-changed:focused", &error)) {
        std::cerr << "atspi-reader: " << (error ? error->message : "cannot listen") << "\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.starts_with("app ")) {
            const unsigned pid = unsigned(std::stoul(line.substr(4)));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            std::optional<std::string> name;
            // The program registers as its bridge starts; asked again until it has.
            while (!(name = appOf(pid)) && std::chrono::steady_clock::now() < until) {
                drain();
                g_usleep(10000);
            }
            appName = name.value_or("");
            // Registered, its bridge may not yet answer for its tree: asked until it does.
            bool answers = false;
            while (name && !answers && std::chrono::steady_clock::now() < until) {
                DBusMessage* reply =
                    call(dbus_message_new_method_call(appName.c_str(), "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems"), true);
                answers = reply != nullptr;
                if (reply) dbus_message_unref(reply);
                else g_usleep(10000);
            }
            std::cout << (answers ? "app " + *name : std::string("error: the program never registered its tree")) << std::endl;
        } else if (line == "tree") {
            if (!tree()) std::cout << "error: no tree" << std::endl;
        } else if (line == "focus") {
            catchUp();
            tellFocus();
        } else if (line.starts_with("await ")) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stol(line.substr(6)));
            catchUp();
            while (focusEvents.empty() && std::chrono::steady_clock::now() < until) {
                g_main_context_iteration(nullptr, FALSE);
                g_usleep(2000);
                catchUp();
            }
            tellFocus();
        }
    }
    return 0;
}
