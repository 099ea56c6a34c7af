#include "host/sdl/window_scale.h"

#include <gtest/gtest.h>

#include <string>

TEST(WindowScale, TheSettingIsTakenWhenItFitsAndTheDefaultIsTwoWhereThatFits) {
    const struct {
        const char* setting;
        bool known;
        int w, h;
        int scale;
        const char* warning;
    } cases[] = {
        // Nothing set: 2 where 1280 x 960 fits, else 1, however large the desktop.
        {nullptr, true, 1280, 960, 2, ""},
        {nullptr, true, 1279, 960, 1, ""},
        {nullptr, true, 1280, 959, 1, ""},
        {"", true, 3840, 2160, 2, ""},
        {nullptr, true, 600, 400, 1, ""},
        {nullptr, false, 0, 0, 2, ""},
        // A setting that fits, up to the desktop's room.
        {"3", true, 1920, 1440, 3, ""},
        {"1", true, 1920, 1440, 1, ""},
        {"8", false, 0, 0, 8, ""},
        {"3", true, 1920, 1439, 2,
         "HALVANE_SCALE=3 is too large for the desktop (1920 x 1439); using 2"},
        {"9", true, 1600, 1200, 2, "HALVANE_SCALE=9 is not from 1 to 8; using 2"},
        {"0", true, 1600, 1200, 1, "HALVANE_SCALE=0 is not from 1 to 8; using 1"},
        {"2x", true, 1600, 1200, 2, "HALVANE_SCALE=2x is not a whole number; using 2"},
        {"big", true, 6400, 4800, 8, "HALVANE_SCALE=big is not a whole number; using 8"},
        {"a", true, 1600, 1200, 2, "HALVANE_SCALE=a is not a whole number; using 2"},
    };
    for (const auto& c : cases) {
        std::string warning = "left from before";
        EXPECT_EQ(ChooseWindowScale(c.setting, c.known, c.w, c.h, warning), c.scale)
            << (c.setting ? c.setting : "unset") << " " << c.w << "x" << c.h;
        EXPECT_EQ(warning, c.warning);
    }
}
