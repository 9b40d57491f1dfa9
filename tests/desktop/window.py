"""The window Form1 of a running vartypes, driven by mouse and keyboard and read as a screen
reader reads it.

Controls are found by their names: the window's description (ui/TForm1.ui) gives each name its
page, its kind and its place on the page, and the control of that kind at that place is the one.
The accessibility bridge of this Qt tells no object names, so the place stands in for them; a
window built differently from its description fails loudly instead of reading the wrong control.

A label or button is read as a screen reader reads it: by its accessible name, which is its
text as drawn. The error dialog's message is read the same way, from the dialog's one label.
"""

import os
import re
import time
from xml.etree import ElementTree

from desktop import (STEP_TIMEOUT, Program, centre, descendants, edit_length, edit_text, extents,
                     wait_until)

DESCRIPTION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui",
                           "TForm1.ui")
ROLE_OF_CLASS = {"QLabel": "label", "QLineEdit": "text", "QPushButton": "push button"}


def read_description(path=DESCRIPTION):
    """[(tab caption, [(name, role, (left, top))])] of the window's pages, in tab order."""
    pages = []
    for sheet in ElementTree.parse(path).getroot().iter("widget"):
        title = sheet.find("attribute[@name='title']/string")
        if title is None:
            continue
        controls = []
        for widget in sheet.findall("widget"):
            rect = widget.find("property[@name='geometry']/rect")
            controls.append((widget.get("name"), ROLE_OF_CLASS[widget.get("class")],
                             (int(rect.find("x").text), int(rect.find("y").text))))
        pages.append((title.text, controls))
    return pages


DESCRIBED_PAGES = read_description()
# The controls of each page by name, in the order of the window description.
PAGES = [(page, [name for name, _, _ in controls]) for page, controls in DESCRIBED_PAGES]
PAGE_OF = {name: page for page, controls in PAGES for name in controls}

DIALOG_TITLE = "vartypes"


def _dialog_sentences():
    """The two sentences that close the error dialog, from the file that holds them for every
    test."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "DialogSentences.h")
    with open(header, encoding="utf-8") as file:
        found = dict(re.findall(r'std::string (kOkSentence|kCancelSentence) = "([^"]*)";', file.read()))
    return [found["kOkSentence"], found["kCancelSentence"]]


# The dialog's lines after the message: an empty one, then the two sentences.
DIALOG_TAIL = [""] + _dialog_sentences()


class Form1(Program):
    """The running program with named access to the controls of its main window."""

    def __init__(self, desktop, path, log_path, arguments=(), dialog_title=DIALOG_TITLE):
        super().__init__(desktop, path, log_path, arguments)
        self.atspi = desktop.atspi
        self.dialog_title = dialog_title
        self.pages = descendants(self.form, {"layered pane"})[0]
        self._controls = None

    @property
    def controls(self):
        """The accessible of each control by name, found when first asked for. Only a page in
        front has a place on the screen: each is brought to the front once, then the one that
        was in front before."""
        if self._controls is None:
            in_front = self.current_tab()
            self._controls = {}
            for index, (page, controls) in enumerate(DESCRIBED_PAGES):
                if self.current_tab() != page:
                    self.show_page(page)
                self._find_controls(index, controls)
            if self.current_tab() != in_front:
                self.show_page(in_front)
        return self._controls

    def _find_controls(self, index, controls):
        page = self.pages.getChildAtIndex(index)
        page_x, page_y, _, _ = extents(page, self.atspi)
        children = [page.getChildAtIndex(i) for i in range(page.childCount)]
        places = [(child.getRoleName(), extents(child, self.atspi)[:2]) for child in children]
        for name, role, (left, top) in controls:
            found = [child for child, place in zip(children, places)
                     if place == (role, (page_x + left, page_y + top))]
            if len(found) != 1:
                raise AssertionError(
                    f"page {index + 1} holds {len(found)} controls of the role {role!r} at "
                    f"({left}, {top}), where the description puts {name}; its children are "
                    f"{[(role, (x - page_x, y - page_y)) for role, (x, y) in places]}")
            self._controls[name] = found[0]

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

    def geometry_in_page(self, name):
        """(left, top, width, height) of a control relative to its page, which is in front."""
        page = self.pages.getChildAtIndex([page for page, _ in PAGES].index(PAGE_OF[name]))
        page_x, page_y, _, _ = extents(page, self.atspi)
        x, y, width, height = extents(self.controls[name], self.atspi)
        return x - page_x, y - page_y, width, height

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
        window = self._managed_window(self.dialog_title)
        accessible = self.top_level(self.dialog_title)
        if window is None or accessible is None:
            return None
        return window, accessible

    def wait_for_dialog(self, timeout=STEP_TIMEOUT):
        return wait_until(self.dialog, "the error dialog", timeout)

    def wait_until_dialog_gone(self, timeout=STEP_TIMEOUT):
        wait_until(lambda: self._managed_window(self.dialog_title) is None,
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
