#include "ui/palette.h"

#include <array>

#include "platform/platform.h"
#include "ui/timer.h"

static struct { std::array<PaletteEntry, 64> savedPalette{}; } fade = {};

// Each level waits for its own point of the fade's time, counted from the
// fade's start, so that a level shown late does not make the fade longer.
static void WaitForLevel(uint32_t start, int level, int stepMs) {
    const int32_t left = int32_t(start + uint32_t((level + 1) * stepMs) - HostNowMs());
    if (left > 0) WaitMs(uint16_t(left));
}

void SetFadeLevel(int level) {
    std::array<PaletteEntry, 64> entries;
    for (int i = 0; i < 64; ++i) {
        PaletteEntry e = fade.savedPalette[i];
        entries[i] = {uint8_t(e.red * level / 63), uint8_t(e.green * level / 63),
                      uint8_t(e.blue * level / 63)};
    }
    SetPalette(entries);
}

void FadeOut(int stepMs) {
    for (int i = 0; i < 64; ++i)
        fade.savedPalette[i] = GetPaletteEntry(i);
    const uint32_t start = HostNowMs();
    for (int level = 63; level >= 0; --level) {
        SetFadeLevel(level);
        WaitForLevel(start, 63 - level, stepMs);
    }
}

void FadeIn(int stepMs) {
    const uint32_t start = HostNowMs();
    for (int level = 0; level <= 63; ++level) {
        SetFadeLevel(level);
        WaitForLevel(start, level, stepMs);
    }
}
