// The device and memory gates: which devices never start, which never load,
// and when a request is paid without a video.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/records/DeviceVersion.h"

namespace ad_gating_test {

namespace {

using Testing::AdMediation;
using Testing::AdSources;
using Testing::MemoryRiskLevel;

// Starts the ad mediation under chosen device facts, memory readings and remote settings, and
// checks whether it starts, loads ads and counts as enabled. The rules normally go into the remote
// settings before Initialize, and the driver then gives the start and the first loads time to
// happen; one test instead delivers them later through the fetched handler. Tests that loop over
// cases call TearDown and SetUp themselves, so each case gets a mediation that has not started
// yet. The last test compares version numbers on their own, without the fixture.
class AdGating : public Testing::AdsFixture {
public:
    // Replaces the whole AdMediation setting, with the device rules nested under Android. The
    // default of 3 disables ads from MediumRisk up, as the risk level table below shows.
    void SetDeviceRules(const Engine::Json& android, int disableAt = 3) {
        remote.settings["AdMediation"] = {
            {"isEnabled", true}, {"DisableAdsAtRiskLevel", disableAt}, {"Android", android}};
    }
};

// Falling below a minimum blocks the device outright. Between the minimum and the expected memory
// the version decides: with 2500, OS 9 is blocked, while OS 12 starts but does not preload.
const Engine::Json kRules = {{"MinDeviceMemory", 2000},
                             {"ExpectedDeviceMemory", 3000},
                             {"MinDeviceVersion", "8.0"},
                             {"ExpectedDeviceVersion", "10.0"},
                             {"DisabledDevices", {"Blocked Phone"}}};

TEST_F(AdGating, DeviceRulesByMemoryVersionAndModel) {
    struct Case {
        const char* name;
        int64_t memory;
        const char* os;
        const char* model;
        // Two separate answers: a device can be allowed to start and still not preload, as with
        // 2500 of memory on a new OS.
        bool blocked, preloads;
    };
    // The version is the third word of the OS text, so "Android OS 9 / API-28" reads as 9.0. When
    // it can't be read, memory alone decides: 3500 reaches the expected 3000 and loads, 2500 does
    // not and is blocked. Model names must match exactly, letter case included.
    const std::vector<Case> cases = {
        {"below expected memory, old OS", 2500, "Android OS 9 / API-28", "Phone", true, false},
        {"below expected memory, new OS", 2500, "Android OS 12 / API-31", "Phone", false, false},
        {"below the minimum memory", 1500, "Android OS 12 / API-31", "Phone", true, false},
        {"enough memory, old OS", 3500, "Android OS 9 / API-28", "Phone", false, true},
        {"below the minimum OS", 3500, "Android OS 7 / API-24", "Phone", true, false},
        {"a listed model", 8000, "Android OS 14 / API-34", "Blocked Phone", true, false},
        {"the model's letter case differs", 8000, "Android OS 14 / API-34", "blocked phone", false, true},
        {"third word no number, enough memory", 3500, "Android OS (desktop host)", "Phone", false, true},
        {"third word no number, little memory", 2500, "Android OS (desktop host)", "Phone", true, false},
        {"two words, little memory", 2500, "Android 13", "Phone", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once and will call TearDown once more at the end,
        // so this order keeps the pairs balanced.
        TearDown();
        SetUp();
        SetDeviceRules(kRules);
        memory.total = c.memory;
        Engine::Device::facts().operatingSystem = c.os;
        Engine::Device::facts().deviceModel = c.model;
        // Rules, memory and device facts must be in place by now, since starting is where a
        // blocked device is held back.
        mediation->Initialize();
        driver.Advance(3);
        EXPECT_EQ(mediation->isBlockedDevice(), c.blocked);
        EXPECT_EQ(mediation->isInitialized(), !c.blocked) << "a blocked device never starts";
        EXPECT_EQ(mediation->ShouldPreloadAds(), c.preloads);
        // Checks the network itself, so the preload answer is compared with loads really asked
        // for.
        EXPECT_EQ(network->loadsAsked() > 0, c.preloads);
        // Only a text without a third word is reported. A third word that is no number, as in the
        // desktop cases, passes silently.
        const bool twoWords = std::string(c.os) == "Android 13";
        EXPECT_EQ(bugsnag.notified.size(), twoWords ? 1u : 0u);
        // The count above is a soft check, so the test runs on after a failure and must not index
        // an empty list.
        if (twoWords && !bugsnag.notified.empty()) {
            EXPECT_EQ(bugsnag.notified[0], "Couldn't parse device version");
        }
    }
    // The device facts are static and outlive the test; the last case would otherwise leave its
    // model name to the tests that follow.
    Engine::Device::facts().deviceModel = "Moorfield Desktop";
}

TEST_F(AdGating, WithoutAnySettingNothingIsBlockedAndAdsLoad) {
    // Far below the minimum of 2000 used above, yet without a setting there is nothing to compare
    // it with.
    memory.total = 512;
    mediation->Initialize();
    ASSERT_TRUE(StepUntil([&] { return mediation->isAdAvailable(); }));
    EXPECT_FALSE(mediation->isBlockedDevice());
    EXPECT_TRUE(mediation->IsAdsEnabled());
}

TEST_F(AdGating, ARecordWithoutFieldsOrWithUnreadableVersionsBlocksNothing) {
    // An empty record, then versions that can't be parsed. An unreadable limit counts as no limit.
    for (const Engine::Json& android :
         {Engine::Json::object(),
          Engine::Json{{"MinDeviceVersion", "eight"}, {"ExpectedDeviceVersion", "10.x"}}}) {
        TearDown();
        SetUp();
        SetDeviceRules(android);
        // OS 5 would be below a minimum of 8, so the device is let through only because "eight" is
        // not understood.
        Engine::Device::facts().operatingSystem = "Android OS 5 / API-21";
        mediation->Initialize();
        driver.Advance(3);
        EXPECT_FALSE(mediation->isBlockedDevice()) << android.dump();
        EXPECT_TRUE(mediation->isInitialized());
    }
}

TEST_F(AdGating, TheMemoryRiskLevelDisablesAdsFromTheSettingUp) {
    struct Case {
        int disableAt;
        MemoryRiskLevel level;
        bool enabled;
    };
    // A setting of 3 starts at MediumRisk and 4 at HighRisk. NotInitialized counts as no risk, so
    // ads are not held back while the level is still unknown.
    for (const Case& c : std::vector<Case>{{3, MemoryRiskLevel::NotInitialized, true},
                                           {3, MemoryRiskLevel::NoRisk, true},
                                           {3, MemoryRiskLevel::LowRisk, true},
                                           {3, MemoryRiskLevel::MediumRisk, false},
                                           {3, MemoryRiskLevel::HighRisk, false},
                                           {4, MemoryRiskLevel::MediumRisk, true},
                                           {4, MemoryRiskLevel::HighRisk, false},
                                           // Out of the levels: the default, MediumRisk.
                                           {17, MemoryRiskLevel::MediumRisk, false},
                                           {17, MemoryRiskLevel::LowRisk, true}}) {
        TearDown();
        SetUp();
        SetDeviceRules(Engine::Json::object(), c.disableAt);
        mediation->Initialize();
        driver.Advance(2);
        // Set after the start, so the answer must follow the present level and not the one at
        // Initialize.
        memory.level = c.level;
        EXPECT_EQ(mediation->IsAdsEnabled(), c.enabled) << c.disableAt << " " << int(c.level);
    }
}

TEST_F(AdGating, TheRefetchedSettingCanBlockARunningService) {
    std::function<void()> fetched;
    // Must be replaced before Initialize, which is when the mediation subscribes. The handler is
    // kept so the test can play the fetch itself.
    AdSources::Get().subscribeRemoteConfigFetched = [&](std::function<void()> handler) {
        fetched = std::move(handler);
        return Engine::Subscription();
    };
    mediation->Initialize();
    ASSERT_TRUE(StepUntil([&] { return mediation->isInitialized(); }));
    ASSERT_TRUE(fetched);
    // Lists the very model the test runs on, which turns a running service into a blocked one.
    SetDeviceRules({{"DisabledDevices", {Engine::Device::facts().deviceModel}}});
    // No frame is stepped afterwards: the block has to hold as soon as the handler returns.
    fetched();
    EXPECT_TRUE(mediation->isBlockedDevice());
    EXPECT_FALSE(mediation->IsAdsEnabled());
}

TEST(DeviceVersionOrder, ComponentsCompareAsNumbersAndAnAbsentOneIsLower) {
    // Dereferences without a check, so it is only for texts known to parse.
    const auto v = [](const char* text) { return *DeviceVersion::Parse(text); };
    EXPECT_LT(v("9.0"), v("10.0"));
    // Equal up to the missing part, and still lower: "10.0" and "10.0.0" are different versions.
    EXPECT_LT(v("10.0"), v("10.0.0"));
    EXPECT_EQ(v("13.0"), v("13.0"));
    // The parts are whole numbers, not decimals, so 10 comes after 1.
    EXPECT_LT(v("8.1"), v("8.10"));
    // Two to four parts are accepted, without signs or gaps, and the last text overflows a 32-bit
    // number. A bare "13" is refused here, although the OS text reader below turns it into 13.0.
    for (const char* bad : {"", "13", "1.2.3.4.5", "a.b", "1..2", "-1.0", "99999999999.0"})
        EXPECT_FALSE(DeviceVersion::Parse(bad)) << bad;
    bool third = false;
    EXPECT_EQ(DeviceVersion::FromOperatingSystem("Android OS 13 / API-33", third), v("13.0"));
    EXPECT_TRUE(third);
    // third is still true from the call above, so the check after this one proves that it is
    // written on failure too.
    EXPECT_FALSE(DeviceVersion::FromOperatingSystem("Android OS", third));
    EXPECT_FALSE(third);
}

}  // namespace

}  // namespace ad_gating_test
