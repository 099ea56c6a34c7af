/*
 * Sizes and centres the picture in whole-number arithmetic, and converts pointer positions between
 * window and picture. The starting scale and the picture's later size rest on the same whole-scale
 * rule. Both conversions need the place the picture was last drawn at, or the pointer and the
 * picture disagree.
 */
#include "host/sdl/window_scale.h"

#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"

// Room smaller than the picture still gives 1, so a caller must compare sizes itself.
int FittingWindowScale(int w, int h) {
    return std::clamp(std::min(w / kScreenWidth, h / kScreenHeight), 1, kMaxWindowScale);
}

int ChooseWindowScale(const char* setting, bool known, int w, int h, std::string& warning) {
    warning.clear();
    const int fits = known ? FittingWindowScale(w, h) : kMaxWindowScale;
    if (!setting || !*setting) return std::min(fits, 2);
    const std::string said = "HALVANE_SCALE=" + std::string(setting);
    char* end = nullptr;
    const long asked = std::strtol(setting, &end, 10);
    if (*end != '\0' || end == setting) {
        warning = said + " is not a whole number; using " + std::to_string(fits);
        return fits;
    }
    // A number too long for strtol comes back as the nearest long and is caught here.
    if (asked < 1 || asked > kMaxWindowScale) {
        const int scale = asked < 1 ? 1 : fits;
        warning = said + " is not from 1 to " + std::to_string(kMaxWindowScale) + "; using " +
                  std::to_string(scale);
        return scale;
    }
    if (asked > fits) {
        warning = said + " is too large for the desktop (" + std::to_string(w) + " x " +
                  std::to_string(h) + "); using " + std::to_string(fits);
        return fits;
    }
    return int(asked);
}

void FittingPictureSize(int w, int h, int& pictureW, int& pictureH) {
    if (w >= kScreenWidth && h >= kScreenHeight) {
        const int scale = FittingWindowScale(w, h);
        pictureW = kScreenWidth * scale;
        pictureH = kScreenHeight * scale;
        return;
    }
    // At 640 x 480, room of 500 x 480 gives 500 x 375. The floor of an eighth keeps ToPicture from
    // dividing by zero, though the picture may then exceed the room.
    pictureW = std::max(std::min(w, h * kScreenWidth / kScreenHeight), kScreenWidth / 8);
    pictureH = pictureW * kScreenHeight / kScreenWidth;
}

PicturePlace CentredPicture(int w, int h) {
    PicturePlace place;
    FittingPictureSize(w, h, place.w, place.h);
    place.x = (w - place.w) / 2;
    place.y = (h - place.h) / 2;
    return place;
}

static int ToPicture(int w, int origin, int size, int limit) {
    const int p = w - origin;
    return p < 0 ? 0 : std::min(p * limit / size, limit - 1);
}

void WindowToPicture(const PicturePlace& place, int wx, int wy, int& x, int& y) {
    x = ToPicture(wx, place.x, place.w, kScreenWidth);
    y = ToPicture(wy, place.y, place.h, kScreenHeight);
}

void PictureToWindow(const PicturePlace& place, int x, int y, int& wx, int& wy) {
    // Aims at the pixel's middle: at scale 2, x 10 gives offset 21, which ToPicture turns back
    // into 10.
    wx = place.x + (2 * x + 1) * place.w / (2 * kScreenWidth);
    wy = place.y + (2 * y + 1) * place.h / (2 * kScreenHeight);
}
