// The flying node on its own: a pop-up shows the ship and flies it from the
// top of its rectangle to the bottom; a tap catches it once (a second tap,
// and a tap after it left, do nothing); a flight left alone ends once, hidden;
// the explosion bursts the reward once, after the shake, and none without a
// reward; and with the scheduler, the trigger that fires pops it up, a catch
// pays the drawn reward once and arms the next one.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/floating/FloatingAd.h"
#include "ads/floating/FloatingAdController.h"
#include "analytics/remoteconfig/Settings.h"
#include "engine/Device.h"
#include "engine/Documents.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace floating_ad_node_test {

namespace {

using namespace Features::FloatingAds;
using Engine::ParseJson;

// Builds a flying node from this small document, pops it up and steps frames to follow its flight,
// catch, miss and explosion. The node announces itself through the static registered hook on its
// first frame and reports payouts through the burst hook; SetUp installs both before any node is
// made. PopUp takes one callback for a catch and one for leaving the screen, and a flight may call
// only one of them. The last test lets a real controller own the node and hands it a trigger the
// test fires itself.
constexpr const char* kNode = R"({
  "name": "FloatingAd", "components": [
    {"$type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                                          "sizeDelta": {"x": 0, "y": 0}}},
    {"$type": "FloatingAd", "fields": {"_transformToTraverse": {"$node": "traverse"}, "_ship": {"$node": "ship"},
      "_ufoObject": {"$node": "ufo"}, "_tractorBeam": {"$node": "beam"}, "_explosionObj": {"$node": "boom"},
      "_interactableArea": {"$node": "ufo"}}}],
  "children": [
    {"name": "Traverse", "id": "traverse", "components": [{"$type": "RectTransform", "fields": {
      "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}, "sizeDelta": {"x": 0, "y": -200}}}]},
    {"name": "Ship", "id": "ship", "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 100, "y": 100}}}],
     "children": [
       {"name": "Beam", "id": "beam", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]},
       {"name": "Ufo", "id": "ufo", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}]},
       {"name": "Boom", "id": "boom", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]}]}]})";

// Parses as the remote settings do. SetUp asserts the result, so a text that yields no setting
// stops the test there.
std::shared_ptr<FloatingAdSettings> Setting(const std::string& json) {
    return Services::RemoteConfig::Settings::SettingFromJson<FloatingAdSettings>(json);
}

// Equal minimum and maximum fix the draw at 100 s. Only the soft reward has a weight, and its
// offer chance is 0, so a catch pays 25 with no video offered.
constexpr const char* kSetting = R"({"isEnabled": true, "minSeasonRequired": 1, "minPopUpInterval": 100,
  "maxPopUpInterval": 100, "intervalIfMissed": 30, "sessionStartPopUpBuffer": 0,
  "distancePerZoom": {"x": 100, "y": 150}, "zoomDuration": 0.5, "hoverDuration": 0.2,
  "rewardSettings": {"soft": {"weight": 1, "rewardedAmount": 25, "adOfferChance": 0, "adMultiplier": 2}}})";

class FloatingAdNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The document names its components by type, so the types must be registered before Make
        // instantiates it.
        Engine::RegisterDocumentTypes();
        FloatingAd::RegisterType();
        Engine::Device::facts().screenWidth = 720;
        Engine::Device::facts().screenHeight = 1280;
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        // Has to be in place before Make, whose frame step is what brings the node to register.
        FloatingAd::hooks().registered = [this](FloatingAd* node) { registered.push_back(node); };
        FloatingAd::hooks().burst = [this](const FloatingAdReward& reward, Engine::Vector3) {
            bursts.push_back(reward.amount());
        };
        settings = Setting(kSetting);
        ASSERT_NE(settings, nullptr);
    }
    // Empties the hooks first, so that nothing during the destruction can call into the fixture,
    // then steps once to let the destruction take effect.
    void TearDown() override {
        FloatingAd::hooks() = {};
        Engine::Node::Destroy(canvas);
        driver.Step();
    }
    // Returns null when the document can't be built, with the reason in the failure message. The
    // step lets the node start and register.
    FloatingAd* Make() {
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(ParseJson(kNode), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        driver.Step();
        return root != nullptr ? root->GetComponent<FloatingAd>() : nullptr;
    }
    // The ufo, beam and boom hang below the ship, so hiding the ship hides them too.
    static Engine::Node* Part(FloatingAd& ad, const char* name) {
        Engine::Node* ship = ad.node()->FindChild("Ship");
        return std::string(name) == "Ship" ? ship : ship->FindChild(name);
    }
    // Fires the click event itself without asking whether the button is interactable, so a refused
    // tap is refused by the flying node and not by the button.
    static void Tap(FloatingAd& ad) { Part(ad, "Ufo")->GetComponent<Engine::Button>()->onClick.Invoke(); }
    float ShipY(FloatingAd& ad) { return ad.shipPosition().y; }

    Engine::Testing::FrameDriver driver;
    Engine::Node* canvas = nullptr;
    std::shared_ptr<FloatingAdSettings> settings;
    std::vector<FloatingAd*> registered;
    std::vector<double> bursts;
};

