// The feature configuration assets: bundle downloads, notifications, the
// offerwall bounds, boss tap power, voice banks, sharing and the map look-ups.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/types/TypeRegistry.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapConfigurationData.h"
#include "economy/records/BusinessData.h"
#include "engine/Random.h"
#include "engine/testing/LogCapture.h"
#include "support/DataFixtures.h"
#include "support/LoadedReference.h"

namespace feature_configuration_test {

namespace {

using Testing::LoadedReference;
using Testing::MakeRecord;

// Returns the section by value, so a test's input does not depend on the lifetime of the document
// it was picked from.
Engine::Json Section(const char* name) {
    return Testing::ReadDataFixture("feature_configuration.json")[name];
}

TEST(AssetDownloadConfigurationTest, OnlyTheBundlesLoadedAtStartUpInOrder) {
    const auto downloads = MakeRecord<AssetDownloadConfigurationData>(Section("downloads"));
    // The empty name in the middle is expected: such an entry keeps its place in the order and is
    // not dropped.
    EXPECT_EQ(downloads.GetBundlesToLoad(), (std::vector<std::string>{"prefabs", "", "data"}));
    EXPECT_TRUE(
        MakeRecord<AssetDownloadConfigurationData>(Engine::Json::object()).GetBundlesToLoad().empty());
}

TEST(NotificationConfigurationTest, NamesByPositionAndDefaultDelays) {
    const auto config = MakeRecord<NotificationConfigurationData>(Section("notifications"));
    EXPECT_EQ(config.collectorReadyKeyFormat(), "{0}_ready");
    EXPECT_EQ(config.GetNumNotificationNames(), 2);
    // Positions count from 0, so with two names 1 is the last valid one. Both 2, just past the
    // end, and -1 give an empty string instead of failing.
    EXPECT_EQ(config.GetNthNotificationName(1), "TimerTrunk");
    EXPECT_EQ(config.GetNthNotificationName(2), "");
    EXPECT_EQ(config.GetNthNotificationName(-1), "");
    EXPECT_EQ(config.GetDefaultNotificationTime("DailyGift"), 3600);
    // A name that is not listed has a delay of 0, which a caller cannot tell from a listed delay
    // of 0.
    EXPECT_EQ(config.GetDefaultNotificationTime("Unknown"), 0);
}

TEST(NotificationConfigurationTest, DelayFunctionsAreEvaluatedWhenCalled) {
    const auto config = MakeRecord<NotificationConfigurationData>(Section("notifications"));
    double trunk = 90.7;
    double adBonus = 12.2;
    // The lambdas capture the two locals by reference, so they read the value at call time; the
    // locals have to outlive every function built from these sources.
    NotificationConfigurationData::TimeSources sources{[&] { return trunk; }, [&] { return adBonus; }};
    const auto timerTrunk = config.GetNotificationTimeFunc("TimerTrunk", sources);
    const auto eventTrunk = config.GetNotificationTimeFunc("EventTimerTrunk", sources);
    const auto videoAd = config.GetNotificationTimeFunc("VideoAd", sources);
    const auto gift = config.GetNotificationTimeFunc("DailyGift", sources);
    // Changed after the functions were built but before they are called. A result of 120 instead
    // of 90 proves the late reading, and 120 instead of 121 shows that the fraction is cut off,
    // not rounded.
    trunk = 120.9;
    EXPECT_EQ(timerTrunk(), 120);
    EXPECT_EQ(eventTrunk(), 120);
    EXPECT_EQ(videoAd(), 12);
    // This name takes its delay from the configuration, so neither source affects it.
    EXPECT_EQ(gift(), 3600);
    // Without sources the returned function can still be called and answers 0.
    EXPECT_EQ(config.GetNotificationTimeFunc("VideoAd", {})(), 0);
}

TEST(NotificationConfigurationTest, AnUnlistedNotificationIsLoggedOnEveryCall) {
    const auto config = MakeRecord<NotificationConfigurationData>(Section("notifications"));
    Engine::Testing::LogCapture log;
    ASSERT_NE(config.GetNotification("DailyGift"), nullptr);
    EXPECT_EQ(config.GetNotification("DailyGift")->identifier, "DailyGift");
    // The capture is opened before the first look-up, so this also proves that a successful one
    // logs no error.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(config.GetNotification("Missing"), nullptr);
    EXPECT_EQ(config.GetNotification("Missing"), nullptr);
    // Two misses give two errors: a repeated miss is not silenced after the first.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "Notification Missing not found in NotificationConfigurationData"));
}

TEST(OfferwallConfigurationTest, IntervalsAreRaisedToTheirLowerBounds) {
    const auto offerwall = MakeRecord<OfferwallConfigurationData>(Section("offerwall"));
    EXPECT_FLOAT_EQ(offerwall.creditPollIntervalSeconds(), 5.0f);
    EXPECT_FLOAT_EQ(offerwall.intervalToCheckSaleAvailability(), 7.0f);
    EXPECT_FLOAT_EQ(offerwall.intervalToCheckInternetConnection(), 3.0f);
    // The default 5 stays 5.
    EXPECT_FLOAT_EQ(offerwall.intervalInSecondsOfTapjoyReconnectionTry(), 5.0f);
    // An empty record answers with the defaults, 10 and 30. The 3 and 7 above are smaller, so they
    // come from the fixture section and the lower bounds cannot lie above them.
    const auto defaults = MakeRecord<OfferwallConfigurationData>(Engine::Json::object());
    EXPECT_FLOAT_EQ(defaults.intervalToCheckInternetConnection(), 10.0f);
    EXPECT_FLOAT_EQ(defaults.intervalToCheckSaleAvailability(), 30.0f);
}

TEST(BossConfigurationTest, TapPowerMultipliesTheCharactersAndAddsTheirCostumes) {
    using Source = BossConfigurationData::TapPowerSource;
    // With no characters the result is 1, the neutral factor, not 0, so a formula that multiplies
    // by it keeps its value.
    EXPECT_DOUBLE_EQ(BossConfigurationData::GetPlayerTapPowerMultiplier({}), 1.0);
    // The first numbers are multiplied, 2 * 3 = 6. The costume parts are added to one, 1 + 0.5 +
    // 0.25 = 1.75, and 6 * 1.75 = 10.5.
    EXPECT_DOUBLE_EQ(BossConfigurationData::GetPlayerTapPowerMultiplier({Source{2, 0.5f}, Source{3, 0.25f}}),
                     10.5);
    const auto boss = MakeRecord<BossConfigurationData>(
        {{"playerTapDamage", {{"name", "tap"}, {"formula", "multiplier * 4"}}}});
    // The formula receives the combined multiplier under the name "multiplier": 10.5 * 4 = 42.
    EXPECT_DOUBLE_EQ(boss.GetPlayerTapPower({Source{2, 0.5f}, Source{3, 0.25f}}), 42.0);
    // Without a formula the tap power is 0, although the multiplier for an empty list is 1.
    EXPECT_DOUBLE_EQ(MakeRecord<BossConfigurationData>(Engine::Json::object()).GetPlayerTapPower({}), 0.0);
}

TEST(ShuffledAudioBankTest, NeverTheSameClipTwiceInARow) {
    using Clip = Moorfield::Services::AssetManagement::AssetReferenceAudioClip;
    // Holds shared ownership of the clips, so they stay alive for as long as the test draws from
    // the bank.
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    ShuffledAudioBank::Clips references;
    for (int i = 0; i < 3; ++i) {
        clips.push_back(std::make_shared<Engine::AudioClip>());
        references.push_back(LoadedReference<Clip>(clips.back(), "vo/" + std::to_string(i)));
    }
    // A fixed seed makes the order of the draws the same on every run, so a failure can be
    // repeated.
    Engine::Random::InitState(11);
    ShuffledAudioBank bank(references);
    // Starts as null, so the first draw, already checked to be non-null, passes the comparison.
    std::shared_ptr<Engine::AudioClip> previous;
    std::set<Engine::AudioClip*> played;
    for (int i = 0; i < 100; ++i) {
        auto clip = bank.Next();
        ASSERT_NE(clip, nullptr);
        // Compares neighbouring draws over the whole run, so a repeat fails wherever it falls
        // among the 100 draws.
        EXPECT_NE(clip, previous);
        played.insert(clip.get());
        previous = clip;
    }
    // The set keeps each distinct clip once. Three entries show that avoiding repeats does not
    // leave one clip out, as switching between two of them would.
    EXPECT_EQ(played.size(), 3u);
}

TEST(ShuffledAudioBankTest, SmallBanks) {
    using Clip = Moorfield::Services::AssetManagement::AssetReferenceAudioClip;
    // A bank without clips answers null instead of failing, so callers have to check the result.
    EXPECT_EQ(ShuffledAudioBank().Next(), nullptr);
    auto only = std::make_shared<Engine::AudioClip>();
    ShuffledAudioBank single(ShuffledAudioBank::Clips{LoadedReference<Clip>(only)});
    EXPECT_EQ(single.Next(), only);
    // With a single clip the rule against repeats gives way: the same clip comes again rather than
    // null.
    EXPECT_EQ(single.Next(), only);
}

TEST(ShareConfigurationTest, TheEmbeddedMessageCarriesTheLink) {
    // The |0| in the format marks where the link text goes. No timeout is given, so the check on
    // it below sees the default of 5.
    const auto share =
        MakeRecord<ShareConfigurationData>({{"_embeddedMessageFormat", {{"_text", "Play with me: |0|"}}},
                                            {"_embeddedUrl", {{"_text", "https://example.org/x"}}}});
    EXPECT_EQ(share.embeddedMessage(), "Play with me: https://example.org/x");
    EXPECT_FLOAT_EQ(share.shareFailedTimeout(), 5.0f);
}

class EventDialog {};
class BossEventDialog : public EventDialog {};

TEST(MapConfigurationTest, EventDialogsAreMatchedByExactClass) {
    using Moorfield::Core::TypeRegistry;
    // The base comes first because the derived class's registration looks it up as its parent.
    TypeRegistry::RegisterClass(typeid(EventDialog), "Tests.EventDialog", nullptr, false);
    TypeRegistry::RegisterClass(typeid(BossEventDialog), "Tests.BossEventDialog",
                                TypeRegistry::Find<EventDialog>(), false);
    const auto map = MakeRecord<MapConfigurationData>({{"_eventDialogTypes", {"Tests.EventDialog"}}});
    EXPECT_TRUE(map.IsEventDialogType(TypeRegistry::Find<EventDialog>()));
    // Its base is listed, but that is not enough: each dialog class has to be listed by its own
    // name.
    EXPECT_FALSE(map.IsEventDialogType(TypeRegistry::Find<BossEventDialog>()));
    EXPECT_FALSE(map.IsEventDialogType(nullptr));
}

TEST(MapConfigurationTest, CharactersByKeyAndDefaults) {
    auto map = MakeRecord<MapConfigurationData>(
        {{"mapScreenCharacters",
          {{{"characterKey", "boss"}, {"characterData", {{"_path", "chars/boss"}}}}}}});
    // The record sets none of these three, so they show the defaults that a map configuration
    // starts from.
    EXPECT_FLOAT_EQ(map.breakPointSequenceDelay, 0.25f);
    EXPECT_TRUE(map.shouldDisplayBeachProps);
    EXPECT_EQ(map.mapMode, MapMode::TwoPieces);
    // The result is a pointer, null for an unknown key, so it is checked before its path is read.
    const auto* boss = map.GetMapScreenCharacterForKey("boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->path(), "chars/boss");
    EXPECT_EQ(map.GetMapScreenCharacterForKey("nobody"), nullptr);
    // The look-up table is built once: a later change of the list is not seen.
    map.mapScreenCharacters.clear();
    EXPECT_EQ(map.GetMapScreenCharacterForKey("nobody"), nullptr);
}

TEST(MapConfigurationTest, WithoutATopOfMapListOnlyTheOilRefineryIsATopBusiness) {
    using Business = Moorfield::Services::AssetManagement::AssetReferenceBusinessData;
    auto refinery = std::make_shared<BusinessData>();
    auto bar = std::make_shared<BusinessData>();
    auto map = MakeRecord<MapConfigurationData>(Engine::Json::object());
    // An empty refinery reference matches only a missing business.
    EXPECT_TRUE(map.IsTopBusiness(nullptr));
    EXPECT_FALSE(map.IsTopBusiness(bar.get()));
    // The reference is replaced on a record that has already answered, and the next call has to
    // use the new one, so the answer must not be kept from before.
    map.oilRefineryBusinessData = LoadedReference<Business>(refinery, "biz/refinery");
    EXPECT_TRUE(map.IsTopBusiness(refinery.get()));
    EXPECT_FALSE(map.IsTopBusiness(bar.get()));
    // The same call returned true above. Now that the reference holds a business, null no longer
    // equals it.
    EXPECT_FALSE(map.IsTopBusiness(nullptr));
}

}  // namespace

}  // namespace feature_configuration_test
