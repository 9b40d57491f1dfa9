"""vartypes in a real window under a window manager, used with mouse and keyboard.

Run one test:   VARTYPES_PROGRAM=build/app/vartypes python3 -m unittest test_desktop.Start
Screenshots and the program's output go to VARTYPES_DESKTOP_ARTIFACTS (default: ./artifacts).
"""

import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import STEP_TIMEOUT, Desktop, descendants, extents, settled, wait_until  # noqa: E402
from window import (DIALOG_TAIL, PAGES, Form1, NameChanges, centre, dialog_buttons,  # noqa: E402
                    dialog_lines, elapsed)

PROGRAM = os.environ.get("VARTYPES_PROGRAM", "vartypes")
# The real shell and window with scripted failures (tests/probe).
PROBE = os.environ.get("VARTYPES_PROBE", "vartypes-probe")
ARTIFACTS = os.path.abspath(os.environ.get("VARTYPES_DESKTOP_ARTIFACTS", "artifacts"))
MEBIBYTE = 1 << 20

desktop = None


def setUpModule():
    global desktop
    desktop = Desktop(os.environ.get("VARTYPES_DESKTOP_FONT")).__enter__()


def tearDownModule():
    desktop.__exit__(None, None, None)


def related(accessible, relation_type):
    """(role, name) of every accessible that stands in that relation to this one."""
    found = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == relation_type:
            found.extend((target.getRoleName(), target.name)
                         for target in (relation.getTarget(i)
                                        for i in range(relation.getNTargets())))
    return found


class WindowTest(unittest.TestCase):
    """Starts a fresh run of the program for every test and ends it afterwards."""

    def start(self):
        log = os.path.join(ARTIFACTS, self.id().split(".", 1)[1] + ".log")
        program = Form1(desktop, PROGRAM, log)
        self.addCleanup(program.close)
        program.activate(program.main_window)
        return program

    def setUp(self):
        self.form = self.start()

    def screenshot(self, name):
        return desktop.screenshot(os.path.join(ARTIFACTS, name + ".png"))


class Start(WindowTest):
    def test_one_window_titled_form1_and_no_dialog(self):
        self.assertEqual([title for _, title in self.form.windows()], ["Form1"])
        self.assertEqual([top.name for top in self.form.top_levels()], ["Form1"])

    def test_numeric_page_in_front_with_its_start_texts(self):
        form = self.form
        self.assertEqual([tab.name for tab in form.tabs()], [page for page, _ in PAGES])
        self.assertEqual(form.current_tab(), "Числовые")
        for edit, text in [("Edit1", ""), ("Edit2", ""), ("Edit3", ""), ("Edit4", ""),
                           ("Edit5", "5>3"), ("Edit6", "2*2=5")]:
            with self.subTest(edit=edit):
                self.assertEqual(form.text(edit), text)
        for control, caption in [
            ("Label1", "Первое число="), ("Label2", "Второе число="),
            ("Label3", "IntC= "), ("Label4", "sngD= "), ("Label5", "dblE= "),
            ("Label6", "Label6"), ("Label7", "Label7"), ("Label8", "Label8"),
            ("Button1", "Выполнить деление с заданной точностью"),
            ("Label9", "ChrS="), ("Label10", "StrS="), ("Label11", "ChrS + StrS= "),
            ("Label12", "Label12"), ("Button2", "Выполнить слияние строк"),
            ("Label13", "blnL1="), ("Label14", "blnL2="), ("Label15", "blnL1 and blnL3= "),
            ("Label16", "Label16"), ("Button3", "Проверка"),
        ]:
            with self.subTest(control=control):
                self.assertEqual(form.caption(control), caption)

    def test_every_control_has_an_accessible_name(self):
        # Without a name a screen reader announces a bare "edit" and reads nothing for a label.
        # Labels and buttons are named by their captions (read in the test above); an edit box
        # has no text of its own and is named by the caption beside it, a page after its tab.
        form = self.form
        unnamed = [name for name, control in form.controls.items() if not control.name]
        self.assertEqual(unnamed, [], "controls without an accessible name")
        self.assertEqual([form.pages.getChildAtIndex(index).name for index in range(len(PAGES))],
                         [page for page, _ in PAGES])

    def test_each_edit_box_is_announced_by_the_caption_beside_it(self):
        form = self.form
        atspi = desktop.atspi
        for edit, label, caption in [("Edit1", "Label1", "Первое число="),
                                     ("Edit2", "Label2", "Второе число="),
                                     ("Edit3", "Label9", "ChrS="), ("Edit4", "Label10", "StrS="),
                                     ("Edit5", "Label13", "blnL1="), ("Edit6", "Label14", "blnL2=")]:
            with self.subTest(edit=edit):
                self.assertEqual(form.controls[edit].name, caption)
                self.assertEqual(related(form.controls[edit], atspi.RELATION_LABELLED_BY),
                                 [("label", caption)])
                self.assertEqual(related(form.controls[label], atspi.RELATION_LABEL_FOR),
                                 [("text", caption)])

    def test_client_area_and_stored_position(self):
        form = self.form
        # The window manager frames and places the window a moment after it appears.
        self.assertEqual(settled(lambda: form.client_size(form.main_window), (447, 298)), (447, 298))
        self.assertEqual(settled(lambda: form.frame_origin(form.main_window), (373, 162)), (373, 162))
        self.assertEqual(form.geometry_in_client(form.page_control()), (24, 16, 400, 256))


