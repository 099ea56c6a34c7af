// The host's side of the test runner on Linux: posix_spawn, waitpid, mkdtemp.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "run_program.h"

extern char** environ;

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    return env;
}

std::string MakeTempDir(const std::string& prefix, const std::string& base) {
    std::string root = base;
    if (root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset.
        root = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = root + "/" + prefix + "XXXXXX";
    // mkdtemp writes the chosen name into its argument, so it gets a writable copy ending in NUL.
    // On failure the result is an empty string.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

int RunProgram(const ProgramSpec& spec) {
    std::vector<std::string> env = spec.environment;
    // The pointers lead into the strings of env, a copy because posix_spawn wants char* and spec
    // is const. The vector must be complete before they are taken; args below follows the same
    // rule.
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {spec.program};
    args.insert(args.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads standard input meets its end at once and does not wait on the test's
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = spec.outputPath.empty() ? "/dev/null" : spec.outputPath;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!spec.errorPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, spec.errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added. With the directory change last, relative
    // output paths are opened from the test's directory, while a relative program path is looked
    // up from the new one.
    if (!spec.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, spec.directory.c_str());
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, spec.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return kExitNotStarted;

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(spec.timeoutSeconds);
    int status = 0;
    // WNOHANG returns 0 while the program still runs, so the loop looks every 5 ms and can keep
    // the time limit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be ignored, so this wait ends soon; it also reaps the child.
            waitpid(pid, &status, 0);
            return kExitTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A crash by SIGSEGV, signal 11, gives 128 + 11 = 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
