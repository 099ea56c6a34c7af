#include "host/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

void HostGuardStandardStreams() {
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: this one, as the lower ones are open.
        const int null = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
        if (null != stream && null >= 0) close(null);
    }
}

// SIGPIPE is ignored only while our own line is written, so that the
// programs the run starts still get its default.
void HostWriteStandardOutput(std::string_view text) {
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
    while (!text.empty()) {
        const ssize_t put = write(STDOUT_FILENO, text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        text.remove_prefix(size_t(put));
    }
    sigaction(SIGPIPE, &old, nullptr);
}
