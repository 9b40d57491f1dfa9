"""How soon the real window answers again after joining two long texts on the string page.

For each run: a fresh vartypes on a private desktop (tests/desktop), TEXT characters pasted into
Edit3 and as many into Edit4; then the clock starts just before Button2 is pressed, and stops
when the program first answers an accessibility request with Label12 showing the join (its width
changed). The program answers such requests only from its event loop, so the figure is the time
from the press until the window takes input again, the handler and the label's new size included.
Button2 is pressed two ways: clicked with the mouse while Edit4 has the focus (the focus moves to
the button, and Edit4 is drawn again without its cursor), and with Return once the focus is on it.
xdotool is told --delay 0: else it sleeps after its last click (100 ms) or key (12 ms), and the
clock would count that sleep, since the answer is looked for only once xdotool has returned.
Prints every run and the median of each way, in milliseconds.

    /usr/bin/python3 bench/join/join.py PROGRAM [RUNS] [TEXT]
"""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "desktop"))

from desktop import Desktop, centre, extents, wait_until  # noqa: E402
from window import Form1  # noqa: E402

MEBIBYTE = 1 << 20


def one_run(desktop, program, log, length, way):
    form = Form1(desktop, program, log)
    try:
        form.activate(form.main_window)
        form.show_page("Строковые")
        form.set_text("Edit3", "a" * length)
        form.set_text("Edit4", "b" * length)
        label = form.controls["Label12"]
        before = extents(label, desktop.atspi)[2]
        if way == "mouse":
            x, y = centre(form.controls["Button2"], desktop.atspi)
            desktop.xdotool("mousemove", str(x), str(y))
            press = ("click", "--delay", "0", "1")
        else:
            desktop.key("Tab")
            wait_until(lambda: form.focused() == "Button2", "Tab to reach Button2", timeout=60)
            press = ("key", "--delay", "0", "Return")
        time.sleep(0.5)  # the pointer and the focus settle; nothing else is pending
        start = time.monotonic()
        desktop.xdotool(*press)
        wait_until(lambda: extents(label, desktop.atspi)[2] != before, "Label12 to show the join",
                   timeout=60, interval=0)
        seconds = time.monotonic() - start
        if len(form.caption("Label12")) != 2 * length:
            raise AssertionError("Label12 does not read the whole join")
        return seconds
    finally:
        form.close()


def main():
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    length = int(sys.argv[3]) if len(sys.argv) > 3 else MEBIBYTE
    log = os.path.join(os.environ.get("TMPDIR", "/tmp"), "vartypes-join-bench.log")
    with Desktop() as desktop:
        for way in ("mouse", "Return"):
            figures = []
            for run in range(runs):
                milliseconds = 1000 * one_run(desktop, program, log, length, way)
                figures.append(milliseconds)
                print(f"{way} run {run + 1}: the window answered {milliseconds:.1f} ms after the press")
            print(f"join of 2 x {length} characters, Button2 pressed by {way}: median "
                  f"{statistics.median(figures):.1f} ms, slowest {max(figures):.1f} ms over {runs} runs")


if __name__ == "__main__":
    main()
