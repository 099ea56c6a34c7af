// What a backend provides to the platform core, and how it feeds input in.
#pragma once

#include <cstdint>

#include "platform/host_key.h"

// One backend: a record of operations chosen once at start.
struct Backend {
    bool (*open)();
    void (*close)();
    // Handles input that has arrived. waiting is true when the caller is a
    // loop waiting for the user (a dialog pass or a key wait).
    void (*poll)(bool waiting);
    // Blocks until input may have arrived (a key wait with an empty queue).
    void (*waitForInput)();
    uint32_t (*now)();
    void (*waitMs)(uint32_t ms);
    void (*frameChanged)();
    void (*warpMouse)(int x, int y);
    // Handles the window's own events and shows a changed frame, leaving
    // input queued (HostRefreshWindow).
    void (*refresh)();
};

// Input as the backends deliver it.
void FeedKey(HostKey key);
bool KeyQueueFull();
bool KeyQueued();  // keys wait that the program has not taken
// A character typed through the host's layout (a code point). One of the
// Polish letters becomes the Alt key that types it, in its own case; any
// other character the code page has from 32 up becomes its key; the rest
// is dropped.
void FeedTypedCharacter(uint32_t codePoint);
void FeedWheel(int notches);
void FeedMouseMove(int x, int y);  // clamped to the limits; notifies the handler
void FeedMouseButtons(uint8_t buttons);
void FeedShift(bool held);
void FeedCaps(bool on);
void FeedQuit();
// The palette as 16 RGB values of 8 bits each (for presenting a frame).
void CurrentColours(uint32_t argb[16]);

// A stop was asked from outside (a signal, the console's Ctrl+C): the run
// ends at the next look at the input, or sooner where a long loop asks
// (StopSignalWaiting). Safe in a signal handler, which the host's
// HostWatchStopSignals sets.
void NoteStopSignal(int number);
