// Shards and unlocks: the unlock cost and who may be unlocked, the unlock with
// its leftover conversion and its one completion, the offer made when enough
// shards arrive, and the unlock-ready dialog built from its shipped blueprint.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SequenceService.h"
#include "characters/Character.h"
#include "characters/ShardController.h"
#include "characters/ShardUtilities.h"
#include "characters/ports/CharacterReveals.h"
#include "characters/ports/CollectorsUnlockTutorial.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "player/records/Cards.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/Shards.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "support/FakeDataManager.h"
#include "support/FakeRewardGrants.h"
#include "support/FakeScreens.h"
#include "support/FakeUserDataService.h"
#include "ui/ScreenTypes.h"

namespace shard_unlock_test {

namespace {

// Records each reveal; reports at once unless told to hold the callback.
class FakeReveals final : public CharacterReveals {
public:
    // The fake registers a raw pointer to itself, so a test must create it after SetUp has filled
    // the services and let it go out of scope before TearDown. The destructor clears the pointer,
    // so nothing calls a dead fake.
    FakeReveals() { ShardUtilities::services().reveals = this; }
    ~FakeReveals() override { ShardUtilities::services().reveals = nullptr; }

    // Everything is recorded before onDone runs, because onDone may run the caller's whole
    // completion inside this call. The delay flag is sampled here for the same reason: after the
    // callback the queue may already be released. Without a sequence service the flag is recorded
    // as false.
    void StartAbstractCharacterRevealSequence(std::shared_ptr<AbstractCharacterData> data,
                                              std::function<void()> onDone,
                                              std::optional<ConversionResult> conversion) override {
        revealed.push_back(std::move(data));
        conversions.push_back(conversion);
        SequenceService* sequences = ShardUtilities::services().Sequences();
        delayedWhileRevealed.push_back(sequences != nullptr && sequences->delaySequence);
        if (hold)
            held.push_back(std::move(onDone));
        else
            onDone();
    }

