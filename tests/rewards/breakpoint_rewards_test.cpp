// The breakpoint reward badges: each kind waits, flies to its HUD target,
// glows and sounds once just before it lands, and on landing its sequence
// leaves the loot queue (a currency's offset clears); a hidden badge flies
// once shown; a badge destroyed or interrupted on the way ends its sequence
// once, also when a HUD hook destroys it; amounts that are no numbers or out
// of range show bounded texts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "data/records/IProgressData.h"
#include "economy/ports/ILootSequenceOwner.h"
#include "economy/records/ShardData.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/loot/GameLootService.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/loot/LootPresentation.h"
#include "rewards/loot/LootTypes.h"
#include "rewards/ports/ILootTarget.h"
#include "rewards/presenters/BreakpointRewards.h"
#include "rewards/presenters/RewardEffects.h"
#include "rewards/records/LootConfigurationSettings.h"
#include "support/DrawnItems.h"
#include "support/FakeUserDataService.h"

namespace breakpoint_rewards_test {

namespace {

// Infinity and NaN stand for broken amounts, curve times and canvas sizes in the tests below. The
// expected results are a bounded text, a curve end point or a shift of 0, or that no effect is
// shown.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Glow = BreakpointRewardHud::Glow;
using Sound = BreakpointRewardHud::Sound;

// Stands in for a card's progress data. The badge tests vary only the upgradeable type, while the
// rarity is the same for each card.
class Progress final : public IProgressData {
public:
    explicit Progress(UpgradeableType type) : type(type) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return type; }
    ItemRarity GetRarity() const override { return ItemRarity::Rare; }
    UpgradeableType type;
};

// A crate item whose kind, amount and progress are set by the test. It keeps the progress as a raw
// pointer, so the Progress object must outlive the item. The amount may be fractional, as 3.9 and
// 12.7 are in the first test.
class Item final : public CrateItemDataBase {
public:
    Item(CrateContentType type, double quantity, const IProgressData* progress = nullptr)
        : type_(type), progress_(progress), quantity_(quantity) {}
    double GetRewardItemQuantity() override { return quantity_; }
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return type_; }
    const IProgressData* GetProgressData() const override { return progress_; }
    // Liquors and ZoltCoins map to a currency and the rest give None. That includes Cash, so the
    // cash rows of the reward effect test carry their kind in the content type alone.
    UserDataCurrency GetCurrencyType() const override {
        return type_ == CrateContentType::Liquors     ? UserDataCurrency::Liquor
               : type_ == CrateContentType::ZoltCoins ? UserDataCurrency::ZoltCoins
                                                      : UserDataCurrency::None;
    }
    // Counts calls and pays nothing into the fake player, so a balance that a test sees rise
    // cannot have come from here.
    void RewardPlayer(double, const std::string&, const std::string&, const std::string&, const std::string&,
                      int32_t, UserDataContent) override {
        ++given;
    }
    int given = 0;

private:
    CrateContentType type_;
    const IProgressData* progress_;
    double quantity_;
};

// A panel that shows each sequence as the map does and hands it back at once.
class Panel final : public ILootSequenceOwner {
public:
    std::string GetSourceForTelvarEvent() override { return "breakpoint"; }
    std::string GetSubSourceForTelvarEvent() override { return {}; }
    std::string GetItemTypeForTelvarEvent() override { return {}; }
    std::string GetItemNameForTelvarCurrencyEvent() override { return {}; }
    std::string GetItemNameForTelvarCardEvent() override { return {}; }
    // The sequence is recorded before it is presented, so a test can inspect it even if presenting
    // fails. InvokeOnFinished runs while the badge is still waiting, yet the tests expect the
    // queue count to stay at 1: the panel being done does not end the sequence, only the badge's
    // landing or loss does.
    void PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) override {
        played.push_back(std::dynamic_pointer_cast<LootSequence>(sequence));
        EXPECT_TRUE(PresentLootSequence(sequence, {100, 100, 0}, rewardParent));
        sequence->InvokeOnFinished();
    }
    Engine::Node* GetLootRewardParent() override { return rewardParent; }
    void InterruptBreakpointSequence() override {}
    // Not owned. BuildScene points it at the new panel node after each rebuild, because the old
    // node goes down with its screen.
    Engine::Node* rewardParent = nullptr;
    std::vector<std::shared_ptr<LootSequence>> played;
};

