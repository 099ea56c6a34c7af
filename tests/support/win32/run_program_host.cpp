// The host's side of the test runner on Windows: CreateProcessW with a
// quoted argument line and the standard handles given as files.
#include <windows.h>

#include <algorithm>
#include <random>

#include "run_program.h"

namespace {

std::wstring Wide(std::string_view text) {
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    // The first call only measures and the second fills the buffer. As the length is passed in, no
    // closing NUL is counted in n.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// One argument as the C runtime's command-line parser reads it back:
// quotes around it when needed, backslashes doubled only before a quote.
std::wstring Quoted(const std::wstring& arg) {
    // An empty argument needs quotes too, or it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    // Each pass takes a run of backslashes and the one character after it. What follows the run
    // decides how it is written, because the parser treats backslashes specially only before a
    // quote: a\b c becomes "a\b c" with its backslash untouched.
    for (size_t i = 0;; ++i) {
        size_t slashes = 0;
        for (; i < arg.size() && arg[i] == L'\\'; ++i)
            ++slashes;
        if (i == arg.size()) {
            out.append(slashes * 2, L'\\');
            break;
        }
        if (arg[i] == L'"') {
            // The run is doubled and one more backslash escapes the quote itself: a"b becomes
            // "a\"b".
            out.append(slashes * 2 + 1, L'\\');
        } else {
            out.append(slashes, L'\\');
        }
        out += arg[i];
    }
    return out + L'"';
}

// A handle the child inherits; closed when the run is over.
struct InheritedHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    InheritedHandle() = default;
    // A copy would close the same handle a second time.
    InheritedHandle(const InheritedHandle&) = delete;
    InheritedHandle& operator=(const InheritedHandle&) = delete;
    ~InheritedHandle() {
        // CreateFileW reports failure with INVALID_HANDLE_VALUE while other calls use null, so
        // both count as no handle.
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
    }
};

void OpenFor(InheritedHandle& h, const std::string& path, bool write) {
    // TRUE makes the handle inheritable; without it the child could not use it.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    // CREATE_ALWAYS empties a file left by an earlier run. The wide sharing lets others read or
    // delete it while it is open.
    h.handle = CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                           write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Under wine a program that has ended may hold its current directory for
// some milliseconds more, so that removing it fails; waits until the
// directory can be opened for deletion (at most a second).
void AwaitDirectoryReleased(const std::wstring& directory) {
    for (int i = 0; i < 200; ++i) {
        // A directory can be opened only with FILE_FLAG_BACKUP_SEMANTICS. 200 tries of 5 ms make
        // up the second.
        const HANDLE h = CreateFileW(directory.c_str(), DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return;
        }
        // Waiting helps only while someone holds the directory; with any other error, such as a
        // missing path, there is nothing to wait for.
        if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_ACCESS_DENIED)
            return;
        Sleep(5);
    }
}

}  // namespace

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> env;
    wchar_t* block = GetEnvironmentStringsW();
    if (!block) return env;
    // The block is a row of NUL-ended strings closed by an empty one, so each step skips the text
    // and its NUL.
    for (const wchar_t* e = block; *e; e += wcslen(e) + 1)
        env.push_back(Narrow(e));
    FreeEnvironmentStringsW(block);
    return env;
}

std::string MakeTempDir(const std::string& prefix, const std::string& base) {
    std::string root = base;
    if (root.empty()) {
        wchar_t buf[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
        root = n ? Narrow(std::wstring_view(buf, n)) : "C:/";
    }
    std::replace(root.begin(), root.end(), '\\', '/');
    // "C:/Temp/" loses its slash, but "C:/" stays, since "C:" alone would mean the drive's current
    // directory.
    while (root.size() > 3 && root.back() == '/')
        root.pop_back();
    // The result is not looked at: the root mostly exists already, and if it cannot be made, the
    // loop below fails and returns an empty path.
    CreateDirectoryW(Wide(root).c_str(), nullptr);
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = root + (root.back() == '/' ? "" : "/") + prefix;
        for (int i = 0; i < 6; ++i)
            path += kLetters[pick() % (sizeof kLetters - 1)];
        if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return path;
        // Only a name already taken is worth another try; other errors would come back each time.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return {};
}

int RunProgram(const ProgramSpec& spec) {
    // The line must begin with the program's own name, which the child reads as argv[0]; the
    // arguments follow, each quoted by itself.
    std::wstring line = Quoted(Wide(spec.program));
    for (const std::string& a : spec.args)
        line += L' ' + Quoted(Wide(a));
    // Each entry ends in a NUL and one more NUL closes the block.
    std::wstring block;
    for (const std::string& e : spec.environment)
        block += Wide(e) + L'\0';
    block += L'\0';

    // These close on every return below, and stay open until the run is over.
    InheritedHandle in, out, err;
    OpenFor(in, "NUL", false);
    OpenFor(out, spec.outputPath.empty() ? "NUL" : spec.outputPath, true);
    if (!spec.errorPath.empty()) {
        OpenFor(err, spec.errorPath, true);
    } else {
        // The duplicate is inheritable, and closing it at the end leaves the test's own standard
        // error open.
        DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(),
                        &err.handle, 0, TRUE, DUPLICATE_SAME_ACCESS);
    }
    if (out.handle == INVALID_HANDLE_VALUE) return kExitNotStarted;

    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in.handle;
    start.hStdOutput = out.handle;
    start.hStdError = err.handle;
    PROCESS_INFORMATION child = {};
    const std::wstring program = Wide(spec.program), directory = Wide(spec.directory);
    // CreateProcessW may write into the command line, hence the modifiable line.data(). TRUE lets
    // the child inherit the handles, and the Unicode flag must go with a block of wide characters.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                        directory.empty() ? nullptr : directory.c_str(), &start, &child))
        return kExitNotStarted;
    CloseHandle(child.hThread);
    // This value stands unless the program ends within its time.
    int code = kExitTimedOut;
    if (WaitForSingleObject(child.hProcess, DWORD(spec.timeoutSeconds) * 1000) == WAIT_OBJECT_0) {
        DWORD exit = 0;
        GetExitCodeProcess(child.hProcess, &exit);
        code = int(exit);
    } else {
        TerminateProcess(child.hProcess, kExitTimedOut);
        // TerminateProcess returns before the program is really gone; waiting ensures that it has
        // ended before the caller reads its files.
        WaitForSingleObject(child.hProcess, INFINITE);
    }
    CloseHandle(child.hProcess);
    // Callers often remove the directory right after the run.
    if (!directory.empty()) AwaitDirectoryReleased(directory);
    return code;
}