class Pages(WindowTest):
    def test_string_page_joins_what_was_typed(self):
        form = self.form
        form.show_page("Строковые")
        # Row by row in one run: each click reads both edit boxes afresh.
        for first, second, joined in [
            ("", "", ""),
            ("Hello", "World", "HelloWorld"),
            ("ab", "", "ab"),
            ("", "cd", "cd"),
            (" a ", " b ", " a  b "),
            ("Привет", " мир", "Привет мир"),
            ("Привет", "!", "Привет!"),
        ]:
            with self.subTest(first=first, second=second):
                form.set_text("Edit3", first)
                form.set_text("Edit4", second)
                form.click("Button2")
                form.wait_for_caption("Label12", joined)
        form.set_text("Edit3", "Hello")
        form.set_text("Edit4", "World")
        form.click("Button2")
        try:
            form.wait_for_caption("Label12", "HelloWorld")
        finally:
            self.screenshot("string-page")

    def test_a_new_caption_is_announced_to_screen_readers(self):
        # A screen reader keeps what it was told; without the event it would go on reading the
        # old caption.
        form = self.form
        changes = NameChanges(desktop.atspi)
        self.addCleanup(changes.close)
        form.set_text("Edit3", "Hello")
        form.click("Button2")
        changes.wait_for("label", "Hello")

    def test_logical_page_shows_false_whatever_the_edit_boxes_say(self):
        form = self.form
        form.show_page("Логичесие")
        form.click("Button3")
        try:
            form.wait_for_caption("Label16", "False")
        finally:
            self.screenshot("logical-page")
        form.set_text("Edit5", "5<3")
        form.set_text("Edit6", "")
        form.click("Button3")
        form.wait_for_caption("Label16", "False")
        self.assertEqual((form.text("Edit5"), form.text("Edit6")), ("5<3", ""))

    def test_contents_survive_page_changes(self):
        form = self.form
        form.set_text("Edit1", "123")
        form.set_text("Edit3", "kept")
        form.click("Button2")
        form.wait_for_caption("Label12", "kept")
        form.show_page("Логичесие")
        form.show_page("Числовые")
        self.assertEqual(form.text("Edit1"), "123")
        self.assertEqual(form.caption("Label6"), "Label6")
        form.show_page("Строковые")
        self.assertEqual((form.text("Edit3"), form.caption("Label12")), ("kept", "kept"))

    def test_tab_key_walks_edit_edit_button_on_every_page(self):
        form = self.form
        for page, first, second, button in [("Числовые", "Edit1", "Edit2", "Button1"),
                                            ("Строковые", "Edit3", "Edit4", "Button2"),
                                            ("Логичесие", "Edit5", "Edit6", "Button3")]:
            with self.subTest(page=page):
                form.click(first)
                wait_until(lambda: form.focused() == first, f"the focus in {first}")
                for target in (second, button):
                    desktop.key("Tab")
                    wait_until(lambda: form.focused() == target, f"Tab to reach {target}")


