#include "host/host_process.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "host/win32/host_text.h"
#include "host/windows_command_line.h"
#include "values/text_fields.h"

const bool kHostArgumentsAreText = true;
const char kHostNullFile[] = "NUL";

namespace {

// The exit code of a program that the runner ends: read back as 0x109, the
// word a program ended by SIGKILL gives on Linux.
constexpr UINT kStoppedExitCode = 0x109;

// Text that is no UTF-8 gives an empty text.
std::wstring Wide(std::string_view text) {
    std::wstring wide;
    return WideFromUtf8(text, wide) ? wide : std::wstring();
}

std::string UpperNameOf(const std::string& entry) {
    return UpperText(std::string_view(entry).substr(0, entry.find('=', 1)));
}

// Our environment with entries set over it, names taken without regard to
// case as Windows takes them.
std::vector<std::string> EnvironmentOver(const std::vector<std::string>& entries) {
    std::vector<std::string> environment;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1)
            environment.push_back(Utf8FromWide(entry));
        FreeEnvironmentStringsW(block);
    }
    for (const std::string& entry : entries) {
        const std::string name = UpperNameOf(entry);
        const auto same =
            std::find_if(environment.begin(), environment.end(),
                         [&](const std::string& e) { return UpperNameOf(e) == name; });
        if (same != environment.end()) {
            *same = entry;
        } else {
            environment.push_back(entry);
        }
    }
    return environment;
}

// "NAME=value" entries, each ended by a zero, and one more zero at the end,
// sorted by name without regard to case as Windows wants them.
std::wstring EnvironmentBlock(std::vector<std::string> entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const std::string& a, const std::string& b) { return UpperNameOf(a) < UpperNameOf(b); });
    std::wstring block;
    for (const std::string& entry : entries) {
        block += Wide(entry);
        block += L'\0';
    }
    if (block.empty()) block += L'\0';
    block += L'\0';
    return block;
}

// A batch file runs only through the command shell, which is never
// started: it cannot be executed.
bool IsBatchFile(const std::string& hostPath) {
    const size_t cut = hostPath.find_last_of("/\\");
    const std::string name = hostPath.substr(cut == std::string::npos ? 0 : cut + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name == "..") return false;
    const std::string extension = UpperText(std::string_view(name).substr(dot));
    return extension == ".BAT" || extension == ".CMD";
}

// A file for a standard stream, or a copy of ours, that the program
// inherits.
HANDLE StreamHandle(const std::string& path, bool write, DWORD ours) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (path.empty()) {
        if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(ours), GetCurrentProcess(), &handle,
                             0, TRUE, DUPLICATE_SAME_ACCESS))
            handle = INVALID_HANDLE_VALUE;
        return handle;
    }
    std::wstring wide;
    if (!HostWidePath(path, wide)) return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(wide.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void CloseStreams(HANDLE (&streams)[3]) {
    for (HANDLE handle : streams)
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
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

HANDLE ProcessOf(const HostProgram& program) {
    return reinterpret_cast<HANDLE>(program.process);
}

HANDLE JobOf(const HostProgram& program) {
    return reinterpret_cast<HANDLE>(program.job);
}

}  // namespace

bool HostIsProgram(const std::string& hostPath) {
    std::wstring wide;
    if (!HostWidePath(hostPath, wide)) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !IsBatchFile(hostPath);
}

HostStarted HostStartProgram(const HostProgramStart& start, HostProgram& program) {
    program = {};
    std::wstring application;
    if (!HostWidePath(start.program, application)) return HostStarted::Missing;
    std::wstring directory;
    if (!HostWidePath(start.directory, directory)) directory.clear();
    // The program sees its own path as Windows writes it, with backslashes.
    std::string ownPath = start.program;
    std::replace(ownPath.begin(), ownPath.end(), '/', '\\');
    std::wstring commandLine = Wide(WindowsArgumentLine(ownPath, start.arguments));
    std::wstring environment = EnvironmentBlock(
        start.overOurEnvironment ? EnvironmentOver(start.environment) : start.environment);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    HANDLE streams[3] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
    const bool redirected = !start.input.empty() || !start.output.empty() || !start.error.empty();
    if (redirected) {
        streams[0] = StreamHandle(start.input, false, STD_INPUT_HANDLE);
        streams[1] = StreamHandle(start.output, true, STD_OUTPUT_HANDLE);
        streams[2] = StreamHandle(start.error, true, STD_ERROR_HANDLE);
        const std::string* paths[] = {&start.input, &start.output, &start.error};
        for (int i = 0; i < 3; ++i) {
            if (!paths[i]->empty() && streams[i] == INVALID_HANDLE_VALUE) {
                CloseStreams(streams);
                return HostStarted::Refused;
            }
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = streams[0];
        startup.hStdOutput = streams[1];
        startup.hStdError = streams[2];
    }

    // A program of a group of its own is started suspended and put into its
    // job first, so that nothing it starts can escape the job; in a process
    // group of its own, as on Linux, Ctrl+C at the console reaches us only.
    // A console program gets no console window of its own: it shares ours,
    // or has none when we have none or its streams are files.
    DWORD flags = CREATE_UNICODE_ENVIRONMENT;
    if (start.ownGroup) flags |= CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP;
    if (redirected || GetConsoleWindow() == nullptr) flags |= CREATE_NO_WINDOW;
    PROCESS_INFORMATION started = {};
    const BOOL made = CreateProcessW(
        application.c_str(), commandLine.data(), nullptr, nullptr,
        redirected || start.handsOverHandles ? TRUE : FALSE, flags, environment.data(),
        directory.empty() ? nullptr : directory.c_str(), &startup, &started);
    const DWORD error = GetLastError();
    CloseStreams(streams);
    if (!made) {
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return missing ? HostStarted::Missing : HostStarted::Refused;
    }
    HANDLE job = nullptr;
    if (start.ownGroup) {
        job = MakeJob();
        if (job != nullptr && !AssignProcessToJobObject(job, started.hProcess)) {
            CloseHandle(job);
            job = nullptr;
        }
        ResumeThread(started.hThread);
    }
    CloseHandle(started.hThread);
    program = {started.dwProcessId, reinterpret_cast<intptr_t>(started.hProcess),
               reinterpret_cast<intptr_t>(job), start.ownGroup};
    return HostStarted::Started;
}

HostWaited HostWaitProgram(const HostProgram& program, int ms, HostExit& exit) {
    const DWORD waited =
        WaitForSingleObject(ProcessOf(program), ms < 0 ? INFINITE : static_cast<DWORD>(ms));
    if (waited == WAIT_TIMEOUT) return HostWaited::Running;
    DWORD code = 0;
    if (waited != WAIT_OBJECT_0 || !GetExitCodeProcess(ProcessOf(program), &code))
        return HostWaited::Failed;
    exit = {false, code};
    return HostWaited::Ended;
}

void HostStopProgram(const HostProgram& program) {
    if (JobOf(program) == nullptr || !TerminateJobObject(JobOf(program), kStoppedExitCode))
        TerminateProcess(ProcessOf(program), kStoppedExitCode);
}

void HostReleaseProgram(HostProgram& program) {
    if (HANDLE job = JobOf(program)) {
        // What a program that ended by itself left running goes on, as on
        // Linux; only a runner that dies while the program runs ends them.
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        CloseHandle(job);
    }
    if (ProcessOf(program) != nullptr) CloseHandle(ProcessOf(program));
    program = {};
}

void HostIgnoreInterrupts(bool ignore) {
    SetConsoleCtrlHandler(nullptr, ignore ? TRUE : FALSE);
}
