// What the rows of the speed table share.
#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

extern char** environ;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs a program to its end with its output thrown away; the wall time.
double RunTimed(const std::vector<std::string>& argv, const fs::path& directory,
                const std::vector<std::string>& extraEnv, int& exitCode) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const std::string& e : extraEnv)
        env.push_back(e);
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string here = fs::current_path();
    fs::current_path(directory);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    int status = 0;
    if (!failed) waitpid(pid, &status, 0);
    const auto end = Clock::now();
    fs::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    exitCode = failed ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return Seconds(end - start);
}

// Median seconds of a and of b, run in turns, after one warm-up run each.
bool Paired(const Program& a, const Program& b, int runs, double& ta, double& tb) {
    const std::vector<double> t = Medians({a, b}, runs);
    if (t.empty()) return false;
    ta = t[0];
    tb = t[1];
    return true;
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Packs a script into an editor beside the data (with the packer's
// switches given); its path.
fs::path Pack(const Bench& bench, const std::string& name, const std::string& script,
              const std::vector<std::string>& switches) {
    const fs::path source = bench.data / (name + ".txt");
    const fs::path editor = bench.data / (name + ".exe");
    WriteText(source, script);
    std::vector<std::string> argv = {bench.packer, "pack",     source,      "-o",
                                     editor,       "--runner", bench.runner};
    argv.insert(argv.end(), switches.begin(), switches.end());
    int code = 0;
    RunTimed(argv, bench.data, {}, code);
    if (code != 0) std::fprintf(stderr, "packing %s failed\n", name.c_str());
    return editor;
}

Program Editor(const Bench& bench, const fs::path& editor, const fs::path& directory,
               const std::string& events) {
    Program p;
    p.argv = {editor.string()};
    p.directory = directory;
    p.env = {"HALVANE_VIDEO=headless", "TEMP=" + (bench.data / "temp").string()};
    if (!events.empty()) p.env.push_back("HALVANE_INPUT=" + events);
    return p;
}

// Lines of words as a game's text file holds them: lower case, digits and
// blanks, CR LF; no upper-case letter, so neither pattern below occurs.
std::string WordLines(size_t size, uint32_t seed) {
    static const char* const kWords[] = {
        "sword", "shield", "gold",  "level", "health", "armour", "potion", "scroll", "ring",
        "bow",   "arrow",  "magic", "hero",  "castle", "forest", "cave",   "river",  "the",
        "of",    "and",    "a",     "to",    "in",     "is",     "stone",  "scale",  "drag",
    };
    std::mt19937 random(seed);
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size) {
        const int words = 3 + int(random() % 9);
        for (int w = 0; w < words; ++w) {
            if (w) text += ' ';
            text += kWords[random() % std::size(kWords)];
            if (random() % 5 == 0) text += std::to_string(random() % 1000);
        }
        text += "\r\n";
    }
    text.resize(size);
    return text;
}

// A 60,000-line script in the language: the first line is given, the last
// lines are given, the lines between are ones a script holds.
std::string BigScript(const std::string& first, const std::string& tail, int lines) {
    static const char* const kLines[] = {
        "; Set the money of the party",
        "51 $%X",
        "31 <?> 0 %d Give in the amount of gold",
        "111 %d",
        "173 Label%d",
        "120 Label%d",
        "170 The value was changed.",
        "130 %d Choose a hero",
        "150 %d Hero number %d",
        "91 <TEMP>",
        "200 $%X $00 $%X Strength",
    };
    std::mt19937 random(11);
    std::string text = first + "\r\n";
    int count = 1 + int(std::count(tail.begin(), tail.end(), '\n'));
    char line[128];
    for (; count < lines; ++count) {
        std::snprintf(line, sizeof line, kLines[random() % std::size(kLines)],
                      unsigned(random() % 4096), unsigned(random() % 256));
        text += line;
        text += "\r\n";
    }
    return text + tail;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The median seconds of each program, run in turns, after one warm-up
// round; empty when one exits otherwise than it should.
std::vector<double> Medians(const std::vector<Program>& programs, int runs) {
    std::vector<std::vector<double>> times(programs.size());
    for (int i = -1; i < runs; ++i) {
        for (size_t which = 0; which < programs.size(); ++which) {
            const Program& p = programs[which];
            if (p.before) p.before();
            int code = 0;
            const double t = RunTimed(p.argv, p.directory, p.env, code);
            if (code != p.wantExit) {
                std::fprintf(stderr, "%s exited with %d, not %d\n", p.argv[0].c_str(), code,
                             p.wantExit);
                return {};
            }
            if (i >= 0) times[which].push_back(t);
        }
    }
    std::vector<double> medians;
    for (const std::vector<double>& t : times)
        medians.push_back(Median(t));
    return medians;
}
