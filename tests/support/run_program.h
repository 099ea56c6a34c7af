// Runs a program as a test would: in a directory of its own, with a chosen
// environment, standard output and error into files, and a time limit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ProgramRun {
    int exitCode = -1;
    std::string trace;   // the trace file's text
    std::string output;  // standard output
};

struct ProgramSpec {
    std::string program;
    std::vector<std::string> args;         // after argv[0]
    std::string directory;                 // the current directory of the run
    std::vector<std::string> environment;  // the whole environment, NAME=VALUE
    std::string outputPath;                // standard output (empty: /dev/null)
    std::string errorPath;                 // standard error (empty: inherited)
    int timeoutSeconds = 60;
};

constexpr int kExitNotStarted = -1;
constexpr int kExitTimedOut = 124;

// Runs the program to its end and returns its exit code, 128 + the signal
// that ended it, kExitNotStarted, or kExitTimedOut after killing a program
// that ran past its time.
int RunProgram(const ProgramSpec& spec);

// This process's environment, NAME=VALUE each (UTF-8).
std::vector<std::string> ProcessEnvironment();
// This process's environment without the variables whose names are listed
// or begin with one of the prefixes ending in "_" ("HALVANE_").
std::vector<std::string> EnvironmentWithout(const std::vector<std::string_view>& names);
// Sets NAME=VALUE in env, replacing an earlier value of NAME.
void SetVariable(std::vector<std::string>& env, std::string_view name, std::string_view value);
// Removes NAME from env.
void RemoveVariable(std::vector<std::string>& env, std::string_view name);

// Runs program in dir with HALVANE_VIDEO=headless and the events as its
// HALVANE_INPUT; extra holds more NAME=VALUE settings.
ProgramRun RunHeadless(const std::string& program, const std::string& dir,
                       const std::string& events, const std::vector<std::string>& extra = {});

// Packs the script file into the editor file with the packer, behind the
// runner given; the packer's output goes to outputPath (empty: nowhere).
// The packer's exit code.
int PackEditor(const std::string& packer, const std::string& runner, const std::string& script,
               const std::string& editor, const std::string& outputPath = "");

// A fresh empty directory under base (default: the system's temporary
// directory), named prefix followed by six random characters. On Windows
// its path is written with forward slashes, as the runner writes paths.
std::string MakeTempDir(const std::string& prefix = "halvane-smoke-", const std::string& base = "");

// A file's whole content as bytes (empty when it cannot be read).
std::string ReadFileBytes(const std::string& path);

// A program's standard output as the tests compare it: on Windows, where
// the C runtime ends each line with CR LF, without the CRs.
std::string ReadOutputText(const std::string& path);

// The RGB pixels of a 640 x 480 PNG (empty when it cannot be read).
std::vector<uint32_t> ReadPng(const std::string& path);
