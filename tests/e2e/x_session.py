"""What the window tests share: a run folder, a virtual X server of the
run's own (and a window manager where a case wants one), the editor started
on it, waits for trace lines, xdotool input, the end of the run and its
checks, and what a stuck run shows."""
import difflib
import os
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for these tests


def need_tools(hint, *tools):
    """Exits as skipped when a tool is not installed; HINT names the
    install-deps.sh group that brings it."""
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed (tools/install-deps.sh {hint})")
            sys.exit(SKIPPED)


class StepFailed(Exception):
    """A step of the drive that did not come about; the run fails with it."""


class Run:
    """One run of the editor: its folder, the display it runs on and the
    processes started for it."""

    def __init__(self, prefix, *folders):
        self.root = tempfile.mkdtemp(prefix=prefix, dir="/tmp")
        for folder in folders:
            os.makedirs(os.path.join(self.root, folder))
        self.trace = os.path.join(self.root, "trace.txt")
        self.env = dict(os.environ)  # DISPLAY and XAUTHORITY once the server runs
        self.server = None
        self.wm = None
        self.editor = None
        self.ok = True

    def path(self, *names):
        return os.path.join(self.root, *names)

    def fail(self, message):
        print(f"FAILED: {message}")
        self.ok = False


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def pack(run, command):
    """Packs the editor; on failure shows what the packer said."""
    with open(run.path("pack.txt"), "wb") as out:
        code = subprocess.run(command, env=run.env, stdout=out, stderr=subprocess.STDOUT).returncode
    if code != 0:
        print(read_text(run.path("pack.txt")), end="")
        run.ok = False
    return code == 0


def start_display(run, width, height):
    """Starts Xvfb on a display number it picks itself, so that window tests
    started at once never share one, with a cookie only this run knows.
    Without -noreset the server starts afresh whenever its last client
    leaves, and a client connecting meanwhile is turned away."""
    auth = run.path("xauth")
    cookie = secrets.token_hex(16)
    open(auth, "wb").close()
    # The server takes every cookie in the file, whatever display it names;
    # the clients look for their display's.
    subprocess.run(["xauth", "-q", "-f", auth, "add", ":0", ".", cookie], check=True)
    ready, told = os.pipe()
    with open(run.path("xvfb.txt"), "wb") as log:
        run.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(told), "-auth", auth, "-noreset", "-nolisten", "tcp",
             "-screen", "0", f"{width}x{height}x24"],
            pass_fds=[told], stdout=log, stderr=log)
    os.close(told)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(ready, 16)
        if not chunk:
            break
        number += chunk
    os.close(ready)
    if not number.strip().isdigit():
        raise StepFailed("the X server did not start:\n" + read_text(run.path("xvfb.txt")))
    display = ":" + number.decode().strip()
    subprocess.run(["xauth", "-q", "-f", auth, "add", display, ".", cookie], check=True)
    run.env.update(DISPLAY=display, XAUTHORITY=auth)


def start_window_manager(run):
    """Starts openbox and waits until it has taken the screen."""
    with open(run.path("wm.txt"), "wb") as log:
        run.wm = subprocess.Popen(["openbox"], env=run.env, stdout=log, stderr=log)
    for _ in range(100):
        if "window id" in tool_output(run, ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]):
            break
        if run.wm.poll() is not None:
            break
        time.sleep(0.1)
    if run.wm.poll() is not None:
        raise StepFailed("the window manager did not start:\n" + read_text(run.path("wm.txt")))


def start_editor(run, command, unset=(), settings=None):
    """Starts the editor in the run's run/ folder, its trace in the run's
    folder, the variables named in UNSET removed from its environment and
    SETTINGS added."""
    env = {k: v for k, v in run.env.items() if k not in unset}
    env.update(settings or {})
    env["HALVANE_TRACE"] = run.trace
    with open(run.path("stdout.txt"), "wb") as out, open(run.path("stderr.txt"), "wb") as err:
        run.editor = subprocess.Popen(command, cwd=run.path("run"), env=env, stdout=out, stderr=err)


def without_leak_checks(env):
    """The display libraries under SDL keep a few blocks until exit; in a
    sanitizer build leak checking stays on for every other test."""
    options = env.get("ASAN_OPTIONS", "")
    return (options + ":" if options else "") + "detect_leaks=0"


def running(run):
    return run.editor is not None and run.editor.poll() is None


def trace_lines(run):
    return read_text(run.trace).splitlines()


def await_line(run, text, seconds=30):
    """Waits until a trace line holds TEXT."""
    for _ in range(seconds * 10):
        if any(text in line for line in trace_lines(run)):
            return
        if not running(run):
            raise StepFailed(f"the editor ended before '{text}'")
        time.sleep(0.1)
    print(f"timed out waiting for '{text}'")
    show_stuck(run)
    raise StepFailed(f"timed out waiting for '{text}'")


