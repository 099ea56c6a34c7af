#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "run_helper_host.h"

void WriteParentFiles(const char* path) {
    std::ofstream out(path);
}

void MakeReadOnly(const char* path) {
    SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY);
}

// Windows has no signals: the program ends as Ctrl+C ends one.
void EndBySignal(int) {
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
}

// The child is this program again, told only to sleep.
void StartSleepingChild(const char* path, unsigned seconds) {
    // The child inherits this environment. With RUN_HELPER_CHILD still set it would start a child
    // of its own, and so on without end; the others would make it repeat this program's work.
    for (const char* name : {"RUN_HELPER_ARGS", "RUN_HELPER_FDS", "RUN_HELPER_REMOVE",
                             "RUN_HELPER_ANSWER", "RUN_HELPER_CHILD", "RUN_HELPER_EXIT"})
        SetEnvironmentVariableA(name, nullptr);
    SetEnvironmentVariableA("RUN_HELPER_SLEEP", std::to_string(seconds).c_str());
    char module[MAX_PATH] = {};
    if (GetModuleFileNameA(nullptr, module, MAX_PATH) == 0) return;
    // The quotes keep a path with spaces together as one argument.
    std::string line = std::string("\"") + module + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(module, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return;
    std::ofstream(path) << started.dwProcessId << '\n';
    // Closing the handles does not end the child, which sleeps on by itself.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

void SleepSeconds(unsigned seconds) {
    Sleep(seconds * 1000);
}
