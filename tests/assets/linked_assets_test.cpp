// Data assets of one bundle that name one another: an economy and its parts.
// However long a chain of links a bundle holds, it loads; an A/B diff that
// names another asset keeps the link filled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ABTestManager.h"
#include "assets/AssetManager.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyVariable.h"
#include "engine/BundlePacker.h"
#include "engine/testing/FrameDriver.h"
#include "support/FrameStepping.h"

namespace linked_assets_test {

namespace {

using Moorfield::Services::ABTests::ABTestManager;
using Moorfield::Services::AssetManagement::AssetManager;

// The path is pasted into the JSON as it stands, so it must not hold quotes or backslashes.
std::string Link(const std::string& path) {
    return R"({"_guid":"","_path":")" + path + R"(","bundleToCheck":""})";
}

TEST(LinkedAssetsTest, AChainOfTenThousandLinksLoadsWithoutOneCallPerLink) {
    // The asset types must be known before a bundle is loaded, as the packed entries name them by
    // text.
    RegisterEconomyAssetTypes();
    // Economy i holds variable i, whose economy is economy i + 1; the last
    // variable closes the ring on the first economy.
    constexpr int kEconomies = 5000;
    std::vector<Engine::PackedAsset> assets;
    for (int i = 0; i < kEconomies; ++i) {
        const std::string e = "Economy/E" + std::to_string(i) + ".asset";
        const std::string v = "Economy/V" + std::to_string(i) + ".asset";
        // The remainder closes the ring: economy 4999 gets (4999 + 1) % 5000 = 0 as its next one,
        // so variable 4999 points back to E0.
        const std::string next = "Economy/E" + std::to_string((i + 1) % kEconomies) + ".asset";
        assets.push_back({e, "Economy", R"({"_auxVariables":[)" + Link(v) + "]}"});
        assets.push_back({v, "EconomyVariable", R"({"_economy":)" + Link(next) + "}"});
    }
    auto bundle = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle("data", assets));
    ASSERT_NE(bundle, nullptr);
    // Only E0 is asked for, yet the other 9,999 assets hang on it link by link. A loader that
    // called itself for each link would need a stack that deep.
    const std::shared_ptr<Economy> first = bundle->LoadAsset<Economy>("Economy/E0.asset");
    ASSERT_NE(first, nullptr);
    std::shared_ptr<Economy> at = first;
    // Each round goes from economy i through its one variable to economy i + 1. Checking the
    // variable's name shows the links were filled with the right asset and not merely with some
    // asset of the type.
    for (int i = 0; i < kEconomies; ++i) {
        ASSERT_EQ(at->auxVariables().size(), 1u) << i;
        const std::shared_ptr<EconomyVariable> variable = at->auxVariables()[0];
        ASSERT_NE(variable, nullptr) << i;
        EXPECT_EQ(variable->name, "Economy/V" + std::to_string(i) + ".asset");
        at = variable->economy();
        ASSERT_NE(at, nullptr) << i;
    }
    // This compares pointers, not contents: after 5,000 rounds the walk must stand on the very
    // object it began with. A second copy of E0 would fail here.
    EXPECT_EQ(at, first) << "the ring closes on the first economy, built once";
}

TEST(LinkedAssetsTest, AnABDiffThatNamesAnEconomyLinkKeepsItFilled) {
    RegisterEconomyAssetTypes();
    Engine::Testing::FrameDriver driver;
    AssetManager::Instance().ResetForTests();
    ABTestManager::instance().ResetForTests();
    auto base = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle(
        "data",
        {{"Economy/Main.asset", "Economy", R"({"_auxVariables":[)" + Link("Economy/Payout.asset") + "]}"},
         {"Economy/Event.asset", "Economy", "{}"},
         {"Economy/Payout.asset", "EconomyVariable", R"({"_economy":)" + Link("Economy/Main.asset") + "}"}}));
    ASSERT_NE(base, nullptr);
    // Here assets are asked for by their bare name, while the links inside the bundle use the full
    // path. Both lead to the same object, as the check of the payout's economy shows.
    auto payout = base->LoadAsset<EconomyVariable>("Payout");
    ASSERT_NE(payout, nullptr);
    ASSERT_EQ(payout->economy(), base->LoadAsset<Economy>("Main"));

    // One test moves the variable to the other economy, one names the economy it already has.
    struct Case {
        const char* what;
        std::string target;
        const char* expected;
    };
    for (const Case& c : {Case{"another economy", "Economy/Event.asset", "Event"},
                          Case{"the same economy", "Economy/Main.asset", "Main"}}) {
        SCOPED_TRACE(c.what);
        // Both managers are single instances shared by the whole program, so each case clears
        // them; otherwise the diff bundle of the first case would still be there in the second.
        ABTestManager::instance().ResetForTests();
        AssetManager::Instance().ResetForTests();
        auto started = ABTestManager::instance().InitializeLocal(nullptr);
        // The local initialisation finishes over frames, so it is driven to its end before a
        // bundle is added.
        ASSERT_TRUE(Testing::StepUntil(
            driver, [&] { return started.IsDone(); }, 10));
        // The test bundle holds nothing but the diff, whose name is the asset's file name in lower
        // case with ".diff" added. The economy it names lives in the base bundle, so the link has
        // to be resolved across bundles.
        ABTestManager::instance().AddBundle(
            Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle(
                "test", {{"payout.asset.diff", "TextAsset", R"({"_economy":)" + Link(c.target) + "}"}})));
        EXPECT_TRUE(ABTestManager::instance().ApplyJSONDiff(*payout, "Economy/Payout.asset"));
        // Compares with the object the base bundle hands out, so a link left empty or filled with
        // a fresh copy would fail.
        EXPECT_EQ(payout->economy(), base->LoadAsset<Economy>(c.expected));
    }
    // Leaves the shared managers empty for whichever test runs next.
    AssetManager::Instance().ResetForTests();
    ABTestManager::instance().ResetForTests();
}

}  // namespace

}  // namespace linked_assets_test
