/*
 * Runs the screen program headless on a scripted mouse and keyboard, then compares its exit code,
 * its trace and chosen pixels of the screenshots it was told to take. Each test has a fresh
 * directory, which holds the script, the trace and the shots. A second test denies the program a
 * mouse and expects it to stop with its error text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace {

constexpr uint32_t kBlue = 0x0000AA, kLightGrey = 0xAAAAAA, kWhite = 0xFFFFFF, kDarkGrey = 0x555555,
                   kBlack = 0x000000, kYellow = 0xFFFF55, kCyan = 0x00AAAA;

// Rows follow one another, so (20, 20) is entry 20 * 640 + 20 = 12820. There is no bounds check:
// the size of p must be asserted first, since ReadPng returns an empty vector on failure.
uint32_t At(const std::vector<uint32_t>& p, int x, int y) {
    return p[y * 640 + x];
}

}  // namespace

TEST(ScreenSmoke, DrawsTheSceneFollowsTheMouseAndEnds) {
    std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    // The awaits tie the script to the program's trace, and the wait before each shot gives its
    // loop time to act on the input.
    ProgramRun run = RunHeadless(SCREEN_SMOKE, dir,
                                 "await smoke: ready\n"
                                 "move 400 300\nwait 10\nshot scene.png\n"
                                 "key 3\nwait 10\nshot cross.png\n"
                                 "click 100 400\nwait 10\nshot click.png\n"
                                 "key f\nawait smoke: faded\nkey Left\nwait 10\nkey Esc\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.trace,
              "smoke: ready\nsmoke: shape 3\nsmoke: click 100 400\nsmoke: faded\nsmoke: extended "
              "75\nexit: 0\n");
    auto scene = ReadPng(dir + "/scene.png");
    ASSERT_EQ(scene.size(), 640u * 480u);
    EXPECT_EQ(At(scene, 0, 0), kBlue);
    EXPECT_EQ(At(scene, 20, 20), kWhite);       // raised panel: light top-left
    EXPECT_EQ(At(scene, 320, 220), kDarkGrey);  // dark bottom-right corner
    EXPECT_EQ(At(scene, 320, 20), kBlue);       // the unpainted corner
    EXPECT_EQ(At(scene, 100, 80), kLightGrey);
    EXPECT_EQ(At(scene, 100, 100), kWhite);  // sunken panel: light bottom
    EXPECT_EQ(At(scene, 41, 270), kCyan);
    // The finger's hot spot (1, 1) is white, (0, 1) black.
    EXPECT_EQ(At(scene, 400, 300), kWhite);
    // With the hot spot (1, 1) on (400, 300), the image starts at (399, 299), which puts its pixel
    // (0, 1) here.
    EXPECT_EQ(At(scene, 399, 300), kBlack);
    auto cross = ReadPng(dir + "/cross.png");
    ASSERT_EQ(cross.size(), 640u * 480u);
    // 400 - 7 = 393: this shape's hot spot is its pixel (7, 7).
    EXPECT_EQ(At(cross, 393, 300), kBlack);  // the cross's left tip (0, 7)
    EXPECT_EQ(At(cross, 400, 300), kWhite);
    auto click = ReadPng(dir + "/click.png");
    ASSERT_EQ(click.size(), 640u * 480u);
    // The marker starts two pixels left of and above the click, so (98, 398) and (102, 402) are
    // opposite corners.
    EXPECT_EQ(At(click, 102, 402), kYellow);
    EXPECT_EQ(At(click, 98, 398), kYellow);
    // After a failure the shots and the trace stay on disk to be looked at.
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

TEST(ScreenSmoke, NoMouseStopsWithCode4) {
    std::string dir = MakeTempDir();
    ProgramRun run = RunHeadless(SCREEN_SMOKE, dir, "", {"HALVANE_NO_MOUSE=1"});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.output, "\nError running program nr: 4\nInfo: Not detect mouse driver!\n");
    std::filesystem::remove_all(dir);
}
