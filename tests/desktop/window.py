"""The window Form1 of a running vartypes, driven by mouse and keyboard and read as a screen
reader reads it.

Controls are found by their place in the accessibility tree: the window creates them in the
order of its description, so each page's children come in that order. Every control is checked
by its role on the way (labels "label", edit boxes "text", buttons "push button"), so a window
built differently fails loudly instead of reading the wrong control.

A label or button is read as a screen reader reads it: by its accessible name, which is its
text as drawn. The error dialog's message is read the same way, from the dialog's one label.
"""

import re
import time
from pathlib import Path

from desktop import (STEP_TIMEOUT, Program, centre, descendants, edit_length, edit_text, extents,
                     wait_until)

# The controls of each page, in the order of the window description.
PAGES = [
    ("Числовые", ["Label1", "Label2", "Edit1", "Edit2", "Label3", "Label4", "Label5",
                  "Label6", "Label7", "Label8", "Button1"]),
    ("Строковые", ["Label9", "Label10", "Label11", "Edit3", "Edit4", "Label12", "Button2"]),
    ("Логичесие", ["Label13", "Label14", "Label15", "Edit5", "Edit6", "Label16", "Button3"]),
]
PAGE_OF = {name: page for page, controls in PAGES for name in controls}
ROLE_OF_KIND = {"Label": "label", "Edit": "text", "Button": "push button"}

DIALOG_TITLE = "vartypes"


def _dialog_sentences():
    """The two sentences that close the error dialog, from the file that holds them for every
    test."""
    header = (Path(__file__).resolve().parent.parent / "DialogSentences.h").read_text(encoding="utf-8")
    found = dict(re.findall(r'std::string (kOkSentence|kCancelSentence) = "([^"]*)";', header))
    return [found["kOkSentence"], found["kCancelSentence"]]


# The dialog's lines after the message: an empty one, then the two sentences.
DIALOG_TAIL = [""] + _dialog_sentences()