// Makes a 40 by 40 rect at the given position. The fixture gives each target a spot of its own, so
// a flight aimed at the wrong one shows up when the centres are compared.
Engine::RectTransform* Place(const char* name, Engine::Node* parent, Engine::Vector2 at) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({40, 40});
    Engine::GetTransform(node)->SetPosition({at.x, at.y, 0});
    return rect;
}

// Joins a real GameLootService to a fake player, a small scene and a recording HUD. Time moves
// only when a test steps the driver, so waits and flights are measured in engine seconds and not
// in real ones.
class BreakpointRewardsTest : public ::testing::Test {
public:
    void SetUp() override {
        BuildScene();
        MakeHud();
        // The one fake player fills all four ports, so what the service pays out can be read back
        // from the same object.
        service.ports = [this] { return LootPorts{&player, &player, &player, &player}; };
        // MakeHud must have run by now, since hud is null until then.
        service.presenters = hud;
        // Base for the times in glowAt, which are stored relative to the start of the test.
        started = Engine::Time::time();
    }

    // The screen, its effects container and HUD, and the panel (again after a
    // case took them down).
    void BuildScene() {
        // Asks the Ref and not the raw screen pointer. On the first call it is empty and the block
        // is skipped. On later calls the old screen is destroyed with all that hangs under it, and
        // one step lets the removal take effect before new nodes are made.
        if (Engine::Node* old = screenRef.Get()) {
            Engine::Node::Destroy(old);
            driver.Step();
        }
        screen = Engine::Node::Create("Screen");
        screenRef = screen;
        screen->AddComponent<Engine::RectTransform>()->SetSizeDelta({1000, 1000});
        effects = Engine::Node::Create("Effects", screen);
        effects->AddComponent<Engine::RectTransform>()->Stretch();
        hudNode = Engine::Node::Create("Hud", screen);
        hudNode->AddComponent<Engine::RectTransform>()->Stretch();
        business = Place("BusinessButton", hudNode, {100, 900});
        characters = Place("CharacterButton", hudNode, {500, 900});
        store = Place("StoreButton", hudNode, {900, 900});
        liquor = Place("LiquorIcon", hudNode, {300, 50});
        zolt = Place("ZoltIcon", hudNode, {700, 50});
        panelNode = Engine::Node::Create("Panel", screen);
        panelNode->AddComponent<Engine::RectTransform>();
        panel.rewardParent = panelNode;
    }

    // The hooks capture the fixture and read its node fields when they are called. BuildScene can
    // therefore replace the scene without the HUD being made again, as long as those fields point
    // at live nodes.
    void MakeHud() {
        auto made = std::make_shared<BreakpointRewardHud>();
        made->effectsContainer = [this] { return effects; };
        made->hudNode = [this] { return hudNode; };
        // Every type except Business gets the character button, even a value outside the known
        // kinds. The card of unknown kind that lands in place further down therefore does not do
        // so because this hook returned null.
        made->cardTarget = [this](UpgradeableType type) -> Engine::RectTransform* {
            return type == UpgradeableType::Business ? business : characters;
        };
        // Generic shards share the character button with unlock shards. They have somewhere to
        // fly, and the first test expects them to land without a glow.
        made->shardTarget = [this](ShardData::RewardType type) -> Engine::RectTransform* {
            return type == ShardData::RewardType::TrunkOpening ? store : characters;
        };
        made->currencyTarget = [this](UserDataCurrency currency) -> Engine::RectTransform* {
            return currency == UserDataCurrency::ZoltCoins ? zolt : liquor;
        };
        // The glow is recorded before onGlow runs, so it still counts when that hook destroys the
        // badge. Each call adds one entry to glows and one to glowAt, which keeps the two lists in
        // step.
        made->glow = [this](Glow glow) {
            glows.push_back(glow);
            glowAt.push_back(Engine::Time::time() - started);
            if (onGlow)
                onGlow();
        };
        // Records first and calls the hook after, as glow does, so a hook that interrupts the
        // sequences cannot lose the entry.
        made->play = [this](Sound sound) {
            sounds.push_back(sound);
            if (onSound)
                onSound();
        };
        hud = made;
    }

