#include "ui/modal_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "headless_fixture.h"
#include "platform/trace.h"
#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/keyboard.h"
#include "ui/pointer.h"
#include "ui/timer.h"

namespace {

// A dialog that writes a letter for each step the loop runs: k key, w
// wheel, b before the move, m moved, g widgets. The step named endStep
// ends the dialog the endAt-th time it runs; a key ends it when it is q.
struct FakeDialog {
    char endStep = 'g';
    int endAt = 1;
    std::string steps;
    bool wheel = true;  // the wheel step is given; without it nothing comes before the move
    bool pointerShownAtKeys = true;
    bool handBetweenPasses = true;
    int seenX = -1, seenY = -1;  // the pointer as the first step after the read saw it
};

FakeDialog& Fake(void* dialog) {
    return *static_cast<FakeDialog*>(dialog);
}

bool Ends(FakeDialog& d, char step) {
    d.steps += step;
    return d.endStep == step && std::count(d.steps.begin(), d.steps.end(), step) == d.endAt;
}

bool FakeKey(void* dialog) {
    FakeDialog& d = Fake(dialog);
    d.steps += 'k';
    d.pointerShownAtKeys = d.pointerShownAtKeys && PointerVisible();
    return GetKey() == 'q';
}

// The first step after the key: after a pass, the end of the pass put
// the hand back.
void CheckHand(FakeDialog& d) {
    if (d.steps.find('g') != std::string::npos && PointerShapeLoaded() != PointerHand)
        d.handBetweenPasses = false;
}

void FakeWheel(void* dialog) {
    CheckHand(Fake(dialog));
    Fake(dialog).steps += 'w';
}

bool FakeBeforeMove(void* dialog) {
    FakeDialog& d = Fake(dialog);
    if (d.seenX < 0) {
        d.seenX = PointerX();
        d.seenY = PointerY();
    }
    SetPointerShape(PointerWait);
    return Ends(d, 'b');
}

void FakeMoved(void* dialog) {
    Fake(dialog).steps += 'm';
}

// The steps before the move and the widgets leave the pointer unclaimed in
// another shape, which the end of the pass turns back into the hand.
bool FakeWidgets(void* dialog) {
    FakeDialog& d = Fake(dialog);
    if (!d.wheel) CheckHand(d);
    SetPointerShape(PointerWait);
    return Ends(d, 'g');
}

constexpr int kX = 50, kY = 50, kW = 200, kH = 100;

// A dialog whose widgets look at the left button from pass lookFrom on and
// write what each pass saw: d down, u up, - no look; with right set they
// look at the right button next and write what it was in seenRight. After
// its looks in the first pass it writes the trace line "pass: looked" and
// looks at the keys once more, so that events awaiting that line come
// after the looks. A key q ends it, and so does the end of pass passes.
struct ClickDialog {
    int lookFrom = 1;
    int passes = 4;
    bool right = false;
    std::string seen, seenRight;
};

bool ClickKey(void*) {
    return GetKey() == 'q';
}

void ClickMoved(void*) {}

bool ClickWidgets(void* dialog) {
    ClickDialog& d = *static_cast<ClickDialog*>(dialog);
    const int pass = int(d.seen.size()) + 1;
    d.seen += pass < d.lookFrom ? '-' : LeftButtonDown() ? 'd' : 'u';
    if (d.right) d.seenRight += pass < d.lookFrom ? '-' : RightButtonDown() ? 'd' : 'u';
    if (pass == 1) {
        TraceLine("pass", "looked");
        KeyAvailable();
    }
    return pass == d.passes;
}

}  // namespace

class ModalLoopTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        PressedButtonId() = 0;
        PointerX() = PointerY() = 0;
    }
};

