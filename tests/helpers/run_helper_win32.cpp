#include <windows.h>

#include <fstream>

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
