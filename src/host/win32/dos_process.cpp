#include "dos/dos_process.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/dos_environment.h"
#include "dos/dos_path.h"
#include "host/win32/host_text.h"
#include "values/codepage.h"
#include "values/text_fields.h"

namespace {

constexpr uint16_t kEndedAbnormally = 0x100;
constexpr DWORD kWatchEveryMs = 10;
// The exit code of a program that the runner ends: read back as 0x109, the
// word a program ended by SIGKILL gives on Linux.
constexpr UINT kStoppedExitCode = 0x109;

// Text that is no UTF-8 gives an empty text.
std::wstring Wide(std::string_view text) {
    std::wstring wide;
    return WideFromUtf8(text, wide) ? wide : std::wstring();
}

// "NAME=value" entries, each ended by a zero, and one more zero at the end,
// sorted by name without regard to case as Windows wants them.
std::wstring EnvironmentBlock(std::vector<std::string> entries) {
    auto name = [](const std::string& entry) {
        return UpperText(std::string_view(entry).substr(0, entry.find('=', 1)));
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const std::string& a, const std::string& b) { return name(a) < name(b); });
    std::wstring block;
    for (const std::string& entry : entries) {
        block += Wide(entry);
        block += L'\0';
    }
    if (block.empty()) block += L'\0';
    block += L'\0';
    return block;
}

// A batch file runs only through the command shell, which the runner never
// starts: it cannot be executed.
bool IsBatchFile(const std::string& hostPath) {
    std::string directory;
    std::string name;
    std::string extension;
    DosSplitPath(hostPath, directory, name, extension);
    const std::string upper = UpperText(extension);
    return upper == ".BAT" || upper == ".CMD";
}

// An exit code beyond a byte is a program that did not end by itself (a
// crash gives an NTSTATUS code); it is told apart in the high byte, as a
// signal is on Linux, so that it never passes for a plain exit code.
uint16_t ExitWord(DWORD code) {
    if (code <= 0xFF) return static_cast<uint16_t>(code);
    return static_cast<uint16_t>(kEndedAbnormally | (code & 0xFF));
}

}  // namespace

bool HostFileExists(const std::string& hostPath) {
    std::wstring wide;
    return HostWidePath(hostPath, wide) &&
           GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The program being waited for and the job that holds it and everything it
// starts, so that an abrupt end of the run can end them too; its exit code
// once collected.
static struct {
    HANDLE process = nullptr;
    HANDLE job = nullptr;
    bool collected = false;
    DWORD exitCode = 0;
} running = {};

namespace {

void EndAll(HANDLE process, HANDLE job) {
    if (job == nullptr || !TerminateJobObject(job, kStoppedExitCode))
        TerminateProcess(process, kStoppedExitCode);
}

bool Collect(HANDLE process, DWORD& exitCode) {
    return WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(process, &exitCode);
}

// Waits for the program, asking the watch between short waits; false on a
// failure of the wait.
bool WatchChild(HANDLE process, HANDLE job, DWORD& exitCode, DosRunWatch watch) {
    for (;;) {
        const DWORD waited = WaitForSingleObject(process, kWatchEveryMs);
        if (waited == WAIT_OBJECT_0) return GetExitCodeProcess(process, &exitCode);
        if (waited != WAIT_TIMEOUT) return false;
        const bool stop = watch();
        if (running.collected) {
            exitCode = running.exitCode;
            return true;
        }
        if (stop) {
            EndAll(process, job);
            return Collect(process, exitCode);
        }
    }
}

// A job that ends every process in it when its last handle closes, so that
// not even a runner that dies leaves the program's children behind.
HANDLE MakeJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

}  // namespace

void DosStopRunningProgram() {
    if (running.process == nullptr || running.collected) return;
    EndAll(running.process, running.job);
    running.collected = Collect(running.process, running.exitCode);
}

DosRunResult DosRunProgram(std::string_view programPath, std::string_view commandTail,
                           DosRunWatch watch) {
    std::string hostPath;
    if (!FindProgramFile(programPath, hostPath)) return {kFileNotFoundError, 0};
    std::wstring application;
    if (!HostWidePath(hostPath, application)) return {kFileNotFoundError, 0};
    const DWORD attributes = GetFileAttributesW(application.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        IsBatchFile(hostPath)) {
        return {kAccessDeniedError, 0};
    }
    std::string directory;
    if (!ResolveDosPath(DosCurrentDirectory(), directory)) directory.clear();
    std::wstring wideDirectory;
    if (!HostWidePath(directory, wideDirectory)) wideDirectory.clear();
    // The tail is the script's text, in code page 852: the program gets its
    // characters, which Windows hands over in UTF-16.
    std::vector<std::string> words = CommandTailWords(commandTail);
    for (std::string& word : words)
        word = CodePageToUtf8(word);
    std::wstring commandLine = Wide(WindowsArgumentLine(hostPath, words));
    std::wstring environment = EnvironmentBlock(ChildEnvironment());

    // Started suspended and put into the job first, so that nothing it
    // starts can escape the job. In a group of its own, as on Linux, Ctrl+C
    // at the console reaches the runner only. A window-less runner gives a
    // console program no console window of its own.
    DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP;
    if (GetConsoleWindow() == nullptr) flags |= CREATE_NO_WINDOW;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                        environment.data(), wideDirectory.empty() ? nullptr : wideDirectory.c_str(),
                        &startup, &started)) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? kFileNotFoundError : kAccessDeniedError, 0};
    }
    HANDLE job = MakeJob();
    if (job != nullptr && !AssignProcessToJobObject(job, started.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    running = {started.hProcess, job, false, 0};

    DWORD exitCode = 0;
    const bool collected = watch ? WatchChild(started.hProcess, job, exitCode, watch)
                                 : Collect(started.hProcess, exitCode);
    running = {};
    if (job != nullptr) {
        // What a program that ended by itself left running goes on, as on
        // Linux; only a runner that dies while the program runs ends them.
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        CloseHandle(job);
    }
    CloseHandle(started.hProcess);
    if (!collected) return {kAccessDeniedError, 0};
    return {kStartedError, ExitWord(exitCode)};
}