    // While true, onDone is kept in held and the unlock stays open until the test calls it. Set it
    // before the unlock starts, because it is read at the moment of the reveal.
    bool hold = false;
    std::vector<std::shared_ptr<AbstractCharacterData>> revealed;
    std::vector<std::optional<ConversionResult>> conversions;
    std::vector<bool> delayedWhileRevealed;
    std::vector<std::function<void()>> held;
};

// A tutorial step that is due: it keeps the callback until the test reports.
class DueTutorial final : public CollectorsUnlockTutorial {
public:
    // Most tests create no DueTutorial and leave this service null. The unlock then completes on
    // the reveal alone, which is why those tests can expect their completion right after
    // AwardUnlock returns.
    DueTutorial() { ShardUtilities::services().tutorial = this; }
    ~DueTutorial() override { ShardUtilities::services().tutorial = nullptr; }
    void TryRunCollectorsUnlockFTUE(std::function<void()> onDone) override {
        held.push_back(std::move(onDone));
    }
    std::vector<std::function<void()>> held;
};

// The world shared by the tests: a common character paid for with its own shards, a repeater paid
// for with generic shards, and trunk shards that unlock nothing. Ownership lives in two places.
// AwardUnlock writes to progress, while player answers for CanAwardCard, so a test about owned
// items may have to set both.
class ShardUnlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        CoreConfigurationData::RegisterTypes();
        // The sources installed here capture the fixture and read its members on each call, so a
        // test may swap progress halfway. It must then also assign currentUserDataProgress, which
        // was given its own pointer.
        UserData::SetCurrentSource([this] { return user->userData(); });
        user->userData()->currentUserDataProgress = progress;
        // The content argument is ignored: every content reads the same record, so switching
        // content in a test changes no ownership.
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return progress; };
        PlayerRecordSources::Edit().dataExists = [](UpgradeableType, const std::string&) { return true; };
        // Three different costs show which one was read: 10 for a common character, 20 for a rare
        // one and 30 for a common repeater. Rarities not listed here have no cost row, which the
        // costume case below relies on.
        Engine::Fields::Overwrite(
            data.configuration,
            Engine::ParseJson(R"({"_characterUnlockCosts": {"_commonUnlockCosts": {"_shards": 10},
                                                          "_rareUnlockCosts": {"_shards": 20}},
                                 "_repeaterUnlockCosts": {"_commonUnlockCosts": {"_shards": 30}}})"));

        baker->name = "Characters/Baker.asset";
        baker->_dataName = "The Baker";
        // This is the key the cards are booked under, so GetCardAmount("baker") finds them. It is
        // separate from the shard type "baker_shard", which keys the shard pool.
        baker->_cardType = "baker";
        baker->_rarity = ItemRarity::Common;
        data.AddCharacter(baker);
        bakerShards->name = "Shards/BakerShard.asset";
        bakerShards->_shardType = "baker_shard";
        // This link gives the shards their rarity, cost and display name. The generic and trunk
        // shards get no target.
        bakerShards->SetUnlockTarget(baker);
        generic->name = "Shards/Generic.asset";
        generic->_shardType = ShardData::GENERIC_SHARD_TYPE;
        generic->_rewardType = ShardData::RewardType::Generic;
        trunk->name = "Shards/Trunk.asset";
        trunk->_shardType = "trunk";
        trunk->_rewardType = ShardData::RewardType::TrunkOpening;
        for (const auto& shard : {bakerShards, generic, trunk})
            data.shardList().Add(shard);

        courier->name = "Characters/Courier.asset";
        courier->_dataName = "The Courier";
        // The courier is paid for with generic shards at its own cost of 15. That differs from the
        // 30 in the configuration, so a test can tell the two apart.
        courier->_shardType = ShardData::RewardType::Generic;
        Engine::Fields::Overwrite(courier->_genericShardUnlockCost, Engine::ParseJson(R"({"_shards": 15})"));
        data.AddCharacter(courier);
        InstallCharacterServices();
        // The fields are set after InstallCharacterServices so that the fixture's readers are the
        // ones in place. Each is a lambda over a member: changing shardsPerCard, content or
        // sequences later in a test takes effect on the next call.
        ShardUtilities::Services& services = ShardUtilities::services();
        services.shardsPerCard = [this] { return shardsPerCard; };
        services.data = [this] { return &data; };
        services.sequences = [this] { return sequences; };
        services.screens = [this] { return &screens; };
        services.contentMode = [this] { return content; };
        // The leftover cards are granted through the reward grants, booked on
        // the world's record as the game's grants book them.
        grants->bookCards = [this](const IProgressData& item, int32_t cards, const ItemAnalytics& analytics) {
            return progress->cards()->AddCards(item, cards, analytics);
        };
        services.grants = grants;
    }
    // The services and sources are global and hold lambdas that capture this fixture. They are
    // cleared here because they would otherwise point into a destroyed object when the next test
    // runs.
    void TearDown() override {
        ShardUtilities::services() = {};
        ClearCharacterServices();
        PlayerRecordSources::Edit().progress = nullptr;
        PlayerRecordSources::Edit().dataExists = nullptr;
        UserData::SetCurrentSource(nullptr);
    }

    Shards& Pool() { return *user->userData()->shards(); }
    // Shards are added through the pool's own AddShards and not written directly, so the offer
    // tests' controller notices them. Amounts add up over calls; nothing is replaced.
    void Give(const std::string& type, int32_t amount) { Pool().AddShards(type, amount, {}); }
    int32_t Held(const std::string& type) { return Pool().GetShardAmount(type); }
    bool OwnsBaker() { return progress->HasUnlockedCharacter(*baker); }

    // Declared first, so it is constructed before the members below and destroyed after them.
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    Testing::FakeDataManager data;
    std::shared_ptr<Testing::FakeRewardGrants> grants = std::make_shared<Testing::FakeRewardGrants>();
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::shared_ptr<RepeaterData> courier = std::make_shared<RepeaterData>();
    std::shared_ptr<ShardData> bakerShards = std::make_shared<ShardData>();
    std::shared_ptr<ShardData> generic = std::make_shared<ShardData>();
    std::shared_ptr<ShardData> trunk = std::make_shared<ShardData>();
    // With two shards per card, an odd leftover shows the rounding: 3 shards give 2 cards, where
    // rounding down would give 1.
    int32_t shardsPerCard = 2;
    UserDataContent content = UserDataContent::Permanent;
    // Null unless a test creates the service. The pointer does not own it: the test destroys the
    // node and then sets this back to null, so the services never hand out a destroyed component.
    SequenceService* sequences = nullptr;
    Testing::FakeScreenManager screens;
};

// --- the data ------------------------------------------------------------------------

