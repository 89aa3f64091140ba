// The loot types: how an amount is divided over a burst's sprites (the
// shares always add up to the amount), what a landed sprite gives or lifts,
// and amounts from outside that are no usable number.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/records/IProgressData.h"
#include "engine/Bundles.h"
#include "engine/testing/LogCapture.h"
#include "rewards/loot/LootTypes.h"
#include "rewards/ports/ILootTarget.h"
#include "rewards/records/LootConfigurationSettings.h"
#include "support/FakeUserDataService.h"

namespace loot_types_test {

namespace {

// These three feed the refusal cases and the limit cases below; kMax is finite, so it has to
// divide like an ordinary amount, while kInf and kNaN must be turned away.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

// Builds a sprite that has nothing but a name, which is how the tests tell afterwards whose look a
// divided sprite wears.
std::shared_ptr<Engine::Sprite> Look(const std::string& name) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = name;
    return sprite;
}

// Keeps the ranks in the order given, unusable ones included, so that sorting and filtering are
// left to the type under test. A rank of 100 gets the look "r100"; the display sprite "icon"
// differs from all of them, so a fall back to it can be seen.
std::shared_ptr<CurrencyLootType> CashType(std::vector<double> ranks) {
    auto type = std::make_shared<CurrencyLootType>();
    type->name = "CashLoot";
    type->currency = UserDataCurrency::Cash;
    type->displaySprite = Look("icon");
    // A non-finite rank is named "r-1", because converting NaN or infinity to int64_t is undefined
    // behaviour.
    for (double amount : ranks)
        type->lootSpriteRanks.push_back(
            {Look("r" + std::to_string(int64_t(std::isfinite(amount) ? amount : -1))), amount});
    return type;
}

// The player's services of a fake, as the boot hands over the real ones.
std::shared_ptr<LootContext> ContextOf(Testing::FakeUserDataService& player) {
    auto context = std::make_shared<LootContext>();
    // One fake stands behind all four ports. The lambda holds it by reference, so the player has
    // to outlive each use of the context.
    context->ports = [&player] { return LootPorts{&player, &player, &player, &player}; };
    return context;
}

// Reads the shares in sprite order. std::get throws if a sprite holds something other than a
// double, so a card payload ends the test instead of counting as 0.
std::vector<double> Shares(const std::vector<LootSprite>& sprites) {
    std::vector<double> out;
    for (const LootSprite& sprite : sprites)
        out.push_back(std::get<double>(sprite.amountOrData));
    return out;
}

// Adds from the first sprite to the last. Double addition rounds, so the order can change the
// result, and the tests compare this sum with the amount exactly.
double Sum(const std::vector<double>& shares) {
    double sum = 0;
    for (double share : shares)
        sum += share;
    return sum;
}

TEST(LootDivision, TheSharesFollowTheRanksAndAddUpToTheAmount) {
    // In the first case the greedy split makes 15 sprites for 10 places: 12 * 10 / 15 = 8 and 3 *
    // 10 / 15 = 2. The large ones share 1200, 150 each, and the small ones 30 + 4, 17 each. In the
    // second, 1 and 9 sprites are halved to 0 and 4 when rounded down; the last four share 90 as
    // 22, 22, 22 and 24.
    struct Case {
        std::vector<double> ranks;
        double amount;
        double maxCount;
        std::vector<double> shares;
    } cases[] = {
        // Greedy 12 x 100 and 3 x 10 with 4 left for the 10-rank, scaled to 8 and 2.
        {{100, 10}, 1234, 10, {150, 150, 150, 150, 150, 150, 150, 150, 17, 17}},
        // Scaled to 0 and 4: the 100 becomes one sprite of its own look.
        {{100, 10}, 190, 5, {100, 22, 22, 22, 24}},
        // Less than the smallest rank: one sprite carries it all.
        {{100, 10}, 7, 10, {7}},
        // Two of the largest rank and room for one sprite.
        {{100, 10}, 200, 1, {200}},
        // Room for every sprite: nothing is scaled.
        {{100, 10}, 230, 10, {100, 100, 10, 10, 10}},
        // Ranks in any order are sorted largest first.
        {{10, 100}, 230, 10, {100, 100, 10, 10, 10}},
        // The remainder joins the smallest rank; the sprites share it equally
        // and the last takes what is left.
        {{10}, 25.5, 10, {12, 13.5}},
        // A count of 0 still shows the loot on one sprite.
        {{100, 10}, 150, 0, {150}},
    };
    for (const Case& c : cases) {
        // Each case builds its own type, so nothing that a division might leave behind in one can
        // reach the next.
        auto type = CashType(c.ranks);
        const std::vector<double> shares = Shares(type->GetSprites(c.amount, c.maxCount));
        // Comparing whole vectors checks the order too: shares of the largest rank come first, and
        // the uneven share stands last in its rank.
        EXPECT_EQ(shares, c.shares) << c.amount << " over " << c.maxCount;
        EXPECT_EQ(Sum(shares), c.amount) << c.amount;
    }
}

// Uses the split of 190 over 5 places, where the 100-rank is scaled to nothing and brought back as
// one sprite. It must keep its own look and not borrow that of the four 10-rank sprites behind it.
TEST(LootDivision, TheSpritesWearTheirRanksLooks) {
    auto type = CashType({100, 10});
    const std::vector<LootSprite> sprites = type->GetSprites(190.0, 5);
    ASSERT_EQ(sprites.size(), 5u);
    EXPECT_EQ(sprites[0].sprite->name, "r100");
    for (size_t i = 1; i < sprites.size(); ++i)
        EXPECT_EQ(sprites[i].sprite->name, "r10") << i;
    // A sprite refers back to the very type object that made it, not to a copy.
    EXPECT_EQ(sprites[0].lootType, type);
}

TEST(LootDivision, AmountsAtTheLimitsOfADoubleStayWholeAndAddUp) {
    // No shares are listed here, only rules that hold for each row: at least one sprite, no more
    // than the bound, finite shares that are not negative, and an exact sum. The ranks run from
    // 0.5 to a million, so the greedy count of sprites can far exceed any integer type, as with
    // kMax over a rank of 1.
    struct Case {
        std::vector<double> ranks;
        double amount;
        double maxCount;
    } cases[] = {
        {{1000000, 1000, 1}, kMax, 12},
        {{1000000, 1000, 1}, 1e300, 12},
        {{3}, kMax, 12},
        {{1}, 9007199254740993.0, 12},  // above 2^53
        {{1000000}, std::numeric_limits<double>::denorm_min(), 12},
        {{0.5}, 1e18, 12},
        // A huge count asked for is held at the most a burst shows.
        {{1}, 1e6, 1e12},
        {{1}, 1e6, kInf},
    };
    for (const Case& c : cases) {
        auto type = CashType(c.ranks);
        const std::vector<double> shares = Shares(type->GetSprites(c.amount, c.maxCount));
        // Stops the test here, since an empty result would pass the loop over the shares without
        // checking anything.
        ASSERT_FALSE(shares.empty()) << c.amount;
        // The bound is the count asked for, raised to at least 1 and cut to kMostSprites. For 1e12
        // and kInf that leaves kMostSprites, so neither may be turned into a sprite count before
        // it is cut.
        EXPECT_LE(double(shares.size()),
                  std::min(std::max(c.maxCount, 1.0), SpriteRankLootType::kMostSprites))
            << c.amount;
        for (double share : shares) {
            EXPECT_TRUE(std::isfinite(share)) << c.amount;
            EXPECT_GE(share, 0) << c.amount;
        }
        // The comparison is exact even where neighbouring doubles lie far apart, as at 1e300, so a
        // share rounded without making up for it in another one fails here.
        EXPECT_EQ(Sum(shares), c.amount) << c.amount;
    }
}

TEST(LootDivision, AmountsThatAreNoUsableNumberShowNothing) {
    // NaN needs a check of its own, because each ordering comparison with it is false and a test
    // such as amount <= 0 lets it pass. Zero belongs in this list: it shows no sprite at all,
    // unlike a count of 0, which still shows one.
    for (double amount : {kNaN, kInf, -kInf, -1.0, -kMax, 0.0}) {
        auto type = CashType({100, 10});
        EXPECT_TRUE(type->GetSprites(amount, 10).empty()) << amount;
    }
    // A card payload is no number for a currency.
    auto type = CashType({100, 10});
    // The payload can hold either kind of data. The wrong kind gives an empty result here, not an
    // exception, even though its own amount of 5 would be usable.
    EXPECT_TRUE(type->GetSprites(LootCardData{nullptr, 5}, 10).empty());
}

TEST(LootDivision, RanksOfNoUsableAmountAreLeftOut) {
    // 0, negative and non-finite ranks would divide by zero or never end.
    auto type = CashType({0, -10, kNaN, kInf, 10});
    // Only the 10 is left of the five ranks. It fits three times into 35, and the 5 left over
    // joins it: 35 / 3 rounds down to 11, and the last sprite takes 35 - 22 = 13.
    EXPECT_EQ(Shares(type->GetSprites(35.0, 10)), (std::vector<double>{11, 11, 13}));
    // With no rank left at all the loot is still shown: one sprite carries the whole 35 and wears
    // the type's display sprite in place of a rank's look.
    auto none = CashType({0, kNaN});
    const std::vector<LootSprite> sprites = none->GetSprites(35.0, 10);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(std::get<double>(sprites[0].amountOrData), 35);
    EXPECT_EQ(sprites[0].sprite->name, "icon");
}

// The smallest card record that can be given. "Mayor" is the value to follow: it must come out
// again as the card type of the player's added cards.
class Cards final : public IProgressData {
public:
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return ItemRarity::Common; }
    std::string GetLegacyCardType() const override { return "Mayor"; }
};