TEST_F(FloatingAdNodeTest, ItRegistersHiddenAndFliesDownWhenItPopsUp) {
    FloatingAd* ad = Make();
    ASSERT_NE(ad, nullptr);
    ASSERT_EQ(registered, std::vector<FloatingAd*>{ad});
    EXPECT_FALSE(Part(*ad, "Ship")->activeSelf());
    EXPECT_FALSE(ad->IsFlying());
    ad->PopUp(
        *settings, [] {}, [] {});
    driver.Step();
    EXPECT_TRUE(ad->IsFlying());
    EXPECT_TRUE(Part(*ad, "Ship")->activeSelf());
    EXPECT_TRUE(Part(*ad, "Ufo")->GetComponent<Engine::Button>()->interactable());
    // Taken one frame into the flight; y grows upwards, so flying down makes it smaller.
    const float start = ShipY(*ad);
    driver.Advance(2);
    EXPECT_LT(ShipY(*ad), start) << "it flies down the screen";
}

TEST_F(FloatingAdNodeTest, ATapCatchesItOnceAndATapAfterDoesNothing) {
    FloatingAd* ad = Make();
    ASSERT_NE(ad, nullptr);
    int pressed = 0, exited = 0;
    ad->PopUp(
        *settings, [&] { ++pressed; }, [&] { ++exited; });
    driver.Advance(0.3);
    // Two taps within one frame: the first must end the flight at once, before any frame runs, or
    // the second would count as well.
    Tap(*ad);
    Tap(*ad);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(ad->IsFlying());
    EXPECT_FALSE(Part(*ad, "Ufo")->GetComponent<Engine::Button>()->interactable());
    // Long enough for an uncaught flight to have left the screen, so a late exit would show up.
    driver.Advance(20);
    Tap(*ad);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(exited, 0) << "a caught flight never leaves the screen";
}

TEST_F(FloatingAdNodeTest, AFlightLeftAloneEndsOnceHiddenAndTakesNoTap) {
    FloatingAd* ad = Make();
    ASSERT_NE(ad, nullptr);
    int pressed = 0, exited = 0;
    ad->PopUp(
        *settings, [&] { ++pressed; }, [&] { ++exited; });
    // At 0.7 s for a zoom and its hover, 60 s would allow 85 steps of 150, so the flight is long
    // over.
    driver.Advance(60);
    EXPECT_EQ(exited, 1);
    EXPECT_FALSE(ad->IsFlying());
    EXPECT_FALSE(Part(*ad, "Ship")->activeSelf());
    Tap(*ad);
    EXPECT_EQ(pressed, 0);
}

