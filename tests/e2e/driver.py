"""Drives the installed program from outside, on an X server of its own, as a user would.

The program is started with PESALIBRO_GEOMETRIA naming a file, where it keeps a JSON description of
its visible windows: caption, X window, place on screen, whether the window is exposed and active,
and each named control with its place, its text and its current row. Everything here waits on that
description or on the X server (a window mapped, the screen still, a file complete), never for a
fixed time, and clicks controls at the places the program reports for them.

    import driver
    procs = driver.Processes()
    display = driver.start_xvfb(procs, "1280x1024")
    ui = driver.Driver.start(procs, exe, display, work)
    login = ui.wait_window(r"^ Pesalibro - ")
    ui.type("password"); ui.key("Return")

Needs Xvfb, xdotool and ImageMagick (import); the standard library only.
"""

import ctypes
import json
import os
import re
import signal
import subprocess
import time

WAIT = 20     # seconds for any awaited condition
POLL = 0.02   # seconds between two looks at the program's description


class Failed(Exception):
    """A condition that did not come true, or a tool that failed; the message says which."""


def check(condition, message):
    if not condition:
        raise Failed(message)


# ---------------------------------------------------------------------------------------------
# Processes: everything started here dies with the script, even when it is killed outright.

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    os.setpgrp()


class Processes:
    def __init__(self):
        self.started = []

    def start(self, args, **kw):
        p = subprocess.Popen(args, preexec_fn=_die_with_parent, **kw)
        self.started.append(p)
        return p

    def stop_all(self):
        for p in reversed(self.started):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    try:
                        os.killpg(p.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                    p.wait(timeout=5)


def install(cmake, build, folder):
    """Installs the build into a program folder, as a user's copy of the program."""
    r = subprocess.run((cmake, "--install", build, "--prefix", folder), capture_output=True, text=True,
                       timeout=120)
    check(r.returncode == 0, "cmake --install failed:\n" + r.stdout + r.stderr)
    exe = os.path.join(folder, "pesalibro")
    check(os.access(exe, os.X_OK), "no executable in the installed program folder")
    return exe


def start_xvfb(procs, size):
    """A bare X server (no window manager) of the given size, "WIDTHxHEIGHT"; returns its display."""
    read_fd, write_fd = os.pipe()
    xvfb = procs.start(("Xvfb", "-displayfd", str(write_fd), "-screen", "0", size + "x24",
                        "-nolisten", "tcp", "-noreset", "-s", "0"),
                       pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    check(number.isdigit() and xvfb.poll() is None, "Xvfb did not start")
    return ":" + number


def wait_for(condition, what, timeout=WAIT, alive=None):
    """Polls condition() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        if alive is not None:
            check(alive(), "the program ended while waiting for %s" % what)
        value = condition()
        if value:
            return value
        check(time.monotonic() < deadline, "%s: not within %d s" % (what, timeout))
        time.sleep(POLL)


def wait_for_file(path, test, what, timeout=WAIT):
    """Waits until the file exists and test(its bytes) holds."""
    def ready():
        try:
            with open(path, "rb") as f:
                return test(f.read())
        except OSError:
            return False
    wait_for(ready, what, timeout)


# ---------------------------------------------------------------------------------------------
# The program's windows, as it describes them.

class Window:
    """One visible top-level window of the program at the moment it was described."""

    def __init__(self, data):
        self.data = data
        self.id = data["id"]
        self.title = data["titolo"]
        self.name = data["nome"]
        self.rect = tuple(data["rettangolo"])
        self.controls = {}
        for c in data["controlli"]:
            self.controls.setdefault(c["nome"], c)

    def control(self, name):
        check(name in self.controls, "%r has no visible control %r" % (self.title, name))
        return self.controls[name]

    def text(self, name):
        return self.control(name).get("testo")

    def texts(self):
        """The texts of every named field and label, for comparing what two moments showed."""
        return {n: c["testo"] for n, c in self.controls.items() if "testo" in c}

    def __repr__(self):
        return "<window %s %r>" % (self.id, self.title)


class Driver:
    def __init__(self, display, program, geometry_file, shots_dir=None):
        self.env = dict(os.environ, DISPLAY=display)
        self.program = program
        self.geometry_file = geometry_file
        self.shots_dir = shots_dir
        self.shot_number = 0

    @classmethod
    def start(cls, procs, exe, display, work, shots_dir=None, log=None, extra_env=None):
        """Starts the program in the folder work (its home and runtime folders made there)."""
        home = os.path.join(work, "home")
        runtime = os.path.join(work, "runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        geometry_file = os.path.join(work, "geometria.json")
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_", "ASAN", "UBSAN"))}
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home, XDG_RUNTIME_DIR=runtime,
                   LC_ALL="C.UTF-8", QT_LOGGING_RULES="*.debug=false", PESALIBRO_GEOMETRIA=geometry_file)
        env.update(extra_env or {})
        out = dict(stdout=log, stderr=subprocess.STDOUT) if log else {}
        program = procs.start((exe,), cwd=work, env=env, **out)
        return cls(display, program, geometry_file, shots_dir)

    # The program's description of itself.

    def alive(self):
        return self.program.poll() is None

    def describe(self):
        """The program's latest description; None before it wrote one."""
        try:
            with open(self.geometry_file, "rb") as f:
                return json.loads(f.read().decode("utf-8"))
        except (OSError, ValueError):
            return None

    def windows(self):
        d = self.describe()
        return [Window(w) for w in d["finestre"]] if d else []

    def window(self, window_id):
        """The window as described now; None once it is gone."""
        for w in self.windows():
            if w.id == window_id:
                return w
        return None

    def find(self, caption):
        return [w for w in self.windows() if re.search(caption, w.title)]

    def wait(self, condition, what, timeout=WAIT):
        return wait_for(condition, what, timeout, alive=self.alive)

    # The X side.

    def run(self, *args, check_rc=True):
        r = subprocess.run(tuple(str(a) for a in args), env=self.env, capture_output=True, timeout=60)
        if check_rc and r.returncode != 0:
            raise Failed("%s failed: %s" % (" ".join(map(str, args)),
                                            r.stderr.decode("utf-8", "replace").strip()))
        return r.stdout

    def xdotool(self, *args, check_rc=True):
        return self.run("xdotool", *args, check_rc=check_rc).decode("utf-8", "replace")

    def mapped(self):
        """The X windows the server shows now."""
        return {int(w) for w in self.xdotool("search", "--onlyvisible", "--name", ".", check_rc=False).split()}

    # Windows coming and going.

    def wait_window(self, caption, what=None, exclude=()):
        """A window whose caption matches, painted and on screen; the newest if there are several."""
        what = what or "a window with the caption %r" % caption

        def shown():
            found = [w for w in self.find(caption) if w.id not in exclude and w.data["esposta"]]
            return found and found[-1].id in self.mapped() and found[-1]
        return self.wait(shown, what)

    def wait_gone(self, window, what=None):
        what = what or "%r to close" % window.title

        def gone():
            return not self.alive() or (self.window(window.id) is None and window.id not in self.mapped())
        wait_for(gone, what)

    def wait_control(self, window, name, test, what):
        """Waits until test(control) holds for a named control of a window; returns the window."""
        def holds():
            w = self.window(window.id)
            check(w is not None, "%r closed while waiting for %s" % (window.title, what))
            return w if name in w.controls and test(w.controls[name]) else None
        return self.wait(holds, what)

    def wait_text(self, window, name, text, what=None):
        return self.wait_control(window, name, lambda c: c.get("testo") == text,
                                 what or "%s to read %r" % (name, text))

    def wait_focus(self, window, name):
        def focused():
            w = self.window(window.id)
            return w is not None and w.data["attiva"] and w.data["fuoco"] == name
        self.wait(focused, "the keyboard focus on %s in %r" % (name, window.title))

    def activate(self, window):
        """Gives the window the keyboard, as clicking its caption would."""
        self.xdotool("windowfocus", "--sync", window.id, check_rc=False)

        def active():
            w = self.window(window.id)
            return w is not None and w.data["attiva"]
        self.wait(active, "%r to become the active window" % window.title)

    # Input.

    def point(self, window, name, at=None):
        """A point on screen inside a named control: its centre, or (dx, dy) from its corner."""
        x, y, w, h = self.window_now(window).control(name)["rettangolo"]
        dx, dy = at if at else (w // 2, h // 2)
        return x + dx, y + dy

    def window_now(self, window):
        w = self.window(window.id)
        check(w is not None, "%r is no longer on screen" % window.title)
        return w

    def click(self, window, name, at=None, repeat=1):
        """Clicks a named control and waits until its window has taken the click in (or has gone,
        or has handed the keyboard to a window the click opened)."""
        x, y = self.point(window, name, at)
        now = self.window_now(window)
        before, was_active = now.data["clic"], now.data["attiva"]
        self.xdotool("mousemove", "--sync", x, y)
        if repeat > 1:
            self.xdotool("click", "--repeat", repeat, "--delay", 120, 1)
        else:
            self.xdotool("click", 1)

        def taken_in():
            if not self.alive():
                return True  # the click ended the program; whoever clicked checks how it ended
            w = self.window(window.id)
            return w is None or w.data["clic"] >= before + repeat or (was_active and not w.data["attiva"])
        wait_for(taken_in, "%r to take in the click on %s" % (window.title, name))

    def type(self, text):
        self.xdotool("type", "--delay", 30, "--", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", 60, *keys)

    def fill(self, window, name, text):
        """Empties a field and types text into it, the way a user does: a click after the text,
        Backspace until it is empty, then the keys. Number fields let through only Backspace,
        Delete, the arrows and their own characters."""
        x, y, w, h = self.window_now(window).control(name)["rettangolo"]
        self.click(window, name, at=(w - 4, h // 2))
        self.wait_focus(window, name)
        old = self.window_now(window).text(name) or ""
        if old:
            self.xdotool("key", "--delay", 10, "--repeat", len(old) + 2, "--repeat-delay", 10, "BackSpace")
            self.wait_text(window, name, "", "%s to be emptied" % name)
        self.type(text)
        self.wait_control(window, name, lambda c: c.get("testo", "").lower() == text.lower(),
                          "%s to read %r after typing it" % (name, text))

    # Pictures of the screen.

    def shoot(self, name):
        """The whole screen now, numbered in the order taken (a record of the journey)."""
        self.shot_number += 1
        path = os.path.join(self.shots_dir, "%02d-%s.png" % (self.shot_number, name))
        self.run("import", "-window", "root", path, check_rc=False)
        return path

    def pointer_out_of_the_way(self, window, x=1, y=1):
        """Moves the pointer to (x, y) and waits until the window has taken it in: no control of
        the window is left looking hovered."""
        self.xdotool("mousemove", "--sync", x, y)
        wx, wy, ww, wh = window.rect
        inside = wx <= x < wx + ww and wy <= y < wy + wh

        def taken_in():
            w = self.window(window.id)
            if w is None:
                return True
            at = w.data["puntatore"]
            return at == [x, y] if inside else at is None
        self.wait(taken_in, "%r to see the pointer at %d,%d" % (window.title, x, y))

    def grab(self, target="root", region=None):
        """The pixels of a window (its X id) or of the root, or of a region of the root."""
        args = ["import", "-window", target]
        if region:
            x, y, w, h = region
            args += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
        return self.run(*args, "-depth", "8", "ppm:-")

    def still(self, target="root", region=None, what="the screen"):
        """The pixels once two looks in a row agree: whatever was still being drawn is done."""
        last = [None]

        def settled():
            now = self.grab(target, region)
            same = now == last[0]
            last[0] = now
            return now if same else None
        return self.wait(settled, "%s to stop changing" % what)

    def photo(self, path, window, whole_screen=False):
        """A picture of a window alone, or of the whole screen with the window on it, with the
        pointer out of the way and nothing left to draw."""
        self.pointer_out_of_the_way(window)
        target = "root" if whole_screen else str(window.id)
        pixels = self.still(target, what="the picture of %r" % window.title)
        r = subprocess.run(("convert", "ppm:-", path), input=pixels, capture_output=True, timeout=60)
        check(r.returncode == 0, "convert failed: %s" % r.stderr.decode("utf-8", "replace"))
        return path

    def grab_to(self, path, region):
        """A region of the screen saved as a picture, for comparing what two moments showed."""
        r = subprocess.run(("convert", "ppm:-", path), input=self.grab("root", region), capture_output=True,
                           timeout=60)
        check(r.returncode == 0, "convert failed: %s" % r.stderr.decode("utf-8", "replace"))
        return path


def differing_pixels(a, b):
    """How many pixels two pictures of the same size differ in (ImageMagick's compare)."""
    r = subprocess.run(("compare", "-metric", "AE", a, b, "null:"), capture_output=True, text=True, timeout=30)
    return int(float(r.stderr.split()[0]))