    // The badge the panel's latest sequence shows (under the panel or the HUD).
    BreakpointRewardBase* Badge() const {
        // Looks at direct children only and returns the first badge in the order panel, effects,
        // HUD. A badge already marked for destruction is skipped, because its node can still be
        // listed. All three parents must be alive, so after a case has destroyed one of them, call
        // BuildScene before using this again.
        for (Engine::Node* parent : {panelNode, effects, hudNode})
            for (Engine::Node* child : parent->children())
                if (auto* badge = child->GetComponent<BreakpointRewardBase>())
                    if (!child->IsDestroyRequested())
                        return badge;
        return nullptr;
    }
    // Seconds until the queue's count reaches 0 (or the limit).
    double SecondsUntilEmpty(double limit = 6) {
        // Steps frame by frame and returns the engine time that passed, which can overshoot by up
        // to a frame. Reaching the limit is not reported as a failure: the result is then at least
        // the limit, so callers have to check the returned time or the count.
        const double from = Engine::Time::time();
        while (service.GetBreakpointSequenceCount() > 0 && Engine::Time::time() - from < limit)
            driver.Step();
        return Engine::Time::time() - from;
    }

    Engine::Testing::FrameDriver driver;
    // Declared before the service, so it is destroyed after it. The service's ports hand out
    // pointers to this object.
    Testing::FakeUserDataService player;
    GameLootService service;
    Panel panel;
    std::shared_ptr<BreakpointRewardHud> hud;
    Engine::Ref<Engine::Node> screenRef;
    Engine::Node *screen = nullptr, *effects = nullptr, *hudNode = nullptr, *panelNode = nullptr;
    Engine::RectTransform *business = nullptr, *characters = nullptr, *store = nullptr, *liquor = nullptr,
                          *zolt = nullptr;
    std::vector<Glow> glows;
    std::vector<double> glowAt;
    std::vector<Sound> sounds;
    // Optional extra action inside the glow and sound hooks. Tests use it to destroy or interrupt
    // badges in the middle of a badge's own call.
    std::function<void()> onGlow, onSound;
    // Engine time at the end of SetUp.
    double started = 0;
};

