/*
 * Exercises remote A/B values from the single read up to the typed resource objects built on it. A
 * read asks the static provider for the SDK, then the SDK's resource manager for the attribute
 * text, and converts that text or falls back to the caller's default. The fixture supplies a fake
 * SDK and resource manager, which stay unused until a test installs a provider. The resource data
 * classes hold an id and defaults, and read their attributes through the same path when asked for
 * a resource.
 */
#include "assets/ABTestingService.h"

#include <gtest/gtest.h>

#include <map>

#include "assets/ABResources.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace ab_testing_service_test {

namespace {

using namespace Moorfield::Services;

// Values are keyed by id and attribute joined with a dot, so "r.flag" answers the read of "flag"
// on "r". A missing key returns nullopt, which is different from an empty text.
class FakeResources : public IABResourceManager {
public:
    std::optional<std::string> GetAttributeText(const std::string& id,
                                                const std::string& attribute) const override {
        asked.push_back(id + "." + attribute);
        auto it = values.find(id + "." + attribute);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> values;
    // Mutable because the const lookup records each request here, hits and misses alike, in the
    // order they arrive.
    mutable std::vector<std::string> asked;
};

class ABTestingServiceTest : public ::testing::Test {
protected:
    // The provider is static and outlives the fixture, while the lambda from Start captures this
    // fixture. Left in place, it would hand the next test a dangling SDK pointer.
    void TearDown() override { ABTestingService::sdkProvider = nullptr; }
    void Start() {
        sdk.initialised = true;
        sdk.resourceManager = &resources;
        ABTestingService::sdkProvider = [this] { return &sdk; };
    }
    ABTestingSdk sdk;
    FakeResources resources;
};

TEST_F(ABTestingServiceTest, WithoutAStartedSdkEveryReadIsItsDefault) {
    // No SDK, an SDK not started, an SDK without resources: all defaults, nothing asked.
    const std::function<const ABTestingSdk*()> providers[] = {
        nullptr, [] { return static_cast<const ABTestingSdk*>(nullptr); },
        [this] {
            // Resources are present here, so only the initialised flag can be what stops the read.
            sdk.initialised = false;
            sdk.resourceManager = &resources;
            return &sdk;
        },
        [this] {
            sdk.initialised = true;
            sdk.resourceManager = nullptr;
            return &sdk;
        }};
    // The opposite of the true default below, so a read that wrongly reached the resources would
    // show up as false.
    resources.values["r.a"] = "false";
    for (const auto& provider : providers) {
        ABTestingService::sdkProvider = provider;
        EXPECT_TRUE(ABTestingService::GetValue("r", "a", true));
        EXPECT_EQ(ABTestingService::GetValue("r", "a", 2.5), 2.5);
        EXPECT_EQ(ABTestingService::GetValue<std::string>("r", "a", "x"), "x");
        // A null C string default comes back as an empty string.
        EXPECT_EQ(ABTestingService::GetValue("r", "a", static_cast<const char*>(nullptr)), "");
    }
    EXPECT_TRUE(resources.asked.empty());
}

TEST_F(ABTestingServiceTest, RemoteValuesConvertAndUnconvertibleTextsGiveTheDefault) {
    Start();
    resources.values = {{"r.flag", "True"}, {"r.num", "12.75"}, {"r.text", "hello"}, {"r.bad", "12x"}};
    EXPECT_TRUE(ABTestingService::GetValue("r", "flag", false));
    EXPECT_EQ(ABTestingService::GetValue("r", "num", 0.0), 12.75);
    EXPECT_EQ(ABTestingService::GetValue<std::string>("r", "text", ""), "hello");
    // The whole text must convert: "12x" gives the default 3.0, not the leading 12.
    EXPECT_EQ(ABTestingService::GetValue("r", "bad", 3.0), 3.0);
    EXPECT_FALSE(ABTestingService::GetValue("r", "bad", false));
    EXPECT_EQ(ABTestingService::GetValue("r", "missing", 7.0), 7.0);
    // Nothing is cached: a changed value shows on the next read.
    resources.values["r.num"] = "1";
    EXPECT_EQ(ABTestingService::GetValue("r", "num", 0.0), 1.0);
}

TEST_F(ABTestingServiceTest, ColoursRoundTheirDefaultAndKeepItWhenTheRemoteTextIsNoColour) {
    const Engine::Color exact{1, 0, 51 / 255.f, 1};
    // These components fall between 8-bit steps: 0.3 * 255 is about 76.5 and becomes 77, 0.5 * 255
    // is 127.5 and becomes 128, and 0.001 * 255 is about 0.26 and becomes 0.
    const Engine::Color fine{0.3f, 0.5f, 0.001f, 1};
    EXPECT_EQ(ABTestingService::ToHtmlStringRGBA(exact), "#FF0033FF");
    EXPECT_EQ(ABTestingService::GetColourValue("r", "c", exact), exact);
    const Engine::Color rounded = ABTestingService::GetColourValue("r", "c", fine);
    EXPECT_NE(rounded, fine);
    EXPECT_FLOAT_EQ(rounded.r, 77 / 255.f);
    EXPECT_FLOAT_EQ(rounded.g, 128 / 255.f);
    EXPECT_FLOAT_EQ(rounded.b, 0.f);

    Start();
    resources.values = {{"r.c", "not a colour"}, {"r.d", "#00FF00"}, {"r.e", "red"}, {"r.f", "#0F08"}};
    // Unlike the read without an SDK above, a remote text that is no colour returns the default
    // unrounded, so exact equality holds.
    EXPECT_EQ(ABTestingService::GetColourValue("r", "c", fine), fine);
    EXPECT_EQ(ABTestingService::GetColourValue("r", "d", fine), (Engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(ABTestingService::GetColourValue("r", "e", fine), (Engine::Color{1, 0, 0, 1}));
    // In the short form each digit is doubled, so the alpha digit 8 becomes 0x88, which is 136.
    EXPECT_EQ(ABTestingService::GetColourValue("r", "f", fine), (Engine::Color{0, 1, 0, 136 / 255.f}));
}

TEST_F(ABTestingServiceTest, InstanceFindsTheLiveServiceAgainAfterAReset) {
    Engine::Testing::FrameDriver driver;
    EXPECT_EQ(ABTestingService::instance(), nullptr);
    auto* first = Engine::Node::Create("Services")->AddComponent<ABTestingService>();
    EXPECT_EQ(ABTestingService::instance(), first);
    first->Initialize();
    EXPECT_TRUE(first->isInitialized());
    Engine::Node::Destroy(first->node());
    driver.Step();
    auto* second = Engine::Node::Create("Services2")->AddComponent<ABTestingService>();
    // With the first component's node destroyed and a frame stepped, the lookup after this reset
    // must give the second component, not the pointer it returned earlier.
    second->Reset();
    EXPECT_EQ(ABTestingService::instance(), second);
}

TEST_F(ABTestingServiceTest, ResourcesReadTheirIdsAndCarryTheirDefaults) {
    // Not started: exactly the defaults.
    PromoABResourceData promo("SpringPromo", true, "ZoltCoins", "spring_pack", 1.5, 300, 4.99, "Big",
                              Engine::Color{1, 0, 0, 1}, "50%");
    auto p = promo.GetResource();
    EXPECT_TRUE(p.showPromo);
    EXPECT_EQ(p.currencyType, "ZoltCoins");
    EXPECT_EQ(p.purchaseReferenceName, "spring_pack");
    EXPECT_EQ(p.purchaseValueMultiplier, 1.5);
    EXPECT_EQ(p.currencyCost, 300);
    EXPECT_EQ(p.currencyUSDValue, 4.99);
    EXPECT_EQ(p.subtitle, "Big");
    EXPECT_EQ(p.backgroundColour, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(p.customDiscountMessage, "50%");

    EXPECT_EQ(VideoCrewABResourceData("TimeLimitedEvent", true, 60, 10).resourceId,
              "VideoCrewTimeLimitedEvent");
    // An empty name leaves just the fixed prefix as the id.
    EXPECT_EQ(VideoCrewABResourceData("", true, 60, 10).resourceId, "VideoCrew");
    EXPECT_EQ(DebugABResourceData("Square", {}).resourceId, "debugSquare");
    EXPECT_EQ(CardUpgradeResourceData("Biz", true, true, false, false).resourceId, "BizCardUpgrade");
    EXPECT_EQ(SeasonCrateABResourceData("crate_3", false, 9).resourceId, "crate_3");
    // A name with braces is kept as it is.
    EXPECT_EQ(FirstTimeBuyerPackABResourceData("Pack{x}{0}{{", true, 1, "p").resourceId, "Pack{x}{0}{");

    Start();
    resources.values = {{"VideoCrewPermanent.canVideoCrewAppear", "false"},
                        {"VideoCrewPermanent.softCurrencyVideoAdIntervalInSeconds", "120"},
                        {"SpringPromo.ShowPromo", "false"},
                        {"SpringPromo.BackgroundColor", "#0000FF"}};
    auto crew = VideoCrewABResourceData("Permanent", true, 60, 10).GetResource();
    EXPECT_FALSE(crew.canVideoCrewAppear);
    EXPECT_EQ(crew.softCurrencyVideoAdIntervalInSeconds, 120);
    // No remote value was set for the reward, so it keeps its constructor default while its
    // neighbours change: each attribute falls back on its own.
    EXPECT_EQ(crew.softCurrencyRewardAmount, 10);
    // Drops the requests made for the crew resource, so the list compared below holds the promo
    // reads alone.
    resources.asked.clear();
    // The same promo object, built before the SDK started, now yields remote values, because the
    // reads happen in GetResource and not in the constructor.
    p = promo.GetResource();
    EXPECT_FALSE(p.showPromo);
    EXPECT_EQ(p.backgroundColour, (Engine::Color{0, 0, 1, 1}));
    // Pins the exact attribute spelling, the order and one request per attribute. The remote names
    // can differ from the field names: customDiscountMessage is read from "CustomDiscount".
    EXPECT_EQ(
        resources.asked,
        (std::vector<std::string>{
            "SpringPromo.ShowPromo", "SpringPromo.CurrencyType", "SpringPromo.PurchaseReferenceName",
            "SpringPromo.PurchaseValueMultiplier", "SpringPromo.CurrencyCost", "SpringPromo.CurrencyUSDValue",
            "SpringPromo.Subtitle", "SpringPromo.BackgroundColor", "SpringPromo.CustomDiscount"}));
}

TEST_F(ABTestingServiceTest, PurchaseSettingsFromResourcesHaveNoProductAndAddNothing) {
    // No SDK is started in this test, so the values are the constructor's defaults.
    auto pack = FirstTimeBuyerPackABResourceData("Pack", true, 25, "liquor_pack").GetResource();
    IFirstTimeBuyerPackSettings& settings = pack;
    EXPECT_TRUE(settings.ShowPack());
    EXPECT_EQ(settings.RewardAmount(), 25);
    EXPECT_EQ(settings.StoreProductName(), "liquor_pack");
    EXPECT_FALSE(settings.ProductId().has_value());
    // The returned operation is already done, so a caller waiting on it has nothing to wait for.
    EXPECT_TRUE(settings.AddProductToTheStore("x", {}).IsDone());
    auto card = ZoltcoinStoreCardABResourceData("Card", false, 100, "zc_100").GetResource();
    IZoltcoinStoreCardSettings& cardSettings = card;
    EXPECT_FALSE(cardSettings.ShowCard());
    EXPECT_FALSE(cardSettings.ProductId().has_value());
}

}  // namespace

}  // namespace ab_testing_service_test
