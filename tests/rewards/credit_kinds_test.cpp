// The credits of collectibles and goals: each turns into its fallback when
// the player owns its target (or cannot use it yet), with the crate fallback
// generator's amounts; counts and levels from outside that are no whole
// number in range are refused, logged, and give nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemFallbackGenerator.h"
#include "economy/ports/OwnedItems.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/ShardData.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "player/records/GoalState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/Shards.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/credits/CollectibleCredits.h"
#include "rewards/credits/CreditService.h"
#include "rewards/credits/GoalCredits.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"

namespace credit_kinds_test {

namespace {

using Engine::LogType;
using Engine::ParseJson;

// What the player owns, as the progress has it (as the game's collection does).
class ProgressOwned final : public OwnedItems {
public:
    // Shares the progress object with the fixture, so a character added there counts as owned at
    // the next question without any update here.
    explicit ProgressOwned(std::shared_ptr<UserProgressData> progress) : progress_(std::move(progress)) {}
    // The kind of item is ignored: the progress tells characters and repeaters apart by the data
    // it is given.
    bool IsUnlocked(UpgradeableType, const IProgressData& data) const override {
        return progress_->HasUnlockedAbstractCharacter(data);
    }
    // Both events are the same object and nothing here raises it; the tests ask for ownership
    // afresh instead of listening.
    Engine::Event<>& onCharacterAdded() override { return added_; }
    Engine::Event<>& onCostumeAdded() override { return added_; }

private:
    std::shared_ptr<UserProgressData> progress_;
    Engine::Event<> added_;
};

// Runs real credits through a real CreditService, with fakes for the wallet, the cards and the
// design data. Ownership, goals and shards are read back from the progress and user records, cards
// from the calls the fake player recorded. The hooks capture the fixture and read its members when
// called, so a test can change eventCurrent or the progress after SetUp and the next credit sees
// it.
class CreditKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        CoreConfigurationData::RegisterTypes();
        RegisterCrateItemFallbackGeneratorType();
        UserData::SetCurrentSource([this] { return user->userData(); });
        user->userData()->currentUserDataProgress = progress;
        // Event content leads to eventProgress and other content to the main progress. The
        // service's own progress hook below uses the same rule; the two must agree, or a credit
        // could check one progress and change the other.
        PlayerRecordSources::Edit().progress = [this](UserDataContent content) {
            return content == UserDataContent::TimeLimitedEvent ? eventProgress : progress;
        };
        PlayerRecordSources::Edit().dataExists = [](UpgradeableType, const std::string&) { return true; };
        CrateItemServices& crates = CrateItemServices::services();
        crates.wallet = [this]() -> Wallet* { return &player; };
        crates.cards = [this]() -> PlayerCards* { return &player; };
        // Owned as the player's progress has it.
        crates.owned = [this]() -> const OwnedItems* { return &owned; };
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "The Baker";
        baker->_cardType = "baker";
        data.AddCharacter(baker);
        // Adding the character to the data is one step and listing it among the permanent
        // characters another; the courier below gets both as well.
        data.characterList(UserDataContent::Permanent).AddLookup(baker, "the permanent characters");
        bakerShards->name = "Shards/BakerShard.asset";
        bakerShards->_dataName = "S2";
        bakerShards->_shardType = "baker_shard";
        // The unlock target is what ties these shards to the baker: once he is owned, they turn
        // into his cards. The generic shards get no target and stay shards.
        bakerShards->SetUnlockTarget(baker);
        generic->name = "Shards/Generic.asset";
        generic->_dataName = "Velmora";
        generic->_shardType = "velmora_shard";
        generic->_rewardType = ShardData::RewardType::Generic;
        courier->name = "Repeaters/Courier.asset";
        courier->_dataName = "The Courier";
        courier->_cardType = "courier";
        data.AddCharacter(courier);
        data.characterList(UserDataContent::Permanent).AddLookup(courier, "the permanent characters");
        courierShards->name = "Shards/CourierShard.asset";
        courierShards->_dataName = "S7";
        courierShards->_shardType = "courier_shard";
        courierShards->SetUnlockTarget(courier);
        // Compares addresses, so it answers for the fixture's courier object and gives null for
        // the baker. This is how cards of a courier not owned find the shards to become.
        CharacterDataSources::Edit().unlockShard = [this](const AbstractCharacterData& item) {
            return &item == courier.get() ? courierShards : nullptr;
        };
        for (const auto& shard : {bakerShards, generic, courierShards})
            data.shardList().Add(shard);
        // Three different constants, so that a wrong amount shows which equation was used: 4 cards
        // for an owned repeater, 7 for an owned character, 10 shards to a card.
        generator->_repeaterCardCountFallback = EconomyEquationField("repeaterCards", "4");
        generator->_characterCardCountFallback = EconomyEquationField("characterCards", "7");
        generator->_shardCardCountFallback = EconomyEquationField("shardsPerCard", "10");
        // The global lookup reads the main progress, whatever content is meant; the event's
        // ownership comes through the progress hooks instead.
        AbstractCharacterData::SetUnlockedLookup([this](const AbstractCharacterData& item) {
            return progress->HasUnlockedAbstractCharacter(item);
        });
        service.AddStandardCreditTypes();
        // Claims live in a plain set that lasts for the whole test, so an entry id counts as
        // claimed from its first giving on.
        service.claims.isClaimed = [this](const std::string& id) { return claimed.count(id) > 0; };
        service.claims.claim = [this](const std::string& id) { claimed.insert(id); };
        // One fake player stands behind the four ports, so whatever port a credit uses, the call
        // is recorded in the same place.
        service.context().ports = [this] { return LootPorts{&player, &player, &player, &player}; };
        service.context().data = [this]() -> const DataManager* { return &data; };
        service.context().fallbacks = [this] { return generator.get(); };
        service.context().progress = [this](UserDataContent content) {
            return content == UserDataContent::TimeLimitedEvent ? eventProgress : progress;
        };
        service.context().eventIsCurrent = [this] { return eventCurrent; };
    }
    // These lookups are global and their lambdas hold the fixture's address, which is gone after
    // the test; a later test would call into a destroyed object. The service's hooks need no
    // reset, since the service is a member and goes with the fixture.
    void TearDown() override {
        CharacterDataSources::Edit().unlockShard = nullptr;
        AbstractCharacterData::SetUnlockedLookup(nullptr);
        CrateItemServices::services() = {};
        PlayerRecordSources::Edit().progress = nullptr;
        PlayerRecordSources::Edit().dataExists = nullptr;
        UserData::SetCurrentSource(nullptr);
    }
    // Owns the baker in the progress and for the crate items.
    void OwnBaker() { progress->AddCharacter(std::make_shared<Character>(baker), false, "Test", ""); }
    // Queues and gives one entry of the items; the credits given.
    std::vector<std::shared_ptr<Credit>> Give(const std::string& items) {
        // A fresh id for each call: the claims remember the earlier ones, and a repeated id would
        // be taken as already given.
        const std::string id = "e" + std::to_string(++entries);
        service.QueueCreditsFromJSON(
            ParseJson(R"({")" + id + R"(": {"source": "support", "creditItems": )" + items + "}}"));
        // Null means the entry was dropped while it was read. The caller then gets the same empty
        // list as for an entry whose credits were refused, so tests that must tell the two apart
        // look at the queue or the log.
        const auto entry = service.TakeNextEntry();
        if (entry == nullptr)
            return {};
        service.GiveEntry(*entry);
        // Holds the credits that were really given; one that is invalid at its turn is left out,
        // so the size may be smaller than the number of items asked for.
        return entry->given;
    }
    // Adds up the calls recorded since cardsAdded was last cleared, not the cards of the last
    // entry alone.
    int BakerCards() const {
        int count = 0;
        for (const auto& call : player.cardsAdded)
            if (call.cardType == "baker")
                count += call.amount;
        return count;
    }

    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    Testing::FakeDataManager data;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> eventProgress = std::make_shared<UserProgressData>();
    bool eventCurrent = true;
    // Copies the pointer made for progress, so progress has to be declared before it: members are
    // initialized in the order of their declaration.
    ProgressOwned owned{progress};
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::shared_ptr<ShardData> bakerShards = std::make_shared<ShardData>();
    std::shared_ptr<RepeaterData> courier = std::make_shared<RepeaterData>();
    std::shared_ptr<ShardData> courierShards = std::make_shared<ShardData>();
    std::shared_ptr<ShardData> generic = std::make_shared<ShardData>();
    std::shared_ptr<CrateItemFallbackGenerator> generator = std::make_shared<CrateItemFallbackGenerator>();
    CreditService service;
    std::set<std::string> claimed;
    int entries = 0;
};

