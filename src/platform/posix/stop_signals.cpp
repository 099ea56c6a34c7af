/*
 * Sends the stop signals to NoteStopSignal once each; SA_RESETHAND then restores the default
 * action for a repeat.
 */
#include <csignal>

#include "platform/backend.h"
#include "platform/platform.h"

void HostWatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = NoteStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}