def tool_output(run, command, seconds=30):
    """What a tool prints on standard output; empty when it fails or is
    missing."""
    try:
        done = subprocess.run(command, env=run.env, capture_output=True, timeout=seconds)
    except (OSError, subprocess.TimeoutExpired):
        return ""
    return done.stdout.decode(errors="replace") if done.returncode == 0 else ""


def xdo(run, *args):
    """One xdotool command; one that fails fails the step."""
    command = ["xdotool", *map(str, args)]
    try:
        done = subprocess.run(command, env=run.env, capture_output=True, timeout=30)
    except subprocess.TimeoutExpired:
        show_stuck(run)
        raise StepFailed(f"{' '.join(command)} did not end")
    if done.returncode != 0:
        raise StepFailed(f"{' '.join(command)} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout.decode(errors="replace")


def geometry(run, *command):
    """WINDOW, X, Y, WIDTH and HEIGHT, as numbers, of the first window that an
    xdotool command ending in getwindowgeometry --shell prints."""
    out = xdo(run, *command)
    values = dict(line.split("=", 1) for line in out.splitlines()[:6])
    return {name: int(values[name]) for name in ("WINDOW", "X", "Y", "WIDTH", "HEIGHT")}


def show_stuck(run):
    """What the next look at a stuck editor needs: the tail of its trace, its
    standard error, whether the window manager still runs, what the X server
    holds and where the editor's threads wait."""
    print("--- last trace lines:")
    for line in trace_lines(run)[-5:]:
        print(line)
    print("--- standard error of the editor:")
    print(read_text(run.path("stderr.txt")), end="")
    if run.wm is not None:
        if run.wm.poll() is None:
            stat = read_text(f"/proc/{run.wm.pid}/stat")
            state = stat[stat.rfind(")") + 2:].split(" ", 1)[0] if ")" in stat else "?"
            command = read_text(f"/proc/{run.wm.pid}/cmdline").replace("\0", " ").strip()
            print(f"--- the window manager runs: {command} (state {state})")
        else:
            print("--- the window manager has ended")
        print(read_text(run.path("wm.txt")), end="")
    if shutil.which("xwininfo"):
        print("--- windows:")
        tree = tool_output(run, ["xwininfo", "-root", "-tree"])
        for line in [line for line in tree.splitlines() if line.strip()][:30]:
            print(line)
    if shutil.which("gdb") and running(run):
        print("--- where the editor waits:")
        try:
            done = subprocess.run(["gdb", "-p", str(run.editor.pid), "-batch", "-ex", "thread apply all bt"],
                                  capture_output=True, timeout=60)
            lines = done.stdout.decode(errors="replace").splitlines()
        except subprocess.TimeoutExpired:
            lines = ["(gdb did not end in 60 s)"]
        for line in [line for line in lines if line.startswith(("#", "Thread"))][:60]:
            print(line)


def stop_editor(run, grace=5):
    """Asks the editor to stop, then kills it after GRACE seconds."""
    if not running(run):
        return
    run.editor.terminate()
    try:
        run.editor.wait(grace)
    except subprocess.TimeoutExpired:
        run.editor.kill()
        run.editor.wait()


def end_editor(run, seconds):
    """Waits for the editor to end by itself; it must end with code 0."""
    if run.editor is None:
        return
    for _ in range(seconds * 10):
        if not running(run):
            break
        time.sleep(0.1)
    if running(run):
        run.fail("the editor did not end; stopping it")
        stop_editor(run)
    code = run.editor.wait()
    if code < 0:
        code = 128 - code  # as a shell shows a process ended by a signal
    if code != 0:
        run.fail(f"exit code {code}, expected 0")


def stop_all(run):
    """Ends what the run started and is still running."""
    stop_editor(run)
    if run.wm is not None and run.wm.poll() is None:
        run.wm.send_signal(signal.SIGCONT)  # a stopped one would not hear the request to end
    for process in (run.wm, run.server):
        if process is not None and process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def compare_trace(run, expected_path, editor_names):
    """The trace, with each of EDITOR_NAMES written as $EDITOR, must be the
    expected one."""
    actual = read_text(run.trace)
    for name in editor_names:
        actual = actual.replace(name, "$EDITOR")
    compare_text(run, "trace", read_text(expected_path), actual)


def compare_text(run, what, expected, actual):
    expected, actual = expected.rstrip("\n"), actual.rstrip("\n")
    if expected != actual:
        print(f"{what} differs:")
        diff = difflib.unified_diff(expected.split("\n"), actual.split("\n"), "expected", "found", lineterm="")
        for line in diff:
            print(line)
        run.ok = False


def finish(run, keep=False):
    """A failed run shows the editor's standard error and keeps its folder; a
    passed one removes it, unless KEEP."""
    if not run.ok:
        print("standard error of the editor:")
        print(read_text(run.path("stderr.txt")), end="")
        print(f"the run is kept in {run.root}")
        sys.exit(1)
    if not keep:
        shutil.rmtree(run.root, ignore_errors=True)
    print("passed")
    sys.exit(0)
