#include "dos/dos_process.h"

#include "dos/dos_command_tail.h"
#include "dos/dos_environment.h"
#include "dos/dos_path.h"
#include "dos/dos_program_file.h"
#include "dos/program_temp.h"
#include "host/host_process.h"
#include "values/codepage.h"

namespace {

constexpr uint16_t kEndedAbnormally = 0x100;
constexpr int kWatchEveryMs = 10;

// A program ended by a signal, or with a code beyond a byte (a Windows
// crash gives an NTSTATUS code), is told apart in the high byte, so that it
// never passes for a plain exit code.
uint16_t ExitWord(const HostExit& exit) {
    if (!exit.signalled && exit.code <= 0xFF) return static_cast<uint16_t>(exit.code);
    return static_cast<uint16_t>(kEndedAbnormally | (exit.code & 0xFF));
}

}  // namespace

// The program being waited for, so that an abrupt end of the run can end
// it too; its exit once collected.
static struct {
    bool active;
    HostProgram program;
    bool collected;
    HostExit exit;
} running = {};

namespace {

// Waits for the program, asking the watch between short waits; false on a
// failure of the wait.
bool WatchProgram(const HostProgram& program, HostExit& exit, DosRunWatch watch) {
    for (;;) {
        const HostWaited waited = HostWaitProgram(program, kWatchEveryMs, exit);
        if (waited != HostWaited::Running) return waited == HostWaited::Ended;
        const bool stop = watch();
        if (running.collected) {
            exit = running.exit;
            return true;
        }
        if (stop) {
            HostStopProgram(program);
            return HostWaitProgram(program, -1, exit) == HostWaited::Ended;
        }
    }
}

}  // namespace

void DosStopRunningProgram() {
    if (running.active && !running.collected) {
        HostStopProgram(running.program);
        running.collected = HostWaitProgram(running.program, -1, running.exit) == HostWaited::Ended;
    }
    // Only once the program has ended: on Windows a folder that a program
    // still has files open in cannot be removed.
    DosRemoveProgramTemp();
}

bool DosRunningProgramEnded(int waitMs) {
    if (!running.active || running.collected) return true;
    const HostWaited waited = HostWaitProgram(running.program, waitMs, running.exit);
    running.collected = waited == HostWaited::Ended;
    return waited != HostWaited::Running;
}

DosRunResult DosRunProgram(std::string_view programPath, std::string_view commandTail,
                           DosRunWatch watch, std::string_view temp) {
    HostProgramStart start;
    if (!FindProgramFile(programPath, start.program)) return {kFileNotFoundError, 0};
    if (!HostIsProgram(start.program)) return {kAccessDeniedError, 0};
    if (!ResolveDosPath(DosCurrentDirectory(), start.directory)) start.directory.clear();
    start.arguments = CommandTailWords(commandTail);
    // The tail is the script's text, in code page 852: a host that hands
    // over characters gives the program those characters.
    if (kHostArgumentsAreText) {
        for (std::string& word : start.arguments)
            word = CodePageToUtf8(word);
    }
    start.environment = ChildEnvironment(temp);
    start.ownGroup = true;
    start.handsOverHandles = false;

    HostProgram program;
    switch (HostStartProgram(start, program)) {
        case HostStarted::Started:
            break;
        case HostStarted::Missing:
            return {kFileNotFoundError, 0};
        case HostStarted::Refused:
            return {kAccessDeniedError, 0};
    }
    running = {true, program, false, {}};
    HostExit exit = {};
    const bool collected = watch ? WatchProgram(program, exit, watch)
                                 : HostWaitProgram(program, -1, exit) == HostWaited::Ended;
    running = {};
    HostReleaseProgram(program);
    if (!collected) return {kAccessDeniedError, 0};
    return {kStartedError, ExitWord(exit)};
}