TEST_F(BreakpointRewardsTest, EachKindWaitsFliesToItsTargetGlowsOnceAndLeavesTheQueueOnLanding) {
    // The items hold raw pointers to these, so they are declared before the table and outlive it.
    Progress character(UpgradeableType::Character), costume(UpgradeableType::Costume),
        businessCard(UpgradeableType::Business), repeater(UpgradeableType::Repeater);
    // Builds a shard item of the given type. The equations with 4 and 4 lead to the text x4 that
    // all three shard rows expect.
    const auto shard = [](ShardData::RewardType type) {
        auto data = std::make_shared<ShardData>();
        data->_rewardType = type;
        auto item = std::make_shared<GameShardCrateItem>(data);
        item->SetRewardQuantityEquations(4, 4);
        return item;
    };
    struct Case {
        const char* name;
        std::shared_ptr<CrateItemDataBase> item;
        // Name of the node that carries the badge, which tells the three badge kinds apart.
        const char* kind;
        // A pointer to a fixture member and not to a rect, so the target is looked up when it is
        // compared.
        Engine::RectTransform* BreakpointRewardsTest::*target;
        std::vector<Glow> glows;
        std::vector<Sound> sounds;
        std::string text;
    };
    // The fractional rows show that amounts are cut and not rounded: 3.9 cards read x3 and 12.7
    // liquor reads 12. Cards and shards carry the x, currencies do not.
    const std::vector<Case> cases{
        {"character cards",
         std::make_shared<Item>(CrateContentType::Card, 3.9, &character),
         "BreakpointCardReward",
         &BreakpointRewardsTest::characters,
         {Glow::CharacterButton},
         {Sound::CardHittingHud},
         "x3"},
        {"costume cards",
         std::make_shared<Item>(CrateContentType::Card, 2, &costume),
         "BreakpointCardReward",
         &BreakpointRewardsTest::characters,
         {Glow::CharacterButton},
         {Sound::CardHittingHud},
         "x2"},
        {"repeater cards",
         std::make_shared<Item>(CrateContentType::Card, 1, &repeater),
         "BreakpointCardReward",
         &BreakpointRewardsTest::characters,
         {Glow::CharacterButton},
         {Sound::CardHittingHud},
         "x1"},
        {"business cards",
         std::make_shared<Item>(CrateContentType::Card, 5, &businessCard),
         "BreakpointCardReward",
         &BreakpointRewardsTest::business,
         {Glow::BusinessButton},
         {Sound::CardHittingHud},
         "x5"},
        {"unlock shards",
         shard(ShardData::RewardType::Unlock),
         "BreakpointShardReward",
         &BreakpointRewardsTest::characters,
         {Glow::CharacterButton},
         {Sound::CardHittingHud},
         "x4"},
        {"trunk shards",
         shard(ShardData::RewardType::TrunkOpening),
         "BreakpointShardReward",
         &BreakpointRewardsTest::store,
         {Glow::StoreButton},
         {Sound::CardHittingHud},
         "x4"},
        {"generic shards glow nowhere",
         shard(ShardData::RewardType::Generic),
         "BreakpointShardReward",
         &BreakpointRewardsTest::characters,
         {},
         {Sound::CardHittingHud},
         "x4"},
        {"liquor",
         std::make_shared<Item>(CrateContentType::Liquors, 12.7),
         "BreakpointCurrencyReward",
         &BreakpointRewardsTest::liquor,
         {Glow::LiquorBar},
         {Sound::LiquorHittingWallet},
         "12"},
        {"premium currency",
         std::make_shared<Item>(CrateContentType::ZoltCoins, 30),
         "BreakpointCurrencyReward",
         &BreakpointRewardsTest::zolt,
         {Glow::ZoltCoinBar},
         {Sound::ZoltCoinsHittingWallet},
         "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glows.clear();
        glowAt.clear();
        sounds.clear();
        panel.played.clear();
        service.PlayLootSequence(&panel, Testing::Drawn({c.item}));
        // An assertion that stops the test, because the next line takes the last element of the
        // list.
        ASSERT_EQ(panel.played.size(), 1u);
        const std::shared_ptr<LootSequence> sequence = panel.played.back();
        BreakpointRewardBase* badge = Badge();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->node()->name(), c.kind);
        EXPECT_EQ(badge->node()->parent(), panelNode);
        ASSERT_NE(badge->_amountText.Get(), nullptr);
        EXPECT_EQ(badge->_amountText.Get()->text(), c.text);
        // Waiting: a second, then the flight; nothing glows before the last quarter second.
        const double from = Engine::Time::time();
        // At 0.9 seconds the wait of one second is not over. The further 0.2 brings the clock to
        // 1.1, when the badge must be flying.
        driver.Advance(0.9);
        EXPECT_EQ(badge->phase(), BreakpointRewardBase::Phase::Waiting);
        EXPECT_EQ(service.GetBreakpointSequenceCount(), 1);
        driver.Advance(0.2);
        ASSERT_EQ(badge->phase(), BreakpointRewardBase::Phase::Flying);
        // The badge leaves the panel for its flight, so from here on it no longer depends on the
        // panel node.
        EXPECT_NE(badge->node()->parent(), panelNode);
        const Engine::Vector2 target = (this->*c.target)->WorldBounds().center();
        EXPECT_FLOAT_EQ(badge->moveTowardsPosition().x, target.x);
        EXPECT_FLOAT_EQ(badge->moveTowardsPosition().y, target.y);
        EXPECT_TRUE(glows.empty());
        SecondsUntilEmpty();
        // The clock started before the wait, so the 2.0 is one second of waiting plus one of
        // flight. The tolerance leaves room for whole frames.
        EXPECT_NEAR(Engine::Time::time() - from, 2.0, 0.05);
        EXPECT_EQ(glows, c.glows);
        EXPECT_EQ(sounds, c.sounds);
        // Generic shards never glow, so there is no time to check for them.
        if (!glowAt.empty()) {
            // glowAt counts from the start of the test. Adding started and taking away from turns
            // it into seconds since this case began: landing at 2.0 less a quarter second gives
            // 1.75.
            EXPECT_NEAR(glowAt[0] + started - from, 1.75, 0.05);
        }
        EXPECT_EQ(sequence->currencyOffsetGroupId(), -1);
        // The sequence has left the queue by now, and one more frame lets the badge's node go too.
        // The extra second afterwards would reveal a late second glow.
        driver.Step();
        EXPECT_EQ(Badge(), nullptr);
        driver.Advance(1);
        EXPECT_EQ(glows.size(), c.glows.size()) << "glows once";
    }
}

