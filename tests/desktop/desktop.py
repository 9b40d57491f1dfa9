"""A private desktop for driving vartypes as a person would.

Desktop() starts, each on a free display or bus of its own:
  Xvfb        the X server (display picked by Xvfb itself through -displayfd),
  dbus-daemon a session bus, on which the accessibility bus launcher is activated,
  openbox     the window manager that gives windows their frame, close button and Alt+F4.
Program() starts vartypes on that desktop, under the emulator that VARTYPES_EMULATOR names (the
command's words, e.g. "qemu-aarch64 -L /") for a cross build's program; its windows and controls
are found through the accessibility tree (AT-SPI), exactly as a screen reader sees them, and
driven with xdotool.

Every process started here, and everything they start in turn, ends when the Desktop is left,
also on failure: this process becomes a child subreaper, so orphans are re-parented to it and
found again at cleanup.

Every wait is bounded: wait_until() raises TimeoutError naming what it waited for.
"""

import ctypes
import os
import shlex
import shutil
import signal
import subprocess
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36

# Generous bounds: the suite also runs against a sanitizer build on a loaded CI machine.
START_TIMEOUT = 30.0
STEP_TIMEOUT = 10.0
# The command that runs the program: empty for the machine's own programs.
EMULATOR = shlex.split(os.environ.get("VARTYPES_EMULATOR", ""))