TEST(CardLoot, OneSpriteWhateverTheAmountAndItsCardsOnLanding) {
    auto type = std::make_shared<CardLootType>();
    type->displaySprite = Look("card");
    // The payload carries only the address of this record, so it is declared outside the loops and
    // outlives each payload made from it.
    Cards mayor;
    // Up to ten sprites are allowed and up to a billion cards asked for, yet there is one sprite
    // each time: cards are not divided the way currency is.
    for (double amount : {1.0, 40.0, 1e9}) {
        const auto sprites = type->GetSprites(LootCardData{&mayor, amount}, 10);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0].sprite->name, "card");
    }
    // Part cards are cut off, so 2.9 gives 2. A finite amount beyond int32_t is held at its
    // maximum, but infinity is refused and gives 0, so the finite check has to come before the
    // clamp.
    struct Case {
        double amount;
        int32_t given;
    } cases[] = {{3, 3},    {2.9, 2},   {kMax, std::numeric_limits<int32_t>::max()},
                 {kInf, 0}, {-kInf, 0}, {kNaN, 0},
                 {-4, 0},   {0, 0}};
    for (const Case& c : cases) {
        Testing::FakeUserDataService player;
        // The type is shared by the cases but the player is not. The context of the round before
        // refers to a player that is gone by now, so it must be replaced before Give is called.
        type->context = ContextOf(player);
        type->Give(LootCardData{&mayor, c.amount}, UserDataContent::TimeLimitedEvent);
        // Nothing to give means no call to the player's cards at all, not a call with an amount of
        // 0.
        if (c.given == 0) {
            EXPECT_TRUE(player.cardsAdded.empty()) << c.amount;
            continue;
        }
        ASSERT_EQ(player.cardsAdded.size(), 1u) << c.amount;
        EXPECT_EQ(player.cardsAdded[0].amount, c.given) << c.amount;
        EXPECT_EQ(player.cardsAdded[0].cardType, "Mayor");
        EXPECT_FALSE(player.cardsAdded[0].sendTelvarEvent);
        // The content passed to Give reaches the cards unchanged.
        EXPECT_EQ(player.cardsAdded[0].forceContentType, UserDataContent::TimeLimitedEvent);
    }
}