def overlap(a, b):
    """Whether two boxes (x, y, width, height) share a pixel."""
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2]
            and a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1]
            and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def ink_box(png, box):
    """(x, y, width, height) of the dark pixels (text) of a screenshot within box, relative to
    box, or None where there are none."""
    x, y, width, height = box
    out = desktop.run("convert", png, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                      "-colorspace", "Gray", "-threshold", "40%", "-negate", "-format", "%@",
                      "info:", timeout=30)
    size, _, offset = out.strip().partition("+")
    ink_width, ink_height = (int(v) for v in size.split("x"))
    ink_x, ink_y = (int(v) for v in offset.split("+"))
    if ink_width >= width and ink_height >= height:
        return None  # nothing to trim: no text at all
    return ink_x, ink_y, ink_width, ink_height


class Layout(WindowTest):
    """The window under the desktop's default font (VARTYPES_DESKTOP_FONT, see Desktop): at start
    and after each page's button, every control stands whole on its page, no two overlap, and
    every button and tab shows its whole caption."""

    FONT = (os.environ.get("VARTYPES_DESKTOP_FONT") or "default").replace(",", "-").replace(" ", "")
    # Text nearer than this to the edge of its button or tab is taken as cut off there.
    CAPTION_MARGIN = 2

    def check_page(self, page, moment):
        form = self.form
        form.show_page(page)
        index = [name for name, _ in PAGES].index(page)
        page_box = extents(form.pages.getChildAtIndex(index), desktop.atspi)
        names = PAGES[index][1]
        boxes = {name: extents(form.controls[name], desktop.atspi) for name in names}
        png = self.screenshot(f"layout-{self.FONT}-{moment}-page{index + 1}")
        for name, box in boxes.items():
            with self.subTest(moment=moment, control=name):
                self.assertTrue(inside(box, page_box), f"{name} {box} runs past its page {page_box}")
                for other in names[names.index(name) + 1:]:
                    self.assertFalse(overlap(box, boxes[other]),
                                     f"{name} {box} overlaps {other} {boxes[other]}")
        button = names[-1]
        self.assert_caption_whole(png, button, boxes[button])
        for tab in form.tabs():
            self.assert_caption_whole(png, tab.name, extents(tab, desktop.atspi))

    def assert_caption_whole(self, png, name, box):
        ink = ink_box(png, box)
        with self.subTest(caption=name):
            self.assertIsNotNone(ink, f"{name} shows no caption")
            margin = self.CAPTION_MARGIN
            self.assertTrue(inside(ink, (margin, margin, box[2] - 2 * margin, box[3] - 2 * margin)),
                            f"the caption of {name} reaches the edge of its box {box}: {ink}")

    def test_captions_stay_in_their_room(self):
        form = self.form
        tab_list = descendants(form.form, {"page tab list"})[0]
        scrolling = [button.name for button in descendants(tab_list, {"push button"})
                     if button.getState().contains(desktop.atspi.STATE_SHOWING)]
        self.assertEqual(scrolling, [], "the tabs do not fit side by side")
        for page, _ in PAGES:
            self.check_page(page, "start")
        form.set_text("Edit1", "1")
        form.set_text("Edit2", "3")
        form.click("Button1")
        form.wait_for_caption("Label8", "0.33333333333333")
        self.check_page("Числовые", "clicked")
        form.set_text("Edit3", "Hello")
        form.set_text("Edit4", "World")
        form.click("Button2")
        form.wait_for_caption("Label12", "HelloWorld")
        self.check_page("Строковые", "clicked")
        form.click("Button3")
        form.wait_for_caption("Label16", "False")
        self.check_page("Логичесие", "clicked")