TEST_F(ShardUnlockTest, TheKindDecidesRarityNamesAndCardAwards) {
    // The display name differs from the data name "The Baker", so the expected "Baker Bell Shards"
    // proves which of the two is used.
    baker->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Baker Bell"));
    ShardData::SetShardsLabelSource([] { return std::string("Shards"); });
    EXPECT_EQ(bakerShards->GetRarity(), ItemRarity::Common);
    // Changing the target after the first read shows that the rarity is looked up on each call and
    // not stored in the shard data.
    baker->_rarity = ItemRarity::Legendary;
    EXPECT_EQ(bakerShards->GetRarity(), ItemRarity::Legendary) << "the unlocked item's rarity";
    EXPECT_EQ(generic->GetRarity(), ItemRarity::Epic);
    EXPECT_EQ(trunk->GetRarity(), ItemRarity::Common);
    EXPECT_EQ(bakerShards->GetDisplayName(), "Baker Bell Shards");
    EXPECT_EQ(generic->GetDisplayName(), "Shards");
    EXPECT_EQ(generic->GetItemDisplayName(), "Generic");
    EXPECT_EQ(trunk->GetItemDisplayName(), "TrunkOpening");
    EXPECT_EQ(bakerShards->GetLegacyCardType(), "baker_shard");
    EXPECT_TRUE(bakerShards->IsShardForUnlock(*baker));
    EXPECT_FALSE(generic->IsShardForUnlock(*baker));
    // Shard data can be awarded but is not itself something to unlock or upgrade, so these two
    // queries throw instead of returning a misleading default.
    EXPECT_THROW(bakerShards->IsUnlocked(), Engine::NotImplementedException);
    EXPECT_THROW(bakerShards->GetAssociatedUpgradeableType(), Engine::NotImplementedException);

    EXPECT_TRUE(bakerShards->CanAwardCard());
    player.Unlock(*baker);
    EXPECT_FALSE(bakerShards->CanAwardCard()) << "no unlock shards of an owned item";
    EXPECT_TRUE(generic->CanAwardCard());
    // The label source is static and the fixture's TearDown does not reset it. Left set, it would
    // carry over into later tests.
    ShardData::SetShardsLabelSource(nullptr);
}

TEST_F(ShardUnlockTest, ShardDataReadsItsKindFromDesignData) {
    // The type is left empty on purpose and the asset name is set only after reading. The fallback
    // therefore has to be worked out when shardType() is called: "Assets/Shards/MillShard.asset"
    // loses its folder and extension and becomes "MillShard".
    auto read = Engine::Fields::FromJson(
        "ShardData", Engine::ParseJson(R"({"_shardType": "", "_dataName": "Mill", "_rewardType": 3,
                         "_unlockData": {"unlockDataReference": {"_path": "Assets/Characters/Miller.asset"}}})"));
    // This is only a view of the object; read keeps it alive for the rest of the test.
    auto* shard = dynamic_cast<ShardData*>(read.get());
    ASSERT_NE(shard, nullptr);
    shard->name = "Assets/Shards/MillShard.asset";
    EXPECT_EQ(shard->rewardType(), ShardData::RewardType::Generic);
    EXPECT_EQ(shard->shardType(), "MillShard") << "an empty type is the asset's name";
    EXPECT_EQ(shard->GetDataName(), "Mill");
    // A path is enough for the reference to count as assigned. The fixture adds no miller, so this
    // does not depend on the target being found.
    EXPECT_TRUE(shard->unlockData().IsAssigned());
    EXPECT_EQ(ShardData().rewardType(), ShardData::RewardType::Unlock) << "a new asset unlocks";
}

// --- costs and who may unlock ---------------------------------------------------------