TEST_F(FloatingAdNodeTest, TheExplosionBurstsTheRewardOnceAfterTheShakeAndNoneWithoutOne) {
    struct Case {
        bool withReward;
        size_t bursts;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        // The list belongs to the fixture and would carry the first case's burst into the second.
        bursts.clear();
        FloatingAd* ad = Make();
        ASSERT_NE(ad, nullptr);
        ad->PopUp(
            *settings, [] {}, [] {});
        driver.Advance(0.2);
        ad->StopFloatingAd();
        RewardSettings table;
        // In order: weight, amount, offer chance, ad multiplier.
        table.soft = {1, 25, 0, 2};
        FloatingAdReward::Sources draws;
        draws.unit = [] { return 0.5f; };
        const FloatingAdReward reward(table, draws);
        // A null pointer stands for an explosion without a reward; it plays the same but bursts
        // nothing.
        ad->Explode(c.withReward ? &reward : nullptr);
        EXPECT_TRUE(Part(*ad, "Boom")->activeSelf());
        EXPECT_TRUE(bursts.empty()) << "the shake comes first";
        // Long enough to get past the shake, after which the burst is due.
        driver.Advance(0.5);
        ASSERT_EQ(bursts.size(), c.bursts);
        if (c.withReward) {
            EXPECT_EQ(bursts[0], 25);
        }
        // Runs out the whole explosion: no second burst may come, and both the boom and the ship
        // must be hidden.
        driver.Advance(FloatingAd::kExplosionSeconds + 1);
        EXPECT_EQ(bursts.size(), c.bursts);
        EXPECT_FALSE(Part(*ad, "Boom")->activeSelf());
        EXPECT_FALSE(Part(*ad, "Ship")->activeSelf());
        // Removes this case's node, so the next case has the canvas to itself.
        Engine::Node::Destroy(ad->node());
        driver.Step();
    }
}

TEST_F(FloatingAdNodeTest, WithTheSchedulerItSpawnsOnTimeAndACatchPaysOnceAndArmsTheNext) {
    Engine::DateTime now = Engine::DateTime(2027, 1, 3, 12, 0, 0);
    Engine::DateTime available = Engine::DateTime::MinValue();
    // Holds the one armed trigger; empty means that none is armed.
    std::function<void()> pending;
    Engine::DateTime pendingAt;
    FloatingAdController::Sources sources;
    sources.findSettings = [this](const std::string& key) {
        return key == FloatingAdController::kMainKey ? settings : nullptr;
    };
    sources.contentMode = [] { return UserDataContent::Permanent; };
    sources.permanentSeasonNumber = [] { return 1; };
    sources.availableTime = [&] { return available; };
    sources.setAvailableTime = [&](Engine::DateTime at) { available = at; };
    sources.contentName = [] { return std::string("Season1"); };
    sources.now = [&] { return now; };
    // Stands in for the game clock: it keeps the callback and its time, and returns the function
    // that cancels it.
    sources.arm = [&](Engine::DateTime at, const std::string&, std::function<void()> fired) {
        pending = std::move(fired);
        pendingAt = at;
        return std::function<void()>([&] { pending = nullptr; });
    };
    sources.screenAllowsPopUp = [] { return true; };
    sources.rewarder.reward.unit = [] { return 0.5f; };
    FloatingAdController controller(sources);
    // Replaces the fixture's recorder, so the node goes to the controller, which arms the first
    // wait on getting it.
    FloatingAd::hooks().registered = [&](FloatingAd* node) { controller.Initialize(node); };
    FloatingAd* ad = Make();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(pending);
    EXPECT_EQ((pendingAt - now).TotalSeconds(), 100);
    EXPECT_FALSE(ad->IsFlying());
    now = pendingAt;
    // Moved out before the call, because what it runs may arm or cancel, and either would
    // overwrite the function while it is still executing.
    std::function<void()> fire = std::move(pending);
    fire();
    EXPECT_TRUE(ad->IsFlying()) << "the trigger pops it up";
    driver.Advance(0.3);
    // The second tap must neither pay again nor arm another wait.
    Tap(*ad);
    Tap(*ad);
    // The reward bursts only after the shake, so it needs some time to show up.
    driver.Advance(1);
    EXPECT_EQ(bursts, std::vector<double>{25}) << "the liquor drawn, paid once";
    ASSERT_TRUE(pending);
    EXPECT_EQ((pendingAt - now).TotalSeconds(), 100) << "the next one after a new draw";
    // The hook refers to the local controller, which is gone once this test returns.
    FloatingAd::hooks().registered = nullptr;
}

}  // namespace

}  // namespace floating_ad_node_test
