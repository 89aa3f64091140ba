// The mediation's debug panel: in a development build its toggles reach the
// mediation's switches; in any other build it disables itself at start and
// its handlers change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsSetUp.h"
#include "ads/ui/AdMediationDebugView.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace ad_mediation_debug_view_test {

namespace {

// Builds the debug panel on a node with its switches replaced by recorders, so a test can read
// from calls what reached the mediation. The constructor decides whether the build counts as a
// development build and steps one frame, in which the panel starts and may disable itself.
// UseEveryControl then calls the handlers in a fixed order, and both tests compare the result.
struct Panel {
    Engine::Testing::FrameDriver driver;
    std::vector<std::string> calls;
    bool forcing = false;
    AdMediationDebugView* view = nullptr;
    Engine::Node* node = nullptr;

    explicit Panel(bool development) {
        SetUpAds();
        auto& s = AdMediationDebugView::switches();
        s = {};
        // Must be set before the component is added and its first frame runs, since the panel
        // decides there whether to stay.
        s.developmentBuild = [development] { return development; };
        // Answers from the same flag the two switches below change, so the panel sees its own
        // toggling as it would with the real mediation.
        s.forceDebugErrors = [this] { return forcing; };
        s.enableForceDebugErrors = [this](const AdMediationError& error) {
            forcing = true;
            calls.push_back("force " + std::to_string(error.errorCode()));
        };
        s.disableForceDebugErrors = [this] {
            forcing = false;
            calls.push_back("stop forcing");
        };
        s.setForceNoAdsAvailable = [this](bool on) { calls.push_back(on ? "no ads on" : "no ads off"); };
        s.setForceAdTimeout = [this](bool on) { calls.push_back(on ? "timeout on" : "timeout off"); };
        s.setAlwaysShowTrackingPrompt = [this](bool on) { calls.push_back(on ? "prompt on" : "prompt off"); };
        node = Engine::Node::Create("AdMediationDebugView");
        view = node->AddComponent<AdMediationDebugView>();
        view->_dropDownData = {AdMediationError("no fill", 204), AdMediationError("timeout", 1001)};
        driver.StepFrame(0.1);
    }
    // The switches are static and their lambdas hold this panel, so they must not outlive it.
    ~Panel() { AdMediationDebugView::switches() = {}; }

    // Turning the toggle on forces the selected entry, 204. Picking entry 1 while forcing sends
    // 1001 straight away. Index 7 lies beyond the two entries and must do nothing.
    void UseEveryControl() {
        view->OnForceErrorToggleValueChanged(true);
        view->OnDropdownValueChanged(1);
        view->OnForceErrorToggleValueChanged(false);
        view->OnForceNoAdsToggleValueChanged(true);
        view->OnForceAdTimeoutToggleValueChanged(true);
        view->OnForceDisplayATTToggleChanged(true);
        view->OnDropdownValueChanged(7);  // no such entry
    }
};

TEST(AdMediationDebugViewTest, InADevelopmentBuildTheControlsReachTheSwitches) {
    Panel panel(true);
    EXPECT_TRUE(panel.node->activeSelf());
    panel.UseEveryControl();
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"force 204", "force 1001", "stop forcing", "no ads on",
                                                     "timeout on", "prompt on"}));
}

TEST(AdMediationDebugViewTest, OutsideADevelopmentBuildThePanelGoesAndChangesNothing) {
    Panel panel(false);
    EXPECT_FALSE(panel.node->activeSelf());
    // Calls the handlers directly, although the node is inactive, to show that they refuse on
    // their own.
    panel.UseEveryControl();
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_FALSE(panel.forcing);
}

}  // namespace

}  // namespace ad_mediation_debug_view_test