def wait_until(predicate, what, timeout=STEP_TIMEOUT, interval=0.05):
    """Polls predicate() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def settled(value, expected, timeout=STEP_TIMEOUT):
    """Polls value() until it equals expected, for what the window manager applies a moment
    after the window appears; returns the last value, which a test then asserts on."""
    try:
        wait_until(lambda: value() == expected, f"the value {expected}", timeout)
    except TimeoutError:
        pass
    return value()


def _children_of(pid):
    children = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                # The command name in parentheses may hold blanks: the parent id follows its ')'.
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            children.append(int(entry))
    return children


def _descendants_of(pid):
    found = []
    pending = _children_of(pid)
    while pending:
        child = pending.pop()
        found.append(child)
        pending.extend(_children_of(child))
    return found


def _end_descendants():
    """Ends every process below this one: politely first, then for good; reaps them all."""
    for sig, grace in ((signal.SIGTERM, 2.0), (signal.SIGKILL, 2.0)):
        victims = _descendants_of(os.getpid())
        if not victims:
            return
        for pid in victims:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline:
            try:
                while os.waitpid(-1, os.WNOHANG)[0] > 0:
                    pass
            except ChildProcessError:
                return
            if not _descendants_of(os.getpid()):
                return
            time.sleep(0.05)


def _read_line_from(fd, timeout, what):
    """Reads one line that a starting server writes to the pipe fd (its display or address)."""
    deadline = time.monotonic() + timeout
    data = b""
    os.set_blocking(fd, False)
    while not data.endswith(b"\n"):
        try:
            chunk = os.read(fd, 4096)
            if not chunk:
                raise RuntimeError(f"{what} ended before it was ready")
            data += chunk
        except BlockingIOError:
            if time.monotonic() > deadline:
                raise TimeoutError(f"timed out waiting for {what} to start")
            time.sleep(0.02)
    os.close(fd)
    return data.decode().strip()


# Makes a family the one that "sans-serif", and so the platform's default font, stands for.
FONTCONFIG_DEFAULT_FAMILY = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test qual="any" name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>{family}</string></edit>
  </match>
</fontconfig>
"""


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class Desktop:
    """An X server with a window manager and a session bus with accessibility, for one test run.

    font, as "Family" or "Family,points", is the desktop's default font: the family through a
    fontconfig file, and a size through the settings file of a KDE Plasma session, which Qt
    reads itself (without a size, Qt's own default size of a desktop without settings)."""

    WIDTH, HEIGHT = 1024, 768

    def __init__(self, font=None):
        self.font = font

    def __enter__(self):
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.home = tempfile.mkdtemp(prefix="vartypes-desktop-")
        self.servers = []
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _spawn(self, argv, log_name, pass_fds=()):
        with open(os.path.join(self.home, log_name), "wb") as log:
            server = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                      stderr=subprocess.STDOUT, pass_fds=pass_fds)
        self.servers.append(server)
        return server

    def _start(self):
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        for name in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        if self.font:
            self._set_default_font(*self.font.split(","))

        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     f"{self.WIDTH}x{self.HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
                    "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        self.env["DISPLAY"] = ":" + _read_line_from(read_end, START_TIMEOUT, "Xvfb")

        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     f"--print-address={write_end}"], "dbus.log", pass_fds=(write_end,))
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line_from(read_end, START_TIMEOUT,
                                                               "dbus-daemon")

        self._spawn(["openbox", "--sm-disable"], "openbox.log")
        wait_until(lambda: "window id" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                   "openbox to manage the screen", START_TIMEOUT)

        # The accessibility client library reads the bus address when it is first loaded.
        os.environ.update(self.env)
        import pyatspi
        # A program that is busy (laying out a pasted megabyte, or a sanitizer build on a loaded
        # machine) may take seconds to answer. The library's default of 0.8 s would turn that
        # into an error, or into an empty name or a missing child that reads as a wrong
        # window; a call waits for the answer instead, and every wait is still bounded.
        pyatspi.setTimeout(int(START_TIMEOUT * 1000), int(START_TIMEOUT * 1000))
        self.atspi = pyatspi

    def _set_default_font(self, family, points=None):
        fonts_conf = os.path.join(self.home, "fonts.conf")
        with open(fonts_conf, "w") as conf:
            conf.write(FONTCONFIG_DEFAULT_FAMILY.format(family=family))
        self.env["FONTCONFIG_FILE"] = fonts_conf
        if points:
            os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
            with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kdeglobals"), "w") as settings:
                settings.write(f"[General]\nfont={family},{points},-1,5,50,0,0,0,0,0\n")
            self.env.update(XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION="5")

    def __exit__(self, *exc):
        _end_descendants()
        for server in self.servers:
            server.poll()
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    # X11 helpers.

    def run(self, *argv, timeout=STEP_TIMEOUT, input=None):
        result = subprocess.run(argv, env=self.env, input=input, capture_output=True,
                                timeout=timeout)
        return result.stdout.decode(errors="replace")

    def send_to_window_manager(self, window, message, data):
        """Sends the root window a client message about window, as pagers and taskbars do."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            raise RuntimeError(f"cannot open the display {self.env['DISPLAY']}")
        try:
            event = _XEvent()
            event.xclient.type = 33  # ClientMessage
            event.xclient.send_event = 1
            event.xclient.display = display
            event.xclient.window = window
            event.xclient.message_type = x11.XInternAtom(display, message.encode(), 0)
            event.xclient.format = 32
            for index, value in enumerate(data):
                event.xclient.data[index] = value
            substructure_redirect_and_notify = (1 << 20) | (1 << 19)
            x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0,
                           substructure_redirect_and_notify, ctypes.byref(event))
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)

    def xprop_root(self, prop):
        return self.run("xprop", "-root", prop)

    def xdotool(self, *args):
        return self.run("xdotool", *args)

    def window_title(self, window):
        out = self.run("xprop", "-id", str(window), "_NET_WM_NAME")
        if "=" not in out:
            return None
        return out.split("=", 1)[1].strip().strip('"')

    def window_pid(self, window):
        out = self.run("xprop", "-id", str(window), "_NET_WM_PID")
        return int(out.split("=", 1)[1]) if "=" in out else None

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame that the window manager puts around it."""
        out = self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def framed(self, window):
        """The frame extents, once the window manager has framed the window."""
        return wait_until(lambda: self.frame_extents(window), f"a frame around window {window}")

    def click_at(self, x, y):
        # No --sync: xdotool would wait forever for a move when the pointer is already there.
        self.xdotool("mousemove", str(x), str(y), "sleep", "0.05", "click", "1")

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", "2", "--clearmodifiers", "--", text)

    def set_clipboard(self, data):
        # xclip stays behind to serve the selection; it is ended with the desktop.
        process = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], env=self.env,
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        process.stdin.write(data)
        process.stdin.close()
        process.wait(timeout=STEP_TIMEOUT)

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.run("import", "-window", "root", path, timeout=30)
        return path


