// How many times its 640 x 480 the window's picture is drawn.
#pragma once

#include <string>

constexpr int kMaxWindowScale = 8;

// The largest whole scale at which the picture fits into w x h, from 1 to
// kMaxWindowScale.
int FittingWindowScale(int w, int h);

// The window's first scale for the setting (HALVANE_SCALE; null or empty
// when not set) on a desktop whose usable area is w x h (known false when
// the desktop does not tell): the setting when it is a whole number from 1
// to kMaxWindowScale that fits; without one, 2 where 1280 x 960 fits and
// else 1; otherwise the nearest that fits, and warning says why.
int ChooseWindowScale(const char* setting, bool known, int w, int h, std::string& warning);
