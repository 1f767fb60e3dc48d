#!/usr/bin/python3
"""The real program read and operated by an AT-SPI client (libatspi), as a
screen reader does it, against the stand-in server, on a display and an
accessibility bus of its own.

Welcome and the login form are read (roles and names), its error line
announced as the form is sent empty, the show-password toggle read
pressed and released, the e-mail and
password are typed with the keyboard and followed as text-changed events,
the form's button is pressed through its action, the notification question
that follows is seen arriving as an alert, Home is read, the main menu hides
the screen under it, is read as a menu of named groups and items and takes
the focus, the assistant's sheet (its tabs page tabs, one selected) keeps the
focus and hides the screen under it, and the posting form is read and
filled in through the reader's own text editing, its description read by
its sentences and the lines it shows (part "sign-in"); the keys
typed reach a key listener on the bus first, as a screen reader's echo and
commands need, and one it takes never reaches the program. Signed in
through the reader, one of Home's tasks is opened from its row, its heading
and buttons read and "Close task" pressed (its alert told, focused on its
button and answered with Return), and a conversation of the assistant's
Chats is read (each message with its author and day), a long draft read by
its sentences and the composer's lines, a message typed into it and sent
through the send button's action, and a message the other person sends is
announced (part "task-and-chat"). On a desktop session's own bus, with
accessibility off, the program starts without its bridge, and a reader
started after it, turning accessibility on as Orca does, finds it and reads
Welcome (part "turned-on-later"), as one does when it was on before the
program started (part "on-before-start"). Any screen that lists a button, link,
control or image without a name fails.

Usage: screen_reader_test.py PROGRAM SOURCE_DIR [PART]   (exit 77: skipped)
"""

import http.cookiejar
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)
SKIP = 77
WAIT = float(os.environ.get("TUNDO_TEST_WAIT_SCALE", "1")) * 15
INTERACTIVE = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.LINK, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX,
    Atspi.Role.MENU_ITEM, Atspi.Role.PAGE_TAB, Atspi.Role.COMBO_BOX, Atspi.Role.ENTRY,
    Atspi.Role.PASSWORD_TEXT, Atspi.Role.SLIDER, Atspi.Role.SPIN_BUTTON, Atspi.Role.DATE_EDITOR,
    Atspi.Role.IMAGE,
}
failures = []


