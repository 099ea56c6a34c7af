#include "host/stop_signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/backend.h"

void HostWatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = NoteStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}
