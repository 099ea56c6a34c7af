// The host layer: frame buffer, palette, keyboard queue, clock and mouse.
// The screen layer and the pointer are the only callers; a backend (SDL
// window or headless) is chosen once by PlatformStart.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/host_key.h"

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct PaletteEntry {
    uint8_t red, green, blue;  // 0 to 63 each
};

struct Backend;

// The backend the next PlatformStart opens; the start-up hands it over
// before the screen is switched on.
void PlatformSetBackend(const Backend& backend);
// Opens the backend handed over. Returns false when none was or no display
// can be opened; the caller turns that into the display stop.
bool PlatformStart();
// Hands over the backend and opens it (tests use the headless one).
bool PlatformStartWith(const Backend& backend);
void PlatformStop();
bool PlatformStarted();

// Frame buffer: 640 x 480 colour numbers 0 to 15, row after row.
uint8_t* FrameBuffer();
// Every pixel to colour 0, the frame noted as changed. A frame not handed
// out since it was last cleared is left as it is, so that its memory is
// first touched by what is drawn.
void ClearFrame();
// Whether every pixel is colour 0 because the frame has not been handed out
// since it was cleared: a reader may take the zeros without touching it.
bool FrameBlank();
// Tells the backend the frame buffer changed, so it presents it again.
void FrameChanged();
// For a long step that looks at no input: the window handles what the
// desktop sent about itself (shown again, resized) and shows a changed
// frame. Keys, the mouse and a close stay queued for the next look at the
// input, and the clock does not move.
void HostRefreshWindow();

// The 64-entry display palette and the 16 colour-to-entry mapping.
PaletteEntry GetPaletteEntry(int index);
void SetPaletteEntry(int index, PaletteEntry entry);
// All 64 entries at once, the frame noted as changed once (a fade step).
void SetPalette(const std::array<PaletteEntry, 64>& entries);
int PaletteIndexOfColour(int colour);
void ResetPalette();

// Keyboard queue.
bool HostKeyWaiting();  // polls input; never blocks
HostKey HostTakeKey();  // blocks until a key arrives
// While the key taken last gives its own case, Shift is held as that case
// says and Caps Lock is off.
bool HostShiftHeld();
bool HostCapsLock();

// Clock.
uint32_t HostNowMs();
// Waits ms milliseconds while input goes on being handled (the pointer
// keeps following the mouse).
void HostWaitMs(uint32_t ms);

// Mouse.
bool HostMousePresent();
void HostMousePosition(int& x, int& y);  // polls input
uint8_t HostMouseButtons();              // polls input; bit 0 left, bit 1 right
// The position as last seen, without polling: where the pointer shows
// again after a move made while it was hidden.
void HostLastMousePosition(int& x, int& y);
// Polls input; true while the button (1 left, 2 right) is held, and once
// for a press let go again before this look, however slowly the program
// came round to look, as long as the dialog pass that was running when it
// came has not ended without looking (below).
bool HostButtonDown(uint8_t button);
// A pass of a dialog loop ends. A press that came while it ran is the
// pass's to see: one it did not look at is dropped, so that it never acts
// on a later screen or dialog; one that came after its last look at that
// button is the next pass's. A held button stays held.
void HostEndButtonPass();
// A dialog loop begins: no press that came before it is its to see.
void HostDropUnseenPresses();
// Wheel notches turned since the last call: positive towards the user
// (down a list), negative away from the user (up a list).
int HostTakeWheel();
void HostSetMouseLimits(int x1, int y1, int x2, int y2);
void HostSetMousePosition(int x, int y);
// The movement notification: called with the new position whenever the
// mouse moves, from inside the polls and waits above; nullptr unregisters.
using MouseMoveHandler = void (*)(int x, int y);
void HostSetMouseMoveHandler(MouseMoveHandler handler);

// Closing the window: the handler ends the program cleanly (the start-up
// sequence installs it); without one the program exits with code 0.
using QuitHandler = void (*)();
void HostSetQuitHandler(QuitHandler handler);

// A stop signal (SIGTERM, SIGINT, SIGHUP, the console's Ctrl+C) ends the
// run at the next look at the input. A loop that runs long without looking
// asks StopSignalWaiting between its blocks; when it is true the loop puts
// back what it has half done and calls TakeUpStopSignal, which ends the
// run through the quit handler, as closing the window does without asking
// the guard. TakeUpStopSignal returns only when no stop is waiting, or
// while no quit handler is set (the shutdown has nothing left to stop).
bool StopSignalWaiting();
void TakeUpStopSignal();

// Asked first when the window is closed: true lets the program end, false
// keeps it running (the guard has answered the request its own way). A
// close while the guard is asking is ignored. Returns the guard replaced,
// so that a caller can put it back.
using CloseGuard = bool (*)();
CloseGuard HostSetCloseGuard(CloseGuard guard);
// Acts on a close of the window that a guard kept for later: as the close
// button does, the guard in force asked first.
void HostClose();

// Ending the run when headless input is exhausted: the handler removes
// what the run leaves behind (temporary files) before the exit.
using AbortHandler = void (*)();
void HostSetAbortHandler(AbortHandler handler);
[[noreturn]] void AbortRun(const char* why, int code);
