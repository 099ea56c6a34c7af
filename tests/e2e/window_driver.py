#!/usr/bin/env python3
"""The packed editor in a real SDL window under a virtual X server, driven by
xdotool as a player would. One case a ctest test:

  window       a key closes the information box, a click on No answers the
               question, Esc stops the program that runs next; the pointer
               stays where the mouse went while the program ran
  small_desktop
               the same on a 640 x 480 desktop with a window manager: the
               window with its frame lies wholly on the screen, the picture
               drawn smaller, and F11 fills the screen and gives it back
  desktop      the window on a desktop: settings it cannot use are warned
               about, the window is resized (the picture keeps whole scales,
               centred on black), F11 and Alt+Enter fill the screen, the
               wheel steps a menu, letters come through Polish and German
               keyboard layouts (a dead key too, a euro sign is left out),
               one click on a step button steps once; the idle processor
               time and the peak memory are printed
  desktop_stuck_wm
               a window manager that stops answering does not hold the
               editor up, and once it is gone the window shows and takes keys
  wine_window  the Windows editor's window under wine on a 640 x 480 screen:
               it lies inside the screen, F11 fills the screen and gives it
               back; a key, a click on No and the key Y answer its boxes
  no_window_box
               SDL cannot use the display it is given: the line that says
               why is on standard error and in a message box, whose OK
               ends the editor with the missing-display stop

Exits 77 (skipped) when a tool is missing.

Usage: window_driver.py window|small_desktop|desktop_stuck_wm|no_window_box HALVANE_PACK RUNNER CASE_DIR
       window_driver.py desktop HALVANE_PACK RUNNER CASE_DIR [SHOT_DIR]
       window_driver.py wine_window HALVANE_PACK RUNNER CASE_DIR WINE_RUN
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import captures
from x_session import (Run, StepFailed, await_line, compare_text, compare_trace, end_editor, finish,
                       geometry, need_tools, pack, read_text, running, show_stuck, start_display,
                       start_editor, start_window_manager, stop_all, tool_output, trace_lines,
                       without_leak_checks, xdo)

TITLE = "Script Halvane"
# Variables of the headless runs that a window run must not see.
HEADLESS_SETTINGS = ("HALVANE_VIDEO", "HALVANE_INPUT", "HALVANE_NO_MOUSE", "HALVANE_HEAP")


def window_case(pack_tool, runner, case_dir, small=False):
    need_tools("ci", "Xvfb", "xauth", "xdotool", *(("openbox", "xprop", "xwininfo") if small else ()))
    run = Run("hvw-", "bin", "run", "temp")
    sleeper = run.path("run", "SLEEPER")
    with open(sleeper, "w") as f:
        f.write("#!/bin/sh\nexec sleep 30\n")
    os.chmod(sleeper, 0o755)
    editor = run.path("bin", "EDITOR.EXE")
    if not pack(run, [pack_tool, "pack", f"{case_dir}/script.txt", "-o", editor, "--runner", runner]):
        finish(run)
    try:
        if small:
            start_display(run, 640, 480)
            start_window_manager(run)
        else:
            start_display(run, 1024, 768)
        start_editor(run, [editor], HEADLESS_SETTINGS,
                     {"HALVANE_SCALE": "1", "TEMP": run.path("temp"),
                      "ASAN_OPTIONS": without_leak_checks(run.env)})
        if small:
            pic = small_desktop_window(run)
        pic = enter_then_no(run, 0.3, 30)
        # A program that sleeps runs next; the window still takes keys, and
        # Esc offers to stop the program. The mouse moved meanwhile stays
        # where it went when the question shows the pointer again.
        await_line(run, "status: No was clicked")
        time.sleep(0.5)
        pic.point(500, 400)
        time.sleep(0.3)
        moved = mouse_location(run)
        xdo(run, "key", "Escape")
        await_line(run, "box Question: Stop the external program?")
        time.sleep(0.3)
        if mouse_location(run) != moved:
            run.fail(f"the mouse went back from {moved} to {mouse_location(run)} when the pointer showed")
        xdo(run, "key", "y")
        await_line(run, "box Error: External program")
        time.sleep(0.3)
        xdo(run, "key", "Return")
    except StepFailed as e:
        run.fail(e)
    finally:
        end_editor(run, 20)
        stop_all(run)
    compare_trace(run, f"{case_dir}/trace.txt", [editor])
    finish(run)


def small_desktop_window(run):
    """On a 640 x 480 desktop: the window with its frame wholly on the
    screen, and F11 fills the screen and gives the window back."""
    await_line(run, "box Information: Press Enter", 30)
    window = int(xdo(run, "search", "--sync", "--name", TITLE).split()[0])
    time.sleep(0.5)
    first = client_place(run, window)
    left, right, top, bottom = frame_extents(run, window)
    x, y, width, height = first
    print(f"window {width}x{height} at {x},{y}, frame {left} {right} {top} {bottom}")
    if x - left < 0 or y - top < 0 or x + width + right > 640 or y + height + bottom > 480:
        run.fail("the window with its frame is not wholly on the 640 x 480 screen")
    toggle_full_screen(run, window, (0, 0, 640, 480), first)


def toggle_full_screen(run, window, screen, back):
    """F11 makes the window's place SCREEN, F11 again gives back BACK."""
    xdo(run, "mousemove", "--window", window, 100, 100)
    time.sleep(0.3)
    for key, expected, what in (("F11", screen, "fill the screen"), ("F11", back, "give the window back")):
        xdo(run, "key", key)
        for _ in range(30):
            time.sleep(0.1)
            if client_place(run, window) == expected:
                break
        print(f"after {key}: {client_place(run, window)}")
        if client_place(run, window) != expected:
            run.fail(f"{key} did not {what}")
    time.sleep(0.5)


