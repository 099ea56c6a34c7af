#include "host/stop_signals.h"

#include <windows.h>

#include <csignal>

#include "platform/backend.h"

namespace {

// Runs on a thread of its own. The first Ctrl+C, Ctrl+Break or closing of
// the console is noted; a second one is left to the default handling,
// which ends the process at once. When the console closes, Windows ends the
// process as soon as the handler returns, so the handler waits for the run
// to end by itself.
BOOL WINAPI NoteConsoleStop(DWORD event) {
    static volatile LONG noted = 0;
    if (InterlockedExchange(&noted, 1) != 0) return FALSE;
    const bool closing =
        event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    NoteStopSignal(closing ? SIGTERM : SIGINT);
    if (closing) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void HostWatchStopSignals() {
    SetConsoleCtrlHandler(NoteConsoleStop, TRUE);
}