TEST_F(ShardUnlockTest, UnlockCostsComeFromTheRarityOrTheRepeatersOwnCost) {
    EXPECT_EQ(ShardUtilities::GetRequiredShards(*bakerShards, nullptr), 10);
    baker->_rarity = ItemRarity::Rare;
    EXPECT_EQ(ShardUtilities::GetRequiredShards(*bakerShards, nullptr), 20);
    // The repeater's own 15 is used, not the 30 from the configuration. Generic shards have no
    // target, so without a repeater there is no cost to name and the call throws, as it does for
    // trunk shards.
    EXPECT_EQ(ShardUtilities::GetRequiredShards(*generic, courier.get()), 15);
    EXPECT_THROW(ShardUtilities::GetRequiredShards(*generic, nullptr), Engine::NotImplementedException);
    EXPECT_THROW(ShardUtilities::GetRequiredShards(*trunk, nullptr), Engine::NotImplementedException);

    // A rarity without a cost row is a data error: nothing can afford it, so
    // it is never unlocked for free.
    baker->_rarity = ItemRarity::Costume;
    // 500 shards would cover each configured cost, so the refusal below can only come from the
    // missing row. Its cost reads as 2147483647.
    Give("baker_shard", 500);
    EXPECT_EQ(ShardUtilities::GetRequiredShards(*bakerShards, nullptr), std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(ShardUtilities::CanAwardUnlock(bakerShards.get(), UserDataContent::Permanent, nullptr));
}

TEST_F(ShardUnlockTest, WhoMayBeUnlockedNow) {
    // Each row gives the amounts held, who is owned already and who may be unlocked. The costs are
    // 10 for the baker and 15 for the courier, so 9 and 14 are the last amounts refused, and 10
    // and 15 the first accepted.
    struct Case {
        const char* what;
        int32_t bakerHeld, genericHeld;
        bool bakerOwned, courierOwned;
        bool bakerMay, courierMay;
    };
    const Case cases[] = {
        {"nothing held", 0, 0, false, false, false, false},
        {"one short", 9, 14, false, false, false, false},
        {"exactly the cost", 10, 15, false, false, true, true},
        {"more than the cost", 13, 40, false, false, true, true},
        {"already owned", 13, 40, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ownership from one row must not reach the next, so each row gets a new record, placed in
        // both spots that hold one.
        auto fresh = std::make_shared<UserProgressData>();
        progress = fresh;
        user->userData()->currentUserDataProgress = fresh;
        // Give adds to what is held. Without the reset, the third row would start from the 9 of
        // the second and hold 19 instead of exactly 10.
        Pool().Reset();
        Give("baker_shard", c.bakerHeld);
        Give(ShardData::GENERIC_SHARD_TYPE, c.genericHeld);
        // Only the progress record is changed here, not player, so the refusal of an owned item
        // comes from progress.
        if (c.bakerOwned)
            progress->AddCharacter(std::make_shared<Character>(baker), false, "test", "");
        if (c.courierOwned)
            progress->AddRepeater(std::make_shared<Repeater>(courier), false, "test", "");
        EXPECT_EQ(ShardUtilities::CanAwardUnlock(bakerShards.get(), UserDataContent::Permanent, nullptr),
                  c.bakerMay);
        EXPECT_EQ(ShardUtilities::CanAwardUnlock(generic.get(), UserDataContent::Permanent, courier),
                  c.courierMay);
        EXPECT_FALSE(ShardUtilities::CanAwardUnlock(generic.get(), UserDataContent::Permanent, nullptr))
            << "a generic unlock needs its repeater";
        EXPECT_FALSE(ShardUtilities::CanAwardUnlock(trunk.get(), UserDataContent::Permanent, nullptr));
        EXPECT_FALSE(ShardUtilities::CanAwardUnlock(nullptr, UserDataContent::Permanent, nullptr));
    }
}

// Needs no fixture, as both numbers are passed in. 25 shards at 10 per card give 3 cards. Zero or
// negative shards give none, and a rate of zero or less counts as one shard per card, so 7 stay 7.
// The last row halves the largest int32: adding perCard - 1 in 32 bits before dividing would
// overflow.
TEST(ShardCardCount, LeftoversBecomeTheCeilingOfShardsPerCard) {
    struct Case {
        int32_t shards, perCard, cards;
    };
    for (const Case& c : {Case{3, 2, 2}, Case{4, 2, 2}, Case{1, 10, 1}, Case{25, 10, 3}, Case{0, 10, 0},
                          Case{-4, 10, 0}, Case{7, 0, 7}, Case{7, -3, 7},
                          Case{std::numeric_limits<int32_t>::max(), 1, std::numeric_limits<int32_t>::max()},
                          Case{std::numeric_limits<int32_t>::max(), 2, 1073741824}})
        EXPECT_EQ(ShardUtilities::CardsForShards(c.shards, c.perCard), c.cards)
            << c.shards << "/" << c.perCard;
}

// --- the unlock ------------------------------------------------------------------------

TEST_F(ShardUnlockTest, AnUnlockTakesTheCostAndTurnsTheRestIntoCards) {
    FakeReveals reveals;
    // A real sequence service is needed here because the test checks its delay flag both during
    // the reveal and after it.
    sequences = Engine::Node::Create("Sequences")->AddComponent<SequenceService>();
    Give("baker_shard", 13);
    int completions = 0;
    ShardUtilities::AwardUnlock(bakerShards, UserDataContent::Permanent, nullptr, [&] { ++completions; });

    EXPECT_TRUE(OwnsBaker());
    EXPECT_EQ(Held("baker_shard"), 0) << "10 for the unlock, the 3 left converted";
    EXPECT_EQ(progress->cards()->GetCardAmount("baker"), 2) << "ceil(3 / 2)";
    ASSERT_EQ(reveals.revealed.size(), 1u);
    EXPECT_EQ(reveals.revealed[0], baker);
    ASSERT_TRUE(reveals.conversions[0].has_value());
    const ConversionResult& result = *reveals.conversions[0];
    EXPECT_EQ(result.convertFromAmount, 3);
    // Both sides are compared as IProgressData pointers, so the check is about identity: the
    // result must refer to these very objects, not to equal copies.
    EXPECT_EQ(result.convertFromObject.progressData().get(), static_cast<IProgressData*>(bakerShards.get()));
    EXPECT_EQ(result.convertToAmount, 2);
    EXPECT_EQ(result.convertToObject.progressData().get(), static_cast<IProgressData*>(baker.get()));
    EXPECT_TRUE(reveals.delayedWhileRevealed[0]) << "the reveal plays at once, not queued";
    EXPECT_FALSE(sequences->delaySequence) << "and the queue is released afterwards";
    EXPECT_EQ(completions, 1);
    // The fixture does not own this node. It is destroyed before TearDown, and the pointer is
    // cleared so that the services' reader returns null afterwards.
    Engine::Node::Destroy(sequences->node());
    sequences = nullptr;
}

TEST_F(ShardUnlockTest, AGenericUnlockTakesTheRepeatersCostAndConvertsNothing) {
    FakeReveals reveals;
    // 20 held less the courier's 15 leaves 5, which stay in the pool as generic shards. The reveal
    // is therefore given no conversion.
    Give(ShardData::GENERIC_SHARD_TYPE, 20);
    int completions = 0;
    ShardUtilities::AwardUnlock(generic, UserDataContent::Permanent, courier, [&] { ++completions; });
    EXPECT_TRUE(progress->HasUnlockedRepeater(*courier));
    EXPECT_EQ(Held(ShardData::GENERIC_SHARD_TYPE), 5);
    ASSERT_EQ(reveals.conversions.size(), 1u);
    EXPECT_FALSE(reveals.conversions[0].has_value());
    EXPECT_EQ(completions, 1);
}

// The completion must run on a refusal too, or a caller waiting for it would hang. The three
// refusals are 9 shards against a cost of 10, a kind that unlocks nothing, and a null shard. None
// of them may take shards or start a reveal.
TEST_F(ShardUnlockTest, AnUnlockThatMayNotBeGrantedOnlyCompletes) {
    FakeReveals reveals;
    Give("baker_shard", 9);
    int completions = 0;
    for (const auto& shard : {bakerShards, trunk, std::shared_ptr<ShardData>()})
        ShardUtilities::AwardUnlock(shard, UserDataContent::Permanent, nullptr, [&] { ++completions; });
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(OwnsBaker());
    EXPECT_EQ(Held("baker_shard"), 9);
    EXPECT_TRUE(reveals.revealed.empty());
}

// The reveal and the tutorial each get their own callback and may report in either order. The
// caller's completion waits for both, and repeated reports must neither stand in for the missing
// one nor run it again.
TEST_F(ShardUnlockTest, TheCompletionRunsOnceAfterBothTheRevealAndTheTutorial) {
    struct Case {
        const char* what;
        bool revealFirst;
    };
    for (const Case& c : {Case{"reveal, then tutorial", true}, Case{"tutorial, then reveal", false}}) {
        SCOPED_TRACE(c.what);
        // The first case leaves the baker owned, which would block the second unlock, so each case
        // needs a new record. The pool needs no reset, as the 10 shards given are exactly the
        // cost.
        auto fresh = std::make_shared<UserProgressData>();
        progress = fresh;
        user->userData()->currentUserDataProgress = fresh;
        // Both fakes live inside the loop, so their held lists start empty and index 0 is this
        // case's callback.
        FakeReveals reveals;
        reveals.hold = true;
        DueTutorial tutorial;
        Give("baker_shard", 10);
        int completions = 0;
        ShardUtilities::AwardUnlock(bakerShards, UserDataContent::Permanent, nullptr, [&] { ++completions; });
        ASSERT_EQ(reveals.held.size(), 1u);
        ASSERT_EQ(tutorial.held.size(), 1u);
        // These are references into the held vectors. They stay valid because no further reveal or
        // tutorial starts in this case, so nothing is pushed.
        std::function<void()>& first = c.revealFirst ? reveals.held[0] : tutorial.held[0];
        std::function<void()>& second = c.revealFirst ? tutorial.held[0] : reveals.held[0];
        first();
        first();  // a reporter that reports twice counts once
        EXPECT_EQ(completions, 0);
        second();
        EXPECT_EQ(completions, 1);
        // The same holds for the second reporter: a late repeat after the completion must not run
        // it again.
        second();
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(ShardUnlockTest, ACompletionThatDropsTheShardDataStillEndsCleanly) {
    FakeReveals reveals;
    Give("baker_shard", 12);
    // A separate shard data object of the baker's type that is not in the data manager's list, so
    // no list keeps it alive.
    std::shared_ptr<ShardData> last = std::make_shared<ShardData>();
    last->name = "Shards/Last.asset";
    last->_shardType = "baker_shard";
    last->SetUnlockTarget(baker);
    // The caller's only hold on the shard data goes inside the completion.
    std::shared_ptr<ShardData>* holder = &last;
    int completions = 0;
    // The reveal reports at once and no tutorial is due, so the completion runs while AwardUnlock
    // is still on the stack. It resets the very pointer passed in, so AwardUnlock must not depend
    // on the caller's pointer once the completion has run.
    ShardUtilities::AwardUnlock(last, UserDataContent::Permanent, nullptr, [&] {
        holder->reset();
        ++completions;
    });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(last, nullptr);
    EXPECT_TRUE(OwnsBaker());
}

// From 2147483647 shards the unlock takes 10, leaving 2147483637, and at two per card these become
// 1073741819 cards. A 32-bit step that wrapped would show up as a negative or far smaller number.
TEST_F(ShardUnlockTest, HoldingsAtTheTopOfTheirRangeUnlockAndConvertWithoutWrapping) {
    FakeReveals reveals;
    const int32_t top = std::numeric_limits<int32_t>::max();
    Give("baker_shard", top);
    Give("baker_shard", 5);  // saturates
    ASSERT_EQ(Held("baker_shard"), top);
    // The completion may be null: the unlock still runs to its end.
    ShardUtilities::AwardUnlock(bakerShards, UserDataContent::Permanent, nullptr, nullptr);
    EXPECT_TRUE(OwnsBaker());
    EXPECT_EQ(Held("baker_shard"), 0);
    ASSERT_EQ(reveals.conversions.size(), 1u);
    ASSERT_TRUE(reveals.conversions[0].has_value());
    EXPECT_EQ(reveals.conversions[0]->convertFromAmount, top - 10);
    EXPECT_EQ(reveals.conversions[0]->convertToAmount, ShardUtilities::CardsForShards(top - 10, 2));
    // The expected count is worked out here in 64 bits and not through CardsForShards, so it also
    // checks the line above, which uses that function itself.
    EXPECT_EQ(progress->cards()->GetCardAmount("baker"), (int64_t(top) - 10 + 1) / 2);
}

// --- leftovers at start-up -------------------------------------------------------------

TEST_F(ShardUnlockTest, OnlyShardsOfOwnedItemsNeedConversion) {
    // The pool holds one type of each kind, so an empty result means that each was judged and left
    // out, not that nothing was there.
    Give("baker_shard", 5);
    Give(ShardData::GENERIC_SHARD_TYPE, 5);
    Give("trunk", 5);
    EXPECT_TRUE(ShardUtilities::GetShardsRequiringConversion().empty()) << "the baker is not owned yet";
    EXPECT_FALSE(ShardUtilities::ConvertRemainingShardsToCards(bakerShards).has_value());
    EXPECT_EQ(Held("baker_shard"), 5) << "without the owned character nothing is taken";

    // Both records of ownership are set, the progress record and the player service, so the baker
    // counts as owned whichever one is asked.
    progress->AddCharacter(std::make_shared<Character>(baker), false, "test", "");
    player.Unlock(*baker);
    const auto pending = ShardUtilities::GetShardsRequiringConversion();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0], bakerShards);
    // 5 shards at two per card round up to 3 cards, and all 5 are taken. The pool is then empty,
    // so a second pass finds nothing to convert.
    const auto result = ShardUtilities::ConvertRemainingShardsToCards(pending[0]);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->convertFromAmount, 5);
    EXPECT_EQ(result->convertToAmount, 3);
    EXPECT_EQ(Held("baker_shard"), 0);
    EXPECT_TRUE(ShardUtilities::GetShardsRequiringConversion().empty()) << "once each";
    // Generic shards belong to no single item that could receive the cards, so they are left alone
    // although the baker is owned.
    EXPECT_FALSE(ShardUtilities::ConvertRemainingShardsToCards(generic).has_value());
    EXPECT_EQ(Held(ShardData::GENERIC_SHARD_TYPE), 5);
}

// The leftover cards are granted through the reward grants, once, with the
// unlock's analytics texts; a refused grant takes no shards.
TEST_F(ShardUnlockTest, LeftoverCardsAreGrantedThroughTheRewardGrants) {
    progress->AddCharacter(std::make_shared<Character>(baker), false, "test", "");
    player.Unlock(*baker);
    Give("baker_shard", 5);
    // Cards and shards must change together. If the grant fails, the shards have to stay, or the
    // player would lose them for nothing.
    grants->refuse = true;
    EXPECT_FALSE(ShardUtilities::ConvertRemainingShardsToCards(bakerShards).has_value());
    EXPECT_EQ(Held("baker_shard"), 5) << "the cards were refused: the shards stay";
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "the cards were refused"));

    grants->refuse = false;
    // Cleared so that the count of one below covers only the second, accepted attempt.
    grants->cardGrants.clear();
    ASSERT_TRUE(ShardUtilities::ConvertRemainingShardsToCards(bakerShards).has_value());
    ASSERT_EQ(grants->cardGrants.size(), 1u);
    const Testing::FakeRewardGrants::ItemGrant& grant = grants->cardGrants[0];
    EXPECT_EQ(grant.id, "baker");
    EXPECT_EQ(grant.count, 3);
    EXPECT_TRUE(grant.analytics.send);
    EXPECT_EQ(grant.analytics.source, "Unlock");
    EXPECT_EQ(grant.analytics.subSource, "baker_shard");
    EXPECT_EQ(grant.content, UserDataContent::None) << "the current content's cards";
    // The fixture's bookCards already adds the cards to the record. If the conversion added them
    // as well, this would read 6.
    EXPECT_EQ(progress->cards()->GetCardAmount("baker"), 3) << "booked once";

    ShardUtilities::services().grants = nullptr;
    // The earlier 5 shards were spent by the accepted conversion, so the pool holds exactly these
    // 4.
    Give("baker_shard", 4);
    EXPECT_FALSE(ShardUtilities::ConvertRemainingShardsToCards(bakerShards).has_value());
    EXPECT_EQ(Held("baker_shard"), 4) << "no grants: no cards and the shards stay";
}