TEST(CurrencyLoot, ALandedSpriteGivesIntoItsContentTheSharedPremiumIntoBoth) {
    // Cash and liquor go to the content the caller names. ZoltCoins drop it: landed in the limited
    // event, they are still given with None, which forces no content.
    struct Case {
        UserDataCurrency currency;
        UserDataContent content;
        UserDataContent given;
    } cases[] = {
        {UserDataCurrency::Cash, UserDataContent::TimeLimitedEvent, UserDataContent::TimeLimitedEvent},
        {UserDataCurrency::Liquor, UserDataContent::Permanent, UserDataContent::Permanent},
        {UserDataCurrency::ZoltCoins, UserDataContent::TimeLimitedEvent, UserDataContent::None},
    };
    for (const Case& c : cases) {
        Testing::FakeUserDataService player;
        CurrencyLootType type;
        type.context = ContextOf(player);
        type.currency = c.currency;
        type.Give(25.0, c.content);
        // One landed sprite makes one currency call; this must hold before the first entry is
        // read.
        ASSERT_EQ(player.currencyCalls.size(), 1u);
        EXPECT_EQ(player.currencyCalls[0].currency, c.currency);
        EXPECT_EQ(player.currencyCalls[0].amount, 25);
        EXPECT_FALSE(player.currencyCalls[0].sendTelvarEvent);
        EXPECT_EQ(player.currencyCalls[0].forceContentType, c.given);
    }
    // One player takes four gifts that must all be ignored: a good amount of USD, which this type
    // does not hand out, and three unusable amounts of cash. The single check at the end covers
    // them together.
    Testing::FakeUserDataService player;
    CurrencyLootType usd;
    usd.context = ContextOf(player);
    usd.currency = UserDataCurrency::USD;
    usd.Give(25.0, UserDataContent::Permanent);
    CurrencyLootType cash;
    cash.context = ContextOf(player);
    cash.currency = UserDataCurrency::Cash;
    for (double amount : {kNaN, kInf, -1.0})
        cash.Give(amount, UserDataContent::Permanent);
    EXPECT_TRUE(player.currencyCalls.empty());
}

