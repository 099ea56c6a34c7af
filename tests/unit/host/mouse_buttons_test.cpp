#include "host/sdl/mouse_buttons.h"

#include <gtest/gtest.h>

// SDL numbers the buttons 1 left, 2 middle, 3 right, 4 and 5 the side ones.
TEST(MouseButtons, LeftAndRightAreCountedAndTheOthersChangeNothing) {
    const struct {
        uint8_t held, sdlButton;
        bool down;
        uint8_t after;
    } cases[] = {
        {0, 1, true, 1},  {0, 3, true, 2}, {1, 3, true, 3},  {3, 1, false, 2},
        {3, 3, false, 1}, {2, 3, true, 2}, {0, 1, false, 0}, {1, 2, true, 1},
        {3, 2, false, 3}, {0, 4, true, 0}, {2, 5, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ButtonsAfterSdlEvent(c.held, c.sdlButton, c.down), c.after)
            << int(c.held) << " " << int(c.sdlButton) << (c.down ? " down" : " up");
}