class Program:
    """One run of vartypes on a Desktop, seen through its accessibility tree."""

    def __init__(self, desktop, path, log_path, arguments=()):
        self.desktop = desktop
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        os.makedirs(os.path.dirname(log_path), exist_ok=True)
        self._log = open(log_path, "ab")
        self.process = subprocess.Popen([*EMULATOR, path, *arguments], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        self.main_window = wait_until(lambda: self._managed_window("Form1"),
                                      "the window Form1 to be shown", START_TIMEOUT)
        self.application = wait_until(self._accessible_application,
                                      "the program on the accessibility bus", START_TIMEOUT)
        self.form = wait_until(lambda: self.top_level("Form1"),
                               "Form1 in the accessibility tree", START_TIMEOUT)

    def close(self):
        """Ends the run if it still goes on (a test that failed half-way)."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=STEP_TIMEOUT)
        self._log.close()

    def wait_for_exit(self, timeout=STEP_TIMEOUT):
        """The exit code, once the process has ended."""
        return self.process.wait(timeout=timeout)

    def wait_for_exit_or_none(self, seconds):
        """The exit code if the process ends within seconds, else None."""
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    # Windows as the window manager sees them.

    def windows(self):
        """[(X id, title)] of this program's managed top-level windows, bottom to top."""
        listing = self.desktop.xprop_root("_NET_CLIENT_LIST_STACKING")
        ids = []
        if "#" in listing:
            ids = [int(w.strip(), 16) for w in listing.split("#", 1)[1].split(",") if w.strip()]
        return [(w, self.desktop.window_title(w)) for w in ids
                if self.desktop.window_pid(w) == self.pid]

    def _managed_window(self, title):
        for window, window_title in self.windows():
            if window_title == title:
                return window
        return None

    def frame_origin(self, window):
        """Screen position of the outer top-left corner of the window's frame."""
        x, y = self.client_origin(window)
        left, _, top, _ = self.desktop.framed(window)
        return x - left, y - top

    def _window_info(self, window):
        values = {}
        for line in self.desktop.run("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return values

    def client_origin(self, window):
        info = self._window_info(window)
        return int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])

    def client_size(self, window):
        info = self._window_info(window)
        return int(info["Width"]), int(info["Height"])

    def close_as_the_close_button_does(self, window):
        """Asks the window manager to close the window (_NET_CLOSE_WINDOW), which is what its
        close button does: the window manager then sends the window WM_DELETE_WINDOW. Where a
        theme draws the button plays no part."""
        self.desktop.send_to_window_manager(window, "_NET_CLOSE_WINDOW", [0, 2])  # now, by the user

    def activate(self, window):
        self.desktop.xdotool("windowactivate", "--sync", str(window))

    # The accessibility tree.

    def _accessible_application(self):
        for application in self.desktop.atspi.Registry.getDesktop(0):
            try:
                if application is not None and application.get_process_id() == self.pid:
                    return application
            except Exception:
                # An application that is just leaving the bus answers with an error.
                continue
        return None

    def top_level(self, name):
        """The accessible of the top-level window with that name, or None."""
        for index in range(self.application.childCount):
            child = self.application.getChildAtIndex(index)
            if child is not None and child.name == name:
                return child
        return None

    def top_levels(self):
        return [self.application.getChildAtIndex(i) for i in range(self.application.childCount)]


def descendants(accessible, roles=None):
    """The accessible's descendants in document order, optionally only those of some roles."""
    found = []
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        if roles is None or child.getRoleName() in roles:
            found.append(child)
        found.extend(descendants(child, roles))
    return found


def extents(accessible, atspi):
    box = accessible.queryComponent().getExtents(atspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(accessible, atspi):
    x, y, width, height = extents(accessible, atspi)
    return x + width // 2, y + height // 2


def edit_text(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def edit_length(accessible):
    return accessible.queryText().characterCount
