// What every dialog loop shares: the pointer position read once at the
// start of each pass, and waiting for a quiet keyboard and mouse.
#pragma once

// The position of the running pass; all hit tests compare against these,
// not against a fresh reading. A pass starts with
// ReadPointer(PointerX(), PointerY()).
int& PointerX();
int& PointerY();

// Drops every waiting key and wheel notch, then waits until neither mouse
// button is held.
void WaitInputIdle();
