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

TEST(WindowScale, ThePictureIsCentredAtTheLargestSizeThatFits) {
    const struct {
        int w, h;
        PicturePlace place;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1300, 1000, {10, 20, 1280, 960}},
        {2000, 1000, {360, 20, 1280, 960}},
        {6400, 4800, {640, 480, 5120, 3840}},  // no more than eight times
        // Smaller than the picture: its shape, as large as fits.
        {600, 480, {0, 15, 600, 450}},
        {640, 300, {120, 0, 400, 300}},
        {50, 30, {-15, -15, 80, 60}},  // never under an eighth
    };
    for (const auto& c : cases) {
        const PicturePlace place = CentredPicture(c.w, c.h);
        EXPECT_EQ(place.x, c.place.x) << c.w << "x" << c.h;
        EXPECT_EQ(place.y, c.place.y) << c.w << "x" << c.h;
        EXPECT_EQ(place.w, c.place.w) << c.w << "x" << c.h;
        EXPECT_EQ(place.h, c.place.h) << c.w << "x" << c.h;
    }
}

// A window position maps to the picture pixel under it, the border to the
// nearest edge pixel; a picture pixel maps to its middle in the window.
TEST(WindowScale, PositionsMapBetweenTheWindowAndThePicture) {
    const PicturePlace twice = {10, 20, 1280, 960};
    const struct {
        int wx, wy, x, y;
    } under[] = {
        {10, 20, 0, 0},        {11, 21, 0, 0},         {12, 22, 1, 1},
        {1289, 979, 639, 479}, {9, 19, 0, 0},          {-50, 5, 0, 0},
        {1290, 980, 639, 479}, {5000, 5000, 639, 479}, {651, 501, 320, 240},
    };
    for (const auto& c : under) {
        int x = -1, y = -1;
        WindowToPicture(twice, c.wx, c.wy, x, y);
        EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
    }
    int wx = -1, wy = -1;
    PictureToWindow(twice, 5, 7, wx, wy);
    EXPECT_EQ(wx, 21);
    EXPECT_EQ(wy, 35);
    // At each whole scale every pixel maps back to itself.
    for (const PicturePlace& place :
         {PicturePlace{0, 0, 640, 480}, twice, PicturePlace{320, 240, 1920, 1440}}) {
        for (int x = 0; x < 640; ++x) {
            PictureToWindow(place, x, x * 3 / 4, wx, wy);
            int backX = -1, backY = -1;
            WindowToPicture(place, wx, wy, backX, backY);
            ASSERT_EQ(backX, x) << place.w;
            ASSERT_EQ(backY, x * 3 / 4) << place.w;
        }
    }
}
