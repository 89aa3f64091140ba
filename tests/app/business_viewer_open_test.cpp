// The business viewer's opening from the console: refused in a production
// build and for a name that is no data name, otherwise the preview scene is
// registered and loaded.
#include <gtest/gtest.h>

#include <string>

#include "boot/DeveloperScreens.h"
#include "devtools/BusinessViewer.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace business_viewer_open_test {

namespace {

using Moorfield::Utilities::DebugErrors::BusinessViewer;

TEST(BusinessViewerOpen, ProductionAndBadNamesAreRefusedAndOtherwiseThePreviewSceneLoads) {
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    Engine::SceneManager::Unregister(BusinessViewer::kSceneName);

    EXPECT_EQ(BootDeveloper::OpenBusinessViewer("Bakery", {}, true),
              "the business viewer is not in production builds");
    EXPECT_FALSE(Engine::SceneManager::IsRegistered(BusinessViewer::kSceneName))
        << "nothing made in production";
    for (const char* bad : {"../Bakery", "Bakery now", "a\"b"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(BootDeveloper::OpenBusinessViewer(bad, {}, false).find("data name"), std::string::npos);
        EXPECT_FALSE(Engine::SceneManager::IsRegistered(BusinessViewer::kSceneName));
    }

    EXPECT_EQ(BootDeveloper::OpenBusinessViewer("", {}, false),
              "the business viewer opens on the preview workshop");
    ASSERT_TRUE(Engine::SceneManager::IsRegistered(BusinessViewer::kSceneName));
    driver.Step(2);
    EXPECT_EQ(Engine::SceneManager::activeSceneName(), BusinessViewer::kSceneName);
    // No bundles are loaded here: the builder says so and builds nothing.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[BusinessViewer] the preview scene cannot be built"));
    EXPECT_EQ(BusinessViewer::Instance(), nullptr);
    Engine::SceneManager::Unregister(BusinessViewer::kSceneName);
}

}  // namespace

}  // namespace business_viewer_open_test
