#include "host/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

#ifndef _WIN32
// The first stop signal is only noted, for the run to take up at its next
// look at the input; a second one of the kind, while the run is still
// ending, ends the process at once by that signal.
TEST(StopSignals, TheFirstIsNotedAndASecondOfTheKindEndsTheProcessAtOnce) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                HostSetQuitHandler(+[] {});
                HostWatchStopSignals();
                std::raise(number);
                if (!StopSignalWaiting()) std::_Exit(3);
                std::fputs("noted\n", stderr);
                std::raise(number);
                std::_Exit(4);
            },
            testing::KilledBySignal(number), "^noted\n$")
            << number;
    }
}
#endif