TEST_F(CreditKindsTest, ACharacterIsGivenOnceThenItsCardsInItsPlace) {
    auto given = Give(R"({"character": "The Baker"})");
    ASSERT_EQ(given.size(), 1u);
    EXPECT_TRUE(progress->HasUnlockedCharacter(*baker));
    EXPECT_TRUE(player.cardsAdded.empty());

    // The same items again, but as a new entry, now that the baker is owned.
    given = Give(R"({"character": "The Baker"})");
    ASSERT_EQ(given.size(), 1u);
    // The list holds the character's credit even when cards were given in its place; the
    // replacement is found through fallback().
    const auto* credit = dynamic_cast<const CollectibleCredit*>(given[0].get());
    ASSERT_NE(credit, nullptr);
    ASSERT_NE(credit->fallback(), nullptr);
    EXPECT_EQ(credit->fallback()->kind(), CollectibleCredit::Kind::Card);
    EXPECT_EQ(BakerCards(), 7) << "the generator's character card count";
    EXPECT_EQ(player.cardsAdded[0].source, "Credit");
}

// Within one entry the second credit is dropped once the first has unlocked the character, while a
// second entry would turn into cards, as in the test above.
TEST_F(CreditKindsTest, TwoCreditsOfOneCharacterInOneEntryGiveItOnce) {
    const auto given = Give(R"({"character": ["The Baker", "The Baker"]})");
    EXPECT_EQ(given.size(), 1u) << "the second is invalid at its turn";
    EXPECT_TRUE(progress->HasUnlockedCharacter(*baker));
}

