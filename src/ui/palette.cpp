/*
 * Fades by scaling a remembered copy of 64 palette entries; FadeOut takes that copy, so it must
 * run before FadeIn, which otherwise has only zeros to scale.
 */
#include "ui/palette.h"

#include <array>

#include "platform/platform.h"
#include "ui/timer.h"

static struct { std::array<PaletteEntry, 64> savedPalette{}; } fade = {};

void SetFadeLevel(int level) {
    for (int i = 0; i < 64; ++i) {
        // Scaled from the copy, so rounding does not build up: 42 at level 21 gives 14, and level
        // 63 gives the entry itself.
        PaletteEntry e = fade.savedPalette[i];
        SetPaletteEntry(i, {uint8_t(e.red * level / 63), uint8_t(e.green * level / 63),
                            uint8_t(e.blue * level / 63)});
    }
}

void FadeOut(int stepMs) {
    for (int i = 0; i < 64; ++i)
        fade.savedPalette[i] = GetPaletteEntry(i);
    for (int level = 63; level >= 0; --level) {
        SetFadeLevel(level);
        WaitMs(uint16_t(stepMs));
    }
}

void FadeIn(int stepMs) {
    for (int level = 0; level <= 63; ++level) {
        SetFadeLevel(level);
        WaitMs(uint16_t(stepMs));
    }
}
