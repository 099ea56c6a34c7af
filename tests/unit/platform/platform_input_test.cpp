// The buttons as the backends feed them and the dialog passes look at
// them: a press is kept until a look at its button sees it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "host/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/platform.h"

class PlatformInputTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(PlatformStartWith(HeadlessBackend())); }
    void TearDown() override { PlatformStop(); }
};

// Each step of a case: 0 to 3 feed those buttons down (bit 0 left, bit 1
// right), L and R look at the left or right button and write d or u, E
// ends a pass, D drops the presses no look has seen.
TEST_F(PlatformInputTest, APressIsSeenByTheFirstLookAtItsButtonAndThenOnlyWhileHeld) {
    const struct {
        const char* what;
        const char* steps;
        const char* seen;
    } cases[] = {
        {"a click between two looks is seen once", "10LL", "du"},
        {"a held button is seen while held", "1LL0L", "ddu"},
        {"each button keeps its own press", "30RLL", "ddu"},
        {"a press already seen is not pressed again by the other button's", "1L30LR", "dud"},
        {"the right let go while the left is held is a right click", "131RRL", "dud"},
        {"a pass that looked at no button drops its presses", "10ELR", "uu"},
        {"a pass keeps a press that came after its look", "L10EL", "ud"},
        {"a pass that looked at the other button drops the press", "R10EL", "uu"},
        {"a pass's looks are its own", "LE10EL", "uu"},
        {"a dialog's start drops what came before", "10DL", "u"},
        {"a dropped press that is still held is seen", "1DL", "d"},
        {"a dialog's start forgets the looks before it", "LD10EL", "uu"},
    };
    for (const auto& c : cases) {
        FeedMouseButtons(0);
        HostDropUnseenPresses();
        std::string seen;
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'L':
                case 'R':
                    seen += HostButtonDown(*s == 'L' ? 1 : 2) ? 'd' : 'u';
                    break;
                case 'E':
                    HostEndButtonPass();
                    break;
                case 'D':
                    HostDropUnseenPresses();
                    break;
                default:
                    FeedMouseButtons(uint8_t(*s - '0'));
                    break;
            }
        }
        EXPECT_EQ(seen, c.seen) << c.what;
    }
}

TEST_F(PlatformInputTest, WithoutAMouseNoButtonMoveOrWheelIsTaken) {
    setenv("HALVANE_NO_MOUSE", "1", 1);
    const bool started = PlatformStart();
    unsetenv("HALVANE_NO_MOUSE");
    ASSERT_TRUE(started);
    int x = 0, y = 0;
    HostMousePosition(x, y);
    FeedMouseButtons(3);
    FeedMouseMove(x + 10, y + 10);
    FeedWheel(2);
    EXPECT_FALSE(HostButtonDown(1));
    EXPECT_FALSE(HostButtonDown(2));
    EXPECT_EQ(HostMouseButtons(), 0);
    int nowX = 0, nowY = 0;
    HostMousePosition(nowX, nowY);
    EXPECT_EQ(nowX, x);
    EXPECT_EQ(nowY, y);
    EXPECT_EQ(HostTakeWheel(), 0);
}

TEST_F(PlatformInputTest, KeyQueuedTellsWhetherKeysWait) {
    EXPECT_FALSE(KeyQueued());
    FeedKey({'a', 0x1E});
    EXPECT_TRUE(KeyQueued());
    HostTakeKey();
    EXPECT_FALSE(KeyQueued());
}