// Looking up an unknown type must give zero or null and not throw. A type whose amount has dropped
// back to zero no longer counts as held: trunk goes from 1 to 0, so only the baker's shards are
// counted.
TEST_F(ShardUnlockTest, HoldingsOfUnknownTypesReadAsNone) {
    EXPECT_EQ(ShardUtilities::GetShardAmount("nobody"), 0);
    EXPECT_EQ(ShardUtilities::GetShard("nobody"), nullptr);
    EXPECT_EQ(ShardUtilities::GetShardData("nobody"), nullptr);
    Give("baker_shard", 2);
    Give("trunk", 1);
    Pool().RemoveShards("trunk", 1, {});
    EXPECT_EQ(ShardUtilities::NonZeroDistinctCount(), 1);
    EXPECT_EQ(ShardUtilities::GetShardData("baker_shard"), bakerShards);
}

// --- the offer when shards arrive ----------------------------------------------------

class ShardOfferTest : public ShardUnlockTest {
protected:
    // The base SetUp runs first, as the steps here use its data, user and services. The sequence
    // service exists before the controller, so offers have a queue from the first shard on.
    void SetUp() override {
        ShardUnlockTest::SetUp();
        RegisterScreenTypes();
        RegisterCharacterScreenTypes();
        UILocalizationSettings::RegisterTypes();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        Engine::Fields::Overwrite(
            data.texts, Engine::ParseJson(R"({"_unlockReadyDialogTitle": {"_text": "Ready to unlock!"},
                                                       "_unlockReadyButton": {"_text": "Unlock"}})"));
        sequences = Engine::Node::Create("Sequences")->AddComponent<SequenceService>();
        sequences->Initialize();
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
        controller = std::make_unique<ShardController>(user->userData());
        // The reporter is static, so it is set for each test and cleared in TearDown. Each report
        // is stored as "action:source", which lets a test compare the whole list at once.
        UnlockReadyDialog::actionReporter() = [this](const std::string& action, const std::string& source) {
            actions.push_back(action + ":" + source);
        };
    }
    // The reporter and the controller go first, as they refer to the fixture and its records. The
    // pointer is cleared before the extra frame, so whatever still runs in that frame finds no
    // sequence service, while the base services are still in place.
    void TearDown() override {
        UnlockReadyDialog::actionReporter() = nullptr;
        controller.reset();
        Engine::Node::Destroy(canvas);
        Engine::Node::Destroy(sequences->node());
        sequences = nullptr;
        driver.Step();
        ShardUnlockTest::TearDown();
    }

