// The runner with a standard output that nobody reads, or none at all:
// the run ends as it would have, with its exit code and its trace's last
// line, and the programs it starts get the broken pipe's signal as usual.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "run_program.h"

namespace {

enum class Output { PipeNobodyReads, Closed };

// Runs the program as RunProgram does, but with its standard output a pipe
// whose reading end is closed before it starts, or closed itself. SIGPIPE
// is given its default, as a shell hands it on, even when this test was
// started with it ignored.
int RunWithOutput(const ProgramSpec& spec, Output output) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return kExitNotStarted;
    close(ends[0]);
    std::vector<std::string> env = spec.environment;
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string program = spec.program;
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output == Output::PipeNobodyReads)
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    else
        posix_spawn_file_actions_addclose(&actions, 1);
    posix_spawn_file_actions_addopen(&actions, 2, spec.errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, spec.directory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(ends[1]);
    if (spawned != 0) return kExitNotStarted;

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(spec.timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return kExitTimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A headless run of program in dir, its trace and standard error in dir.
ProgramSpec HeadlessRun(const std::string& program, const std::string& dir,
                        const std::string& events) {
    std::ofstream(dir + "/events.txt") << events;
    ProgramSpec spec;
    spec.program = program;
    spec.directory = dir;
    spec.environment = EnvironmentWithout({"HALVANE_", "TEMP"});
    SetVariable(spec.environment, "HALVANE_VIDEO", "headless");
    SetVariable(spec.environment, "HALVANE_INPUT", dir + "/events.txt");
    SetVariable(spec.environment, "HALVANE_TRACE", dir + "/trace.txt");
    std::filesystem::create_directories(dir + "/temp");
    SetVariable(spec.environment, "TEMP", dir + "/temp");
    spec.errorPath = dir + "/stderr.txt";
    spec.timeoutSeconds = 30;
    return spec;
}

const char* Name(Output output) {
    return output == Output::PipeNobodyReads ? "a pipe nobody reads" : "no standard output";
}

}  // namespace

// The bare runner shows its error box and ends with the farewell, or stops
// before graphics with a fatal message: each writes to standard output.
TEST(StandardOutput, NobodyReadingItChangesNothingElse) {
    struct Case {
        const char* setting;
        int exitCode;
        const char* trace;
    } cases[] = {
        {"", 0, "window: Error\nbox Error: Can't find data in file!\nanswer: ok\nexit: 0\n"},
        {"HALVANE_NO_MOUSE=1", 4, "fatal: Not detect mouse driver!\nexit: 4\n"},
    };
    for (const Case& c : cases) {
        for (Output output : {Output::PipeNobodyReads, Output::Closed}) {
            const std::string dir = MakeTempDir("halvane-output-");
            ASSERT_FALSE(dir.empty());
            ProgramSpec spec = HeadlessRun(HALVANE_RUNNER, dir, "await box Error\nkey Enter\n");
            if (*c.setting) spec.environment.push_back(c.setting);
            EXPECT_EQ(RunWithOutput(spec, output), c.exitCode) << Name(output) << " " << c.setting;
            EXPECT_EQ(ReadFileBytes(dir + "/trace.txt"), c.trace)
                << Name(output) << " " << c.setting;
            EXPECT_EQ(ReadFileBytes(spec.errorPath), "") << Name(output) << " " << c.setting;
            std::filesystem::remove_all(dir);
        }
    }
}

// A program that command 254 starts is not the runner: a pipe of its own
// whose reader has gone still ends it as it would end any program.
TEST(StandardOutput, ProgramsTheRunStartsGetTheBrokenPipeSignalAsUsual) {
    const std::string dir = MakeTempDir("halvane-output-");
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "/script.txt") << ";Starts the program\n254 TOOL.EXE\n172\n";
    // The signals the tool's process ignores, as the kernel shows them; it
    // leaves no answer, which the run reports in a box.
    std::ofstream(dir + "/TOOL") << "#!/bin/sh\nexec sed -n 's/^SigIgn:\\t*//p' /proc/self/status"
                                    " > ignored.txt\n";
    chmod((dir + "/TOOL").c_str(), 0755);
    ASSERT_EQ(
        PackEditor(HALVANE_PACK_TOOL, HALVANE_RUNNER, dir + "/script.txt", dir + "/EDITOR.EXE"), 0);

    ProgramSpec spec = HeadlessRun(dir + "/EDITOR.EXE", dir, "await box Error\nkey Enter\n");
    EXPECT_EQ(RunWithOutput(spec, Output::PipeNobodyReads), 0);
    const std::string trace = ReadFileBytes(dir + "/trace.txt");
    EXPECT_TRUE(trace.ends_with("\nexit: 0\n")) << trace;
    const std::string ignored = ReadFileBytes(dir + "/ignored.txt");
    ASSERT_FALSE(ignored.empty());
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << ignored;
    std::filesystem::remove_all(dir);
}
