#include "dos/dos_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <string>
#include <vector>

#include "dos/dos_environment.h"
#include "dos/dos_path.h"

namespace {

constexpr uint16_t kEndedBySignal = 0x100;
constexpr int kWatchEveryMs = 10;

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

bool HostFileExists(const std::string& hostPath) {
    struct stat info = {};
    return stat(hostPath.c_str(), &info) == 0;
}

// The program being waited for, so that an abrupt end of the run can end
// it too; its status once collected.
static struct {
    pid_t child = -1;
    bool collected = false;
    int status = 0;
} running = {};

namespace {

// Waits for the child's end; false on a failure of the wait itself.
bool CollectChild(pid_t child, int& status) {
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Waits up to ms for the child; 1 when it ended, 0 when it still runs, -1
// when the wait failed.
int WaitChildFor(pid_t child, int& status, int ms) {
    const timespec rest = {0, 1000000};
    for (int waited = 0;; ++waited) {
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got == child) return 1;
        if (got < 0 && errno != EINTR) return -1;
        if (waited >= ms) return 0;
        nanosleep(&rest, nullptr);
    }
}

// The child and every process of its group. The group stays ours while the
// child is not collected: its number cannot be taken by another process.
void KillGroup(pid_t child) {
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
}

// Waits for the child, asking the watch between short waits; false on a
// failure of the wait.
bool WatchChild(pid_t child, int& status, DosRunWatch watch) {
    for (;;) {
        const int ended = WaitChildFor(child, status, kWatchEveryMs);
        if (ended != 0) return ended > 0;
        const bool stop = watch();
        if (running.collected) {
            status = running.status;
            return true;
        }
        if (stop) {
            KillGroup(child);
            return CollectChild(child, status);
        }
    }
}

}  // namespace

void DosStopRunningProgram() {
    if (running.child <= 0 || running.collected) return;
    KillGroup(running.child);
    running.collected = CollectChild(running.child, running.status);
}

DosRunResult DosRunProgram(std::string_view programPath, std::string_view commandTail,
                           DosRunWatch watch) {
    std::string hostPath;
    if (!FindProgramFile(programPath, hostPath)) return {kFileNotFoundError, 0};
    struct stat info = {};
    if (stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(hostPath.c_str(), X_OK) != 0) {
        return {kAccessDeniedError, 0};
    }
    std::string directory;
    if (!ResolveDosPath(DosCurrentDirectory(), directory)) directory.clear();

    // Everything the child needs is made before the fork: after it the child
    // only changes directory, executes, and reports a failure.
    std::vector<std::string> arguments = CommandTailWords(commandTail);
    arguments.insert(arguments.begin(), hostPath);
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    // The child writes its execve error into the pipe; an empty pipe at
    // close means that the program started.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) return {kAccessDeniedError, 0};
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return {kAccessDeniedError, 0};
    }
    if (child == 0) {
        close(report[0]);
        setpgid(0, 0);
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            // Stays in the runner's host directory.
        }
        execve(argv[0], argv.data(), envp.data());
        const int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    // Set on both sides, so that the group exists whichever runs first.
    setpgid(child, child);
    running = {child, false, 0};
    close(report[1]);
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);

    int status = 0;
    const bool collected = watch ? WatchChild(child, status, watch) : CollectChild(child, status);
    running = {};
    if (!collected) return {kAccessDeniedError, 0};
    if (got > 0) return {error == ENOENT ? kFileNotFoundError : kAccessDeniedError, 0};
    if (WIFSIGNALED(status)) {
        return {kStartedError, static_cast<uint16_t>(kEndedBySignal | (WTERMSIG(status) & 0xFF))};
    }
    return {kStartedError, static_cast<uint16_t>(WEXITSTATUS(status) & 0xFF)};
}