    // Builds the dialog from the shipped asset, so the test also fails if the blueprint no longer
    // loads or lacks the dialog component. The node hangs under canvas and is destroyed with it.
    // The result is null on failure, so callers must check it.
    UnlockReadyDialog* Instantiate() {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Dialogs/UnlockReadyDialog.asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        return root != nullptr ? root->GetComponent<UnlockReadyDialog>() : nullptr;
    }
    // Opens the one pending request with the shipped dialog.
    UnlockReadyDialog* OpenRequested() {
        // A fatal assertion can't be used in a function that returns a value, so the check is
        // followed by an early return and the caller asserts on the null.
        EXPECT_EQ(screens.requests.size(), 1u);
        if (screens.requests.size() != 1)
            return nullptr;
        // The request is copied before the list is cleared, as a reference into the list would
        // dangle when onReady is called below. Clearing lets a later call count new requests from
        // zero.
        Testing::FakeScreenManager::Request request = screens.requests[0];
        screens.requests.clear();
        EXPECT_EQ(request.lookupKey, "UnlockReadyDialog");
        EXPECT_TRUE(request.showOverlay);
        EXPECT_FALSE(request.fullScreen);
        UnlockReadyDialog* dialog = Instantiate();
        // Stands in for the screen manager, which would hand the finished dialog to the requester.
        // This call connects the dialog to the offer.
        if (dialog != nullptr)
            request.onReady(dialog);
        return dialog;
    }

