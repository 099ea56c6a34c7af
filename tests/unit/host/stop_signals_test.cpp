#include "host/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/headless/headless_backend.h"
#include "platform/backend.h"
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

// A noted stop is taken up at the next look at the input or wait, whichever
// comes first: the run's quit handler runs and the process ends.
TEST(StopSignals, ANotedStopIsTakenUpByEveryLookAtTheInputAndEveryWait) {
    const struct {
        const char* what;
        void (*look)();
    } looks[] = {
        {"wait", [] { HostWaitMs(1); }},
        {"key waiting", [] { HostKeyWaiting(); }},
        {"key taken", [] { HostTakeKey(); }},
        {"mouse position",
         [] {
             int x, y;
             HostMousePosition(x, y);
         }},
        {"buttons", [] { HostMouseButtons(); }},
        {"button down", [] { HostButtonDown(1); }},
        {"wheel", [] { HostTakeWheel(); }},
    };
    for (const auto& l : looks) {
        EXPECT_EXIT(
            {
                if (!PlatformStartWith(HeadlessBackend())) std::_Exit(5);
                HostSetQuitHandler(+[] { std::fputs("quit\n", stderr); });
                NoteStopSignal(SIGTERM);
                l.look();
                std::_Exit(3);
            },
            testing::ExitedWithCode(0), "^quit\n$")
            << l.what;
    }
}