TEST_F(CreditKindsTest, CardsOfACharacterNotOwnedUnlockItAndOfAnOwnedOneAreCards) {
    // The amount of 4 has no effect here: the cards are spent on the unlock, and none is left
    // over.
    auto given = Give(R"({"card": {"card": "baker", "amount": 4}})");
    ASSERT_EQ(given.size(), 1u);
    EXPECT_TRUE(progress->HasUnlockedCharacter(*baker)) << "the fallback: the character itself";
    EXPECT_TRUE(player.cardsAdded.empty());
    given = Give(R"({"card": {"card": "baker", "amount": 4}})");
    ASSERT_EQ(given.size(), 1u);
    // The credit's own amount counts, 4, and not the generator's 7, which applies when a character
    // credit is replaced.
    EXPECT_EQ(BakerCards(), 4);
    EXPECT_EQ(player.cardsAdded[0].subSource, "support") << "the entry's source";
}

TEST_F(CreditKindsTest, ARepeaterOwnedGivesItsCardsAndCardsOfOneNotOwnedGiveItsShards) {
    // Cards of a repeater not owned: shards of its kind, ceil(10 shards a card x 3).
    auto given = Give(R"({"card": {"card": "courier", "amount": 3}})");
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(user->userData()->shards()->GetShardAmount("courier_shard"), 30);
    EXPECT_TRUE(player.cardsAdded.empty());
    // The repeater itself, then, owned, the generator's repeater card count.
    ASSERT_EQ(Give(R"({"repeater": "The Courier"})").size(), 1u);
    // The courier had to be still locked up to here: the 30 shards from the cards did not unlock
    // him.
    EXPECT_TRUE(progress->HasUnlockedRepeater(*courier));
    given = Give(R"({"repeater": "The Courier"})");
    ASSERT_EQ(given.size(), 1u);
    // One call in total, so neither the shards nor the unlock before it went through the cards.
    ASSERT_EQ(player.cardsAdded.size(), 1u);
    EXPECT_EQ(player.cardsAdded[0].cardType, "courier");
    EXPECT_EQ(player.cardsAdded[0].amount, 4);
    const auto* credit = dynamic_cast<const CollectibleCredit*>(given[0].get());
    ASSERT_NE(credit, nullptr);
    // The dialog lists what the player really gets, so the text is taken from the fallback and not
    // from the repeater.
    EXPECT_EQ(credit->GetCreditText(), credit->fallback()->GetCreditText()) << "the card line";
}

