/*
 * Checks how MinimumSpecUtility judges a device by its graphics version text and its memory size.
 * Some tests pass the text or the megabytes as arguments; the others write them into the engine's
 * device facts and ask the variants that read the system. Those facts and the utility's cached
 * device version are process-wide state, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include "app/MinimumSpecUtility.h"
#include "engine/Device.h"
#include "engine/GraphicsDevice.h"
#include "engine/testing/DeviceReset.h"
#include "engine/testing/LogCapture.h"

namespace minimum_spec_test {

namespace {

using Engine::Testing::LogCapture;

class MinimumSpecTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::Testing::ResetDevice();
        Engine::Testing::ResetGraphicsDevice();
        // The cached version would otherwise outlive the facts it was read from and answer for the
        // next test.
        MinimumSpecUtility::ResetCache();
    }
};

TEST_F(MinimumSpecTest, GraphicsDriverTable) {
    struct Case {
        const char* text;
        bool sufficient;
        bool warns;
    };
    // A part like "3.2b", or a count of parts other than two to four, lets the device pass with a
    // warning. Text without a numeric part is simply insufficient.
    const Case cases[] = {
        {"OpenGL ES 3.2 build 17", true, false},
        {"OpenGL ES 2.0", false, false},
        {"Vulkan 1.1.128", true, false},
        {"OpenGL ES 3.2b", true, true},
        {"OpenGL ES", false, false},
        {"OpenGL 3.0", true, false},
        {"OpenGL 2.99.9.9", false, false},
        {"OpenGL ES 3", true, true},
        {"opengl es 2.0", true, false},  // the marker is case-sensitive
        {"OpenGL ES 1.2.3.4.5", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(MinimumSpecUtility::IsGraphicsDeviceSufficient(c.text), c.sufficient);
        EXPECT_EQ(log.Contains(Engine::LogType::Warning,
                               std::string("Unable to parse graphics device of ") + c.text),
                  c.warns);
    }
}

TEST_F(MinimumSpecTest, OpenGlVersionOfTheFirstPartStartingWithADigit) {
    EXPECT_EQ(MinimumSpecUtility::OpenGLVersion("OpenGL ES 3.2 build 17").ToString(), "3.2");
    EXPECT_EQ(MinimumSpecUtility::OpenGLVersion("4.6.0 NVIDIA 535.1").ToString(), "4.6.0");
    // No part starts with a digit, so the result is 0.0 with the other two fields at -1, and
    // nothing is thrown.
    EXPECT_EQ(MinimumSpecUtility::OpenGLVersion("OpenGL ES"), (GraphicsVersion{0, 0, -1, -1}));
    EXPECT_THROW(MinimumSpecUtility::OpenGLVersion("OpenGL ES 3.2b"), std::invalid_argument);
}

TEST_F(MinimumSpecTest, MemoryThresholdExcludesWhatTheSystemKeeps) {
    EXPECT_FALSE(MinimumSpecUtility::IsRamSufficient(979));
    EXPECT_TRUE(MinimumSpecUtility::IsRamSufficient(980));
    Engine::Device::facts().systemMemoryMegabytes = 979;
    EXPECT_FALSE(MinimumSpecUtility::IsSystemRamSufficient());
    Engine::Device::facts().systemMemoryMegabytes = 980;
    EXPECT_TRUE(MinimumSpecUtility::IsSystemRamSufficient());
}

TEST_F(MinimumSpecTest, TheDeviceVersionIsReadOnceAndReportedInItsShortForm) {
    Engine::GraphicsDevice::facts().graphicsDeviceVersion = "OpenGL ES 2.0 V@415.0";
    // The short form drops the "ES" and what follows the version.
    EXPECT_EQ(MinimumSpecUtility::GraphicVersion(), "OpenGL2.0");
    EXPECT_FALSE(MinimumSpecUtility::IsSystemGraphicsDeviceSufficient());
    Engine::GraphicsDevice::facts().graphicsDeviceVersion = "OpenGL ES 3.2";
    EXPECT_FALSE(MinimumSpecUtility::IsSystemGraphicsDeviceSufficient());  // read once

    MinimumSpecUtility::ResetCache();
    Engine::GraphicsDevice::facts().graphicsDeviceVersion = "Metal";
    EXPECT_EQ(MinimumSpecUtility::GraphicVersion(), "Metal");
    MinimumSpecUtility::ResetCache();
    Engine::GraphicsDevice::facts().graphicsDeviceVersion = "OpenGL ES 3.2b";
    EXPECT_EQ(MinimumSpecUtility::GraphicVersion(), "OpenGL ES 3.2b");
}

}  // namespace

}  // namespace minimum_spec_test
