// A stand-in external program for the runner's tests. What it does is set
// through its environment, so that its arguments stay the thing under test:
//
//   RUN_HELPER_ARGS     file that gets the arguments, one a line
//   RUN_HELPER_FDS      file that gets the host paths of the parent's open
//                       files, one a line
//   RUN_HELPER_REMOVE   a file to remove
//   RUN_HELPER_ANSWER   the line to leave in $TEMP/KAV$$$$$.TMP (with CR LF);
//                       unset: no answer file is written
//   RUN_HELPER_LOCKED   set: the answer file is left read-only
//   RUN_HELPER_SIGNAL   a signal number to end by
//   RUN_HELPER_SLEEP    seconds to sleep before ending
//   RUN_HELPER_CHILD    with RUN_HELPER_SLEEP: a file that gets the process
//                       number of a child that sleeps as long
//   RUN_HELPER_EXIT     the exit code (default 0)
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void WriteParentFiles(const char* path) {
    std::ofstream out(path);
    const std::string directory = "/proc/" + std::to_string(getppid()) + "/fd";
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return;
    while (dirent* entry = readdir(listing)) {
        char target[4096];
        const std::string link = directory + "/" + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0) out << std::string(target, static_cast<size_t>(length)) << '\n';
    }
    closedir(listing);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* path = std::getenv("RUN_HELPER_ARGS")) {
        std::ofstream out(path);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    if (const char* path = std::getenv("RUN_HELPER_FDS")) WriteParentFiles(path);
    if (const char* path = std::getenv("RUN_HELPER_REMOVE")) std::remove(path);
    if (const char* answer = std::getenv("RUN_HELPER_ANSWER")) {
        const char* temp = std::getenv("TEMP");
        const std::string name = std::string(temp != nullptr ? temp : "/tmp") + "/KAV$$$$$.TMP";
        std::ofstream(name, std::ios::binary) << answer << "\r\n";
        if (std::getenv("RUN_HELPER_LOCKED")) chmod(name.c_str(), S_IRUSR);
    }
    if (const char* number = std::getenv("RUN_HELPER_SIGNAL")) {
        signal(std::atoi(number), SIG_DFL);
        raise(std::atoi(number));
    }
    if (const char* seconds = std::getenv("RUN_HELPER_SLEEP")) {
        if (const char* path = std::getenv("RUN_HELPER_CHILD")) {
            const pid_t child = fork();
            if (child == 0) {
                sleep(static_cast<unsigned>(std::atoi(seconds)));
                _exit(0);
            }
            std::ofstream(path) << child << '\n';
        }
        sleep(static_cast<unsigned>(std::atoi(seconds)));
    }
    const char* code = std::getenv("RUN_HELPER_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