TEST_F(CreditKindsTest, UnlockShardsOfAnOwnedCharacterBecomeItsCards) {
    // Not owned: the shards themselves.
    Give(R"({"shard": {"shard": "baker_shard", "amount": 25}})");
    EXPECT_EQ(user->userData()->shards()->GetShardAmount("baker_shard"), 25);
    // Unlocks the baker directly in the progress, so that no credit or fallback takes part in it.
    OwnBaker();
    const auto given = Give(R"({"shard": {"shard": "baker_shard", "amount": 25}})");
    ASSERT_EQ(given.size(), 1u);
    // Still the 25 of the first entry; had the second been added too, it would be 50.
    EXPECT_EQ(user->userData()->shards()->GetShardAmount("baker_shard"), 25) << "no more shards";
    EXPECT_EQ(BakerCards(), 3) << "ceil(25 / 10) cards";
    // Generic shards have no fallback.
    Give(R"({"shard": {"shard": "velmora_shard", "amount": 5}})");
    EXPECT_EQ(user->userData()->shards()->GetShardAmount("velmora_shard"), 5);
}

TEST_F(CreditKindsTest, ACharacterAndItsUnlockShardsInOneEntryGiveTheCharacterThenCards) {
    // The shards are written first on purpose, so that the order of giving must come from the
    // priorities.
    const auto given = Give(R"({"shard": {"shard": "baker_shard", "amount": 20}, "character": "The Baker"})");
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[0]->kindKey(), "character") << "priority 5 before 6";
    EXPECT_TRUE(progress->HasUnlockedCharacter(*baker));
    // The character went first, so at the shards' turn he was owned and 20 shards became ceil(20 /
    // 10) = 2 cards. In the other order the shards would have been added as shards.
    EXPECT_EQ(user->userData()->shards()->GetShardAmount("baker_shard"), 0);
    EXPECT_EQ(BakerCards(), 2);
}

// After the dialog, what a credit gave shows: a character (or repeater)
// given, also as cards' fallback, is revealed a second after what the queue
// holds; cards, and shards in their place, show no reveal.
TEST_F(CreditKindsTest, ACharacterGivenIsRevealedASecondAfterTheQueueAndCardsAreNot) {
    std::vector<std::string> effects;
    // Both hooks write into one list, so the comparison also proves that the wait is queued before
    // the reveal.
    service.context().queueWait = [&](float seconds, float timeout) {
        effects.push_back("wait " + std::to_string(int(seconds)) + " up to " + std::to_string(int(timeout)));
    };
    service.context().revealCharacter = [&](std::shared_ptr<AbstractCharacterData> character) {
        effects.push_back("reveal " + character->GetDataName());
    };
    const std::vector<std::string> revealed = {"wait 1 up to 240", "reveal The Baker"};
    struct Case {
        const char* items;
        std::vector<std::string> effects;
    };
    // The cases build on each other: the first unlocks the baker, which is why the second and
    // third give cards and show nothing. Reordering them changes what is expected.
    const Case cases[] = {
        {R"({"card": {"card": "baker", "amount": 4}})", revealed},  // not owned: the character
        {R"({"character": "The Baker"})", {}},                      // owned now: its cards
        {R"({"card": {"card": "baker", "amount": 4}})", {}},
        {R"({"card": {"card": "courier", "amount": 3}})", {}},  // the repeater's shards
        {R"({"repeater": "The Courier"})", {"wait 1 up to 240", "reveal The Courier"}},
    };
    for (const Case& c : cases) {
        // Drops what the case before recorded; the unlocks it made stay.
        effects.clear();
        const auto given = Give(c.items);
        ASSERT_EQ(given.size(), 1u) << c.items;
        // Giving and showing are separate steps: the effects start with the CreateRewardEffect
        // calls below, not in GiveEntry.
        EXPECT_TRUE(effects.empty()) << "nothing shows before the dialog closes";
        for (const auto& credit : given)
            credit->CreateRewardEffect();
        EXPECT_EQ(effects, c.effects) << c.items;
    }
}