TEST_F(BreakpointRewardsTest, ACurrencyBadgeHoldsTheOldBalanceUntilItLands) {
    // The fake's offsets track cash only: a cash-typed badge cannot exist, so
    // the liquor sequence's own offset group stands for the shown balance.
    service.PlayLootSequence(&panel, Testing::Drawn({std::make_shared<Item>(CrateContentType::Liquors, 40)}));
    const std::shared_ptr<LootSequence> sequence = panel.played.back();
    // The reward is in the balance as soon as the sequence is queued. The flight is display only,
    // and the offset group is what holds back the shown amount.
    EXPECT_EQ(player.Balance(UserDataCurrency::Liquor, UserDataContent::Permanent), 40);
    // A group number of 0 or more means that an offset is still held, and -1 that it has been
    // cleared.
    EXPECT_GE(sequence->currencyOffsetGroupId(), 0);
    // 1.9 seconds is just short of the landing at 2.0, and the next 0.2 passes it. The two checks
    // bracket the moment at which offset and queue entry must go together.
    driver.Advance(1.9);
    EXPECT_GE(sequence->currencyOffsetGroupId(), 0);
    EXPECT_EQ(service.GetBreakpointSequenceCount(), 1);
    driver.Advance(0.2);
    EXPECT_EQ(sequence->currencyOffsetGroupId(), -1);
    EXPECT_EQ(service.GetBreakpointSequenceCount(), 0);
    EXPECT_EQ(player.Balance(UserDataCurrency::Liquor, UserDataContent::Permanent), 40) << "given once";
}

TEST_F(BreakpointRewardsTest, AHiddenBadgeFliesOnceShownAgain) {
    Progress character(UpgradeableType::Character);
    service.PlayLootSequence(&panel,
                             Testing::Drawn({std::make_shared<Item>(CrateContentType::Card, 2, &character)}));
    BreakpointRewardBase* badge = Badge();
    ASSERT_NE(badge, nullptr);
    driver.Advance(0.5);
    // Hidden halfway through the wait. The three seconds that follow outlast the rest of it, so
    // the move comes due while the badge cannot be seen.
    panelNode->SetActive(false);
    driver.Advance(3);
    // The phase still reads Waiting, so this flag is what tells a badge whose move is due from one
    // whose wait is still running.
    EXPECT_TRUE(badge->isPendingMove());
    EXPECT_EQ(badge->phase(), BreakpointRewardBase::Phase::Waiting);
    EXPECT_EQ(service.GetBreakpointSequenceCount(), 1);
    panelNode->SetActive(true);
    // One frame after being shown the badge must fly, without a second wait. That is why only the
    // flight's one second is left below.
    driver.Step();
    EXPECT_FALSE(badge->isPendingMove());
    EXPECT_EQ(badge->phase(), BreakpointRewardBase::Phase::Flying);
    EXPECT_NEAR(SecondsUntilEmpty(), 1.0, 0.05);
    EXPECT_EQ(glows.size(), 1u);
}

