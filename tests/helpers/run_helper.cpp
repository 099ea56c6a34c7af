// A stand-in external program for the runner's tests. What it does is set
// through its environment, so that its arguments stay the thing under test:
//
//   RUN_HELPER_ARGS     file that gets the arguments, one a line
//   RUN_HELPER_SELF     file that gets the program's own name as it was
//                       started (argv[0])
//   RUN_HELPER_FDS      file that gets the host paths of the parent's open
//                       files, one a line
//   RUN_HELPER_REMOVE   a file to remove
//   RUN_HELPER_PATCH    bytes written in one write over the start of the
//                       file its last argument names (a game file handed
//                       over with <FN>)
//   RUN_HELPER_ANSWER   the line to leave in $TEMP/KAV$$$$$.TMP (with CR LF);
//                       unset: no answer file is written
//   RUN_HELPER_LOCKED   set: the answer file is left read-only
//   RUN_HELPER_OTHER    a file that gets the line "1 66" after the answer,
//                       as another editor's program answering at the same
//                       time would leave it
//   RUN_HELPER_TEMP     file that gets the value of TEMP
//   RUN_HELPER_LEAVE    a name: a file of that name is left in $TEMP
//   RUN_HELPER_SIGNAL   a signal number to end by
//   RUN_HELPER_SLEEP    seconds to sleep before ending (0.4 too)
//   RUN_HELPER_CHILD    with RUN_HELPER_SLEEP: a file that gets the process
//                       number of a child that sleeps as long
//   RUN_HELPER_EXIT     the exit code (default 0)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "host/host_process.h"
#include "host/own_executable.h"
#include "run_helper_host.h"

namespace {

// The child is this program again, told only to sleep; it stays in our
// group (and job), so that ending us with our group ends it too.
void StartSleepingChild(const std::string& path, const std::string& seconds) {
    for (const char* name :
         {"RUN_HELPER_ARGS", "RUN_HELPER_SELF", "RUN_HELPER_FDS", "RUN_HELPER_REMOVE",
          "RUN_HELPER_ANSWER", "RUN_HELPER_CHILD", "RUN_HELPER_EXIT", "RUN_HELPER_OTHER",
          "RUN_HELPER_TEMP", "RUN_HELPER_LEAVE"})
        unsetenv(name);
    HostProgramStart start;
    start.program = OwnExecutablePath();
    start.environment = {"RUN_HELPER_SLEEP=" + seconds};
    start.overOurEnvironment = true;
    start.handsOverHandles = false;
    HostProgram child;
    if (HostStartProgram(start, child) != HostStarted::Started) return;
    std::ofstream(path) << child.id << '\n';
    HostReleaseProgram(child);
}

}  // namespace

int main(int argc, char** argv) {
    // Read first: starting a child takes the setting out of our environment.
    // Read as unsigned, so that a code beyond a byte (a Windows crash code)
    // can be given too.
    const char* code = std::getenv("RUN_HELPER_EXIT");
    const int exitCode = code != nullptr ? static_cast<int>(std::strtoul(code, nullptr, 0)) : 0;
    if (const char* path = std::getenv("RUN_HELPER_ARGS")) {
        std::ofstream out(path, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    if (const char* path = std::getenv("RUN_HELPER_SELF"))
        std::ofstream(path, std::ios::binary) << argv[0];
    if (const char* path = std::getenv("RUN_HELPER_FDS")) WriteParentFiles(path);
    if (const char* path = std::getenv("RUN_HELPER_REMOVE")) std::remove(path);
    if (const char* patch = std::getenv("RUN_HELPER_PATCH"); patch && argc > 1) {
        std::fstream file(argv[argc - 1], std::ios::binary | std::ios::in | std::ios::out);
        file.write(patch, static_cast<std::streamsize>(std::string(patch).size()));
    }
    const char* tempValue = std::getenv("TEMP");
    const std::string temp = tempValue != nullptr ? tempValue : "/tmp";
    if (const char* path = std::getenv("RUN_HELPER_TEMP"))
        std::ofstream(path, std::ios::binary) << temp << '\n';
    if (const char* name = std::getenv("RUN_HELPER_LEAVE"))
        std::ofstream(temp + "/" + name, std::ios::binary) << "the program's own\n";
    if (const char* answer = std::getenv("RUN_HELPER_ANSWER")) {
        const std::string name = temp + "/KAV$$$$$.TMP";
        std::ofstream(name, std::ios::binary) << answer << "\r\n";
        if (std::getenv("RUN_HELPER_LOCKED")) MakeReadOnly(name.c_str());
    }
    if (const char* path = std::getenv("RUN_HELPER_OTHER"))
        std::ofstream(path, std::ios::binary) << "1 66\r\n";
    if (const char* number = std::getenv("RUN_HELPER_SIGNAL")) EndBySignal(std::atoi(number));
    if (const char* text = std::getenv("RUN_HELPER_SLEEP")) {
        const std::string seconds = text;
        if (const char* path = std::getenv("RUN_HELPER_CHILD")) StartSleepingChild(path, seconds);
        std::this_thread::sleep_for(
            std::chrono::duration<double>(std::strtod(seconds.c_str(), nullptr)));
    }
    return exitCode;
}