TEST_F(CreditKindsTest, NamesNoDesignDataHasGiveNothingAndTheEntryIsStillClaimed) {
    const auto given = Give(R"({"character": "Nobody", "card": {"card": "nobody", "amount": 2},
                                "shard": {"shard": "none", "amount": 2}, "costume": "None"})");
    EXPECT_TRUE(given.empty());
    // The four unknown names share one entry, so there is one claim. Without it the same entry
    // could be read again.
    EXPECT_EQ(claimed.size(), 1u);
    EXPECT_TRUE(player.cardsAdded.empty());
    // An empty card type stays an empty credit, without needing an amount.
    EXPECT_TRUE(Give(R"({"card": {"card": null}})").empty());
    EXPECT_EQ(claimed.size(), 2u) << "still an entry of one credit";
}

// Every count from outside, at the edges of its type.
TEST_F(CreditKindsTest, CountsThatAreNoWholeNumberInRangeAreRefusedAndLogged) {
    // With the baker owned, a card credit adds its amount as cards. Otherwise it would unlock him,
    // and cardsAdded would stay empty even for a good amount.
    OwnBaker();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 4.0 is refused although its value is whole, because it is stored as a floating-point number.
    // The largest int32 plus one would wrap to a negative count if it were cut to 32 bits, and the
    // largest uint64 would become -1.
    struct Case {
        Engine::Json amount;
        bool given;
    } cases[] = {
        {Engine::Json(4), true},
        {Engine::Json(std::numeric_limits<int32_t>::max()), true},
        {Engine::Json(0), false},
        {Engine::Json(-1), false},
        {Engine::Json(2.5), false},
        {Engine::Json(4.0), false},
        {Engine::Json(nan), false},
        {Engine::Json(inf), false},
        {Engine::Json(-inf), false},
        {Engine::Json(int64_t(std::numeric_limits<int32_t>::max()) + 1), false},
        {Engine::Json(std::numeric_limits<int64_t>::min()), false},
        {Engine::Json(std::numeric_limits<uint64_t>::max()), false},
    };
    // The generic shards have no fallback, so the shard cases measure the amount itself.
    for (const char* kind : {"card", "shard"}) {
        for (const Case& c : cases) {
            player.cardsAdded.clear();
            player.cards.clear();  // the double's totals do not saturate as the game's do
            // The shard total is carried from case to case, so what a case gave is the difference
            // to this value.
            const int64_t before = user->userData()->shards()->GetShardAmount("velmora_shard");
            // A new capture for each case, so a refusal logged by an earlier one cannot satisfy
            // the check.
            Engine::Testing::LogCapture log;
            Engine::Json items = Engine::Json::object();
            // The nested braces build an object, for example {"card": {"card": "baker", "amount":
            // 4}}.
            items[kind] = {{kind, std::string(kind) == "card" ? "baker" : "velmora_shard"},
                           {"amount", c.amount}};
            const std::string id = std::string(kind) + std::to_string(++entries);
            Engine::Json reply = Engine::Json::object();
            reply[id]["creditItems"] = items;
            service.QueueCreditsFromJSON(reply);
            const auto entry = service.TakeNextEntry();
            // Even a refused number leaves an entry to take: it is refused as a credit, and not as
            // a malformed reply.
            ASSERT_NE(entry, nullptr) << kind << " " << c.amount.dump();
            service.GiveEntry(*entry);
            EXPECT_EQ(entry->given.size(), c.given ? 1u : 0u) << kind << " " << c.amount.dump();
            const int64_t got = std::string(kind) == "card"
                                    ? (player.cardsAdded.empty() ? 0 : player.cardsAdded[0].amount)
                                    : user->userData()->shards()->GetShardAmount("velmora_shard") - before;
            // The shards saturate at the largest count rather than wrap.
            const int64_t room = std::string(kind) == "card" ? std::numeric_limits<int32_t>::max()
                                                             : std::numeric_limits<int32_t>::max() - before;
            // For the shards, the second case starts from the 4 of the first, so room is
            // 2147483647 - 4 = 2147483643, and that is what is given. The amount is converted to
            // an integer just for the good cases, as NaN or infinity has no integer value.
            EXPECT_EQ(got, c.given ? std::min(c.amount.get<int64_t>(), room) : 0)
                << kind << " " << c.amount.dump();
            EXPECT_EQ(log.Contains(LogType::Error, "is refused"), !c.given) << kind << " " << c.amount.dump();
        }
    }
    // An amount that is no number, or a missing one, drops the entry.
    for (const char* items :
         {R"({"card": {"card": "baker", "amount": "4"}})", R"({"card": {"card": "baker"}})",
          R"({"card": "baker"})", R"({"shard": {"amount": 4}})"}) {
        // The queue is checked right after reading, because the entry must not get that far. The
        // id can be reused, since a dropped entry is not claimed.
        service.QueueCreditsFromJSON(ParseJson(std::string(R"({"bad": {"creditItems": )") + items + "}}"));
        EXPECT_TRUE(service.queue().empty()) << items;
    }
}

