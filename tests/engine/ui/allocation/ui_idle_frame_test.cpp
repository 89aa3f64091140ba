// An idle UI frame allocates nothing: a screen that shows and animates without
// changing its layout must not churn the heap at 60 frames a second. This
// program counts the heap's allocations (engine/testing/AllocationCounter.h),
// so it is a program of its own.

#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/RichText.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/UiTestScreen.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Input.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"

namespace ui_idle_frame_test {

using namespace Engine;
using Engine::Testing::AllocationCounter;

TEST(UiIdleFrameTest, AnimatedButUnchangedScreenAllocatesNothingPerFrameOrDrawList) {
    Testing::FrameDriver driver;
    Device::facts().screenWidth = 1080;
    Device::facts().screenHeight = 1920;
    const Testing::UiTestScreen screen = Testing::BuildUiTestScreen(60, 40);
    DrawList list;
    // What a renderer keeps to tell a changed screen from an unchanged one.
    DrawListSnapshot shown;
    // The first frames lay everything out and grow the lists once; the key
    // state is made on its first use.
    for (int i = 0; i < 5; ++i) {
        driver.Step();
        list.Build();
        (void)shown.Update(list);
        (void)Input::GetKeyDown(KeyCode::Escape);
    }
    ASSERT_EQ(UiSystem::Get().pendingLayouts(), 0u);
    ASSERT_EQ(Tweens::Count(), 2u);
    const int64_t passes = UiSystem::Get().passes();
    const size_t items = list.items.size();
    EXPECT_GT(items, 200u);
    EXPECT_GE(screen.widgets, 200u);
    const long allocations = AllocationCounter::During([&] {
        for (int i = 0; i < 120; ++i) {
            driver.Step();
            list.Build();
            (void)shown.Update(list);
            (void)Input::GetKeyDown(KeyCode::Escape);
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(UiSystem::Get().passes(), passes + 120);  // the pass did run
    EXPECT_EQ(list.items.size(), items);
}

TEST(UiIdleFrameTest, TheCounterSeesANewText) {
    // The check above means something only if a frame that changes the screen is counted.
    Testing::FrameDriver driver;
    const Testing::UiTestScreen screen = Testing::BuildUiTestScreen(5, 0);
    driver.Step(3);
    auto* label = screen.list->GetChild(0)->GetChild(1)->GetComponent<RichText>();
    ASSERT_NE(label, nullptr);
    const long allocations = AllocationCounter::During([&] {
        label->SetText("<b>A business</b> with a much longer name than before");
        driver.Step();
    });
    EXPECT_GT(allocations, 0);
}

}  // namespace ui_idle_frame_test
