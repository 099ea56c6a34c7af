// What the rows of the speed table share: the build's programs, whole
// processes timed as medians of paired runs, packed editors and the files
// they work on.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Bench {
    fs::path build;
    fs::path data;
    fs::path runner;
    fs::path packer;
};

// One line of the table: ours beside its anchor.
struct Row {
    std::string measure;
    std::string ours;
    std::string anchor;
    double ratio;  // ours against the anchor or the limit, as the goal reads
    std::string goal;
    bool holds;
};

struct Program {
    std::vector<std::string> argv;
    fs::path directory;
    std::vector<std::string> env;
    int wantExit = 0;
    std::function<void()> before;  // resets the files before each run
};

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

double Seconds(Clock::duration d);
double Median(std::vector<double> values);
std::string Format(const char* format, double value);
void WriteText(const fs::path& path, const std::string& text);

// Runs a program to its end with its output thrown away; the wall time.
double RunTimed(const std::vector<std::string>& argv, const fs::path& directory,
                const std::vector<std::string>& extraEnv, int& exitCode);
// Median seconds of a and of b, run in turns, after one warm-up run each.
bool Paired(const Program& a, const Program& b, int runs, double& ta, double& tb);
// The median seconds of each program, run in turns, after one warm-up
// round; empty when one exits otherwise than it should.
std::vector<double> Medians(const std::vector<Program>& programs, int runs);

// Packs a script into an editor beside the data (with the packer's
// switches given); its path.
fs::path Pack(const Bench& bench, const std::string& name, const std::string& script,
              const std::vector<std::string>& switches = {});
// The packed editor run headless in a folder, with an event script.
Program Editor(const Bench& bench, const fs::path& editor, const fs::path& directory,
               const std::string& events = {});

// Lines of words as a game's text file holds them: lower case, digits and
// blanks, CR LF.
std::string WordLines(size_t size, uint32_t seed);
// A script of the given number of lines in the language: the first line is
// given, the last lines are given, the lines between are ones a script holds.
std::string BigScript(const std::string& first, const std::string& tail, int lines);
