// Stop signals from outside the window.
#pragma once

// From now on SIGTERM, SIGINT and SIGHUP (on Windows Ctrl+C, Ctrl+Break and
// the closing of the console) end the run as closing the window does,
// without asking the guard, at the next look at the input or between the
// blocks of a long step (StopSignalWaiting); a second signal of the kind
// ends the process at once.
void HostWatchStopSignals();
