// The size a window opens at: the largest of the 720 x 1280 screen's exact
// 9:16 shape that fits the display's usable area, never larger than the
// screen itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/WindowHost.h"

namespace window_size_test {

namespace {

using Engine::LargestScreenSizeWithin;
using Engine::WindowSize;

TEST(WindowSize, TheLargestNineBySixteenSizeThatFitsTheUsableArea) {
    struct Case {
        const char* display;
        int usableWidth, usableHeight;
        WindowSize expected;
    };
    const std::vector<Case> cases = {
        {"room for the whole screen", 1280, 1440, {720, 1280}},
        {"exactly the screen", 720, 1280, {720, 1280}},
        {"a large display: never above the screen's own size", 3840, 2160, {720, 1280}},
        {"a display taller than the screen", 2560, 1600, {720, 1280}},
        {"one pixel short of the screen's width", 719, 1280, {711, 1264}},
        {"one pixel short of its height", 720, 1279, {711, 1264}},
        {"full HD, nothing taken", 1920, 1080, {603, 1072}},
        {"full HD under a task bar", 1920, 1040, {585, 1040}},
        {"1280 x 1024", 1280, 1024, {576, 1024}},
        {"a small laptop", 1366, 728, {405, 720}},
        {"800 x 600", 800, 600, {333, 592}},
        {"narrow and tall: the width decides", 500, 2000, {495, 880}},
        {"smaller than one step", 8, 15, {9, 16}},
        {"unknown", 0, 0, {9, 16}},
        {"nonsense", -100, 100000, {9, 16}},
    };
    for (const Case& c : cases) {
        const WindowSize got = LargestScreenSizeWithin(c.usableWidth, c.usableHeight);
        EXPECT_EQ(got, c.expected) << c.display << ": got " << got.width << " x " << got.height;
        // The exact shape, and inside the area whenever one step fits.
        EXPECT_EQ(got.width * 16, got.height * 9) << c.display;
        if (c.usableWidth >= 9 && c.usableHeight >= 16) {
            EXPECT_LE(got.width, c.usableWidth) << c.display;
            EXPECT_LE(got.height, c.usableHeight) << c.display;
            // One step more would not fit (or pass the screen's size).
            const bool larger = got.width + 9 <= c.usableWidth && got.height + 16 <= c.usableHeight;
            EXPECT_TRUE(!larger || got.width == 720) << c.display;
        }
    }
}

}  // namespace

}  // namespace window_size_test