class Form1(Program):
    """The running program with named access to the controls of its main window."""

    def __init__(self, desktop, path, log_path):
        super().__init__(desktop, path, log_path)
        self.atspi = desktop.atspi
        self.pages = descendants(self.form, {"layered pane"})[0]
        self.controls = {}
        for index, (_, names) in enumerate(PAGES):
            page = self.pages.getChildAtIndex(index)
            children = [page.getChildAtIndex(i) for i in range(page.childCount)]
            roles = [child.getRoleName() for child in children]
            expected = [ROLE_OF_KIND[name.rstrip("0123456789")] for name in names]
            if roles != expected:
                raise AssertionError(f"page {index + 1} does not hold the controls of the "
                                     f"window's description: its children have the roles {roles}, "
                                     f"not {expected}")
            self.controls.update(zip(names, children))

    # Reading.

    def caption(self, name):
        """What a screen reader reads for a label or button: its accessible name."""
        return self.controls[name].name

    def text(self, name):
        return edit_text(self.controls[name])

    def tabs(self):
        return descendants(self.form, {"page tab"})

    def current_tab(self):
        """The caption of the page in front: the one page that is showing."""
        showing = [page for index, (page, _) in enumerate(PAGES)
                   if self.pages.getChildAtIndex(index).getState().contains(
                       self.atspi.STATE_SHOWING)]
        return showing[0] if len(showing) == 1 else None

    def focused(self):
        """The name of the control that holds the keyboard focus, or None."""
        for name, control in self.controls.items():
            if control.getState().contains(self.atspi.STATE_FOCUSED):
                return name
        return None

    def page_control(self):
        """The accessible of PageControl1: the nearest ancestor of the tab bar below Form1."""
        return descendants(self.form, {"page tab list"})[0].parent

    def geometry_in_client(self, accessible):
        """(left, top, width, height) of a control relative to the window's client area."""
        form_x, form_y, _, _ = extents(self.form, self.atspi)
        x, y, width, height = extents(accessible, self.atspi)
        return x - form_x, y - form_y, width, height

    # Acting, as a person does: mouse and keyboard only.

    def show_page(self, page):
        tab = [tab for tab in self.tabs() if tab.name == page][0]
        self.desktop.click_at(*centre(tab, self.atspi))
        wait_until(lambda: self.current_tab() == page, f"the page {page} in front")

    def click(self, name):
        self.show_page(PAGE_OF[name])
        self.desktop.click_at(*centre(self.controls[name], self.atspi))

    def set_text(self, name, text):
        """Replaces the text of an edit box as a person does: select all, then type or paste."""
        self.click(name)
        wait_until(lambda: self.focused() == name, f"the focus in {name}")
        self.desktop.key("ctrl+a", "BackSpace")
        if text.isascii() and text.isprintable() and len(text) < 200:
            self.desktop.type_text(text)
        elif text:
            self.desktop.set_clipboard(text.encode())
            self.desktop.key("ctrl+v")
        try:
            wait_until(lambda: edit_length(self.controls[name]) == len(text),
                       f"{name} to hold what was entered", max(STEP_TIMEOUT, len(text) / 20000))
        except TimeoutError:
            raise AssertionError(f"{name} holds {edit_length(self.controls[name])} characters "
                                 f"of the {len(text)} entered") from None
        if self.text(name) != text:
            raise AssertionError(f"{name} holds {self.text(name)[:80]!r}, not what was entered")

    def wait_for_caption(self, name, caption, timeout=STEP_TIMEOUT):
        wait_until(lambda: self.caption(name) == caption,
                   f"{name} to read {caption!r} (it reads {self.caption(name)!r})", timeout)

    # The error dialog.

    def dialog(self):
        """(X id, accessible) of the error dialog once it is shown, else None."""
        window = self._managed_window(DIALOG_TITLE)
        accessible = self.top_level(DIALOG_TITLE)
        if window is None or accessible is None:
            return None
        return window, accessible

    def wait_for_dialog(self, timeout=STEP_TIMEOUT):
        return wait_until(self.dialog, "the error dialog", timeout)

    def wait_until_dialog_gone(self, timeout=STEP_TIMEOUT):
        wait_until(lambda: self._managed_window(DIALOG_TITLE) is None,
                   "the error dialog to close", timeout)


class NameChanges:
    """The changes of accessible names that the program announces, heard as a screen reader
    hears them: through the accessibility bus's events, not by asking again."""

    EVENT = "object:property-change:accessible-name"

    def __init__(self, atspi):
        from gi.repository import GLib
        self._atspi = atspi
        self._context = GLib.MainContext.default()
        self.heard = []
        atspi.Registry.registerEventListener(self._hear, self.EVENT)

    def _hear(self, event):
        self.heard.append((event.source.getRoleName(), event.source.name))

    def close(self):
        self._atspi.Registry.deregisterEventListener(self._hear, self.EVENT)

    def wait_for(self, role, name):
        def heard():
            while self._context.pending():
                self._context.iteration(False)
            return (role, name) in self.heard
        wait_until(heard, f"a {role} to announce its new name {name!r} (heard {self.heard})")


def dialog_lines(dialog_accessible):
    """The dialog's message as lines: the name of its one label, which a screen reader speaks
    when the dialog opens, split at line breaks (carriage returns and newlines alike, as the
    toolkit may show either)."""
    labels = descendants(dialog_accessible, {"label"})
    if len(labels) != 1:
        roles = [child.getRoleName() for child in descendants(dialog_accessible)]
        raise AssertionError(f"the dialog shows {len(labels)} labels, not one for its message "
                             f"(its parts have the roles {roles})")
    return labels[0].name.replace("\r\n", "\n").replace("\r", "\n").split("\n")


def dialog_buttons(dialog_accessible):
    return [button for button in descendants(dialog_accessible, {"push button"})]


def elapsed(action, condition, what, timeout):
    """Runs action, then waits for condition; returns the seconds between the two."""
    start = time.monotonic()
    action()
    wait_until(condition, what, timeout)
    return time.monotonic() - start