// While loot is in the air its amount is held back by a negative offset, and each landed sprite
// lifts its share of it.
TEST(CurrencyLoot, ALandedSpriteLiftsOnlyAPendingGroup) {
    Testing::FakeUserDataService player;
    CurrencyLootType type;
    type.context = ContextOf(player);
    type.currency = UserDataCurrency::Cash;
    // The id that comes back names the group holding the -100; the calls below need it to reach
    // that group.
    const int32_t group = player.AddCurrencyOffset(UserDataCurrency::Cash, -100, -1);
    type.RemoveOffset(30.0, group);
    // A share of 30 moves the offset towards zero: -100 + 30 = -70.
    EXPECT_EQ(player.cashOffset, -70);
    // No such group, no group, or no usable share: nothing changes and no group appears.
    type.RemoveOffset(30.0, group + 7);
    type.RemoveOffset(30.0, -1);
    type.RemoveOffset(kNaN, group);
    type.RemoveOffset(-kInf, group);
    EXPECT_EQ(player.cashOffset, -70);
    // Lifting from an unknown group must not create one, since that would leave a positive offset
    // behind with nothing to balance it.
    EXPECT_EQ(player.offsetGroups.size(), 1u);
}

// A target that does nothing. Only its address matters, as the test checks which object the
// look-up hands back.
class Target final : public ILootTarget {
public:
    Engine::Rect GetLootTargetWorldRect() const override { return {}; }
    void OnCollectableItemSpawned() override {}
    void DidCollect() override {}
};

TEST(LootConfiguration, TheShippedFormBuildsTheFourTypes) {
    // The record is built from its type name, so the types have to be registered before FromJson
    // is called.
    RegisterLootConfigurationTypes();
    // The four fields such as "_cashType" pick an entry of "_lootTypes" by its "_name". An entry
    // is a currency type unless "_kind" is 1, which makes it a card type, and "_currency" 3 and 1
    // are read as Liquor and ZoltCoins.
    const Engine::Json json = Engine::ParseJson(R"({
      "_maxSingleExplosionSprites": 12, "_cashType": "C", "_liquorType": "L", "_zoltcoinsType": "Z", "_cardType": "K",
      "_lootTypes": [
        {"_name": "C", "_currency": 0, "_desiredSpriteCount": 10,
         "_lootSpriteRanks": [{"_amount": 1}, {"_amount": 1000}]},
        {"_name": "L", "_currency": 3}, {"_name": "Z", "_currency": 1}, {"_name": "K", "_kind": 1}, {"_name": ""}]})");
    auto record = Engine::Fields::FromJson("LootConfigurationSettings", json);
    auto* settings = dynamic_cast<LootConfigurationSettings*>(record.get());
    ASSERT_NE(settings, nullptr);
    // Neither the duration nor the drain time is in the JSON, so these are the record's own
    // defaults.
    EXPECT_FLOAT_EQ(settings->explosionDuration(), 0.2f);
    EXPECT_FLOAT_EQ(settings->maxSecondsToDrain(), 3);
    const std::shared_ptr<LootTypeCatalog> catalog = MakeLootTypeCatalog(*settings);
    ASSERT_NE(catalog->cash(), nullptr);
    EXPECT_EQ(catalog->cash()->desiredSpriteCount, 10);
    // The cast to a reference throws if the entry was built as another type, so no null check is
    // needed before reading the currency.
    EXPECT_EQ(dynamic_cast<CurrencyLootType&>(*catalog->liquor()).currency, UserDataCurrency::Liquor);
    EXPECT_EQ(dynamic_cast<CurrencyLootType&>(*catalog->zoltcoins()).currency, UserDataCurrency::ZoltCoins);
    EXPECT_NE(dynamic_cast<CardLootType*>(catalog->card().get()), nullptr);
    // The ranks stand smallest first in the JSON, and the division still starts with the largest:
    // 2001 is two of 1000 and one of 1.
    EXPECT_EQ(Shares(catalog->cash()->GetSprites(2001.0, 10)), (std::vector<double>{1000, 1000, 1}));
    Engine::Testing::LogCapture log;
    // An unknown name gives null and does not throw.
    EXPECT_EQ(catalog->Find("missing"), nullptr);
    // Without a target look-up a type has no target; with one, the type's own.
    EXPECT_EQ(catalog->cash()->GetLootTarget(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no HUD target for the loot type C"));
    Target bar;
    // The look-up is set after the catalog was built and still reaches its types, so they have to
    // read it from the shared context at each call and not keep a copy.
    catalog->context().targets = [&bar](const LootType& type) -> ILootTarget* {
        return type.name == "C" ? &bar : nullptr;
    };
    EXPECT_EQ(catalog->cash()->GetLootTarget(), &bar);
    // A look-up that knows no target for this type is passed on as null; the cash type's bar is
    // not used in its place.
    EXPECT_EQ(catalog->liquor()->GetLootTarget(), nullptr);
}

}  // namespace

}  // namespace loot_types_test
