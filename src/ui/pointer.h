// The mouse and the program's own 16 x 16 pointer image.
#pragma once

#include <cstdint>

enum PointerShape : uint8_t {
    PointerHand = 0,
    PointerFinger = 1,
    PointerMove = 2,
    PointerWait = 3,
};

void PointerStartup();
void PointerAttach();
void PointerShutdown();
bool MousePresent();
void ShowPointer();
void HidePointer();
bool PointerVisible();
void ReadPointer(int& x, int& y);
bool LeftButtonDown();
bool RightButtonDown();
// A dialog loop's passes: a click is seen by the pass that looks at its
// button, or dropped when that pass ends, so that it never acts on a later
// dialog or a changed screen; presses from before the loop are not its.
void BeginButtonPasses();
void EndButtonPass();
// Wheel notches turned since the last look: positive down a list,
// negative up; 0 without a mouse.
int TakeWheel();
void SetPointerLimits(int x1, int y1, int x2, int y2);
void MovePointer(int x, int y);
void SetPointerShape(uint8_t shape);
uint8_t PointerShapeLoaded();
void ClaimPointer(uint8_t shape);
// Set by every ReadPointer, cleared by ClaimPointer.
bool PointerUnclaimed();
