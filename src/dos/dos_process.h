// Starting another program and waiting for its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint16_t kStartedError = 0;
constexpr uint16_t kFileNotFoundError = 2;
constexpr uint16_t kAccessDeniedError = 5;

struct DosRunResult {
    // 0 when the program started, 2 when its file does not exist, 5 when it
    // cannot be executed.
    uint16_t startError;
    // The exit code in the low byte; a program ended by a signal gives 1 in
    // the high byte and the signal number in the low byte.
    uint16_t exitWord;
};

// Called again and again, about every 10 ms, while a started program runs;
// true ends the program and every process it started.
using DosRunWatch = bool (*)();

// Runs a program and waits for its end. The path is resolved like any DOS
// path; when that file does not exist and its extension is .EXE, .COM or
// .BAT, the name without the extension is tried, so that a host build of a
// helper program can stand in. The program is started directly, never
// through a shell: its arguments are the blank-separated words of the
// command tail ("KAV SAVE.DAT 7" gives KAV, SAVE.DAT and 7). It runs in the
// current directory, with the environment of ChildEnvironment(temp): a
// temp given (a host path) is its TEMP. Neither the
// path nor the tail is cut: a cut host name would name another file.
// Ending the program ends the processes it started too (on Linux it leads
// a process group of its own, on Windows it runs in a job of its own);
// without a watch the wait simply blocks. On Windows a .BAT file cannot be
// started without a shell: it is a program that cannot be executed.
DosRunResult DosRunProgram(std::string_view programPath, std::string_view commandTail,
                           DosRunWatch watch = nullptr, std::string_view temp = {});

// Ends the program that DosRunProgram is waiting for, with its group, and
// collects it (nothing when none runs), then removes the TEMP folder made
// for a program (DosRemoveProgramTemp). For a run that is ending abruptly.
void DosStopRunningProgram();

// For a watch: true once the program DosRunProgram waits for has ended,
// looking for at most waitMs; its exit is then collected, and DosRunProgram
// returns it when the watch is done. True when none runs.
bool DosRunningProgramEnded(int waitMs);
