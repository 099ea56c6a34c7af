// Starting a program, waiting for its end, watching it and stopping it, one
// implementation per host (posix/, win32/). A program is started directly
// with its argument vector, never through a shell. Paths are host paths in
// the program's own form (host_path.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostProgramStart {
    std::string program;
    // The arguments after the program's own name (which is program): bytes
    // on POSIX, UTF-8 text on Windows (kHostArgumentsAreText).
    std::vector<std::string> arguments;
    std::string directory;  // the program's current directory; empty: ours
    // "NAME=value" entries: the program's whole environment, or, with
    // overOurEnvironment, set over ours.
    std::vector<std::string> environment;
    bool overOurEnvironment = false;
    // Host paths of files for the standard streams (output and error made
    // afresh); empty: ours.
    std::string input;
    std::string output;
    std::string error;
    // In a group of its own (on Windows also a job of its own): stopping it
    // ends every process it started, and Ctrl+C at our console reaches us
    // only.
    bool ownGroup = false;
    // Windows: the program inherits our inheritable handles, our standard
    // streams among them; without it, it takes none of ours. A POSIX
    // program always keeps the descriptors not closed on exec.
    bool handsOverHandles = true;
};

// A started program: its process number, and on Windows the handles of the
// process and of its job.
struct HostProgram {
    int64_t id = 0;
    intptr_t process = 0;
    intptr_t job = 0;
    bool ownGroup = false;
};

enum class HostStarted : uint8_t { Started, Missing, Refused };
enum class HostWaited : uint8_t { Ended, Running, Failed };

// How a program ended: its exit code, or the signal that ended it.
struct HostExit {
    bool signalled;
    uint32_t code;
};

// Whether the host hands a program characters rather than bytes (Windows):
// arguments must then be UTF-8.
extern const bool kHostArgumentsAreText;
// The host's empty file, for a standard stream that takes nothing.
extern const char kHostNullFile[];

// Whether the host would run the file as a program: a plain file we may
// execute on POSIX; on Windows any file but a batch file, which only the
// command shell runs, and that is never started.
bool HostIsProgram(const std::string& hostPath);

// Missing when the program's file is not found, Refused when it cannot be
// run (or a stream's file cannot be opened).
HostStarted HostStartProgram(const HostProgramStart& start, HostProgram& program);
// Waits up to ms milliseconds for the program's end (a negative ms: until
// it ends); Ended with its exit, Failed when the wait itself fails.
HostWaited HostWaitProgram(const HostProgram& program, int ms, HostExit& exit);
// Ends the program at once, with its group; it is still to be waited for.
// A program the runner ends gives the word of a program ended by SIGKILL
// on every host (on Windows the exit code 0x109).
void HostStopProgram(const HostProgram& program);
// Gives back what the host holds for a program that has ended. What it left
// running goes on, as on POSIX.
void HostReleaseProgram(HostProgram& program);

// While set, Ctrl+C at our terminal (SIGINT and SIGQUIT, on Windows the
// console's Ctrl+C) no longer ends us, and a program started meanwhile
// takes it as it would without us: for waiting on a program that shares
// our terminal.
void HostIgnoreInterrupts(bool ignore);

// An exit as a shell gives it: the code, or 128 plus the signal.
inline int HostExitCode(const HostExit& exit) {
    return exit.signalled ? 128 + static_cast<int>(exit.code) : static_cast<int>(exit.code);
}
