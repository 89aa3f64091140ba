/*
 * Checks how reward entries, given as text or JSON, become the rows of a crate. Type, card type
 * and content mode names are read first, then whole entries turn into Reward values, whose
 * equality and hash decide which fallback belongs to which reward. ParseCrateData then walks the
 * rewards in order, replaces or drops unlocks the player owns, cuts the rest to a count and builds
 * the rows. The crate tests use fakes that the parser finds without being handed them, so these
 * must exist before the call. Bad names are logged and read as None, while malformed entries,
 * duplicate keys and unknown ids throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/DateTimeErrors.h"
#include "engine/DebugTools.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "rewards/RewardParserUtility.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeEconomyEquation.h"
#include "support/FakeUserDataService.h"

namespace reward_parser_test {

using Engine::LogType;
using Engine::Testing::LogCapture;
using Features::Crates::Reward;
using Features::Crates::RewardMap;
using Content = UserDataContent;

namespace {

// Builds a reward with card type None. Both texts go through std::string, so neither pointer may
// be null; the tests that need an absent text call the constructor with std::nullopt.
Reward Make(RewardType type, const char* id, double count = 1, Content mode = Content::Permanent,
            const char* name = "n") {
    return Reward(type, CardType::None, mode, std::string(id), std::string(name), count);
}

// The data ids in row order, which is how the crate tests compare contents. An absent id is listed
// as an empty text, so the two look the same here.
std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<CrateItemDataBase>>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(Testing::RewardOf(item).dataId().value_or(""));
    return ids;
}

}  // namespace

TEST(RewardParserTest, TypeNameRules) {
    struct Case {
        std::optional<std::string> text;
        RewardType expected;
        bool logged;
    };
    // Only the first character is raised before the lookup, and the rest must match exactly:
    // "softCurrency" becomes "SoftCurrency" and is found, "softcurrency" becomes "Softcurrency"
    // and is not. Whole numbers are read as the enum's value, so "6" works, and "-1" gives None
    // without an error, but 99999999999 does not fit 32 bits and is logged. Empty and absent texts
    // are None without an error.
    const Case cases[] = {
        {"SoftCurrency", RewardType::SoftCurrency, false},
        {"softCurrency", RewardType::SoftCurrency, false},
        {"character", RewardType::Character, false},
        {"seasonPassPoints", RewardType::SeasonPassPoints, false},
        {"softcurrency", RewardType::None, true},
        {"SOFTCURRENCY", RewardType::None, true},
        {" card ", RewardType::None, true},  // the first character is the blank, so "card" stays lower case
        {" Card ", RewardType::Card, false},
        {"6", RewardType::SoftCurrency, false},
        {"-1", RewardType::None, false},
        {"99999999999", RewardType::None, true},
        {"Character,Card", RewardType::None, true},
        {"", RewardType::None, false},
        {std::nullopt, RewardType::None, false},
        {"None", RewardType::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(absent)"));
        LogCapture log;
        // A bad name does not throw: the caller gets None and the log gets exactly one error.
        EXPECT_EQ(RewardParserUtility::ParseRewardType(c.text), c.expected);
        EXPECT_EQ(log.entries(LogType::Error).size(), c.logged ? 1u : 0u);
    }
    LogCapture log;
    EXPECT_EQ(RewardParserUtility::ParseCardType("costume"), CardType::Costume);
    // Shard is a reward type but not a card type. The message gives the text as it came and then
    // the name that was looked up, with its first letter raised.
    EXPECT_EQ(RewardParserUtility::ParseCardType("shard"), CardType::None);
    ASSERT_EQ(log.entries(LogType::Error).size(), 1u);
    EXPECT_EQ(log.entries(LogType::Error)[0].message,
              "Error parsing CardType: shard \n Requested value 'Shard' was not found.");
}

TEST(RewardParserTest, ContentModeAndWholeEntries) {
    EXPECT_EQ(RewardParserUtility::ParseContentMode("main"), Content::Permanent);
    // Only the exact text "main" means permanent. Unlike the type names, nothing is raised or
    // trimmed here, so "Main" and " main" fall to the event side along with empty and absent
    // texts.
    for (const char* other : {"Main", "event", "", " main"})
        EXPECT_EQ(RewardParserUtility::ParseContentMode(other), Content::TimeLimitedEvent);
    EXPECT_EQ(RewardParserUtility::ParseContentMode(std::nullopt), Content::TimeLimitedEvent);

    const auto parse = [](const char* json) {
        return RewardParserUtility::ParseReward(ItemResponseData(Engine::ParseJson(json)));
    };
    // The two entries differ in the case of their type names and in the count, a number here and a
    // text below, yet must give equal rewards.
    const Reward asNumber = parse(
        R"({"rewardType":"card","cardType":"character","gameType":"main","dataId":"hero","displayName":"Hero","count":2.5})");
    const Reward asText = parse(
        R"({"rewardType":"Card","cardType":"Character","gameType":"main","dataId":"hero","displayName":"Hero","count":"2.5"})");
    EXPECT_EQ(asNumber, asText);
    EXPECT_EQ(asNumber,
              Reward(RewardType::Card, CardType::Character, Content::Permanent, "hero", "Hero", 2.5));
    // A comma between thousands is accepted in a count text, so "1,000" is 1000. The unknown type
    // "x" does not stop the rest of the entry from being read.
    EXPECT_EQ(
        parse(
            R"({"rewardType":"x","cardType":"","gameType":"e","dataId":"","displayName":"","count":"1,000"})")
            .count(),
        1000);
    // A missing count, a null card type and a document that is no object all fail while the entry
    // is being read, before a Reward is made from it.
    for (
        const char* bad :
        {R"({"rewardType":"Card","cardType":"","gameType":"main","dataId":"a","displayName":"b"})",
         R"({"rewardType":"Card","cardType":null,"gameType":"main","dataId":"a","displayName":"b","count":1})",
         R"([1])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ItemResponseData(Engine::ParseJson(bad)), Engine::JsonException);
    }
    // The field is there and is a text, but holds no number: this fails with a FormatException,
    // where the shapes above gave a JsonException.
    EXPECT_THROW(
        ItemResponseData(Engine::ParseJson(
            R"({"rewardType":"Card","cardType":"","gameType":"main","dataId":"a","displayName":"b","count":"lots"})")),
        Engine::FormatException);
}

TEST(RewardTest, EqualityAndHashTable) {
    const Reward base(RewardType::Character, CardType::None, Content::Permanent, "hero", "Hero", 1);
    struct Case {
        const char* what;
        Reward other;
        bool equal;
    };
    // Past the first, each case changes exactly one field of the base, so a field left out of the
    // comparison would show by its name. Texts are compared with their case, and the count
    // exactly: 1.0000000000000002 is the next double above 1.
    const Case cases[] = {
        {"same", Reward(RewardType::Character, CardType::None, Content::Permanent, "hero", "Hero", 1), true},
        {"type", Reward(RewardType::Costume, CardType::None, Content::Permanent, "hero", "Hero", 1), false},
        {"card type",
         Reward(RewardType::Character, CardType::Character, Content::Permanent, "hero", "Hero", 1), false},
        {"content",
         Reward(RewardType::Character, CardType::None, Content::TimeLimitedEvent, "hero", "Hero", 1), false},
        {"data id", Reward(RewardType::Character, CardType::None, Content::Permanent, "Hero", "Hero", 1),
         false},
        {"display name", Reward(RewardType::Character, CardType::None, Content::Permanent, "hero", "hero", 1),
         false},
        {"count by a hair",
         Reward(RewardType::Character, CardType::None, Content::Permanent, "hero", "Hero",
                1.0000000000000002),
         false},
        {"absent name",
         Reward(RewardType::Character, CardType::None, Content::Permanent, "hero", std::nullopt, 1), false},
    };
    // The set holds only the base, and a lookup goes by hash first and equality second, so an
    // equal reward with another hash would not be found.
    std::unordered_set<Reward> set{base};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base == c.other, c.equal);
        EXPECT_EQ(base.Equals(c.other), c.equal);
        EXPECT_EQ(set.count(c.other), c.equal ? 1u : 0u);
        // Only equal rewards must share a hash. Unequal ones may collide, so nothing is asked of
        // them.
        if (c.equal) {
            EXPECT_EQ(base.GetHashCode(), c.other.GetHashCode());
        }
    }
    // 0 and -0.0 compare equal although their bits differ, so a hash taken from the raw bits would
    // break the rule that equal rewards hash alike.
    const Reward absent(RewardType::Card, CardType::None, Content::Permanent, std::nullopt, std::nullopt, 0);
    EXPECT_EQ(absent,
              Reward(RewardType::Card, CardType::None, Content::Permanent, std::nullopt, std::nullopt, -0.0));
    EXPECT_EQ(absent.GetHashCode(),
              Reward(RewardType::Card, CardType::None, Content::Permanent, std::nullopt, std::nullopt, -0.0)
                  .GetHashCode());
    // An absent text and an empty one are different values, so these two rewards are different
    // keys.
    EXPECT_NE(absent,
              Reward(RewardType::Card, CardType::None, Content::Permanent, std::string(), std::string(), 0));
    Reward renamed = base;
    renamed.UpdateDataId("villain");
    EXPECT_EQ(renamed.dataId(), "villain");
}

TEST(RewardTest, StoredForm) {
    const Reward reward(RewardType::Shard, CardType::Costume, Content::TimeLimitedEvent, "hat", std::nullopt,
                        3);
    // The stored form keeps enums as numbers (Shard is 5, Costume is 2), so renumbering an enum
    // would change the meaning of data already stored. An absent name is written as null and not
    // left out.
    EXPECT_EQ(
        Engine::WriteJson(reward.ToJson()),
        R"({"_rewardType":5,"_cardType":2,"_contentMode":1,"_dataId":"hat","_displayName":null,"_count":3.0})");
    EXPECT_EQ(Reward::FromJson(reward.ToJson()), reward);
    // Reading is lenient about fields that are missing but not about their kind: an enum given by
    // its name, as incoming entries do, is refused in the stored form.
    EXPECT_EQ(Reward::FromJson(Engine::ParseJson(R"({"_count": 2})")).count(), 2);
    EXPECT_THROW(Reward::FromJson(Engine::ParseJson(R"({"_rewardType": "Shard"})")), Engine::JsonException);
}

TEST(RewardParserTest, DictionaryFormKeepsOrderAndRefusesDuplicates) {
    const ItemResponseData a("character", "", "main", "a", "A", 1);
    const ItemResponseData b("softCurrency", "", "main", "cash", "Cash", 100);
    // The pairs stay in the order given, so the currency key comes first and the character key
    // second.
    const RewardMap map = RewardParserUtility::ParseFallbackData({{b, a}, {a, b}}, 7);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.entries()[0].first.rewardType(), RewardType::SoftCurrency);
    EXPECT_EQ(map.entries()[1].first.dataId(), "a");
    // The two keys are equal although their values differ; the second is refused, where replacing
    // or ignoring it would lose a reward without a word.
    EXPECT_THROW(RewardParserUtility::ParseRewardList(RewardParserUtility::ItemResponseMap{{a, b}, {a, a}}),
                 std::invalid_argument);
}

// ParseCrateData takes neither a generator nor an equation source as an argument, yet its work
// shows up in these two fakes. They have to be alive during the call.
class ParsedCrateContentTest : public ::testing::Test {
protected:
    Testing::FakeCrateItemGenerator crates;
    Testing::FakeEconomyEquations equations;
};

TEST_F(ParsedCrateContentTest, FallbackSubstitutionAndCutTable) {
    crates.owned = {"owned_hero", "owned_costume"};
    const Reward ownedHero = Make(RewardType::Character, "owned_hero");
    const Reward ownedCostume = Make(RewardType::Costume, "owned_costume");
    const Reward newHero = Make(RewardType::Character, "new_hero");
    const Reward cash = Make(RewardType::SoftCurrency, "cash", 500);
    const Reward shards = Make(RewardType::Shard, "owned_hero", 10);  // not an unlock: kept although owned
    RewardMap fallbacks;
    // The key is the whole reward, count included. An owned hero with a count of 2 therefore does
    // not find this entry, which was added with a count of 1.
    fallbacks.Add(ownedHero, Make(RewardType::Shard, "hero_shards", 20));
    RewardMap unrelated;
    unrelated.Add(newHero, cash);
    const RewardMap empty;

    struct Case {
        const char* what;
        std::vector<Reward> rewards;
        const RewardMap* fallbacks;
        int32_t mainItemCount;
        std::vector<std::string> ids;
        size_t errors;
    };
    // An owned unlock takes its fallback in the same place or is dropped. With no map or an empty
    // one the drop is silent; with a map that lacks the key it is logged once. The cut comes after
    // the drops: a count of 1 over owned hero, new hero and cash gives the new hero, not an empty
    // crate. A count of 0 means no cut.
    const Case cases[] = {
        {"owned unlock takes its fallback", {ownedHero, cash}, &fallbacks, 0, {"hero_shards", "cash"}, 0},
        {"no map drops the owned unlock", {ownedHero, cash}, nullptr, 0, {"cash"}, 0},
        {"empty map drops it", {ownedHero, cash}, &empty, 0, {"cash"}, 0},
        {"map without its key drops it and logs",
         {ownedCostume, newHero, cash},
         &unrelated,
         0,
         {"new_hero", "cash"},
         1},
        {"count 1 takes the next after a drop", {ownedHero, newHero, cash}, nullptr, 1, {"new_hero"}, 0},
        {"count larger than rows keeps all", {newHero, cash}, nullptr, 5, {"new_hero", "cash"}, 0},
        {"count 0 keeps all", {newHero, cash, shards}, nullptr, 0, {"new_hero", "cash", "owned_hero"}, 0},
        {"a fallback serves only an equal key",
         {Make(RewardType::Character, "owned_hero", 2)},
         &fallbacks,
         0,
         {},
         1},
        {"currency is never dropped", {cash, cash}, &empty, 0, {"cash", "cash"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const auto content =
            RewardParserUtility::ParseCrateData(c.rewards, Content::Permanent, c.fallbacks, c.mainItemCount);
        EXPECT_EQ(IdsOf(content->contents()), c.ids);
        EXPECT_EQ(log.entries(LogType::Error).size(), c.errors);
    }
}

TEST_F(ParsedCrateContentTest, OneGeneratorAndConstantWeights) {
    const std::vector<ItemResponseData> items = {
        ItemResponseData("softCurrency", "", "main", "cash", "Cash", 5),
        ItemResponseData("hardCurrency", "", "main", "gems", "Gems", 1)};
    const auto content = RewardParserUtility::ParseCrateData(items, Content::Permanent, nullptr);
    EXPECT_EQ(IdsOf(content->contents()), (std::vector<std::string>{"cash", "gems"}));
    EXPECT_EQ(crates.generatorsCreated, 1);
    // One equation per row, and all with the constant "1", so no row is likelier than another.
    // Both rows came from the single generator counted above.
    const std::vector<std::pair<std::string, std::string>> weights = {{"Weight", "1"}, {"Weight", "1"}};
    EXPECT_EQ(equations.created, weights);
}

TEST_F(ParsedCrateContentTest, FailuresReachTheCaller) {
    crates.unknown = {"ghost"};
    const RewardMap* none = nullptr;
    EXPECT_THROW(
        RewardParserUtility::ParseCrateData({Make(RewardType::Character, "ghost")}, Content::Permanent, none),
        std::runtime_error);
    // An avatar is a type this path builds no row for, and it fails with a different exception
    // than an id that is not known.
    EXPECT_THROW(
        RewardParserUtility::ParseCrateData({Make(RewardType::Avatar, "face")}, Content::Permanent, none),
        std::logic_error);
    // The negative count is refused even with no rewards to cut. The empty list is spelled with
    // its type because ParseCrateData also accepts lists of ItemResponseData.
    EXPECT_THROW(RewardParserUtility::ParseCrateData(std::vector<Reward>{}, Content::Permanent, none, -1),
                 Engine::ArgumentOutOfRangeException);
}

TEST_F(ParsedCrateContentTest, DictionaryFormUsesTheCurrentContentMode) {
    crates.owned = {"owned_hero"};
    RewardMap rewards;
    // The values are the rewards and the keys do not reach the result: k1 to k3 appear in none of
    // the lists below.
    rewards.Add(Make(RewardType::SoftCurrency, "k1"), Make(RewardType::Character, "owned_hero"));
    rewards.Add(Make(RewardType::SoftCurrency, "k2"), Make(RewardType::SoftCurrency, "cash"));
    rewards.Add(Make(RewardType::SoftCurrency, "k3"), Make(RewardType::Character, "new_hero"));
    EXPECT_THROW(RewardParserUtility::ParseCrateData(rewards), std::logic_error);  // no player-state service
    // Creating the fake is enough for the same call to succeed, as this form takes its content
    // mode from the player's state and not from an argument.
    Testing::FakeUserDataService players;
    EXPECT_EQ(IdsOf(RewardParserUtility::ParseCrateData(rewards)),
              (std::vector<std::string>{"cash", "new_hero"}));
    // The owned hero comes first but is dropped before the cut, so the one place goes to the cash.
    EXPECT_EQ(IdsOf(RewardParserUtility::ParseCrateData(rewards, 1)), (std::vector<std::string>{"cash"}));
}

TEST(RewardTest, NonFiniteCountsSurviveTheirJsonForm) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const double count : {inf, -inf, std::nan(""), 2.5}) {
        SCOPED_TRACE(count);
        const Reward reward(RewardType::Character, CardType::None, Content::Permanent, "hero", "Hero", count);
        // The trip goes through written text and not just the JSON tree, since JSON has no number
        // for infinity or NaN and the count needs a form the reader takes back.
        const Reward back = Reward::FromJson(Engine::ParseJson(Engine::WriteJson(reward.ToJson())));
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(count))
            EXPECT_TRUE(std::isnan(back.count()));
        else
            EXPECT_EQ(back.count(), count);
    }
    // Accepting the non-finite counts does not open the field to other texts.
    EXPECT_THROW(Reward::FromJson(Engine::ParseJson(R"({"_count":"many"})")), Engine::JsonException);
}

}  // namespace reward_parser_test
