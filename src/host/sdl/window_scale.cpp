#include "host/sdl/window_scale.h"

#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"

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