def client_place(run, window):
    """X, Y, WIDTH and HEIGHT of the window's inside on the screen."""
    values = {}
    for line in tool_output(run, ["xwininfo", "-id", str(window)]).splitlines():
        name, _, value = line.strip().partition(":")
        values[name] = value.strip()
    try:
        return tuple(int(values[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                    "Width", "Height"))
    except (KeyError, ValueError):
        raise StepFailed(f"xwininfo told no place of window {window}")


def frame_extents(run, window):
    """The window manager's frame around the window: left, right, top, bottom."""
    out = tool_output(run, ["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
    numbers = out.partition("=")[2].replace(",", " ").split()
    return tuple(int(n) for n in numbers) if len(numbers) == 4 else (0, 0, 0, 0)


def mouse_location(run):
    out = xdo(run, "getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"])


def enter_then_no(run, pause, seconds):
    """The two boxes both window scripts begin with: Enter closes the
    information box, a click on No answers the question. PAUSE lets the
    window take in the pointer's move; SECONDS is the wait for each box.
    Returns the window's picture."""
    await_line(run, "box Information: Press Enter", seconds)
    win = geometry(run, "search", "--sync", "--name", TITLE, "getwindowgeometry", "--shell")
    print(f"window {win['WINDOW']} at {win['X']},{win['Y']} size {win['WIDTH']}x{win['HEIGHT']}")
    pic = Picture(run, win["WINDOW"])
    # Keys go to the window under the pointer when no window manager runs.
    pic.point(600, 40)
    time.sleep(pause)
    xdo(run, "key", "Return")
    await_line(run, "box Question: Click No", seconds)
    # A one-line question: the box is 244 x 115 at (199, 182) and its No
    # button spans x 331 to 421, y 247 to 277.
    time.sleep(pause)
    pic.point(376, 262)
    time.sleep(pause)
    xdo(run, "click", 1)
    return pic


class Picture:
    """The editor's window on the desktop and where the picture lies in it:
    the largest whole scale that fits, centred."""

    def __init__(self, run, window):
        self.run = run
        self.id = window
        self.place()

    def measure(self):
        win = geometry(self.run, "getwindowgeometry", "--shell", self.id)
        self.x, self.y, self.width, self.height = win["X"], win["Y"], win["WIDTH"], win["HEIGHT"]

    def place(self):
        self.measure()
        if self.width >= 640 and self.height >= 480:
            self.scale = min(self.width // 640, self.height // 480)
            self.picture_w, self.picture_h = 640 * self.scale, 480 * self.scale
        else:
            # A desktop too small for the picture: drawn smaller, its shape kept.
            self.scale = 0
            self.picture_w = max(min(self.width, self.height * 640 // 480), 80)
            self.picture_h = self.picture_w * 480 // 640
        self.left = (self.width - self.picture_w) // 2
        self.top = (self.height - self.picture_h) // 2

    def point(self, x, y):
        """Moves the mouse to the middle of picture point (x, y)."""
        xdo(self.run, "mousemove", "--window", self.id,
            self.left + (2 * x + 1) * self.picture_w // 1280, self.top + (2 * y + 1) * self.picture_h // 960)

    def resize(self, width, height):
        xdo(self.run, "windowsize", self.id, width, height)
        for _ in range(50):
            self.measure()
            if (self.width, self.height) == (width, height):
                break
            time.sleep(0.1)
        time.sleep(0.5)
        self.place()

    def capture(self, name, shots):
        """Captures the window, checks the picture in it and keeps it as
        SHOTS/NAME.png; returns its digest. A busy machine may show the
        editor still drawing what it was sent last; the picture counts once
        two captures in a row agree."""
        if shutil.which("xwd") is None:
            return "no-capture"
        path = self.run.path(f"{name}.xwd")
        digest = last = None
        for _ in range(10):
            subprocess.run(["xwd", "-silent", "-id", str(self.id), "-out", path], env=self.run.env, timeout=30)
            try:
                width, height, rows = captures.read_xwd(path)
            except (OSError, ValueError) as e:
                self.run.fail(f"{name}: {e}")
                return "no-picture"
            faults, digest = captures.check_picture(width, height, rows, self.scale)
            if digest == last:
                break
            last = digest
            time.sleep(0.2)
        captures.write_png(os.path.join(shots, f"{name}.png"), width, height, rows)
        if faults:
            self.run.fail(f"{name}: " + " ".join((faults + [digest])[:3]))
        return digest


def desktop_case(pack_tool, runner, case_dir, shot_dir=None):
    need_tools("ci", "Xvfb", "xauth", "xdotool")
    screen_w, screen_h = 1600, 1200
    run = Run("hvd-", "bin", "run", "temp")
    shots = shot_dir or run.path("shots")
    os.makedirs(shots, exist_ok=True)
    shutil.copyfile(f"{case_dir}/crew.dat", run.path("run", "crew.dat"))
    editor = run.path("bin", "EDITOR.EXE")
    if not pack(run, [pack_tool, "pack", f"{case_dir}/script.txt", "-o", editor, "--runner", runner]):
        finish(run)
    try:
        start_display(run, screen_w, screen_h)
        # A window manager, when there is one, for maximising and the full screen.
        if shutil.which("openbox"):
            start_window_manager(run)
        start_editor(run, [editor], HEADLESS_SETTINGS[1:],
                     {"HALVANE_VIDEO": "window", "HALVANE_SCALE": "9", "TEMP": run.path("temp"),
                      "ASAN_OPTIONS": without_leak_checks(run.env)})
        await_line(run, "list Pick")
        found = xdo(run, "search", "--sync", "--name", TITLE).split()
        pic = Picture(run, int(found[0]))
        print(f"window at {pic.x},{pic.y} size {pic.width}x{pic.height}, scale {pic.scale}")
        if (pic.width, pic.height) != (1280, 960):
            run.fail(f"HALVANE_SCALE=9 gave {pic.width}x{pic.height}, not the 1280x960 that fits")
        # Wholly on the screen, so that a capture holds all of it.
        xdo(run, "windowmove", pic.id, 0, 40)
        time.sleep(0.5)

        # The same picture at three sizes; the pointer stays over one point of it.
        pic.place()
        pic.point(600, 60)
        time.sleep(0.5)
        first = pic.capture("scale2-1280x960", shots)
        pic.resize(1500, 1100)
        pic.point(600, 60)
        time.sleep(0.3)
        wide = pic.capture("scale2-1500x1100", shots)
        pic.resize(1000, 800)
        pic.point(600, 60)
        time.sleep(0.3)
        small = pic.capture("scale1-1000x800", shots)
        print(f"pictures: {first} {wide} {small}")
        if not first == wide == small:
            run.fail("the picture differs between the sizes")

        if run.wm is not None:
            # A double click on the title bar maximises; F11 and Alt+Enter
            # fill the screen and give the window back.
            xdo(run, "mousemove", "--window", pic.id, 200, -8, "click", "--repeat", 2, "--delay", 80, 1)
            time.sleep(1)
            pic.place()
            print(f"maximised: {pic.width}x{pic.height}, scale {pic.scale}")
            if pic.width <= 1000:
                run.fail("the window did not maximise")
            pic.point(600, 60)
            time.sleep(0.3)
            pic.capture("maximised", shots)
            xdo(run, "key", "F11")
            time.sleep(1)
            pic.place()
            print(f"after F11: {pic.width}x{pic.height}")
            if (pic.width, pic.height) != (screen_w, screen_h):
                run.fail("F11 did not fill the screen")
            pic.point(600, 60)
            time.sleep(0.3)
            pic.capture(f"fullscreen-{screen_w}x{screen_h}", shots)
            xdo(run, "key", "F11")
            time.sleep(1)
            pic.measure()
            print(f"after F11 again: {pic.width}x{pic.height}")
            if pic.width >= screen_w:
                run.fail("F11 again did not give the window back")
            xdo(run, "key", "alt+Return")
            time.sleep(1)
            pic.measure()
            print(f"after Alt+Enter: {pic.width}x{pic.height}")
            if (pic.width, pic.height) != (screen_w, screen_h):
                run.fail("Alt+Enter did not fill the screen")
            xdo(run, "key", "alt+Return")
            time.sleep(1)
        else:
            print("no window manager: maximising and the full screen not tried")
        pic.resize(1300, 1000)
        print(f"window now {pic.width}x{pic.height}, scale {pic.scale} at {pic.left},{pic.top}")

        # Idle: the menu waits with nothing happening.
        if not running(run):
            raise StepFailed("the editor ended before the menu could wait")
        idle = int(os.environ.get("IDLE_SECONDS", "10"))
        ticks0 = processor_ticks(run.editor.pid)
        time.sleep(idle)
        ticks1 = processor_ticks(run.editor.pid)
        share = 100 * (ticks1 - ticks0) / os.sysconf("SC_CLK_TCK") / idle
        print(f"idle processor time while a dialog waits: {share:.2f} % of a core over {idle} s")
        for line in read_text(f"/proc/{run.editor.pid}/status").splitlines():
            if line.startswith(("VmHWM", "Threads")):
                print(" ".join(line.split()))

        # Two notches of the wheel down: the third item.
        pic.point(300, 200)
        time.sleep(0.2)
        xdo(run, "click", 5)
        time.sleep(0.2)
        xdo(run, "click", 5)
        time.sleep(0.3)
        xdo(run, "key", "Return")

        # The string to write, typed through a Polish layout: x, then AltGr+a
        # (ą) and Shift+AltGr+a (Ą); then through a German one: ä, ß, a dead
        # acute and e (é), and AltGr+e, the euro sign the code page lacks.
        await_line(run, "input ")
        for layout, keys in (("pl", ["x", "aogonek", "Aogonek"]),
                             ("de", ["adiaeresis", "ssharp", "dead_acute", "e", "EuroSign"])):
            if set_layout(run, layout):
                print(f"layout: {layout}")
            else:
                print("layout: unchanged (setxkbmap failed); keysyms sent as they are")
            time.sleep(0.3)
            xdo(run, "key", "--delay", 150, *keys)
            time.sleep(0.3)
        pic.capture("letters-typed", shots)
        xdo(run, "key", "Return")
        set_layout(run, "us")

        # One click on +1 of the highlighted field (Health, row 1): one step.
        await_line(run, "records Crew")
        pic.point(530, 161)
        time.sleep(0.3)
        xdo(run, "click", 1)
        time.sleep(0.5)
        pic.capture("stepped-once", shots)
        xdo(run, "key", "s")
        time.sleep(0.5)
        xdo(run, "key", "r")
    except StepFailed as e:
        run.fail(e)
    finally:
        end_editor(run, 10)
        stop_all(run)

    compare_trace(run, f"{case_dir}/trace.txt", [editor])
    compare_text(run, "standard error", "HALVANE_VIDEO=window is neither headless nor sdl; using sdl\n"
                 "HALVANE_SCALE=9 is not from 1 to 8; using 2\n", read_text(run.path("stderr.txt")))
    # Health stepped once (50 to 51), the string xąĄäßé in code page 852 at 8.
    expected = bytes.fromhex("33 00 78 00 00 00 00 00 78 a5 a4 84 e1 82 00 00")
    try:
        with open(run.path("run", "crew.dat"), "rb") as f:
            found = f.read()
    except OSError:
        found = b""
    if found != expected:
        print(f"crew.dat holds {found.hex(' ')}")
        print(f"expected      {expected.hex(' ')}")
        run.ok = False
    print(f"screenshots: {shots}")
    finish(run, keep=shot_dir is not None)


def processor_ticks(pid):
    """The processor time the process has used, user and system, in ticks."""
    stat = read_text(f"/proc/{pid}/stat")
    fields = stat[stat.rfind(")") + 2:].split()
    return int(fields[11]) + int(fields[12])  # utime and stime, fields 14 and 15


def set_layout(run, layout):
    try:
        return subprocess.run(["setxkbmap", "-layout", layout], env=run.env, stderr=subprocess.DEVNULL,
                              timeout=30).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def stuck_wm_case(pack_tool, runner, case_dir):
    need_tools("ci", "Xvfb", "xauth", "xdotool", "openbox", "xprop")
    run = Run("hvs-", "bin", "run", "temp")
    shutil.copyfile(f"{case_dir}/crew.dat", run.path("run", "crew.dat"))
    editor = run.path("bin", "EDITOR.EXE")
    if not pack(run, [pack_tool, "pack", f"{case_dir}/script.txt", "-o", editor, "--runner", runner]):
        finish(run)
    try:
        start_display(run, 1024, 768)
        start_window_manager(run)
        run.wm.send_signal(signal.SIGSTOP)
        start_editor(run, [editor], HEADLESS_SETTINGS,
                     {"TEMP": run.path("temp"), "ASAN_OPTIONS": without_leak_checks(run.env)})
        started = wait_until(lambda: any("list Pick" in line for line in trace_lines(run)), 30,
                             lambda: running(run))
        if started:
            print("the editor went on while the window manager stood still")
        else:
            run.fail("the editor did not reach its first menu; it waits in:")
            show_stuck(run)

        # Gone, it took the request to map the window with it.
        run.wm.kill()
        run.wm.wait()
        if started:
            shown = wait_until(lambda: visible_window(run), 10)
            if shown:
                print("the window is on the screen")
                # And the editor still takes keys: Return picks the first item.
                xdo(run, "mousemove", "--window", shown, 100, 100)
                time.sleep(0.3)
                xdo(run, "key", "Return")
                if not wait_until(lambda: any(line.startswith("answer:") for line in trace_lines(run)), 10):
                    run.fail("the editor took no key once shown")
            else:
                run.fail("the window never came onto the screen")
    except StepFailed as e:
        run.fail(e)
    finally:
        stop_all(run)
    finish(run)


def visible_window(run):
    found = tool_output(run, ["xdotool", "search", "--onlyvisible", "--name", TITLE]).split()
    return found[0] if found else None


def wait_until(done, seconds, going_on=lambda: True):
    """Polls DONE every tenth of a second for SECONDS, while GOING_ON holds;
    returns what DONE gave last."""
    for _ in range(seconds * 10):
        result = done()
        if result or not going_on():
            return result
        time.sleep(0.1)
    return done()


def wine_window_case(pack_tool, runner, case_dir, wine_run):
    need_tools("windows", "Xvfb", "xauth", "xdotool")
    # The window needs a wineserver of its own: wine's desktop process,
    # started by the first program that uses windows, keeps the display it
    # started with (none for a headless test). So this case runs in a wine
    # prefix no other test uses, and ends its server before and after.
    os.environ["WINEPREFIX"] = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
    server = "/usr/lib/wine/wineserver"
    if not os.access(server, os.X_OK):
        server = shutil.which("wineserver") or "wineserver"
    end_wineserver(server)
    run = Run("hvw-", "bin", "run")
    editor = run.path("bin", "EDITOR.EXE")
    try:
        start_display(run, 640, 480)
        # The packer too runs on the display, so that no program of this
        # server starts wine's desktop without one.
        if pack(run, [wine_run, pack_tool, "pack", f"{case_dir}/script.txt", "-o", editor, "--runner", runner]):
            start_editor(run, [wine_run, editor], HEADLESS_SETTINGS, {"HALVANE_SCALE": "1"})
            # Wine frames the window itself: it lies inside the screen,
            # smaller than the screen by its frame.
            await_line(run, "box Information: Press Enter", 60)
            window = int(xdo(run, "search", "--sync", "--name", TITLE).split()[0])
            time.sleep(0.5)
            first = client_place(run, window)
            x, y, width, height = first
            print(f"window {width}x{height} at {x},{y}")
            if x < 0 or y < 0 or x + width > 640 or y + height > 480 or (width, height) == (640, 480):
                run.fail("the window with its frame is not inside the 640 x 480 screen")
            toggle_full_screen(run, window, (0, 0, 640, 480), first)
            enter_then_no(run, 0.5, 60)
            await_line(run, "box Question: Press Y", 60)
            time.sleep(0.5)
            xdo(run, "key", "y")
    except StepFailed as e:
        run.fail(e)
    finally:
        end_editor(run, 20)
        stop_all(run)
        end_wineserver(server)
    if run.editor is not None:
        # Under wine the editor's own path lies on drive Z:, and the title
        # writes it with backslashes.
        compare_trace(run, f"{case_dir}/trace.txt", ["Z:" + editor.replace("/", "\\"), "Z:" + editor, editor])
    finish(run)


def no_window_box_case(pack_tool, runner, case_dir):
    need_tools("ci", "Xvfb", "xauth", "xdotool", "xwininfo")
    run = Run("hvn-", "bin", "run")
    editor = run.path("bin", "EDITOR.EXE")
    if not pack(run, [pack_tool, "pack", f"{case_dir}/script.txt", "-o", editor, "--runner", runner]):
        finish(run)
    try:
        start_display(run, 1024, 768)
        start_editor(run, [editor], HEADLESS_SETTINGS,
                     {"SDL_VIDEODRIVER": "nosuchdriver", "ASAN_OPTIONS": without_leak_checks(run.env)})
        box = wait_until(lambda: message_box(run), 30, lambda: running(run))
        if not box:
            raise StepFailed("no message box came up")
        x, y, width, height = box
        print(f"message box at {x},{y} size {width}x{height}")
        # Its one button, OK, sits in the middle of its lower part.
        xdo(run, "mousemove", x + width // 2, y + height - 40)
        time.sleep(0.3)
        xdo(run, "click", 1)
        if not wait_until(lambda: not running(run), 20):
            raise StepFailed("OK did not end the editor")
        code = run.editor.wait()
        if code != 3:
            run.fail(f"exit code {code}, expected 3")
        said = read_text(run.path("stderr.txt"))
        if "No window: the display " not in said or "nosuchdriver" not in said:
            run.fail(f"standard error does not say why: {said!r}")
        if "Not detect VGA card!" not in read_text(run.path("stdout.txt")):
            run.fail("no missing-display stop on standard output")
    except StepFailed as e:
        run.fail(e)
    finally:
        stop_all(run)
    finish(run)


def message_box(run):
    """X, Y, WIDTH and HEIGHT of the window titled TITLE, read from the X
    server's list of windows (SDL's message box names itself in UTF-8,
    which xdotool's search does not read)."""
    tree = tool_output(run, ["xwininfo", "-root", "-children"])
    for line in tree.splitlines():
        match = re.search(r'"' + TITLE + r'": \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', line)
        if match:
            width, height, x, y = map(int, match.groups())
            return x, y, width, height
    return None


def end_wineserver(server):
    try:
        subprocess.run([server, "-k"], stderr=subprocess.DEVNULL, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        pass


CASES = {"window": window_case, "small_desktop": lambda *args: window_case(*args, small=True),
         "desktop": desktop_case, "desktop_stuck_wm": stuck_wm_case, "wine_window": wine_window_case,
         "no_window_box": no_window_box_case}


def main():
    sys.stdout.reconfigure(line_buffering=True)
    if len(sys.argv) < 5 or sys.argv[1] not in CASES:
        sys.exit(__doc__)
    CASES[sys.argv[1]](*sys.argv[2:])


main()
