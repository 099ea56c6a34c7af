#include "host/pack_run.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

// A fresh directory of our own for the temporary editor.
std::string MakeRunDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/halvane-run-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Ctrl+C reaches the editor through the terminal.
bool RunEditor(const std::string& editor, const std::string& title, int& code) {
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    std::string path = editor;
    char* argv[] = {path.data(), nullptr};
    // The window shows the script, not the temporary editor that carries it.
    setenv("HALVANE_TITLE", title.c_str(), 1);
    pid_t pid = 0;
    bool started = false;
    if (posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        started = true;
    }
    posix_spawnattr_destroy(&attr);
    unsetenv("HALVANE_TITLE");
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return started;
}