class Keys(WindowTest):
    def test_return_and_keypad_enter_click_the_focused_button(self):
        form = self.form
        for key, page, second, button, label, caption in [
                ("Return", "Логичесие", "Edit6", "Button3", "Label16", "False"),
                ("KP_Enter", "Строковые", "Edit4", "Button2", "Label12", "")]:
            with self.subTest(key=key):
                form.click(second)
                wait_until(lambda: form.focused() == second, f"the focus in {second}")
                desktop.key("Tab")
                wait_until(lambda: form.focused() == button, f"Tab to reach {button}")
                desktop.key(key)
                form.wait_for_caption(label, caption)

    def test_return_in_an_edit_box_clicks_nothing(self):
        # Clicked, Button1 would open the error dialog for the zero divisor.
        form = self.form
        form.set_text("Edit1", "1")
        form.set_text("Edit2", "0")
        desktop.key("Return", "KP_Enter")
        self.assertIsNone(form.wait_for_exit_or_none(0.5))
        self.assertIsNone(form.dialog())
        self.assertEqual(form.text("Edit2"), "0")

    def test_a_pasted_text_keeps_its_first_line(self):
        form = self.form
        for pasted, kept in [("42\n", "42"), ("4\n2\r\n", "4")]:
            with self.subTest(pasted=pasted):
                form.set_text("Edit1", "")
                desktop.set_clipboard(pasted.encode())
                desktop.key("ctrl+v")
                wait_until(lambda: form.text("Edit1") == kept,
                           f"Edit1 to hold {kept!r} (it holds {form.text('Edit1')!r})")


class Closing(WindowTest):
    def setUp(self):
        pass

    def test_main_window_closes_with_exit_code_0(self):
        for way in ("close button", "Alt+F4"):
            with self.subTest(way=way):
                form = self.start()
                if way == "close button":
                    form.close_as_the_close_button_does(form.main_window)
                else:
                    # The keys go where the keyboard focus is: into the window first, as a
                    # person would, or a busy start may still have it elsewhere. Alt+F4 is the
                    # window manager's key and closes the window it holds active, which it may
                    # record a moment after Qt has seen the focus arrive.
                    form.click("Edit1")
                    wait_until(lambda: form.focused() == "Edit1", "the focus in Edit1")
                    wait_until(lambda: desktop.xdotool("getactivewindow").strip() == str(form.main_window),
                               "the window manager to hold Form1 active")
                    # On a loaded machine a key press now and then never reaches the window
                    # manager (seen in full CI runs only); a person presses again, and so does
                    # this test, which still fails when every press is ignored.
                    for _ in range(3):
                        desktop.key("alt+F4")
                        if form.wait_for_exit_or_none(3) is not None:
                            break
                        print("Alt+F4 left the window open; pressing it again", flush=True)
                self.assertEqual(form.wait_for_exit(), 0)


class Resizing(WindowTest):
    def test_tab_control_stays_in_place(self):
        form = self.form
        for width, height in [(700, 500), (300, 200), (447, 298)]:
            with self.subTest(size=(width, height)):
                desktop.xdotool("windowsize", "--sync", str(form.main_window), str(width),
                                str(height))
                wait_until(lambda: form.client_size(form.main_window) == (width, height),
                           f"the client area to measure {width} x {height}")
                self.assertEqual(form.geometry_in_client(form.page_control()),
                                 (24, 16, 400, 256))


