#include "pack/run_command.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "pack/host_file.h"
#include "pack/package_file.h"
#include "pack/script_source.h"
#include "package/own_executable.h"
#include "package/package_format.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kRunFailure = 1;

int Fail(const std::string& message) {
    std::cerr << "halvane-pack: " << message << "\n";
    return kRunFailure;
}

// A fresh directory of our own for the temporary editor.
std::string MakeRunDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/halvane-run-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Runs the editor with our standard streams and environment. Ctrl+C reaches
// the editor through the terminal; we wait for it and clean up afterwards.
int RunEditor(const std::string& editor, const std::string& title) {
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
    int code = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawnattr_destroy(&attr);
    unsetenv("HALVANE_TITLE");
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return code;
}

}  // namespace

int RunScriptFile(const std::string& script, const std::string& runner, bool noBackup, bool raw) {
    std::string source, text, error;
    if (!ReadWholeFile(script, source)) return Fail("cannot read the script '" + script + "'");
    if (!PrepareScript(source, text, error, raw)) return Fail(script + ": " + error);
    const std::string runnerPath =
        runner.empty() ? (fs::path(OwnExecutablePath()).parent_path() / "halvane").string()
                       : runner;
    std::string image;
    if (!ReadWholeFile(runnerPath, image) || image.empty())
        return Fail("cannot read the runner '" + runnerPath + "'");
    if (HoldsMarker(image))
        return Fail("the runner '" + runnerPath + "' already carries a script package");

    const std::string dir = MakeRunDirectory();
    if (dir.empty()) return Fail("cannot make a temporary directory");
    const std::string editor = (fs::path(dir) / fs::path(script).stem()).string();
    int code = kRunFailure;
    if (!WriteWholeFile(editor, BuildPackagedImage(image, text, noBackup ? 0 : 1), true)) {
        Fail("cannot write the temporary editor '" + editor + "'");
    } else {
        std::error_code ignored;
        code = RunEditor(editor, fs::absolute(script, ignored).string());
        if (code < 0) {
            Fail("cannot start '" + editor + "'");
            code = kRunFailure;
        }
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return code;
}