TEST_F(CreditKindsTest, EventCharacterCreditsGiveIntoTheEventAndAnOwnedOneIntoItsEventCards) {
    // The event hook is read when the credit is checked, so switching this flag is enough to make
    // the event's credits invalid and valid again.
    eventCurrent = false;
    EXPECT_TRUE(Give(R"({"eventCharacter": "The Baker"})").empty())
        << "not while another event is the player's";
    eventCurrent = true;
    ASSERT_EQ(Give(R"({"eventCharacter": "The Baker"})").size(), 1u);
    // The fixture's baker is one data object for both games; what differs is the progress that
    // holds him.
    EXPECT_TRUE(eventProgress->HasUnlockedCharacter(*baker));
    EXPECT_FALSE(progress->HasUnlockedCharacter(*baker)) << "nothing to the main game";
    // Owned in the event: its cards, to the event's progress.
    const auto given = Give(R"({"eventCharacter": "The Baker"})");
    ASSERT_EQ(given.size(), 1u);
    // The credit keeps the character's priority even though it now gives cards.
    EXPECT_EQ(given[0]->priority(), CreditConstants::CHAR_CREDIT_PRIORITY);
    ASSERT_EQ(player.cardsAdded.size(), 1u);
    EXPECT_EQ(player.cardsAdded[0].amount, 7);
    // The forced content sends the cards to the event, whichever game is being played.
    EXPECT_EQ(player.cardsAdded[0].forceContentType, UserDataContent::TimeLimitedEvent);
    // An event card of that owned character: cards to the event; of the main game's: none owned there.
    player.cardsAdded.clear();
    ASSERT_EQ(Give(R"({"eventCard": {"card": "baker", "amount": 2}})").size(), 1u);
    ASSERT_EQ(player.cardsAdded.size(), 1u);
    EXPECT_EQ(player.cardsAdded[0].forceContentType, UserDataContent::TimeLimitedEvent);
    player.cardsAdded.clear();
    // Ownership is asked of the credit's own content: the baker is owned in the event, but the
    // main game's card still unlocks him there.
    const auto unlocked = Give(R"({"card": {"card": "baker", "amount": 2}})");
    ASSERT_EQ(unlocked.size(), 1u) << "the main game's card of a character not owned there unlocks it";
    EXPECT_TRUE(progress->HasUnlockedCharacter(*baker));
    EXPECT_TRUE(player.cardsAdded.empty());
}

