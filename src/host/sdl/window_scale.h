// How large the window's picture is drawn, where, and how positions map onto it.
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

// The picture's size in room of w x h: the largest whole scale that fits,
// or, in room smaller than the picture, the largest size of its shape that
// fits.
void FittingPictureSize(int w, int h, int& pictureW, int& pictureH);

// Where the picture lies in the window's surface.
struct PicturePlace {
    int x = 0, y = 0, w = 0, h = 0;
};

// The picture fitted into a surface of w x h, centred there.
PicturePlace CentredPicture(int w, int h);

// The picture pixel under a window position; one off the picture maps to
// the nearest pixel on its edge.
void WindowToPicture(const PicturePlace& place, int wx, int wy, int& x, int& y);

// The window position of the middle of a picture pixel.
void PictureToWindow(const PicturePlace& place, int x, int y, int& wx, int& wy);