TEST_F(ModalLoopTest, StepsRunInTheirOrderUntilOneEndsTheDialog) {
    struct Case {
        const char* what;
        const char* events;
        bool allSteps;  // false: no wheel and nothing before the move
        char endStep;
        int endAt;
        const char* steps;
    } cases[] = {
        {"the widgets end the third pass", "", true, 'g', 3, "wbgwbgwbg"},
        {"the rows end the second pass", "", true, 'b', 2, "wbgwb"},
        {"a dialog without wheel and rows", "", false, 'g', 2, "gg"},
        {"a key that ends leaves the rest of its pass out", "key x\nkey q", true, 'g', 9, "kwbgk"},
        {"a drag by the title bar moves and draws the window once",
         "move 60 60\npress\nwait 20\nmove 120 90\nwait 20\nrelease", true, 'g', 1, "wbmg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Events(c.events);
        FakeDialog d;
        d.endStep = c.endStep;
        d.endAt = c.endAt;
        d.wheel = c.allSteps;
        ModalFrame frame;
        int x = kX, y = kY;
        ASSERT_TRUE(OpenModalFrame(frame, x, y, kW, kH));
        RunModalLoop(frame, x, y,
                     {&d, FakeKey, c.allSteps ? FakeWheel : nullptr,
                      c.allSteps ? FakeBeforeMove : nullptr, FakeMoved, FakeWidgets});
        EXPECT_EQ(d.steps, c.steps);
        EXPECT_TRUE(d.pointerShownAtKeys);
        EXPECT_TRUE(d.handBetweenPasses);
        // The pass that ended had no end; the one before a key's had.
        EXPECT_EQ(PointerShapeLoaded(), d.steps.back() == 'k' ? PointerHand : PointerWait);
        if (d.steps.find('m') != std::string::npos) {
            EXPECT_EQ(d.seenX, 60);
            EXPECT_EQ(d.seenY, 60);
            EXPECT_EQ(x, 120);
            EXPECT_EQ(y, 90);
        } else {
            EXPECT_EQ(x, kX);
            EXPECT_EQ(y, kY);
        }
        CloseModalFrame(frame, x, y);
        SetPointerShape(PointerHand);
    }
}

// A press, however short, is seen by the pass that looks at the button or
// gone when that pass ends; a held button is seen by every pass that looks.
TEST_F(ModalLoopTest, AClickIsSeenByThePassThatLooksOrDroppedWhenItEnds) {
    struct Case {
        const char* what;
        const char* events;
        int lookFrom;
        bool first;  // a dialog that never looks at the button runs first, until q
        const char* seen;
        const char* seenRight = nullptr;  // the right button looked at too
        bool pollFirst = false;           // the events are taken before the dialog opens
    } cases[] = {
        {"a click the pass looks at is seen once", "press\nrelease", 1, false, "duuu"},
        {"a click no look of its pass saw is dropped", "press\nrelease", 2, false, "-uuu"},
        {"a click after the pass's look is the next pass's", "await pass: looked\npress\nrelease",
         1, false, "uduu"},
        {"a held button is seen while held", "press\nwait 100\nrelease", 2, false, "-ddd"},
        {"a dialog that ignores a click leaves it to no later dialog",
         "press\nrelease\nwait 5\nkey q", 1, true, "uuuu"},
        {"a button held from an earlier dialog is still held", "press\nkey q\nwait 100\nrelease", 1,
         true, "dddd"},
        // Each button's press is its own, the other one held or not.
        {"a right click while the left is held is the right's alone",
         "press\nawait pass: looked\npress right\nrelease right\nwait 100\nrelease", 1, false,
         "dddd", "uduu"},
        {"the left let go after a right press is no left click",
         "press\nawait pass: looked\npress right\nrelease\nwait 100\nrelease right", 1, false,
         "duuu", "uddd"},
        {"a left click after a pass's looks at both buttons is the next pass's",
         "await pass: looked\npress\nrelease", 1, false, "uduu", "uuuu"},
        {"a click before the dialog opens is none of its", "press\nrelease", 1, false, "uuuu",
         nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Events(c.events);
        if (c.pollFirst) WaitMs(5);
        ModalFrame frame;
        int x = kX, y = kY;
        if (c.first) {
            ClickDialog first;
            first.lookFrom = first.passes = 99;
            ASSERT_TRUE(OpenModalFrame(frame, x, y, kW, kH));
            RunModalLoop(frame, x, y,
                         {&first, ClickKey, nullptr, nullptr, ClickMoved, ClickWidgets});
            CloseModalFrame(frame, x, y);
        }
        ClickDialog d;
        d.lookFrom = c.lookFrom;
        d.right = c.seenRight != nullptr;
        ASSERT_TRUE(OpenModalFrame(frame, x, y, kW, kH));
        RunModalLoop(frame, x, y, {&d, ClickKey, nullptr, nullptr, ClickMoved, ClickWidgets});
        CloseModalFrame(frame, x, y);
        EXPECT_EQ(d.seen, c.seen);
        if (c.seenRight) {
            EXPECT_EQ(d.seenRight, c.seenRight);
        }
        Events("release\nrelease right\n");
        WaitMs(1);
    }
}