    Engine::Node* canvas = nullptr;
    std::unique_ptr<ShardController> controller;
    std::vector<std::string> actions;
};

TEST_F(ShardOfferTest, OneOfferOnTheAdditionThatCrossesTheCost) {
    // The offers column is a running total, not the number added by that step. The baker's shards
    // go 4, 9, 10 and 16: only the step to 10 crosses the cost. Generic, trunk and unknown shards
    // queue nothing, however many arrive.
    struct Step {
        const char* type;
        int32_t amount;
        int32_t offers;
    };
    const Step steps[] = {
        {"baker_shard", 4, 0}, {"baker_shard", 5, 0}, {"baker_shard", 1, 1}, {"baker_shard", 6, 1},
        {"Generic", 100, 1},   {"trunk", 100, 1},     {"nobody", 100, 1},
    };
    for (const Step& s : steps) {
        Give(s.type, s.amount);
        EXPECT_EQ(controller->offersQueued(), s.offers) << s.type << " +" << s.amount;
    }
}

// The first addition goes from 0 past 10 and queues the offer. The second starts above the cost
// and leaves the amount at its limit. A sum that wrapped could seem to cross the cost again.
TEST_F(ShardOfferTest, AnAdditionThatSaturatesQueuesNoSecondOffer) {
    Give("baker_shard", std::numeric_limits<int32_t>::max());
    Give("baker_shard", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(controller->offersQueued(), 1);
}

TEST_F(ShardOfferTest, TheOfferWaitsForThePermanentGameAndUnlocksFromTheDialog) {
    FakeReveals reveals;
    // The offer is queued during the event and must neither show nor be lost. Once the content is
    // permanent again, it opens within two frames without new shards arriving.
    content = UserDataContent::TimeLimitedEvent;
    Give("baker_shard", 12);
    driver.Step(5);
    EXPECT_TRUE(screens.requests.empty()) << "not during an event";
    content = UserDataContent::Permanent;
    driver.Step(2);
    UnlockReadyDialog* dialog = OpenRequested();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Engine::Ref<Engine::Node>(dialog->_repeaterInfoContainer.Get()).Get()->activeSelf(), false)
        << "no repeater row for a character";
    ASSERT_NE(dialog->unlockButton(), nullptr);
    // The click runs the whole unlock, because the fake reveal reports at once. Of the 12 shards
    // 10 pay for the baker and 2 are converted, which leaves none.
    dialog->unlockButton()->onClick.Invoke();
    EXPECT_TRUE(OwnsBaker());
    EXPECT_EQ(Held("baker_shard"), 0);
    EXPECT_EQ(actions, std::vector<std::string>{"CollectorUnlockReady:Characters/Baker.asset"});
    EXPECT_FALSE(sequences->isSequenceActive()) << "the reveal's end ended the sequence";
}

