/*
 * Runs the boxes program headless with scripted pointer and keyboard input, then judges it by its
 * exit code, its trace and its screenshots. The positions to look at come from LayOutMessageBox,
 * so the pixel checks follow the texts, while one fixed width pins the layout itself. The whole
 * script is handed over before the run; its await lines keep it in step with the boxes, and the
 * pictures are read only after the program has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_program.h"
#include "ui/message_box.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA,
                   kDarkGrey = 0x555555, kCyan = 0x00AAAA;

// Pixels are stored row by row, 640 to a row, with no bounds check, so callers assert the
// picture's size first.
uint32_t At(const std::vector<uint32_t>& p, int x, int y) {
    return p[y * 640 + x];
}

// Both corners are included: x from 30 to 610 covers 581 columns, not 580.
int Count(const std::vector<uint32_t>& p, uint32_t colour, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += At(p, x, y) == colour;
    return n;
}

std::string Move(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The frame of a box at (x, y): outline, title bar, client area.
void ExpectFrame(const std::vector<uint32_t>& p, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(At(p, x + 1, y + 1), kBlack) << what;
    EXPECT_EQ(At(p, x + w - 1, y + h - 1), kBlack) << what;
    EXPECT_EQ(At(p, x + 2, y + 2), kWhite) << what;
    EXPECT_EQ(At(p, x + w - 2, y + h - 2), kDarkGrey) << what;
    EXPECT_EQ(At(p, x + w - 7, y + 12), kCyan) << what;
    EXPECT_EQ(At(p, x + 7, y + 26), kLightGrey) << what;
}

}  // namespace

TEST(BoxesSmoke, ShowsDragsAndAnswersTheBoxes) {
    const std::string information = "The working file has been saved.";
    const std::string error =
        "\x01"
        "Can't read the working file!|\x02^Drive A: is not ready.";
    const std::string question = "Overwrite the backup copy?|The old copy will be lost.";
    MessageBoxLayout info = LayOutMessageBox(information, false);
    MessageBoxLayout err = LayOutMessageBox(error, false);
    MessageBoxLayout ask = LayOutMessageBox(question, true);
    // The OK button is taken as 90 wide and centred. The script presses 45 right and 15 below this
    // corner, well inside it.
    const int okX = info.x + (info.w - 90) / 2, okY = info.y + info.h - 50;
    // The drag ends at x 700, beyond the 640 columns, so the box is expected to stop with its
    // right edge at 638. Its top is expected at the pointer's own y, 40.
    const int movedX = 638 - err.w, movedY = 40;

    std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    // Each await holds the script until its trace line appears, so no picture is taken before its
    // box is announced. The three boxes are closed in different ways: by a click, by Enter and by
    // a letter key.
    ProgramRun run = RunHeadless(
        BOXES_SMOKE, dir,
        "await box Information\nshot information.png\n" + Move(okX + 45, okY + 15) +
            "wait 20\npress\nwait 20\nshot information_pressed.png\nrelease\n"
            "await box Error\nshot error.png\n" +
            Move(err.x + 40, err.y + 12) + "wait 20\npress\nwait 20\n" + Move(700, movedY) +
            "wait 20\nshot error_dragging.png\nrelease\nwait 20\n"
            "shot error_moved.png\nkey Enter\n"
            "await box Question\nshot question.png\nkey y\n"
            "await smoke: yes\nshot final.png\nkey Esc\n");
    EXPECT_EQ(run.exitCode, 0);
    // The second "window: Error" belongs to the drag, which shows the box again at its new place.
    // Control bytes appear in the trace as escaped text.
    EXPECT_EQ(
        run.trace,
        "window: Message boxes\nsmoke: ready\n"
        "window: Information\nbox Information: The working file has been saved.\nanswer: ok\n"
        "window: Error\nbox Error: \\x01Can't read the working file!|\\x02^Drive A: is not ready.\n"
        "window: Error\nanswer: ok\n"
        "window: Question\nbox Question: Overwrite the backup copy?|The old copy will be lost.\n"
        "answer: yes\nsmoke: yes\nexit: 0\n");

    auto shot = ReadPng(dir + "/information.png");
    ASSERT_EQ(shot.size(), 640u * 480u);
    ExpectFrame(shot, info.x, info.y, info.w, info.h, "information");
    EXPECT_EQ(At(shot, info.x, info.y + 50), kLightGrey);  // column x keeps the window behind
    EXPECT_EQ(At(shot, okX - 1, okY - 1), kBlack);
    EXPECT_EQ(At(shot, okX, okY), kWhite);
    EXPECT_GT(Count(shot, kBlack, info.x + 17, info.y + 38, info.x + info.w - 17, info.y + 45), 0);

    shot = ReadPng(dir + "/information_pressed.png");
    ASSERT_EQ(shot.size(), 640u * 480u);
    // The same corner pixel was white before the press, so the change to dark grey shows the
    // button drawn as pushed in.
    EXPECT_EQ(At(shot, okX, okY), kDarkGrey);

    // The first line centred in black, the second right aligned in white.
    shot = ReadPng(dir + "/error.png");
    ASSERT_EQ(shot.size(), 640u * 480u);
    ExpectFrame(shot, err.x, err.y, err.w, err.h, "error");
    // The lines of text are 15 pixels apart, and the checks look at 8 rows of each, from 6 to 13
    // below its top.
    const int line1 = err.y + 32, line2 = err.y + 47;
    EXPECT_GT(Count(shot, kBlack, err.x + 17, line1 + 6, err.x + err.w - 17, line1 + 13), 0);
    EXPECT_EQ(Count(shot, kWhite, err.x + 17, line1 + 6, err.x + err.w - 17, line1 + 13), 0);
    EXPECT_GT(
        Count(shot, kWhite, err.x + err.w - 17 - 40, line2 + 6, err.x + err.w - 18, line2 + 13), 0);
    // No white at the left end, together with white at the right end, shows that the second line
    // is right aligned and not merely present.
    EXPECT_EQ(Count(shot, kWhite, err.x + 17, line2 + 6, err.x + 50, line2 + 13), 0);
    EXPECT_EQ(Count(shot, kBlack, err.x + 17, line2 + 6, err.x + err.w - 18, line2 + 13), 0);

    shot = ReadPng(dir + "/error_dragging.png");
    ASSERT_EQ(shot.size(), 640u * 480u);
    EXPECT_EQ(At(shot, movedX + 1, movedY), kWhite);  // the outline's top row
    EXPECT_EQ(At(shot, movedX + 4, movedY), kBlack);  // and a dot of it
    EXPECT_EQ(At(shot, movedX + err.w, movedY + 1), kWhite);
    ExpectFrame(shot, err.x, err.y, err.w, err.h, "the box stays put while dragged");

    shot = ReadPng(dir + "/error_moved.png");
    ASSERT_EQ(shot.size(), 640u * 480u);
    ExpectFrame(shot, movedX, movedY, err.w, err.h, "moved error box");
    EXPECT_EQ(Count(shot, kLightGrey, err.x, err.y, err.x + err.w, err.y + err.h),
              (err.w + 1) * (err.h + 1));  // the old place is the window body again

    shot = ReadPng(dir + "/question.png");
    ASSERT_EQ(shot.size(), 640u * 480u);
    ExpectFrame(shot, ask.x, ask.y, ask.w, ask.h, "question");
    // A plain number, unlike the positions above, so a change in the layout's own arithmetic is
    // noticed. Half of it is 123, which puts Yes at 23 and No at 133 from the box's left edge.
    EXPECT_EQ(ask.w, 247);
    EXPECT_EQ(At(shot, ask.x + ask.w / 2 - 100, ask.y + ask.h - 50), kWhite);  // Yes
    EXPECT_EQ(At(shot, ask.x + ask.w / 2 + 10, ask.y + ask.h - 50), kWhite);   // No

    shot = ReadPng(dir + "/final.png");
    ASSERT_EQ(shot.size(), 640u * 480u);
    // Below the window's line of text, all is window body again.
    EXPECT_EQ(Count(shot, kLightGrey, 30, 70, 610, 380), (610 - 30 + 1) * (380 - 70 + 1));
    // After a failure the directory stays, so that the screenshots can be looked at.
    if (!HasFailure()) std::filesystem::remove_all(dir);
}
