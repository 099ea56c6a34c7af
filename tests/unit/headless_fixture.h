// Runs a test on the headless backend with a fresh screen and pointer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/headless/headless_backend.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "ui/keyboard.h"
#include "ui/pointer.h"
#include "ui/screen.h"

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeapSetBudget(kDefaultHeapBudget);
        ASSERT_TRUE(PlatformStartWith(HeadlessBackend()));
        ClearPendingScanCode();
        PointerStartup();
        PointerAttach();
        SetPointerLimits(0, 0, ScreenMaxX(), ScreenMaxY());
    }
    void TearDown() override {
        PointerShutdown();
        PlatformStop();
    }
    // Feeds the events of an event script (its lines joined by newlines).
    static void Events(std::string_view script) { ASSERT_TRUE(HeadlessLoadEvents(script)); }
    // Every pixel of the screen, row after row.
    static std::vector<uint8_t> ScreenPixels() {
        std::vector<uint8_t> pixels;
        pixels.reserve(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                pixels.push_back(GetPixel(x, y));
        return pixels;
    }
    // Fills a rectangle with a pattern of distinct colours.
    static void Pattern(int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                PutPixel(x, y, (x * 3 + y * 5) % 16);
    }
};