def note(message):
    if os.environ.get("TUNDO_READER_VERBOSE"):
        print(message, flush=True)


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def pump(seconds=0.0):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        for _ in range(200):
            if not context.iteration(False):
                break
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(predicate, what, timeout=WAIT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        try:
            value = predicate()
        except GLib.Error:
            value = None
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def walk(node):
    stack = [node]
    while stack:
        a = stack.pop()
        yield a
        try:
            n = a.get_child_count()
        except GLib.Error:
            continue
        stack.extend(c for c in (a.get_child_at_index(i) for i in reversed(range(n))) if c is not None)


def find(root, role, name=None):
    for a in walk(root):
        try:
            if a.get_role() == role and (name is None or a.get_name() == name):
                return a
        except GLib.Error:
            pass
    return None


def inside(node, ancestor):
    while node is not None:
        if node == ancestor:
            return True
        node = node.get_parent()
    return False


def check_names(root, screen):
    """Every button, link, control and image on the screen has a name."""
    unnamed = []
    for a in walk(root):
        try:
            if a.get_role() in INTERACTIVE and not a.get_name().strip():
                unnamed.append(a.get_role_name())
        except GLib.Error:
            pass
    if unnamed:
        fail(f"{screen} lists unnamed elements: {', '.join(unnamed)}")


def name_of(node):
    try:
        return node.get_name()
    except GLib.Error:  # gone since
        return ""


def role_of(node):
    """The role, or None for what is gone since (an event's object of an
    earlier screen may be: it must not hide the later ones)."""
    try:
        return node.get_role()
    except GLib.Error:
        return None


def shown(node):
    return node is not None and node.get_state_set().contains(Atspi.StateType.SHOWING)


class Keys:
    """A key listener on the bus, as a screen reader has one: it hears each key
    before the program does, and takes those in `take` (the program never sees
    them)."""

    KINDS = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
    # Plain and shifted keys (the "@" of an address).
    MASKS = (0, 1)

    def __init__(self, take=()):
        self.heard = []
        self.take = set(take)
        self.listener = Atspi.DeviceListener.new(self._key, None)
        sync = Atspi.KeyListenerSyncType.SYNCHRONOUS | Atspi.KeyListenerSyncType.CANCONSUME
        for mask in self.MASKS:
            Atspi.register_keystroke_listener(self.listener, None, mask, self.KINDS, sync)

    def _key(self, event, _data):
        if event.type == Atspi.EventType.KEY_PRESSED_EVENT:
            self.heard.append(event.event_string)
        return event.event_string in self.take

    def typed(self):
        """The characters heard, in order."""
        return "".join(k for k in self.heard if len(k) == 1)

    def exit_report(self):
        """The program's log at its end: a sanitizer's report from its start
        (its first records name what was left), else the log's last lines."""
        text = open(os.path.join(self.home, "program.log")).read()
        start = text.find("ERROR: LeakSanitizer")
        if start < 0:
            start = text.find("ERROR: AddressSanitizer")
        if start >= 0 and len(text) - start > 8000:
            return text[start:start + 6000] + "\n[…]\n" + text[-2000:]
        return text[max(start, len(text) - 8000):] if start >= 0 else text[-4000:]

    def close(self):
        for mask in self.MASKS:
            Atspi.deregister_keystroke_listener(self.listener, None, mask, self.KINDS)


class Events:
    """The events of the program seen so far, by type."""

    def __init__(self, pid, *types):
        self.pid = pid
        self.seen = []
        self.listener = Atspi.EventListener.new(self._heard)
        for t in types:
            self.listener.register(t)

    def _heard(self, event):
        # Nothing is asked of the program while its event is being told.
        self.seen.append(event)

    def announced(self, since=0):
        """What was announced since `since`, in order: the notifications added.
        One gone since (a loading state's text) spoils no other."""
        return [name_of(e.any_data) for e in self.of("object:children-changed:add", since)
                if isinstance(e.any_data, Atspi.Accessible) and role_of(e.any_data) == Atspi.Role.NOTIFICATION]

    def mark(self):
        """Where the events from now on start, for `of`'s `since`."""
        return len(self.seen)

    def of(self, prefix, since=0):
        # By position among all events seen: those whose source has gone since
        # drop out of the filtered list, so its length is no mark.
        out = []
        for e in self.seen[since:]:
            try:
                if e.type.startswith(prefix) and e.source.get_process_id() == self.pid:
                    out.append(e)
            except GLib.Error:
                pass
        return out


ACCESSIBILITY_BUS_CONFIG = "/usr/share/defaults/at-spi2/accessibility.conf"
REGISTRY = "/usr/libexec/at-spi2-registryd"


def accessibility_bus():
    """An accessibility bus of this test's own, with its registry: a key
    listener on a shared one hears every program's keys (another test's
    window typed into among them), and the events of every program."""
    if not shutil.which("dbus-daemon") or not os.path.exists(ACCESSIBILITY_BUS_CONFIG) or not os.path.exists(REGISTRY):
        return []
    daemon = subprocess.Popen(["dbus-daemon", "--config-file=" + ACCESSIBILITY_BUS_CONFIG, "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = daemon.stdout.readline().strip()
    if not address:
        daemon.kill()
        return []
    # Its registry, told where the bus is (activated, it would look for the
    # session's own).
    registry = subprocess.Popen([REGISTRY], env=dict(os.environ, AT_SPI_BUS_ADDRESS=address, DBUS_SESSION_BUS_ADDRESS="disabled:"),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [address, registry, daemon]


LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SESSION_BUS_CONFIG = """<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def desktop_session():
    """A session bus of this test's own with the desktop's accessibility bus
    launcher on it, accessibility off, as a desktop session starts:
    [session address, accessibility bus address, session connection,
    the launcher's runtime folder, processes...]."""
    if not shutil.which("dbus-daemon") or not os.path.exists(LAUNCHER):
        return []
    # A session bus that activates nothing (no keyring, portal or
    # notifications of the machine's own are started for the program).
    config = tempfile.NamedTemporaryFile("w", prefix="tundo-session-", suffix=".conf", delete=False)
    config.write(SESSION_BUS_CONFIG)
    config.close()
    daemon = subprocess.Popen(["dbus-daemon", "--config-file=" + config.name, "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = daemon.stdout.readline().strip()
    os.unlink(config.name)
    if not address:
        daemon.kill()
        return []
    # Its settings in memory: nothing of the machine's own is read or changed.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "AT_SPI_BUS_ADDRESS")}
    # The launcher makes its bus's socket at a fixed place in the runtime
    # folder: one of its own, or a test beside this one takes it over.
    runtime = tempfile.mkdtemp(prefix="tundo-a11y-runtime-")
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                env=dict(env, DBUS_SESSION_BUS_ADDRESS=address, GSETTINGS_BACKEND="memory",
                                         XDG_RUNTIME_DIR=runtime),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    session = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

    def accessibility_address():
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
        return reply.unpack()[0]

    try:
        a11y = wait_for(accessibility_address, "the accessibility bus launcher")
    except AssertionError:
        launcher.kill()
        daemon.kill()
        shutil.rmtree(runtime, ignore_errors=True)
        return []
    return [address, a11y, session, runtime, launcher, daemon]


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, timeout=20)


class Session:
    """The program on a display of its own against a fresh stand-in, under the
    accessibility bus, found there as an application with its window."""

    def __init__(self, program, source, bus):
        self.home = tempfile.mkdtemp(prefix="tundo-reader-")
        self.app = None
        # A display of its own: the window tests click where windows open.
        read_end, write_end = os.pipe()
        self.display = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                                         "tcp", "-extension", "GLX"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            os.environ["DISPLAY"] = ":" + f.readline().strip()
        self.server = subprocess.Popen(["node", os.path.join(source, "service/server.js"), "--port", "0", "--host", "127.0.0.1"],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.program, self.bus = program, bus
        # Else the program is on this desktop session's bus, and this is
        # done before it is looked for on the accessibility bus.
        self.session_bus, self.before_found = None, None

    def start(self):
        line = self.server.stdout.readline()
        if not line.startswith("listening on "):
            raise AssertionError("the stand-in did not start: " + line)
        base = self.base = line.split(" ", 2)[2].strip() + "/"
        home = self.home
        env = dict(os.environ, TundoApiBaseURL=base, TundoWebBaseURL=base, TundoPaymentServiceURL=base + "payment-service/",
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_STATE_HOME=os.path.join(home, "state"), XDG_DATA_HOME=os.path.join(home, "data"),
                   LANG="en_US.UTF-8", LANGUAGE="en_US",
                   # The accessibility bus by its address, and no session bus: the
                   # program keeps its sign-in in memory, apart from other tests'.
                   AT_SPI_BUS_ADDRESS=self.bus, DBUS_SESSION_BUS_ADDRESS="disabled:")
        if self.session_bus:
            del env["AT_SPI_BUS_ADDRESS"]
            env.update(DBUS_SESSION_BUS_ADDRESS=self.session_bus, TUNDO_FRAME_LOG=os.path.join(home, "frames.log"))
        log = open(os.path.join(home, "program.log"), "w")
        self.app = app = subprocess.Popen([self.program], env=env, stdout=log, stderr=log)
        self.events = Events(app.pid, "object:text-changed:insert", "object:children-changed:add",
                             "object:state-changed:focused", "object:text-caret-moved", "object:state-changed:showing")
        if self.before_found:
            self.before_found(self)
        desktop = Atspi.get_desktop(0)

        def the_app():
            for i in range(desktop.get_child_count()):
                a = desktop.get_child_at_index(i)
                if a is not None and a.get_process_id() == app.pid:
                    return a
            return None

        self.tundo = wait_for(the_app, "the program on the accessibility bus")
        self.frame = wait_for(lambda: find(self.tundo, Atspi.Role.FRAME), "its window")
        self.window = run("xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid", str(app.pid), "--name",
                          "^Tundo").stdout.split()[0]

    def key(self, *keys):
        pressing = subprocess.Popen(["xdotool", "key", "--window", self.window, *keys])
        wait_for(lambda: pressing.poll() is not None, "the keys pressed")

    def type(self, text):
        # Answering the bus meanwhile: a key listener of this client's is asked
        # about each key before the program takes it.
        typing = subprocess.Popen(["xdotool", "type", "--window", self.window, "--delay", "20", text])
        wait_for(lambda: typing.poll() is not None, "the typing done")

    def send_as(self, email, password, last_text, text):
        """`text` sent by another account, in its conversation whose last
        message is `last_text`, through the stand-in's API."""
        opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))

        def call(method, path, body=None):
            data = json.dumps(body).encode() if body is not None else None
            request = urllib.request.Request(self.base + path, data=data, method=method,
                                             headers={"Content-Type": "application/json"})
            with opener.open(request, timeout=10) as answer:
                return json.loads(answer.read() or b"{}")

        call("POST", "api/auth/login", {"username": email, "password": password})
        found = call("GET", "api/chat/conversations")
        conversations = (found.get("data") or found).get("conversations", [])
        ids = [c["id"] for c in conversations if (c.get("last_message") or {}).get("text") == last_text]
        if not ids:
            raise AssertionError("no conversation of " + email + " ends with " + last_text)
        call("POST", f"api/chat/conversations/{ids[0]}/messages", {"text": text})

    def added_since(self, before, role):
        """An element of the role whose arrival was told since `before` events."""
        for e in self.events.of("object:children-changed:add", before):
            try:
                if isinstance(e.any_data, Atspi.Accessible) and role_of(e.any_data) == role:
                    return e.any_data
            except GLib.Error:
                pass  # added and gone again since (a loading state): not what is looked for
        return None

    def close(self):
        if self.app:
            if self.app.poll() is not None:
                fail(f"the program ended ({self.app.returncode}): " +
                     open(os.path.join(self.home, "program.log")).read()[-2000:])
            else:
                # Asked to end, it closes its window and quits cleanly: what the
                # sanitizers find on the way out (leaks at exit) fails the run.
                self.app.terminate()
                try:
                    if self.app.wait(WAIT) != 0:
                        fail(f"the program quit with {self.app.returncode}: " + self.exit_report())
                except subprocess.TimeoutExpired:
                    self.app.kill()
                    fail("the program did not quit when asked")
        self.server.terminate()
        self.server.wait(5)
        self.display.terminate()
        self.display.wait(5)
        shutil.rmtree(self.home, ignore_errors=True)


def sign_in_home_a_sheet_and_the_form(s):
    frame, events = s.frame, s.events
    note('# Welcome:')
    # Welcome: its buttons and logo by role and name.
    log_in = wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Log in"), "Welcome's Log in button")
    for role, name in [(Atspi.Role.PUSH_BUTTON, "Create account"), (Atspi.Role.PUSH_BUTTON, "Post a task"),
                       (Atspi.Role.IMAGE, "Tundo logo")]:
        if not find(frame, role, name):
            fail(f"Welcome has no {Atspi.Role(role).value_nick} \"{name}\"")
    check_names(frame, "Welcome")

    note('# Pressed through')
    # Pressed through its action: the login form.
    if Atspi.Action.get_action_name(log_in, 0) != "press":
        fail("a button's action is " + Atspi.Action.get_action_name(log_in, 0))
    log_in.do_action(0)
    username = wait_for(lambda: find(frame, Atspi.Role.ENTRY, "Username"), "the login form's username field")
    password = wait_for(lambda: find(frame, Atspi.Role.PASSWORD_TEXT, "Password"), "the password field")
    if not find(frame, Atspi.Role.HEADING, "Log in"):
        fail("the login form has no heading \"Log in\"")
    if find(frame, Atspi.Role.PUSH_BUTTON, "Post a task"):
        fail("Welcome is still listed under the login form")
    check_names(frame, "the login form")
    # What pressing a button brings about where the reader is (the form's
    # error line) is announced.
    before = events.mark()
    find(frame, Atspi.Role.PUSH_BUTTON, "Log in").do_action(0)
    wait_for(lambda: "Username and password required" in events.announced(before), "the form's error line announced")

    note('# Typed with')
    # Typed with the keyboard into the field the reader focused.
    def type_into(field, text):
        field.grab_focus()
        wait_for(lambda: field.get_state_set().contains(Atspi.StateType.FOCUSED), field.get_name() + " focused")
        s.type(text)

    # A reader's key listener hears the keys first; the "#" it takes never
    # reaches the field.
    keys = Keys(take={"#"})
    type_into(username, "paula#@tundo.test")
    typed = lambda: "".join(e.any_data for e in events.of("object:text-changed:insert") if e.source == username)
    wait_for(lambda: typed() == "paula@tundo.test", "the typing seen as text-changed events")
    keys.close()
    if keys.typed() != "paula#@tundo.test":
        fail("the key listener heard " + repr(keys.typed()))
    # (Told after the text it follows, so perhaps not heard yet.)
    wait_for(lambda: any(e.source == username and e.detail1 == len("paula@tundo.test") for e in events.of("object:text-caret-moved")),
             "the caret's moves as the field was typed into told")
    if username.get_text(0, -1) != "paula@tundo.test":
        fail("the field's text reads " + username.get_text(0, -1))
    if username.get_caret_offset() != len("paula@tundo.test"):
        fail("the caret is not after the typing")
    focused = [e.source for e in events.of("object:state-changed:focused") if e.detail1 == 1]
    if username not in focused:
        fail("no focus event for the username field")

    note('type_into(password')
    type_into(password, "poster-pass-1")
    wait_for(lambda: password.get_character_count() == len("poster-pass-1"), "the password typed")
    if "poster" in password.get_text(0, -1) or any("poster" in e.any_data for e in events.of("object:text-changed")):
        fail("the password field gives its text away")
    # The show-password button is a toggle that says whether it is pressed.
    reveal = find(frame, Atspi.Role.TOGGLE_BUTTON, "Show password")
    if not reveal or reveal.get_state_set().contains(Atspi.StateType.PRESSED):
        fail("the show-password button is no toggle button, not pressed")
    else:
        reveal.do_action(0)
        wait_for(lambda: (lambda b: b and b.get_state_set().contains(Atspi.StateType.PRESSED))(
            find(frame, Atspi.Role.TOGGLE_BUTTON, "Hide password")), "the toggle pressed, the password shown")
        find(frame, Atspi.Role.TOGGLE_BUTTON, "Hide password").do_action(0)
        wait_for(lambda: find(frame, Atspi.Role.TOGGLE_BUTTON, "Show password"), "the password hidden again")
        password = wait_for(lambda: find(frame, Atspi.Role.PASSWORD_TEXT, "Password"), "the password field again")

    note('# Signing in')
    # Signing in: the form's button, and the notification question as an alert.
    before = events.mark()
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Log in"), "the form's Log in button").do_action(0)
    alert = wait_for(lambda: s.added_since(before, Atspi.Role.ALERT), "an alert's arrival told")
    if alert.get_name() != "Allow notifications?":
        fail("the alert is named " + alert.get_name())
    # Told as it opens, its title first, and focused on its default button.
    wait_for(lambda: any(a.startswith("Allow notifications?, ") for a in events.announced(before)), "the alert announced")
    wait_for(lambda: any(e.detail1 == 1 and name_of(e.source) == "Allow" for e in events.of("object:state-changed:focused", before)),
             "the alert's default button focused")
    if not alert.get_description():
        fail("the alert's message is not its description")
    deny = find(alert, Atspi.Role.PUSH_BUTTON, "Don't Allow")
    if not deny or not find(alert, Atspi.Role.PUSH_BUTTON, "Allow"):
        fail("the alert does not list its buttons")
    if find(frame, Atspi.Role.PUSH_BUTTON, "Menu"):
        fail("the screen under the alert is listed")
    deny.do_action(0)

    note('# Home.')
    # Home.
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Menu"), "Home's Menu button")
    pump(1)
    check_names(frame, "Home")

    note('# The main menu')
    # The main menu: the screen under it and its scrim are out of the
    # reader's reach, the focus goes into it, Escape closes it.
    before = events.mark()
    find(frame, Atspi.Role.PUSH_BUTTON, "Menu").do_action(0)
    wait_for(lambda: find(frame, Atspi.Role.HEADING, "NEED HELP"), "the main menu's group headings")
    # A menu, its groups named by their headings, its links its items.
    menu = find(frame, Atspi.Role.MENU, "Menu")
    group = menu and find(menu, Atspi.Role.PANEL, "Need Help")
    if not group or not find(group, Atspi.Role.MENU_ITEM, "My Tasks"):
        fail("the main menu is no menu with its groups and items")
    if shown(find(frame, Atspi.Role.PUSH_BUTTON, "Open assistant")):
        fail("Home is listed under the open menu")
    check_names(frame, "the main menu")
    focused = wait_for(lambda: [e.source for e in events.of("object:state-changed:focused", before) if e.detail1 == 1],
                       "the focus moved into the menu")
    if any(name_of(f) == "Menu" for f in focused):
        fail("the focus stayed on the Menu button")
    s.key("Escape")
    wait_for(lambda: shown(find(frame, Atspi.Role.PUSH_BUTTON, "Open assistant")), "Home again after Escape")

    note('# The assistant')
    # The assistant's sheet: the focus stays in it, what is under it is out of reach.
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Open assistant"), "the assistant's button").do_action(0)
    sheet = wait_for(lambda: find(frame, Atspi.Role.DIALOG), "the assistant's sheet")
    if not sheet.get_state_set().contains(Atspi.StateType.MODAL):
        fail("the sheet is not modal")
    if shown(find(frame, Atspi.Role.PUSH_BUTTON, "Menu")):
        fail("Home is listed under the sheet")
    check_names(sheet, "the assistant's sheet")
    # Its tabs are page tabs in a tab list, the chosen one selected.
    tabs = find(sheet, Atspi.Role.PAGE_TAB_LIST)
    chosen = [t.get_name() for t in walk(tabs) if t.get_role() == Atspi.Role.PAGE_TAB
              and t.get_state_set().contains(Atspi.StateType.SELECTED)] if tabs else []
    if len(chosen) != 1:
        fail(f"the assistant's tabs are no tab list with one selected tab: {chosen}")
    focus_events = events.mark()
    for _ in range(6):
        s.key("Tab")
        pump(0.2)
    for e in events.of("object:state-changed:focused", focus_events):
        if e.detail1 == 1 and not inside(e.source, sheet):
            fail(f"Tab left the sheet for {e.source.get_role_name()} \"{e.source.get_name()}\"")
    s.key("Escape")
    wait_for(lambda: find(frame, Atspi.Role.DIALOG) is None, "the sheet closed with Escape")

    note('# The posting form')
    # The posting form, filled in through the reader's own editing.
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Post a task"), "Home's Post a task button").do_action(0)
    title = wait_for(lambda: find(frame, Atspi.Role.ENTRY, "Title"), "the posting form's title field")
    pump(1)
    check_names(frame, "the posting form")
    title.set_text_contents("Fix the garden fence")
    wait_for(lambda: title.get_text(0, -1) == "Fix the garden fence", "the title set through the reader")
    title.insert_text(len("Fix the"), " old", len(" old"))
    wait_for(lambda: title.get_text(0, -1) == "Fix the old garden fence", "a word inserted through the reader")
    # The categories the title suggests arrive after a pause in the typing,
    # each a button.
    wait_for(lambda: find(frame, Atspi.Role.LABEL, "Suggested"), "the suggested categories")
    chips = [b.get_name() for b in walk(frame) if b.get_role() == Atspi.Role.PUSH_BUTTON and b.get_name() in ("Handyman", "Yard Work")]
    if not chips:
        fail("the suggested categories are not read as buttons")
    # The task's description is read by the lines the field shows.
    description = wait_for(lambda: find_where(frame, Atspi.Role.ENTRY, lambda a: a.get_state_set().contains(Atspi.StateType.MULTI_LINE)),
                           "the posting form's description field")
    read_by_lines(description, ["Two of us need to carry a heavy couch up to the third floor. ",
                                "The stairs are narrow and turn twice, so the legs come off first.\n", "It should take about an hour."],
                  "the task's description")


def sign_in(s):
    """Signed in through the reader's own editing, the notification question declined."""
    frame = s.frame
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Log in"), "Welcome's Log in button").do_action(0)
    wait_for(lambda: find(frame, Atspi.Role.ENTRY, "Username"), "the username field").set_text_contents("paula@tundo.test")
    password = wait_for(lambda: find(frame, Atspi.Role.PASSWORD_TEXT, "Password"), "the password field")
    password.set_text_contents("poster-pass-1")
    wait_for(lambda: password.get_character_count() == len("poster-pass-1"), "the password set")
    before = s.events.mark()
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Log in"), "the form's Log in button").do_action(0)
    alert = wait_for(lambda: s.added_since(before, Atspi.Role.ALERT), "the notification question")
    find(alert, Atspi.Role.PUSH_BUTTON, "Don't Allow").do_action(0)
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Menu"), "Home's Menu button")


def find_where(root, role, test):
    for a in walk(root):
        try:
            if a.get_role() == role and test(a):
                return a
        except GLib.Error:
            pass
    return None


def texts(root, role=Atspi.Role.LABEL):
    out = []
    for a in walk(root):
        try:
            if a.get_role() == role:
                out.append(a.get_name())
        except GLib.Error:
            pass
    return out


def read_by_lines(field, sentences, what):
    """A multi-line field given the text of `sentences` through the reader and
    read as its say all and review keys read it: its text, the caret where
    the reader puts it, its sentences, and its lines as shown (wrapped at its
    width, each under the one before), one after the other through the whole
    text."""
    text = "".join(sentences)
    field.set_text_contents(text)
    wait_for(lambda: field.get_text(0, -1) == text, what + "'s text set through the reader")
    if field.get_character_count() != len(text):
        fail(f"{what} counts {field.get_character_count()} characters, not {len(text)}")
    field.set_caret_offset(0)
    wait_for(lambda: field.get_caret_offset() == 0, what + "'s caret put at its start")
    # By sentences, as say all reads them by default.
    read, offset = [], 0
    while offset < len(text):
        sentence = field.get_string_at_offset(offset, Atspi.TextGranularity.SENTENCE)
        old = Atspi.Text.get_text_at_offset(field, offset, Atspi.TextBoundaryType.SENTENCE_START)
        if (old.content, old.start_offset, old.end_offset) != (sentence.content, sentence.start_offset, sentence.end_offset):
            fail(f"{what}: the sentence at {offset} reads {sentence.content!r} by granularity, {old.content!r} by boundary")
        read.append(sentence.content)
        if sentence.end_offset <= offset:
            break
        offset = sentence.end_offset
    if read != sentences:
        fail(f"{what}'s sentences read {read}")
    lines, offset = [], 0
    while offset < len(text):
        line = field.get_string_at_offset(offset, Atspi.TextGranularity.LINE)
        got = (line.content, line.start_offset, line.end_offset)
        # The older call a reader's say all makes, by line starts.
        old = Atspi.Text.get_text_at_offset(field, offset, Atspi.TextBoundaryType.LINE_START)
        if (old.content, old.start_offset, old.end_offset) != got:
            fail(f"{what}: the line at {offset} reads {got} by granularity, {(old.content, old.start_offset, old.end_offset)} by boundary")
        if line.start_offset != offset or line.end_offset <= offset or line.content != text[offset:line.end_offset]:
            raise AssertionError(f"{what}: the line at {offset} reads {got}")
        lines.append(line.content)
        offset = line.end_offset
    if len(lines) <= text.count("\n") + 1:
        fail(f"{what}'s lines are not wrapped as shown: {lines}")
    for line in lines[:-1]:
        if line[-1] not in " \n":
            fail(f"{what} breaks a line inside a word: {line!r}")
    starts = [sum(map(len, lines[:k])) for k in range(len(lines))]
    tops = [field.get_character_extents(at, Atspi.CoordType.WINDOW).y for at in starts]
    if any(b <= a for a, b in zip(tops, tops[1:])):
        fail(f"{what}'s lines do not sit one under the other: {tops}")
    # With the caret inside its second line, the line at the caret is that one.
    field.set_caret_offset(starts[1] + 2)
    wait_for(lambda: field.get_caret_offset() == starts[1] + 2, what + "'s caret put in its second line")
    if field.get_string_at_offset(field.get_caret_offset(), Atspi.TextGranularity.LINE).content != lines[1]:
        fail(f"{what}: the line at the caret is not its second line")
    note(f"{what} read by its lines: {lines}")
    return lines


def a_task_detail_and_a_chat(s):
    frame, events = s.frame, s.events
    sign_in(s)

    note('# A task detail')
    # One of Home's own tasks, opened through its row's action: the title is
    # the screen's heading, the owner's buttons are read and pressed.
    task = "Help move a couch upstairs"
    row = wait_for(lambda: find_where(frame, Atspi.Role.PUSH_BUTTON, lambda a: task in a.get_name() and shown(a)),
                   "Home's row of the task")
    before = events.mark()
    row.do_action(0)
    wait_for(lambda: find(frame, Atspi.Role.HEADING, task), "the task's title as the screen's heading")
    # The new screen told by its title, and the focus on its first control.
    wait_for(lambda: "Task" in events.announced(before), "the new screen announced by its title")
    wait_for(lambda: any(e.detail1 == 1 and name_of(e.source) == "Back" for e in events.of("object:state-changed:focused", before)),
             "the focus on the new screen's back button")
    pump(1)
    check_names(frame, "the task detail")
    if find(frame, Atspi.Role.PUSH_BUTTON, "My tasks"):
        fail("Home is still listed under the task detail")
    buttons = {}
    for name in ["Back", "Edit task", "View offers", "Close task"]:
        b = find(frame, Atspi.Role.PUSH_BUTTON, name)
        if not b:
            fail(f"the task detail has no button \"{name}\"")
        elif Atspi.Action.get_n_actions(b) < 1 or Atspi.Action.get_action_name(b, 0) != "press":
            fail(f"\"{name}\" cannot be pressed")
        buttons[name] = b
    if "Moving" not in texts(frame) or "$60 USD" not in texts(frame):
        fail("the task's category and pay are not read: " + ", ".join(texts(frame)))
    before = events.mark()
    buttons["Close task"].do_action(0)
    alert = wait_for(lambda: s.added_since(before, Atspi.Role.ALERT), "the task closed, told as an alert")
    if (alert.get_name(), alert.get_description()) != ("Success", "Task closed."):
        fail(f"the alert reads \"{alert.get_name()}\", \"{alert.get_description()}\"")
    ok = find(alert, Atspi.Role.PUSH_BUTTON, "OK")
    wait_for(lambda: any(e.source == ok and e.detail1 == 1 for e in events.of("object:state-changed:focused", before)),
             "the alert's button focused")
    s.key("Return")
    wait_for(lambda: find(frame, Atspi.Role.ALERT) is None, "the alert answered with Return")
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Close task") is None, "the closed task without its Close button")
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Back"), "the Back button").do_action(0)
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "My tasks"), "Home again")

    note('# A chat')
    # A conversation in the assistant's Chats: its messages are read, the
    # composer follows typing and the send button's action sends.
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Open assistant"), "the assistant's button").do_action(0)
    sheet = wait_for(lambda: find(frame, Atspi.Role.DIALOG), "the assistant's sheet")
    last = "I am here — starting now."
    wait_for(lambda: find_where(sheet, Atspi.Role.PUSH_BUTTON, lambda a: last in a.get_name()),
             "the conversation's row, read with its last message").do_action(0)
    wait_for(lambda: find(frame, Atspi.Role.HEADING, "Hector H."), "the thread headed by the other person")
    thread = find(frame, Atspi.Role.DIALOG)
    said = [("You", "Hi Hector, the faucet drips even when it is fully closed."),
            ("Hector H.", "Sounds like a worn cartridge. I will bring a couple of spares."), ("Hector H.", last)]
    months = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")

    def messages():
        # Each message read as its author, its text and its day and time.
        return [(who, text) for t in texts(thread) for who, text in said
                if t.startswith(f"{who}, {text}, ") and any(m in t[len(who) + len(text):] for m in months)]

    read = wait_for(lambda: messages() == said and texts(thread), "the messages read in order with their authors and days")
    # A message is a text a reader's say all and review read from its start.
    first = find_where(thread, Atspi.Role.LABEL, lambda a: a.get_name().startswith("You, " + said[0][1]))
    if (first.get_text(0, -1), first.get_caret_offset()) != (first.get_name(), 0):
        fail(f"a message's text reads {first.get_text(0, -1)!r}, the caret at {first.get_caret_offset()}")
    check_names(thread, "the chat")
    if not find(thread, Atspi.Role.PUSH_BUTTON, "Attach photo"):
        fail("the chat's photo button is not read as a button")
    composer = find(thread, Atspi.Role.ENTRY, "Message")
    send = find(thread, Atspi.Role.PUSH_BUTTON, "Send message")
    if not composer or not send:
        raise AssertionError("the chat has no composer or no send button: " + ", ".join(read))
    composer.grab_focus()
    wait_for(lambda: composer.get_state_set().contains(Atspi.StateType.FOCUSED), "the composer focused")
    # A long draft is read by the lines the composer shows.
    read_by_lines(composer, ["Running late: the bus broke down near the bridge, so I will walk the rest of the way "
                             "and call you as soon as I get close to your street.\n", "Sorry about this!"], "the composer")
    composer.set_text_contents("")
    wait_for(lambda: composer.get_character_count() == 0, "the draft cleared")
    typing = events.mark()
    message = "See you at nine"
    s.type(message)
    typed = lambda: "".join(e.any_data for e in events.of("object:text-changed:insert", typing) if e.source == composer)
    wait_for(lambda: typed() == message, "the typing in the composer seen as text-changed events")
    before = events.mark()
    send.do_action(0)
    wait_for(lambda: any(t.startswith("You, " + message + ", ") for t in texts(thread)), "the message sent and read in the thread")
    # (While it sends, the field is disabled and not editable: another object.)
    wait_for(lambda: find(thread, Atspi.Role.ENTRY, "Message").get_character_count() == 0, "the composer emptied")
    if not any(isinstance(e.any_data, Atspi.Accessible) and name_of(e.any_data).startswith("You, " + message)
               for e in events.of("object:children-changed:add", before)):
        fail("the sent message's arrival was not told")

    note('# A message arrives')
    # The other person writes: the reader is told who wrote what.
    before = events.mark()
    reply = "Running five minutes late."
    s.send_as("hector@tundo.test", "helper-pass-1", message, reply)
    announced = wait_for(lambda: events.announced(before), "the arrival announced")
    if "Message from Hector H.: " + reply not in announced:
        fail("the arrival was announced as " + ", ".join(announced))
    # A reader speaks a notification as it shows.
    if not any(e.detail1 == 1 and role_of(e.source) == Atspi.Role.NOTIFICATION for e in events.of("object:state-changed:showing", before)):
        fail("the announcement never showed")


def on_the_bus(s):
    desktop = Atspi.get_desktop(0)
    return any(a is not None and a.get_process_id() == s.app.pid
               for a in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count())))


def turned_on_after_the_start(s):
    """Before the program is looked for: shown, it keeps off the bus and
    without its bridge while accessibility is off; then turned on, as Orca
    does as it starts."""
    frames = os.path.join(s.home, "frames.log")
    wait_for(lambda: os.path.exists(frames) and "presented at" in open(frames).read(), "the program's first frame")
    # Longer than a bridge takes to start after the first frame (some tens
    # of milliseconds).
    pump(2)
    if on_the_bus(s):
        fail("the program is on the accessibility bus while accessibility is off")
    with open(f"/proc/{s.app.pid}/maps") as maps:
        if "tundo-accessibility.so" in maps.read():
            fail("the program loaded its accessibility bridge while accessibility is off")
    turn_on(s.session, "ScreenReaderEnabled")


def turn_on(session, status):
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", status, GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)


def welcome_read(s):
    frame = s.frame
    wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Log in"), "Welcome's Log in button")
    check_names(frame, "Welcome")


PARTS = {"sign-in": sign_in_home_a_sheet_and_the_form, "task-and-chat": a_task_detail_and_a_chat,
         "turned-on-later": welcome_read, "on-before-start": welcome_read}


def main():
    program, source = sys.argv[1], sys.argv[2]
    name = sys.argv[3] if len(sys.argv) > 3 else "sign-in"
    part = PARTS[name]
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("skipped: no Xvfb or no xdotool")
        return SKIP
    later = name in ("turned-on-later", "on-before-start")
    bus = desktop_session() if later else accessibility_bus()
    if not bus:
        print("skipped: no dbus-daemon or no at-spi2-core")
        return SKIP
    if later:
        session_address, address, session, runtime, processes = bus[0], bus[1], bus[2], bus[3], bus[4:]
    else:
        address, processes = bus[0], bus[1:]
    # This client on it too, once its registry answers.
    os.environ["AT_SPI_BUS_ADDRESS"] = address
    Atspi.init()
    s = Session(program, source, address)
    if later:
        s.session_bus, s.session = session_address, session
        if name == "turned-on-later":
            s.before_found = turned_on_after_the_start
        else:
            # On already (another program, or a reader running before it).
            turn_on(session, "IsEnabled")
    try:
        wait_for(lambda: Atspi.get_desktop(0).get_child_count() >= 0, "the accessibility bus's registry")
        s.start()
        part(s)
    except (AssertionError, GLib.Error) as error:
        fail(str(error))
    finally:
        s.close()
        for p in processes:
            p.terminate()
            p.wait(5)
        if later:
            shutil.rmtree(runtime, ignore_errors=True)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
