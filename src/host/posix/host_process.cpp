#include "host/host_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <string_view>

extern char** environ;

const bool kHostArgumentsAreText = false;
const char kHostNullFile[] = "/dev/null";

// SIGINT and SIGQUIT as they were before HostIgnoreInterrupts set them
// aside.
static struct {
    bool ignoring;
    struct sigaction oldInt;
    struct sigaction oldQuit;
} interrupts = {};

namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string_view NameOf(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

// Our environment with entries set over it, each in the place of an
// earlier value of its name, as setenv puts it.
std::vector<std::string> EnvironmentOver(const std::vector<std::string>& entries) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    for (const std::string& entry : entries) {
        const auto same =
            std::find_if(environment.begin(), environment.end(),
                         [&](const std::string& e) { return NameOf(e) == NameOf(entry); });
        if (same != environment.end()) {
            *same = entry;
        } else {
            environment.push_back(entry);
        }
    }
    return environment;
}

// A standard stream the child takes from a file.
struct Redirect {
    int descriptor;
    const char* path;  // nullptr: ours
    int flags;
};

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void ReportAndExit(int report, int error) {
    ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

}  // namespace

bool HostIsProgram(const std::string& hostPath) {
    struct stat info = {};
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(hostPath.c_str(), X_OK) == 0;
}

HostStarted HostStartProgram(const HostProgramStart& start, HostProgram& program) {
    program = {};
    // Everything the child needs is made before the fork: after it the child
    // only sets its group, streams and directory, executes, and reports a
    // failure.
    std::vector<std::string> arguments = start.arguments;
    arguments.insert(arguments.begin(), start.program);
    std::vector<std::string> environment =
        start.overOurEnvironment ? EnvironmentOver(start.environment) : start.environment;
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    auto pathOf = [](const std::string& path) { return path.empty() ? nullptr : path.c_str(); };
    const Redirect redirects[] = {
        {0, pathOf(start.input), O_RDONLY},
        {1, pathOf(start.output), O_WRONLY | O_CREAT | O_TRUNC},
        {2, pathOf(start.error), O_WRONLY | O_CREAT | O_TRUNC},
    };
    const char* directory = pathOf(start.directory);
    const bool ownGroup = start.ownGroup;
    // Interrupts we set aside are the program's as usual.
    const bool defaultInterrupts = interrupts.ignoring;
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);

    // The child writes its error into the pipe; an empty pipe at close means
    // that the program started.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) return HostStarted::Refused;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return HostStarted::Refused;
    }
    if (child == 0) {
        close(report[0]);
        if (ownGroup) setpgid(0, 0);
        if (defaultInterrupts) {
            sigaction(SIGINT, &defaults, nullptr);
            sigaction(SIGQUIT, &defaults, nullptr);
        }
        for (const Redirect& redirect : redirects) {
            if (redirect.path == nullptr) continue;
            const int file = open(redirect.path, redirect.flags, 0644);
            if (file < 0) ReportAndExit(report[1], errno);
            if (file != redirect.descriptor) {
                dup2(file, redirect.descriptor);
                close(file);
            }
        }
        if (directory != nullptr && chdir(directory) != 0) {
            // Stays in our directory.
        }
        execve(argv[0], argv.data(), envp.data());
        ReportAndExit(report[1], errno);
    }
    // Set on both sides, so that the group exists whichever runs first.
    if (ownGroup) setpgid(child, child);
    close(report[1]);
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    program = {child, 0, 0, ownGroup};
    if (got <= 0) return HostStarted::Started;
    HostExit ignored = {};
    if (HostWaitProgram(program, -1, ignored) != HostWaited::Ended) return HostStarted::Refused;
    return error == ENOENT ? HostStarted::Missing : HostStarted::Refused;
}

HostWaited HostWaitProgram(const HostProgram& program, int ms, HostExit& exit) {
    const pid_t child = static_cast<pid_t>(program.id);
    int status = 0;
    if (ms < 0) {
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) return HostWaited::Failed;
        }
    } else {
        const timespec rest = {0, 1000000};
        for (int waited = 0;; ++waited) {
            const pid_t got = waitpid(child, &status, WNOHANG);
            if (got == child) break;
            if (got < 0 && errno != EINTR) return HostWaited::Failed;
            if (waited >= ms) return HostWaited::Running;
            nanosleep(&rest, nullptr);
        }
    }
    if (WIFSIGNALED(status)) {
        exit = {true, static_cast<uint32_t>(WTERMSIG(status))};
    } else {
        exit = {false, static_cast<uint32_t>(WEXITSTATUS(status))};
    }
    return HostWaited::Ended;
}

// The group stays ours while the child is not waited for: its number
// cannot be taken by another process.
void HostStopProgram(const HostProgram& program) {
    const pid_t child = static_cast<pid_t>(program.id);
    if (program.ownGroup) kill(-child, SIGKILL);
    kill(child, SIGKILL);
}

void HostReleaseProgram(HostProgram& program) {
    program = {};
}

void HostIgnoreInterrupts(bool ignore) {
    if (ignore == interrupts.ignoring) return;
    if (ignore) {
        struct sigaction action = {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &interrupts.oldInt);
        sigaction(SIGQUIT, &action, &interrupts.oldQuit);
    } else {
        sigaction(SIGINT, &interrupts.oldInt, nullptr);
        sigaction(SIGQUIT, &interrupts.oldQuit, nullptr);
    }
    interrupts.ignoring = ignore;
}
