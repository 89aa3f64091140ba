// Pemble's dialogs: the amount they write, and the offer's three ways out
// (watch, decline, close), each running its own callback once; a forced
// offer watches at once.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/AdsSetUp.h"
#include "ads/ui/LiquorAdDialogs.h"
#include "engine/Documents.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "tests/ui/ScreenTesting.h"

namespace liquor_ad_dialogs_test {

namespace {

TEST(LiquorAdDialogsTest, TheAmountIsWrittenRoundedToAWholeNumber) {
    struct Case {
        double reward;
        const char* text;
    };
    for (const Case& c :
         {Case{20, "x20"}, Case{2.5, "x3"}, Case{0, "x0"}, Case{-4, "x0"}, Case{std::nan(""), "x0"}})
        EXPECT_EQ(LiquorAdDialogs::AmountText(c.reward), c.text) << c.reward;
}

TEST(LiquorAdDialogsTest, EachWayOutRunsItsOwnCallbackOnce) {
    enum class Way { Watch, Decline, Close, Forced };
    for (const Way way : {Way::Watch, Way::Decline, Way::Close, Way::Forced}) {
        SCOPED_TRACE(int(way));
        Engine::Testing::FrameDriver driver;
        Engine::RegisterDocumentTypes();
        ScreenTest::RegisterTestTypes();
        SetUpAds();
        Engine::Node* node = Engine::Node::Create("Offer");
        auto* dialog = node->AddComponent<LiquorAdConfirmDialog>();
        int watched = 0, declined = 0, closed = 0;
        dialog->Initialize([&] { ++watched; }, [&] { ++declined; }, [&] { ++closed; }, way == Way::Forced);
        if (way == Way::Watch)
            dialog->HandleWatchButtonPressed();
        if (way == Way::Decline)
            dialog->HandleCancelButtonPressed();
        if (way == Way::Close)
            dialog->HandleCloseButtonPress();
        // A second press of any button after the dialog closed does nothing.
        dialog->HandleWatchButtonPressed();
        dialog->HandleCancelButtonPressed();
        EXPECT_EQ(watched, way == Way::Watch || way == Way::Forced ? 1 : 0);
        EXPECT_EQ(declined, way == Way::Decline ? 1 : 0);
        EXPECT_EQ(closed, way == Way::Close ? 1 : 0);
        EXPECT_TRUE(dialog->isClosed());
    }
}

}  // namespace

}  // namespace liquor_ad_dialogs_test
