/*
 * Times how soon the editor shows its windows and how fast it ends, by starting it again and again
 * under a private Xvfb server. TimeWindowRuns brings up the server, opens one X connection for all
 * runs and hands it to TimeOneRun, which starts the editor, polls its trace file, finds its window
 * by process id and asks it to end. A child that Start returns has to be reaped by waitpid exactly
 * once. The medians are written only when every run succeeded.
 */
#include "window_rows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's order alone. At least one value is needed: with
// none, the even branch would index outside the vector. {3, 1, 2} gives 2 and {4, 1, 3, 2} gives
// (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string FoundOnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + tool;
        // Empty PATH entries are passed over, and the first executable match in PATH order wins.
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The pointers lead into the strings of TEXTS, which must stay alive and unchanged while they are
// in use. The closing null marks the end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts ARGV with its output thrown away, in DIRECTORY unless null; 0
// when it cannot start. Descriptors without FD_CLOEXEC are inherited.
pid_t Start(std::vector<std::string> argv, std::vector<std::string> env, const char* directory) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (directory) posix_spawn_file_actions_addchdir_np(&actions, directory);
    std::vector<char*> args = Pointers(argv), envp = Pointers(env);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] has to be a path. It returns an error number
    // instead of setting errno; anything but 0 means there is no child.
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

// A virtual X server of the bench's own, on a display number it picks.
struct Server {
    pid_t pid = 0;
    std::string display;
};

bool StartServer(const std::string& xvfb, Server& server) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    server.pid = Start({xvfb, "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp",
                        "-noreset", "-screen", "0", "1600x1200x24"},
                       env, nullptr);
    // The parent's copy of the write end must go: with it open, the read below would never see end
    // of file if Xvfb ended without writing a number.
    close(ready[1]);
    std::string number;
    char c = 0;
    // Blocks until Xvfb writes the number it chose and a newline, so "99\n" becomes display ":99".
    while (server.pid && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    server.display = ":" + number;
    return server.pid != 0 && !number.empty();
}

void StopProcess(pid_t pid) {
    // kill with pid 0 would signal the bench's whole process group, so a process that never
    // started is passed over here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string ReadAll(const std::string& path) {
    // A file that does not exist yet reads as an empty string, which the polling in TimeOneRun
    // relies on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The top-level window of the process, by the _NET_WM_PID SDL gives it.
Window WindowOf(Display* display, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Xlib hands out format 32 items as an array of unsigned long, even where that type is 64
        // bits wide, hence the cast.
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32 &&
            *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid))
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// What a window manager sends when its close button is pressed.
void SendClose(Display* display, Window window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Without the flush the event could stay in Xlib's buffer while the caller already waits for
    // the editor to end.
    XFlush(display);
}

struct RunTimes {
    double mainWindow = 0, firstBox = 0, end = 0;
};

// One start of the editor, ended by a close (or SIGTERM) once its box is up.
bool TimeOneRun(Display* display, const std::string& name, const std::string& editor,
                const std::string& folder, bool byClose, RunTimes& times, std::string& why) {
    const std::string trace = folder + "/window-trace.txt";
    // Lines left by the run before would otherwise be matched at once and give times near zero.
    std::remove(trace.c_str());
    std::vector<std::string> env;
    static const char* const kLeftOut[] = {
        "DISPLAY=",       "WAYLAND_DISPLAY=", "XAUTHORITY=",    "HALVANE_VIDEO=",
        "HALVANE_INPUT=", "HALVANE_TRACE=",   "HALVANE_SCALE=", "SDL_VIDEODRIVER="};
    for (char** e = environ; *e; ++e) {
        // Each prefix ends in "=", so only the exact variable name is dropped, not a longer one
        // that starts the same way.
        const bool left = std::any_of(std::begin(kLeftOut), std::end(kLeftOut), [&](const char* p) {
            return std::strncmp(*e, p, std::strlen(p)) == 0;
        });
        if (!left) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + name);
    env.push_back("HALVANE_TRACE=" + trace);
    env.push_back("TEMP=" + folder);
    const auto start = Clock::now();
    const pid_t pid = Start({editor}, env, folder.c_str());
    if (!pid) {
        why = "the editor did not start";
        return false;
    }
    bool ended = false;
    while (Since(start) < 10) {
        const std::string text = ReadAll(trace);
        if (!times.mainWindow && text.find("window: Script Halvane") != std::string::npos)
            times.mainWindow = Since(start);
        // The leading newline ties the match to the start of a line.
        if (text.find("\nbox ") != std::string::npos) {
            times.firstBox = Since(start);
            break;
        }
        // A match here reaps the child; ended then keeps StopProcess from signalling a process id
        // that may since belong to another process.
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const Window window = ended || !times.firstBox ? 0 : WindowOf(display, pid);
    if (!window) {
        why = ended ? "the editor ended before its box" : "no box, or no window, within 10 s";
        if (!ended) StopProcess(pid);
        return false;
    }
    const auto asked = Clock::now();
    if (byClose)
        SendClose(display, window);
    else
        kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    times.end = Since(asked);
    // The SIGTERM runs are held to this too: an editor killed by the signal, instead of handling
    // it and exiting with 0, fails the run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the editor did not end with exit code 0";
        return false;
    }
    return true;
}

}  // namespace

bool TimeWindowRuns(const std::string& editor, const std::string& folder, int runs,
                    WindowTimes& medians, std::string& why) {
    const std::string xvfb = FoundOnPath("Xvfb");
    if (xvfb.empty()) {
        why = "skipped: Xvfb is not installed (tools/install-deps.sh ci)";
        return false;
    }
    Server server;
    if (!StartServer(xvfb, server)) {
        // StartServer can fail after Xvfb was started, so the process is stopped here as well.
        StopProcess(server.pid);
        why = "Xvfb did not start";
        return false;
    }
    Display* display = XOpenDisplay(server.display.c_str());
    if (!display) {
        StopProcess(server.pid);
        why = "cannot open the display of Xvfb";
        return false;
    }
    std::vector<double> mainWindow, firstBox, close, stop;
    bool ok = true;
    // One warm-up run of each kind, then the runs in turns.
    for (int i = -2; i < 2 * runs && ok; ++i) {
        // i = -2 closes the window and i = -1 sends SIGTERM, both unrecorded. With runs = 3, i
        // then goes from 0 to 5: three ends of each kind and six values for the two window times.
        const bool byClose = (i + 2) % 2 == 0;
        RunTimes times;
        ok = TimeOneRun(display, server.display, editor, folder, byClose, times, why);
        if (!ok || i < 0) continue;
        mainWindow.push_back(times.mainWindow);
        firstBox.push_back(times.firstBox);
        (byClose ? close : stop).push_back(times.end);
    }
    // The connection is closed while the server still runs, because Xlib by default exits the
    // whole process when it finds its server gone.
    XCloseDisplay(display);
    StopProcess(server.pid);
    if (!ok) return false;
    medians = {Median(mainWindow), Median(firstBox), Median(close), Median(stop)};
    return true;
}
