// What the programs that stop the runner from outside share: a sandbox
// with a run folder and a TEMP of its own, an editor packed into it, and
// the editor started headless there.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace editor_run {

namespace fs = std::filesystem;

struct Sandbox {
    fs::path root, run, temp, editor;
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Puts a file's bytes on the disk, so that the runner's own flushes of it
// at the end are not slowed by writes made before it started.
inline void FlushFile(const fs::path& path) {
    const int descriptor = open(path.c_str(), O_RDONLY);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

inline std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The runner's own temporary name: ".KAV~" + 8 letters or digits + ".TMP".
inline bool IsOwnLeftover(const std::string& name) {
    return name.size() == 17 && name.rfind(".KAV~", 0) == 0 && name.compare(13, 4, ".TMP") == 0;
}

// A fresh sandbox under the host's temporary folder; false when it cannot
// be made.
inline bool MakeSandbox(const char* prefix, Sandbox& box) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return false;
    box.root = pattern;
    box.run = box.root / "run";
    box.temp = box.root / "temp";
    return true;
}

// Empties the run folder and TEMP.
inline void Fresh(const Sandbox& box) {
    fs::remove_all(box.run);
    fs::remove_all(box.temp);
    fs::create_directories(box.run);
    fs::create_directories(box.temp);
}

// Packs script into the sandbox's editor; false when the packer fails.
inline bool Pack(const std::string& packer, const std::string& runner, const std::string& script,
                 Sandbox& box) {
    const fs::path source = box.root / "script.txt";
    WriteFile(source, script);
    box.editor = box.root / "bin" / "EDITOR.EXE";
    fs::create_directories(box.editor.parent_path());
    const std::string command = "'" + packer + "' pack '" + source.string() + "' -o '" +
                                box.editor.string() + "' --runner '" + runner + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

// Starts the editor headless in the run folder with TEMP its own, the
// settings given added (NAME=VALUE) and its standard output into output
// (/dev/null when empty); its pid, or -1.
inline pid_t Start(const Sandbox& box, const std::vector<std::string>& settings = {},
                   const fs::path& output = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HALVANE_", 0) == 0 || entry.rfind("TEMP=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("HALVANE_VIDEO=headless");
    env.push_back("TEMP=" + box.temp.string());
    for (const std::string& setting : settings)
        env.push_back(setting);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = box.editor.string();
    char* argv[] = {program.data(), nullptr};
    const std::string out = output.empty() ? "/dev/null" : output.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, box.run.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

inline int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The last line of a text, without its line end.
inline std::string LastLine(const std::string& text) {
    std::string body = text;
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    const size_t start = body.rfind('\n');
    return start == std::string::npos ? body : body.substr(start + 1);
}

}  // namespace editor_run
