/*
 * Reads the parent's open files from its /proc descriptor links; the rest is plain POSIX calls.
 */
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "run_helper_host.h"

void WriteParentFiles(const char* path) {
    std::ofstream out(path);
    const std::string directory = "/proc/" + std::to_string(getppid()) + "/fd";
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return;
    while (dirent* entry = readdir(listing)) {
        char target[4096];
        const std::string link = directory + "/" + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        // The entries . and .. are no links, so readlink gives -1; it adds no terminator, hence
        // the length.
        if (length > 0) out << std::string(target, static_cast<size_t>(length)) << '\n';
    }
    closedir(listing);
}

void MakeReadOnly(const char* path) {
    chmod(path, S_IRUSR);
}

void EndBySignal(int number) {
    // A signal inherited as ignored would otherwise let raise return.
    signal(number, SIG_DFL);
    raise(number);
}
