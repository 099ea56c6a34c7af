#include "host/screenshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "headless_fixture.h"
#include "platform/platform.h"
#include "shot_reader.h"

namespace {

using ScreenshotTest = HeadlessTest;

// Each picture read back from its file has the colours drawn, pixel for
// pixel: flat runs (copies of the pixel before), rows like the row above,
// noise (literals and short runs) and runs that break off at odd lengths.
TEST_F(ScreenshotTest, EveryPictureReadsBackAsDrawn) {
    struct Case {
        const char* what;
        std::function<int(int x, int y)> colour;
        uintmax_t mostBytes;  // flat pictures must come out small
    };
    std::mt19937 random(3);
    std::vector<int> noise(640);
    for (int& c : noise)
        c = int(random() % 16);
    const Case cases[] = {
        {"one colour", [](int, int) { return 1; }, 8000},
        {"bands of rows", [](int, int y) { return (y / 7) % 16; }, 12000},
        {"a noisy row repeated", [&](int x, int) { return noise[size_t(x)]; }, 40000},
        {"noise", [&](int, int) { return int(random() % 16); }, UINTMAX_MAX},
        {"runs of 1 to 97 pixels", [](int x, int y) { return ((x * x + y) / 97) % 16; },
         UINTMAX_MAX},
    };
    ScopedScratchDirectory scratch("shots");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t* frame = FrameBuffer();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                frame[y * 640 + x] = uint8_t(c.colour(x, y));
        const std::vector<uint8_t> drawn(frame, frame + 640 * 480);
        const std::string path = scratch.root + "/shot.png";
        ASSERT_TRUE(WriteScreenshot(path));
        const std::vector<int> seen = ShotColours(path);
        ASSERT_EQ(seen.size(), drawn.size());
        size_t wrong = 0;
        for (size_t i = 0; i < seen.size(); ++i)
            wrong += seen[i] != drawn[i];
        EXPECT_EQ(wrong, 0u);
        EXPECT_LE(std::filesystem::file_size(HostFsPath(path)), c.mostBytes);
    }
}

TEST_F(ScreenshotTest, AFolderThatIsMissingFails) {
    ScopedScratchDirectory scratch("shots");
    EXPECT_FALSE(WriteScreenshot(scratch.root + "/no-such-folder/shot.png"));
}

}  // namespace