class NeedsTheDivision(WindowTest):
    """Tests that provoke failures of the numeric page's handler through the real window."""

    def provoke(self, form, dividend, divisor, timeout=STEP_TIMEOUT):
        """Types the two numbers, clicks Button1 and returns (X id, accessible) of the dialog."""
        form.set_text("Edit1", dividend)
        form.set_text("Edit2", divisor)
        form.click("Button1")
        return form.wait_for_dialog(timeout)


class Dialog(NeedsTheDivision):
    def test_invalid_integer_over_the_main_window_then_ok_goes_on(self):
        form = self.form
        window, dialog = self.provoke(form, "", "")
        self.screenshot("error-dialog")
        titles = [title for _, title in form.windows()]
        self.assertEqual(titles, ["Form1", "vartypes"], "the dialog stands over the main window")
        self.assertIn("_NET_WM_STATE_MODAL",
                      desktop.run("xprop", "-id", str(window), "_NET_WM_STATE"))
        self.assertEqual(dialog_lines(dialog), ['"" is an invalid integer.'] + DIALOG_TAIL)
        self.assertEqual([button.name for button in dialog_buttons(dialog)], ["OK", "Cancel"])
        ok_button = dialog_buttons(dialog)[0]
        desktop.click_at(*centre(ok_button, desktop.atspi))
        form.wait_until_dialog_gone()
        self.assertIsNone(form.wait_for_exit_or_none(0.5), "the program goes on after OK")
        for label in ("Label6", "Label7", "Label8"):
            self.assertEqual(form.caption(label), label)
        # The same failure again, answered with Enter: OK is the default button.
        form.click("Button1")
        form.wait_for_dialog()
        desktop.key("Return")
        form.wait_until_dialog_gone()

    def test_division_by_zero_then_the_window_computes_again(self):
        form = self.form
        for dividend, message in [("1", "Division by zero."),
                                  ("0", "Invalid floating point operation.")]:
            with self.subTest(dividend=dividend):
                _, dialog = self.provoke(form, dividend, "0")
                self.assertEqual(dialog_lines(dialog), [message] + DIALOG_TAIL)
                desktop.key("Return")
                form.wait_until_dialog_gone()
                self.assertEqual(form.caption("Label6"), "Label6")
        form.set_text("Edit1", "6")
        form.set_text("Edit2", "3")
        form.click("Button1")
        for label in ("Label6", "Label7", "Label8"):
            form.wait_for_caption(label, "2")

    def test_quotients_shown_three_ways(self):
        form = self.form
        self.addCleanup(self.screenshot, "numeric-page")
        for dividend, divisor, integer, single, double in [
            ("7", "2", "4", "3.5", "3.5"),
            ("1", "3", "0", "0.3333333433", "0.33333333333333"),
            ("-7", "2", "-4", "-3.5", "-3.5"),
            ("0", "-5", "0", "-0", "-0"),
            ("1", "100000", "0", "0.999999975E-5", "0.00001"),
            ("22", "7", "3", "3.142857075", "3.14285714285714"),
        ]:
            with self.subTest(dividend=dividend, divisor=divisor):
                form.set_text("Edit1", dividend)
                form.set_text("Edit2", divisor)
                form.click("Button1")
                form.wait_for_caption("Label8", double)
                self.assertEqual((form.caption("Label6"), form.caption("Label7")),
                                 (integer, single))

    def test_the_dialog_belongs_to_the_main_window(self):
        form = self.form
        window, dialog = self.provoke(form, "", "")
        self.assertIn(f"window id # {form.main_window:#x}",
                      desktop.run("xprop", "-id", str(window), "WM_TRANSIENT_FOR"))
        # What the dialog asks of the window manager (Motif hints: flags, functions,
        # decorations): a close button and no minimise or maximise button or function.
        hints = desktop.run("xprop", "-id", str(window), "_MOTIF_WM_HINTS").split("=", 1)[1]
        flags, functions, decorations = (int(value, 16) for value in hints.split(",")[:3])
        self.assertEqual(flags & 0x3, 0x3, hints)
        self.assertTrue(functions & 0x20, f"no close function: {hints}")
        self.assertFalse(functions & (0x08 | 0x10), f"a minimise or maximise function: {hints}")
        self.assertFalse(decorations & (0x20 | 0x40), f"a minimise or maximise button: {hints}")
        # Raising the main window leaves the dialog in front of it.
        desktop.xdotool("windowraise", str(form.main_window))
        for _ in range(2):
            time.sleep(0.3)
            self.assertEqual([title for _, title in form.windows()], ["Form1", "vartypes"])
        # A window manager that offers minimising all the same (openbox) minimises the dialog
        # with its window and brings both back together: no window is left that takes no input.
        desktop.xdotool("windowminimize", str(window))
        for iconic in (True, False):
            wait_until(lambda: all(("Iconic" in desktop.run("xprop", "-id", str(w), "WM_STATE")) == iconic
                                   for w in (window, form.main_window)),
                       f"the dialog and its window to be {'minimised' if iconic else 'shown'} together")
            if iconic:
                desktop.xdotool("windowactivate", str(form.main_window))
        self.assertEqual([title for _, title in form.windows()], ["Form1", "vartypes"])
        # Announced as an alert, with an icon that is named.
        self.assertEqual(dialog.getRoleName(), "alert")
        self.assertEqual([part.name for part in descendants(dialog) if part.name == "Error"], ["Error"])
        desktop.key("Return")
        form.wait_until_dialog_gone()

    def test_an_empty_title_stays_empty(self):
        self.form.close()
        hidden = os.path.join(desktop.home, ".hidden")
        shutil.copy(shutil.which(PROGRAM), hidden)
        form = Form1(desktop, hidden, os.path.join(ARTIFACTS, "Dialog.hidden.log"), dialog_title="")
        self.addCleanup(form.close)
        form.activate(form.main_window)
        window, _ = self.provoke(form, "", "")
        self.assertEqual(desktop.window_title(window), "")
        desktop.key("Return")
        form.wait_until_dialog_gone()

    def test_every_way_of_cancelling_ends_the_program_with_exit_code_0(self):
        self.form.close()
        for way in ("Cancel button", "Escape", "close button", "Alt+F4"):
            with self.subTest(way=way):
                form = self.start()
                window, dialog = self.provoke(form, "1", "0")
                if way == "Cancel button":
                    desktop.click_at(*centre(dialog_buttons(dialog)[1], desktop.atspi))
                elif way == "Escape":
                    desktop.key("Escape")
                elif way == "close button":
                    form.close_as_the_close_button_does(window)
                else:
                    desktop.key("alt+F4")
                self.assertEqual(form.wait_for_exit(), 0)