TEST_F(CreditKindsTest, AGoalCreditCompletesTheTrackThatWorksOnIt) {
    // The medium track now works on Medium 2. A goal credit has to match both the type and the
    // index to complete it.
    progress->mediumGoalState()->SetCurrentGoalType(GoalType::Medium);
    progress->mediumGoalState()->SetCurrentGoalIndex(2);
    // Another goal of the chain: valid, but no track works on it.
    EXPECT_EQ(Give(R"({"goal": {"type": "Medium", "level": 5}})").size(), 1u);
    // Level 5 counted as given above, yet it must not complete the track that stands at 2.
    EXPECT_FALSE(progress->mediumGoalState()->completedViaCredit());
    EXPECT_EQ(Give(R"({"goal": {"type": "Medium", "level": 2}})").size(), 1u);
    EXPECT_TRUE(progress->mediumGoalState()->completedViaCredit());
    // A goal already complete is not given.
    progress->easyGoalState()->CompleteGoalIndex(0);
    EXPECT_TRUE(Give(R"({"goal": {"type": "Easy", "level": 0}})").empty());
    // The event's goals wait for the running event, and complete the event's track.
    eventCurrent = false;
    // The credit is refused as long as the event is not current, whatever goal it names.
    EXPECT_TRUE(Give(R"({"eventGoal": {"type": "Medium", "level": 2}})").empty());
    eventCurrent = true;
    eventProgress->hardGoalState()->SetCurrentGoalType(GoalType::Hard);
    eventProgress->hardGoalState()->SetCurrentGoalIndex(1);
    EXPECT_EQ(Give(R"({"eventGoal": {"type": "Hard", "level": 1}})").size(), 1u);
    EXPECT_TRUE(eventProgress->hardGoalState()->completedViaCredit());
    // The main game's hard track is looked at as well, since a credit that went to the wrong
    // progress would complete a goal there.
    EXPECT_FALSE(progress->hardGoalState()->completedViaCredit());
}

TEST_F(CreditKindsTest, GoalTypesAndLevelsThatAreNoneAreRefused) {
    // These have the right JSON types but unusable values, so they are refused as credits and
    // logged. The type is matched with its case, hence "medium" fails. 4294967296 is 2^32 and
    // would wrap to level 0 in 32 bits; 18446744073709551615 would become -1.
    for (const char* item :
         {R"({"type": "medium", "level": 1})", R"({"type": "None", "level": 1})",
          R"({"type": "Hard", "level": -1})", R"({"type": "Hard", "level": 1.5})",
          R"({"type": "Hard", "level": 4294967296})", R"({"type": "Hard", "level": 18446744073709551615})"}) {
        Engine::Testing::LogCapture log;
        EXPECT_TRUE(Give(std::string(R"({"goal": )") + item + "}").empty()) << item;
        EXPECT_TRUE(log.Contains(LogType::Error, "goal")) << item;
    }
    // A wrong JSON type or an absent level is caught earlier, while the reply is read, so the
    // entry does not enter the queue at all.
    for (const char* item :
         {R"({"type": 2, "level": 1})", R"({"type": "Hard"})", R"({"type": "Hard", "level": "1"})"}) {
        service.QueueCreditsFromJSON(
            ParseJson(std::string(R"({"bad": {"creditItems": {"goal": )") + item + "}}}"));
        EXPECT_TRUE(service.queue().empty()) << item;
    }
}

}  // namespace

}  // namespace credit_kinds_test