TEST_F(BreakpointRewardsTest, ABadgeGoneOnTheWayEndsItsSequenceOnce) {
    Progress character(UpgradeableType::Character);
    struct Case {
        const char* name;
        // Seconds after queuing at which act runs. 0 means that act runs before the sequences are
        // queued, which the rows that install a hook need.
        double at;
        std::function<void(BreakpointRewardsTest&)> act;
        // The least number of glows the case must see. The upper bound is 2 for every row, one for
        // each of the two badges.
        size_t glows;
    };
    const std::vector<Case> cases{
        {"its panel destroyed while it waits", 0.5,
         [](BreakpointRewardsTest& t) { Engine::Node::Destroy(t.panelNode); }, 0},
        {"the HUD destroyed while it flies", 1.3,
         [](BreakpointRewardsTest& t) { Engine::Node::Destroy(t.effects); }, 0},
        {"the sequences interrupted while it flies", 1.3,
         [](BreakpointRewardsTest& t) { t.service.InterruptBreakpointSequences(); }, 0},
        {"the glow destroys the badge", 0,
         [](BreakpointRewardsTest& t) {
             // Captures the fixture by reference, which is valid because the fixture outlives the
             // hook. Badge can return null here, when no live badge is left to destroy.
             t.onGlow = [&t] {
                 if (BreakpointRewardBase* badge = t.Badge())
                     Engine::Node::Destroy(badge->node());
             };
         },
         1},
        {"the sound interrupts every sequence", 0,
         [](BreakpointRewardsTest& t) { t.onSound = [&t] { t.service.InterruptBreakpointSequences(); }; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows destroy the panel or the effects node, so each row starts on a fresh scene.
        BuildScene();
        glows.clear();
        sounds.clear();
        // Hooks from the row before must be cleared before act runs, since act may install new
        // ones.
        onGlow = nullptr;
        onSound = nullptr;
        panel.played.clear();
        if (c.at == 0)
            c.act(*this);
        service.PlayLootSequence(
            &panel, Testing::Drawn({std::make_shared<Item>(CrateContentType::Liquors, 7),
                                    std::make_shared<Item>(CrateContentType::Card, 2, &character)}));
        if (c.at > 0) {
            driver.Advance(c.at);
            c.act(*this);
        }
        // Far longer than a wait and a flight, so a sequence still in the queue afterwards is
        // stuck and not just late.
        driver.Advance(8);
        EXPECT_EQ(service.GetBreakpointSequenceCount(), 0);
        for (const std::shared_ptr<LootSequence>& sequence : panel.played)
            EXPECT_EQ(sequence->currencyOffsetGroupId(), -1);
        EXPECT_LE(glows.size(), 2u);
        EXPECT_GE(glows.size(), c.glows);
        // The player is shared by all rows and each one gives 7 liquor, so the total grows with
        // the row: the third row has index 2 and expects 7 * 3 = 21. A lost or doubled reward
        // breaks the sum. The loop must bind c by reference, because the index is computed from
        // its address.
        EXPECT_EQ(player.Balance(UserDataCurrency::Liquor, UserDataContent::Permanent),
                  7 * double(&c - cases.data() + 1))
            << "each reward given once, when queued";
    }
}

TEST_F(BreakpointRewardsTest, AStandAloneBadgeFliesAfterAQuarterSecondAndLeavesTheQueueAlone) {
    Progress character(UpgradeableType::Character);
    Item card(CrateContentType::Card, 0, &character);
    auto* badge = BreakpointRewardBase::Make<BreakpointCardReward>(effects, {500, 500, 0});
    ASSERT_NE(badge, nullptr);
    // The amount comes from the first argument and not from the item, whose own quantity is 0, so
    // the text reads x6.
    badge->SetupFromEventReward(6, card, hud);
    EXPECT_EQ(badge->_amountText.Get()->text(), "x6");
    // Checks at 0.2 and 0.3 seconds bracket the quarter second of waiting. The 1.1 that follows
    // brings the clock to 1.4, past a landing at about 1.25.
    driver.Advance(0.2);
    EXPECT_EQ(badge->phase(), BreakpointRewardBase::Phase::Waiting);
    driver.Advance(0.1);
    EXPECT_EQ(badge->phase(), BreakpointRewardBase::Phase::Flying);
    driver.Advance(1.1);
    EXPECT_EQ(Badge(), nullptr);
    EXPECT_EQ(glows, std::vector<Glow>{Glow::CharacterButton});
    EXPECT_EQ(card.given, 0) << "a badge gives nothing";
}

TEST_F(BreakpointRewardsTest, ACardOfNoKnownKindLandsWhereItIsAndStillEndsItsSequence) {
    Engine::Testing::LogCapture log;
    // A type value outside the kinds the other tests use. The second item below has no progress
    // data at all, which must be handled as well.
    Progress currency(static_cast<UpgradeableType>(9));
    service.PlayLootSequence(&panel,
                             Testing::Drawn({std::make_shared<Item>(CrateContentType::Card, 2, &currency),
                                             std::make_shared<Item>(CrateContentType::Card, 2, nullptr)}));
    // A stuck queue would run to the default limit of 6 seconds, so staying under 5 proves that
    // both sequences ended.
    EXPECT_LT(SecondsUntilEmpty(), 5);
    EXPECT_TRUE(glows.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "lands where it is"));
}

// A fixed target for the flying coins. Its callbacks do nothing, so no change of balance or offset
// can come from it.
class Bar final : public ILootTarget {
public:
    Engine::Rect GetLootTargetWorldRect() const override { return {490, 890, 20, 20}; }
    void OnCollectableItemSpawned() override {}
    void DidCollect() override {}
};

TEST_F(BreakpointRewardsTest, ARewardEffectShowsWhatWasGivenAndNeverGivesOrTakes) {
    Engine::Testing::LogCapture log;
    Bar bar;
    auto catalog = std::make_shared<LootTypeCatalog>();
    auto cash = std::make_shared<CurrencyLootType>();
    cash->name = "CashLoot";
    cash->currency = UserDataCurrency::Cash;
    cash->desiredSpriteCount = 5;
    cash->lootSpriteRanks = {{nullptr, 1}};
    catalog->Add(cash);
    // Has to match the name of the type added above, which is how the catalog's cash type is
    // named.
    catalog->cashTypeName = "CashLoot";
    catalog->context().targets = [&bar](const LootType&) -> ILootTarget* { return &bar; };
    catalog->context().ports = [this] { return LootPorts{&player, &player, &player, &player}; };
    GameLootExplosion explosion;
    explosion.catalog = catalog;
    explosion.displayParent = [this] { return effects; };
    auto settings = std::make_shared<LootConfigurationSettings>();
    settings->_maxSingleExplosionSprites = 12;
    explosion.settings = [settings] { return settings; };
    // Explosion and player are passed as plain pointers, so both must live as long as services is
    // used.
    const RewardEffects::Services services{&explosion, &player, hud};
    Progress character(UpgradeableType::Character);

    struct Case {
        const char* name;
        std::shared_ptr<CrateItemDataBase> item;
        double quantity;
        bool shown;
    };
    // The items carry quantity 0, so what is shown depends on the separate quantity. The largest
    // finite double still counts as an amount, while infinity, NaN, zero and negative values show
    // nothing. The unlock row is refused for its kind, although its quantity of 1 is valid.
    const std::vector<Case> cases{
        {"cash", std::make_shared<Item>(CrateContentType::Cash, 0), 50, true},
        {"cash of no number", std::make_shared<Item>(CrateContentType::Cash, 0), kNaN, false},
        {"cash of infinity", std::make_shared<Item>(CrateContentType::Cash, 0), kInf, false},
        {"negative cash", std::make_shared<Item>(CrateContentType::Cash, 0), -5, false},
        {"no cash", std::make_shared<Item>(CrateContentType::Cash, 0), 0, false},
        {"the largest cash", std::make_shared<Item>(CrateContentType::Cash, 0),
         std::numeric_limits<double>::max(), true},
        {"cards", std::make_shared<Item>(CrateContentType::Card, 0, &character), 3, true},
        {"cards of no number", std::make_shared<Item>(CrateContentType::Card, 0, &character), kNaN, false},
        {"an unlock", std::make_shared<Item>(CrateContentType::Character, 0, &character), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each row, so the later check compares against the balance just before this
        // effect.
        const double before = player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent);
        glows.clear();
        EXPECT_EQ(RewardEffects::CreateRewardEffect(*c.item, c.quantity, {100, 100, 0}, services), c.shown);
        if (c.shown && c.item->GetCrateContentType() == CrateContentType::Cash) {
            EXPECT_LT(player.cashOffset, 0) << "the bar holds the old balance while the coins fly";
        }
        // Long enough for coins and badge to finish. After that the offset must be back at 0 for
        // every row, including those that showed nothing.
        driver.Advance(4);
        EXPECT_EQ(player.cashOffset, 0);
        EXPECT_EQ(player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent), before);
        // Compares two truth values: a card that was shown needs exactly one glow, and in every
        // other row the count must not be 1. For the unlock row both sides are false, so it passes
        // with no glow.
        EXPECT_EQ(c.item->GetCrateContentType() == CrateContentType::Card && c.shown, glows.size() == 1);
        EXPECT_EQ(Badge(), nullptr);
    }
    EXPECT_EQ(service.GetBreakpointSequenceCount(), 0);
}