def report(figure):
    """Prints a measured figure and keeps it with the screenshots."""
    print(figure)
    os.makedirs(ARTIFACTS, exist_ok=True)
    with open(os.path.join(ARTIFACTS, "figures.txt"), "a") as figures:
        figures.write(figure + "\n")


class Explanation(WindowTest):
    """A result's tooltip, as a screen reader and as the eye see it, and copying a result."""

    # Worked out with exact rational arithmetic: the quotient rounded to a 64-bit significand
    # lands halfway between two doubles, and that tie goes to the even one above.
    DOUBLE_ROUNDING = "\n".join([
        "Exact quotient: 1450272376 / 1266607218 = 725136188/633303609 = "
        "1.14500561451877025384202413411479...",
        "Double (binary64): 0x3FF251F168418314",
        "Sign 0, biased exponent 1023 (0x3FF), fraction 0x251F168418314",
        "Exact value: 1.14500561451877036489577221800573170185089111328125",
        "Minus the exact quotient: +79185373/713036474376197574230016 = "
        "+0.00000000000000011105374808389093621...",
        "Double rounding: the exact quotient rounded once gives 0x3FF251F168418313; rounded first "
        "to extended (0x3FFF928F8B420C189C00) and then to a double it gives 0x3FF251F168418314",
    ])

    def divide(self, dividend, divisor, double):
        self.form.set_text("Edit1", dividend)
        self.form.set_text("Edit2", divisor)
        self.form.click("Button1")
        self.form.wait_for_caption("Label8", double)

    def test_the_tooltip_is_the_labels_accessible_description(self):
        form = self.form
        label = form.controls["Label8"]
        self.assertEqual(label.description, "", "no explanation before the first division")
        self.divide("1450272376", "1266607218", "1.14500561451877")
        wait_until(lambda: label.description == self.DOUBLE_ROUNDING,
                   f"Label8's description to explain its text (it reads {label.description!r})")

        # Resting the mouse on the label shows the same text in a tooltip.
        desktop.xdotool("mousemove", *map(str, centre(label, desktop.atspi)))
        tips = wait_until(lambda: descendants(form.application, {"tool tip"}), "a tooltip")
        self.assertEqual(tips[0].name, self.DOUBLE_ROUNDING)
        time.sleep(0.3)  # the tooltip fades in
        self.screenshot("tooltip-double-rounding")

    def test_a_result_is_selected_with_the_mouse_and_copied_with_ctrl_c(self):
        form = self.form
        self.divide("22", "7", "3.14285714285714")
        x, y, width, height = extents(form.controls["Label7"], desktop.atspi)
        desktop.xdotool("mousemove", str(x + 1), str(y + height // 2), "mousedown", "1",
                        "mousemove", str(x + width + 20), str(y + height // 2), "mouseup", "1")
        desktop.key("ctrl+c")
        wait_until(lambda: desktop.run("xclip", "-selection", "clipboard", "-o") == "3.142857075",
                   "the clipboard to hold Label7's text")
        self.assertEqual(form.focused(), "Label7", "the click gave the label the focus for the copy")
        self.screenshot("result-selected")
        # The Tab key still never stops on a result.
        form.click("Edit1")
        wait_until(lambda: form.focused() == "Edit1", "the focus in Edit1")
        for _ in range(5):
            desktop.key("Tab")
            time.sleep(0.1)
            self.assertNotIn(form.focused(), ("Label6", "Label7", "Label8"))


class DialogText(WindowTest):
    """The real error dialog for messages of every size, shown at once by the probe program:
    the text with its closing lines, and the buttons below it, are on the screen whole."""

    MESSAGES = [
        ("empty", ""),
        ("short", "abc"),
        ("a line of 2001 characters", "7" * 2001),
        ("one word of 20000 letters", "7" * 20000),
        ("20000 letters in words", "word " * 4000),
        ("one word of 1 MiB", "7" * MEBIBYTE),
        ("many short lines", "ab\r" * 50000),
        ("1 MiB of short lines", "a\r" * (MEBIBYTE // 2)),
        ("characters outside the BMP", "x" + "\U0001F600" * 30000),
    ]

    def setUp(self):
        pass

    def test_the_text_its_closing_lines_and_the_buttons_are_on_the_screen(self):
        screen = (0, 0, Desktop.WIDTH, Desktop.HEIGHT)

        def on_screen(box):
            x, y, width, height = box
            return (width > 0 and height > 0 and x >= screen[0] and y >= screen[1]
                    and x + width <= screen[2] and y + height <= screen[3])

        for index, (what, message) in enumerate(self.MESSAGES):
            with self.subTest(message=what):
                path = os.path.join(desktop.home, "message.txt")
                with open(path, "wb") as file:
                    file.write(message.encode())
                form = Form1(desktop, PROBE, os.path.join(ARTIFACTS, f"DialogText.{index}.log"),
                             arguments=("real-dialog", path), dialog_title="vartypes-probe")
                self.addCleanup(form.close)
                window, dialog = form.wait_for_dialog(HostileInput.ANSWER_BOUND)
                self.screenshot(f"error-dialog-{index}")
                self.assertEqual(dialog_lines(dialog)[-3:], DIALOG_TAIL)
                text = descendants(dialog, {"label"})[0]
                buttons = dialog_buttons(dialog)
                for part in [dialog, text] + buttons:
                    self.assertTrue(on_screen(extents(part, desktop.atspi)),
                                    f"{part.getRoleName()} {part.name[:40]!r} is not on the screen: "
                                    f"{extents(part, desktop.atspi)}")
                _, text_top, _, text_height = extents(text, desktop.atspi)
                buttons_top = min(extents(button, desktop.atspi)[1] for button in buttons)
                self.assertLessEqual(text_top + text_height, buttons_top, "the text runs into the buttons")
                scroll_bars = [bar for bar in descendants(dialog, {"scroll bar"})
                               if bar.getState().contains(desktop.atspi.STATE_SHOWING)]
                self.assertEqual(scroll_bars, [], "the text scrolls, so a part of it is hidden")
                desktop.click_at(*centre(buttons[1], desktop.atspi))
                self.assertEqual(form.wait_for_exit(), 0)


class HostileInput(WindowTest):
    # Functional bounds, far above what a sound program needs: they catch a frozen window,
    # not a slow one. The figures themselves are printed and kept in artifacts/figures.txt.
    ANSWER_BOUND = 60.0

    def test_megabyte_join_leaves_the_window_answering(self):
        form = self.form
        form.set_text("Edit3", "a" * MEBIBYTE)
        form.set_text("Edit4", "b" * MEBIBYTE)
        seconds = elapsed(lambda: (form.click("Button2"), form.show_page("Логичесие")),
                          lambda: form.current_tab() == "Логичесие",
                          "the window to answer after joining 2 MiB", self.ANSWER_BOUND)
        report(f"join of 2 x 1 MiB: the window answered a page change after {seconds:.2f} s")
        form.show_page("Строковые")
        self.screenshot("string-page-megabyte")
        self.assertEqual(len(form.caption("Label12")), 2 * MEBIBYTE)
        # The label grows to the right from its left edge, to the width of the whole join: more
        # than a pixel for each of its letters.
        label = form.controls["Label12"]
        wait_until(lambda: extents(label, desktop.atspi)[2] > 2 * MEBIBYTE,
                   "Label12 to reach the width of the whole join", self.ANSWER_BOUND)
        self.assertEqual(form.geometry_in_page("Label12")[:2], (104, 65))


class HostileDivision(NeedsTheDivision):
    def test_megabyte_in_edit1_leaves_the_dialog_usable(self):
        form = self.form
        start = time.monotonic()
        window, dialog = self.provoke(form, "1" * MEBIBYTE, "1", HostileInput.ANSWER_BOUND)
        report(f"1 MiB in Edit1: the error dialog was up after {time.monotonic() - start:.2f} s")
        self.screenshot("error-dialog-megabyte")
        screen = (0, 0, Desktop.WIDTH, Desktop.HEIGHT)
        for button in dialog_buttons(dialog):
            x, y, width, height = extents(button, desktop.atspi)
            with self.subTest(button=button.name):
                self.assertTrue(width > 0 and height > 0
                                and x >= screen[0] and y >= screen[1]
                                and x + width <= screen[2] and y + height <= screen[3],
                                f"{button.name} is not on the screen: {(x, y, width, height)}")
        seconds = elapsed(lambda: desktop.key("Return"),
                          lambda: form.dialog() is None, "OK to close the dialog",
                          HostileInput.ANSWER_BOUND)
        report(f"1 MiB in Edit1: OK closed the dialog after {seconds:.2f} s")


if __name__ == "__main__":
    unittest.main()
