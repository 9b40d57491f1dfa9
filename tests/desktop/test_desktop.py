"""vartypes in a real window under a window manager, used with mouse and keyboard.

Run one test:   VARTYPES_PROGRAM=build/app/vartypes python3 -m unittest test_desktop.Start
Screenshots and the program's output go to VARTYPES_DESKTOP_ARTIFACTS (default: ./artifacts).
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import Desktop, wait_until  # noqa: E402
from window import DIALOG_TAIL, PAGES, Form1, dialog_buttons, dialog_lines, elapsed  # noqa: E402

PROGRAM = os.environ.get("VARTYPES_PROGRAM", "vartypes")
ARTIFACTS = os.path.abspath(os.environ.get("VARTYPES_DESKTOP_ARTIFACTS", "artifacts"))
MEBIBYTE = 1 << 20

desktop = None


def setUpModule():
    global desktop
    desktop = Desktop().__enter__()


def tearDownModule():
    desktop.__exit__(None, None, None)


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

    def test_every_edit_box_has_an_accessible_name(self):
        # Labels and buttons are named by their captions; an edit box has no caption of its
        # own, so without an accessible name a screen reader announces it as a bare "edit".
        unnamed = [name for name, control in self.form.controls.items()
                   if control.getRoleName() == "text" and not control.name]
        self.assertEqual(unnamed, [], "edit boxes without an accessible name")

    def test_client_area_and_stored_position(self):
        form = self.form
        self.assertEqual(form.client_size(form.main_window), (447, 298))
        self.assertEqual(form.frame_origin(form.main_window), (373, 162))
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
        form.wait_for_caption("Label12", "HelloWorld")
        self.screenshot("string-page")

    def test_logical_page_shows_false_whatever_the_edit_boxes_say(self):
        form = self.form
        form.show_page("Логичесие")
        form.click("Button3")
        form.wait_for_caption("Label16", "False")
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


class Closing(WindowTest):
    def setUp(self):
        pass

    def test_main_window_closes_with_exit_code_0(self):
        for way in ("close button", "Alt+F4"):
            with self.subTest(way=way):
                form = self.start()
                if way == "close button":
                    form.click_close_button(form.main_window)
                else:
                    desktop.key("alt+F4")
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


if __name__ == "__main__":
    unittest.main()
