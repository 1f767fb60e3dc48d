#!/usr/bin/python3
"""The real program read and operated by an AT-SPI client (libatspi), as a
screen reader does it, against the stand-in server under the test session's
accessibility bus (scripts/ctest-session starts it), on a display of its own.

Welcome and the login form are read (roles and names), the e-mail and
password are typed with the keyboard and followed as text-changed events,
the form's button is pressed through its action, the notification question
that follows is seen arriving as an alert, Home is read, the assistant's
sheet keeps the focus and hides the screen under it, and the posting form
is read and filled in through the reader's own text editing. Any screen
that lists a button, link, control or image without a name fails.

Usage: screen_reader_test.py PROGRAM SOURCE_DIR   (exit 77: skipped)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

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


def shown(node):
    return node is not None and node.get_state_set().contains(Atspi.StateType.SHOWING)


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

    def of(self, prefix):
        out = []
        for e in self.seen:
            try:
                if e.type.startswith(prefix) and e.source.get_process_id() == self.pid:
                    out.append(e)
            except GLib.Error:
                pass
        return out


def accessibility_bus():
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        owned = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                                  GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"),
                                  Gio.DBusCallFlags.NO_AUTO_START, 2000, None)
        if not owned.unpack()[0]:
            return None
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
        return reply.unpack()[0]
    except GLib.Error:
        return None


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, timeout=20)


def main():
    program, source = sys.argv[1], sys.argv[2]
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("skipped: no Xvfb or no xdotool")
        return SKIP
    bus = accessibility_bus()
    if not bus:
        print("skipped: no accessibility bus (scripts/ctest-session starts one)")
        return SKIP
    Atspi.init()
    home = tempfile.mkdtemp(prefix="tundo-reader-")
    # A display of its own: the window tests click where windows open.
    read_end, write_end = os.pipe()
    display = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                "-extension", "GLX"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        os.environ["DISPLAY"] = ":" + f.readline().strip()
    server = subprocess.Popen(["node", os.path.join(source, "service/server.js"), "--port", "0", "--host", "127.0.0.1"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    app = None
    try:
        line = server.stdout.readline()
        if not line.startswith("listening on "):
            raise AssertionError("the stand-in did not start: " + line)
        base = line.split(" ", 2)[2].strip() + "/"
        env = dict(os.environ, TundoApiBaseURL=base, TundoWebBaseURL=base, TundoPaymentServiceURL=base + "payment-service/",
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_STATE_HOME=os.path.join(home, "state"), XDG_DATA_HOME=os.path.join(home, "data"),
                   LANG="en_US.UTF-8", LANGUAGE="en_US",
                   # The accessibility bus by its address, and no session bus: the
                   # program keeps its sign-in in memory, apart from other tests'.
                   AT_SPI_BUS_ADDRESS=bus, DBUS_SESSION_BUS_ADDRESS="disabled:")
        log = open(os.path.join(home, "program.log"), "w")
        app = subprocess.Popen([program], env=env, stdout=log, stderr=log)
        events = Events(app.pid, "object:text-changed:insert", "object:children-changed:add", "object:state-changed:focused")

        desktop = Atspi.get_desktop(0)

        def the_app():
            for i in range(desktop.get_child_count()):
                a = desktop.get_child_at_index(i)
                if a is not None and a.get_process_id() == app.pid:
                    return a
            return None

        note('tundo = wait_for(')
        tundo = wait_for(the_app, "the program on the accessibility bus")
        frame = wait_for(lambda: find(tundo, Atspi.Role.FRAME), "its window")
        window = run("xdotool", "search", "--sync", "--all", "--onlyvisible", "--pid", str(app.pid), "--name", "^Tundo").stdout.split()[0]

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

        note('# Typed with')
        # Typed with the keyboard into the field the reader focused.
        def type_into(field, text):
            field.grab_focus()
            wait_for(lambda: field.get_state_set().contains(Atspi.StateType.FOCUSED), field.get_name() + " focused")
            run("xdotool", "type", "--window", window, "--delay", "20", text)

        type_into(username, "paula@tundo.test")
        typed = lambda: "".join(e.any_data for e in events.of("object:text-changed:insert") if e.source == username)
        wait_for(lambda: typed() == "paula@tundo.test", "the typing seen as text-changed events")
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

        note('# Signing in')
        # Signing in: the form's button, and the notification question as an alert.
        before = len(events.of("object:children-changed:add"))
        wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Log in"), "the form's Log in button").do_action(0)

        def alert_added():
            for e in events.of("object:children-changed:add")[before:]:
                if isinstance(e.any_data, Atspi.Accessible) and e.any_data.get_role() == Atspi.Role.ALERT:
                    return e.any_data
            return None

        alert = wait_for(alert_added, "an alert's arrival told")
        if alert.get_name() != "Allow notifications?":
            fail("the alert is named " + alert.get_name())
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
        menu = wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Menu"), "Home's Menu button")
        pump(1)
        check_names(frame, "Home")

        note('# The assistant')
        # The assistant's sheet: the focus stays in it, what is under it is out of reach.
        wait_for(lambda: find(frame, Atspi.Role.PUSH_BUTTON, "Open assistant"), "the assistant's button").do_action(0)
        sheet = wait_for(lambda: find(frame, Atspi.Role.DIALOG), "the assistant's sheet")
        if not sheet.get_state_set().contains(Atspi.StateType.MODAL):
            fail("the sheet is not modal")
        if shown(find(frame, Atspi.Role.PUSH_BUTTON, "Menu")):
            fail("Home is listed under the sheet")
        check_names(sheet, "the assistant's sheet")
        focus_events = len(events.of("object:state-changed:focused"))
        for _ in range(6):
            run("xdotool", "key", "--window", window, "Tab")
            pump(0.2)
        for e in events.of("object:state-changed:focused")[focus_events:]:
            if e.detail1 == 1 and not inside(e.source, sheet):
                fail(f"Tab left the sheet for {e.source.get_role_name()} \"{e.source.get_name()}\"")
        run("xdotool", "key", "--window", window, "Escape")
        wait_for(lambda: find(frame, Atspi.Role.DIALOG) is None, "the sheet closed with Escape")
        del menu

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
    except (AssertionError, GLib.Error) as error:
        fail(str(error))
    finally:
        if app:
            if app.poll() is not None:
                fail(f"the program ended ({app.returncode}): " + open(os.path.join(home, "program.log")).read()[-2000:])
            app.terminate()
            try:
                app.wait(5)
            except subprocess.TimeoutExpired:
                app.kill()
        server.terminate()
        server.wait(5)
        display.terminate()
        display.wait(5)
        shutil.rmtree(home, ignore_errors=True)
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