TEST(BreakpointRewardTexts, AmountsAreWholeAndBounded) {
    Engine::Testing::LogCapture log;
    struct Case {
        double amount;
        std::string card, currency;
    };
    // Negative values, NaN and minus infinity all become 0, and large ones stop at 2147483647, the
    // highest 32-bit signed integer. The two card texts at that bound come from the function
    // itself, so those rows check that the amount is capped there and not how the text is written.
    const std::vector<Case> cases{
        {0, "x0", "0"},
        {3.9, "x3", "3"},
        {12.7, "x12", "12"},
        {-1, "x0", "0"},
        {-kInf, "x0", "0"},
        {kNaN, "x0", "0"},
        {kInf, BreakpointRewards::CardAmountText(2147483647.0), "2147483647"},
        {1e300, BreakpointRewards::CardAmountText(2147483647.0), "2147483647"},
        {std::numeric_limits<double>::denorm_min(), "x0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(BreakpointRewards::CardAmountText(c.amount), c.card);
        EXPECT_EQ(BreakpointRewards::CurrencyAmountText(c.amount), c.currency);
    }
}

TEST(BreakpointRewardTexts, TheInsetMovesABadgeTowardsTheCanvasCentre) {
    struct Case {
        // The rows measure centre from the middle of the canvas, so a canvas of 1000 has its edges
        // at -500 and 500.
        double centre, extent, canvas, width, inset, shift;
    };
    // In the second row 480 + 50 = 530 passes the edge at 500 by 30, which with the inset of 20
    // gives -50. In the fourth 400 + 50 stays inside, but 400 + 100 reaches 500, so only the inset
    // is applied. A NaN centre or an infinite canvas must give 0, so that a badge is never moved
    // to a position that is no number.
    const std::vector<Case> cases{
        {0, 50, 1000, 100, 20, 0},      // well inside
        {480, 50, 1000, 100, 20, -50},  // past the right edge by 30: in by 20 + 30
        {-480, 50, 1000, 100, 20, 50},  // past the left edge
        {400, 50, 1000, 100, 20, -20},  // inside, but its width reaches past the edge
        {-400, 50, 1000, 100, 20, 20}, {kNaN, 50, 1000, 100, 20, 0}, {480, 50, kInf, 100, 20, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BreakpointRewards::InsetShift(c.centre, c.extent, c.canvas, c.width, c.inset),
                         c.shift)
            << c.centre;
}

TEST(BreakpointRewardTexts, TheCurveStartsAtTheBadgeAndEndsExactlyOnTheTarget) {
    const Engine::Vector2 from{10, 20}, control{500, 500}, to{900, 950};
    // Times at or below 0, and NaN, must return the start itself. The comparison is exact, so a
    // value that is merely close after rounding would fail.
    for (const double t : {0.0, -1.0, kNaN})
        EXPECT_EQ(BreakpointRewards::CurvePoint(from, control, to, t), from);
    // From 1 upwards the result must be the target exactly, so a last frame that overshoots the
    // flight time still ends on it.
    for (const double t : {1.0, 1.5, kInf})
        EXPECT_EQ(BreakpointRewards::CurvePoint(from, control, to, t), to);
    const Engine::Vector2 mid = BreakpointRewards::CurvePoint(from, control, to, 0.5);
    // Halfway along a quadratic curve the weights are 0.25, 0.5 and 0.25, so x is 2.5 + 250 + 225
    // = 477.5. The control point pulls the path without lying on it.
    EXPECT_FLOAT_EQ(mid.x, 0.25f * 10 + 0.5f * 500 + 0.25f * 900);
}

}  // namespace

}  // namespace breakpoint_rewards_test