TEST_F(ShardOfferTest, ClosingTheOfferStartsTheNextSequenceAtOnce) {
    Give("baker_shard", 10);
    int next = 0;
    // Queued behind the offer, so it can start only once the offer has ended. It calls end itself,
    // or it would block the queue in turn.
    sequences->QueueSequence([&](std::function<void()> end) {
        ++next;
        end();
    });
    driver.Step(2);
    UnlockReadyDialog* dialog = OpenRequested();
    ASSERT_NE(dialog, nullptr);
    // Closing declines the offer: no shards are taken and the baker stays locked. Only the closing
    // is reported.
    dialog->HandleClosedClicked();
    driver.Step(2);
    EXPECT_EQ(next, 1) << "no wait for the time-out";
    EXPECT_FALSE(OwnsBaker());
    EXPECT_EQ(Held("baker_shard"), 10);
    EXPECT_EQ(actions, std::vector<std::string>{"CollectorUnlockReadyClosed:Characters/Baker.asset"});
}

TEST_F(ShardOfferTest, AnOfferThatCanNoLongerBeGrantedEndsAtOnce) {
    Give("baker_shard", 10);
    // The baker becomes owned after the offer was queued but before its turn. The right to unlock
    // must therefore be checked again when the sequence starts, and the sequence must end itself,
    // as no dialog will.
    progress->AddCharacter(std::make_shared<Character>(baker), false, "test", "");
    driver.Step(2);
    EXPECT_TRUE(screens.requests.empty());
    EXPECT_FALSE(sequences->isSequenceActive());
}

TEST_F(ShardOfferTest, AnUnlockButtonNobodyListensToDoesNothing) {
    UnlockReadyDialog* dialog = Instantiate();
    ASSERT_NE(dialog, nullptr);
    Give("baker_shard", 3);
    // The dialog is set up directly, with a null repeater and no one listening to its button. A
    // click must then neither report an action nor close the dialog.
    dialog->Setup(ShardUtilities::GetShard("baker_shard"), nullptr);
    dialog->unlockButton()->onClick.Invoke();
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(dialog->isClosed());
}

TEST_F(ShardOfferTest, ARepeatersOfferShowsItsTypeRow) {
    UnlockReadyDialog* dialog = Instantiate();
    ASSERT_NE(dialog, nullptr);
    // A repeater's offer passes no shard, so the dialog must take everything it shows from the
    // repeater alone.
    dialog->Setup(nullptr, courier);
    ASSERT_NE(dialog->_repeaterInfoContainer.Get(), nullptr);
    EXPECT_TRUE(dialog->_repeaterInfoContainer.Get()->activeSelf());
    EXPECT_EQ(dialog->repeaterName(), "Characters/Courier.asset");
}

}  // namespace

}  // namespace shard_unlock_test
