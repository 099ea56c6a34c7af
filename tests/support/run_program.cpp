#include "run_program.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string MakeTempDir(const std::string& prefix, const std::string& base) {
    std::string root = base;
    if (root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        root = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = root + "/" + prefix + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

static std::string_view NameOf(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string_view>& names) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view name = NameOf(*e);
        bool drop = false;
        for (std::string_view n : names) {
            bool prefix = !n.empty() && n.back() == '_';
            if (prefix ? name.substr(0, n.size()) == n : name == n) drop = true;
        }
        if (!drop) env.emplace_back(*e);
    }
    return env;
}

void RemoveVariable(std::vector<std::string>& env, std::string_view name) {
    std::erase_if(env, [&](const std::string& e) { return NameOf(e) == name; });
}

void SetVariable(std::vector<std::string>& env, std::string_view name, std::string_view value) {
    RemoveVariable(env, name);
    env.push_back(std::string(name) + "=" + std::string(value));
}

int RunProgram(const ProgramSpec& spec) {
    std::vector<std::string> env = spec.environment;
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {spec.program};
    args.insert(args.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = spec.outputPath.empty() ? "/dev/null" : spec.outputPath;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!spec.errorPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, spec.errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!spec.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, spec.directory.c_str());
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, spec.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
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

ProgramRun RunHeadless(const std::string& program, const std::string& dir,
                       const std::string& events, const std::vector<std::string>& extra) {
    ProgramRun run;
    std::ofstream(dir + "/events.txt") << events;
    ProgramSpec spec;
    spec.program = program;
    spec.directory = dir;
    spec.environment = EnvironmentWithout({"HALVANE_"});
    SetVariable(spec.environment, "HALVANE_VIDEO", "headless");
    SetVariable(spec.environment, "HALVANE_INPUT", dir + "/events.txt");
    SetVariable(spec.environment, "HALVANE_TRACE", dir + "/trace.txt");
    for (const std::string& s : extra)
        spec.environment.push_back(s);
    spec.outputPath = dir + "/stdout.txt";
    run.exitCode = RunProgram(spec);
    run.trace = ReadFileBytes(dir + "/trace.txt");
    run.output = ReadFileBytes(spec.outputPath);
    return run;
}

std::vector<uint32_t> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || image.width != 640 ||
        image.height != 480)
        return {};
    std::vector<uint32_t> pixels(640 * 480);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return pixels;
}
