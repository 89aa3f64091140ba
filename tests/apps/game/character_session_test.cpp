// A played session with the characters on the real program (off screen, on the
// virtual clock, with a fixed seed for the crates): the starting character's
// shards are offered and unlocked with its reveal; the first business is
// levelled to its first milestone, whose crate gives the Baker's cards, liquor
// and ZoltCoins; the Baker is upgraded from the character screen with those
// cards, liquor and cash, and the Bakery's panel pays the perk's multiple; the
// Bakery is renovated from the renovation screen, its missing cards bought with
// the ZoltCoins, and the panel pays the renovation's multiple; the first goal's
// crate gives the Baker's Toque, the Baker puts it on from the costume picker
// at the Bakery, and the panel pays the costume's bonus. A second start finds
// every change in the save and on the panel.
//
// With MOORFIELD_SESSION_SHOTS=DIR the screenshots of each step are kept there
// (docs/screens/character-session/ holds a set).

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace character_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::Amount;
using ProgramScreens::ReadJson;
using ProgramScreens::Slurp;

const std::string kData =
    std::string(MOORFIELD_FIXTURES_DIR) + "/../../content/bundles/data/Assets/AssetBundles/Data/";

// The seed whose first crate holds what the session spends (the test says so
// when the shipped crate changes and the seed no longer gives it).
constexpr unsigned kSeed = 1;
constexpr double kClockStart = 1.9e9;
constexpr int kFirstBreakpoint = 10;
// The Baker's card on the character screen (the cards share their node names).
constexpr int kBakerCardX = 360, kBakerCardY = 330;

// A multiplier of a design asset's `_upgradeBonuses` row.
double PayoutBonus(const std::string& asset, size_t row) {
    const Engine::Json json = ReadJson(kData + asset);
    const Engine::Json& bonuses = json["_upgradeBonuses"];
    if (!bonuses.is_array() || bonuses.size() <= row)
        return NAN;
    return bonuses[row].value("_payoutMultiplier", NAN);
}

// The amounts after `mark` on every line that starts with it.
std::vector<double> Lines(const std::string& out, const std::string& mark) {
    std::vector<double> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(mark, 0) == 0)
            found.push_back(Amount(line.substr(mark.size())));
    return found;
}

// The HUD lines' amounts of one currency ("cash", "zoltcoins", "liquor").
std::vector<double> HudAmounts(const std::string& out, const std::string& currency) {
    std::vector<double> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[Hud] ", 0) != 0)
            continue;
        const size_t at = line.find(currency + " ");
        if (at != std::string::npos)
            found.push_back(Amount(line.substr(at + currency.size() + 1)));
    }
    return found;
}

// The items of the first line that starts with `mark` ("... gives 2 cards baker, 11 liquor").
std::map<std::string, double> CrateItems(const std::string& out, const std::string& mark) {
    const size_t at = out.find(mark);
    return at == std::string::npos ? std::map<std::string, double>()
                                   : ProgramScreens::CrateItems(out.substr(at + mark.size()));
}

std::string RunProgram(const std::string& dir, const std::string& name, const std::string& script,
                       double clockStart, int& status) {
    {
        std::ofstream file(dir + "/" + name + ".input");
        file << script;
    }
    char start[32];
    std::snprintf(start, sizeof start, "%.0f", clockStart);
    const std::string command =
        std::string(MOORFIELD_PROGRAM) + " --offscreen --virtual-clock --no-tutorial --clock-start " + start +
        " --seed " + std::to_string(kSeed) + " --input " + dir + "/" + name + ".input --data-dir " + dir +
        "/data </dev/null >" + dir + "/" + name + ".out 2>&1";
    status = std::system(command.c_str());
    return Slurp(dir + "/" + name + ".out");
}

const Engine::Json* Named(const Engine::Json& list, const char* key, const std::string& name) {
    if (list.is_array())
        for (const Engine::Json& entry : list)
            if (entry.is_object() && entry.value(key, "") == name)
                return &entry;
    return nullptr;
}

TEST(CharacterSession, UnlockUpgradeRenovationAndCostumePlayOnTheMapAndStayInTheSave) {
    const Engine::Json bakery = ReadJson(kData + "Businesses/Bakery.asset");
    const Engine::Json core = ReadJson(kData + "Settings/CoreSettings.asset");
    ASSERT_TRUE(bakery.is_object() && core.is_object());
    const double payout = bakery.value("_basePayout", 0.0), price = bakery.value("_buyingCost", 0.0);
    const double upgradeBase = bakery.value("_baseUpgradeCost", 0.0);
    const double cycle = bakery.value("_baseTimerDuration", 0.0);
    ASSERT_GT(payout, 0);
    ASSERT_GT(cycle, 0);
    ASSERT_EQ(core["businessUpgradeCost"].value("formula", ""),
              "BaseUpgradeCost * 1.07 ^ (level + offset) * multiplier - UpgradeDiscount")
        << "the level price changed: the session's arithmetic must follow it";
    // The Baker's second level and the Bakery's first renovation, as the design data prices them.
    const Engine::Json& characterCost = core["_commonCharacterUpgradeCosts"][0];
    const Engine::Json& renovationCost = core["_commonBusinessUpgradeCosts"][0];
    const double upgradeCards = characterCost.value("_cards", 0.0),
                 upgradeLiquor = characterCost.value("_liquor", 0.0);
    const double upgradeCash = characterCost.value("_cash", 0.0);
    const double renovationCards = renovationCost.value("_cards", 0.0);
    const double renovationCash = renovationCost.value("_cash", 0.0);
    // Buying the renovation's cards with ZoltCoins: n b + (n - 1) i.
    const Engine::Json& cardPrice = core["_businessCardZoltcoinCost"];
    const double renovationZoltCoins = renovationCards * cardPrice.value("_baseCost", 0.0) +
                                       (renovationCards - 1) * cardPrice.value("_increment", 0.0);
    const double perk = PayoutBonus("Characters/Baker.asset", 1) / PayoutBonus("Characters/Baker.asset", 0);
    const double renovation =
        PayoutBonus("Businesses/Bakery.asset", 1) / PayoutBonus("Businesses/Bakery.asset", 0);
    ASSERT_GT(perk, 1) << "the Baker's second level raises the Bakery's payout";
    ASSERT_GT(renovation, 1) << "the Bakery's renovation raises its payout";
    // The costume the first goal's crate gives, and its first level's payout bonus.
    const Engine::Json hatBonus = ReadJson(kData + "Costumes/BakerHatBonus.asset");
    const double hat = hatBonus["_perksPerLevel"][0].value("_payoutMultiplier", NAN);
    ASSERT_GT(hat, 1) << "the Baker's Toque raises the Bakery's payout";
    ASSERT_EQ(
        ReadJson(kData + "Crates/GoalCostume.asset")["_contents"][0]["_item"]["_costumeAssetReference"].value(
            "_path", ""),
        "Assets/AssetBundles/Data/Costumes/BakerHat.asset");

    Testing::TempFolder folder;
    const std::string dir = folder.path;
    std::ostringstream script;
    std::vector<std::string> shots;
    const auto shot = [&](const std::string& name) {
        script << "wait 0.6\nscreenshot " << dir << "/" << name << ".png\n";
        shots.push_back(name);
    };
    // The terms, the intro's three clips, then the starting character's unlock and its reveal.
    script << "wait 1.5\ntap-node Accept\n";
    for (int clip = 0; clip < 3; ++clip)
        script << "wait 4\ntap-node Ok\n";
    script << "wait 3\n";
    shot("1-unlock-offer");
    script << "tap-node Unlock\nwait 2\n";
    shot("2-unlock-reveal");
    script << "tap-node Continue\nwait 0.5\n";
    // The Bakery, collected and levelled to its first milestone.
    double cash = core.value("_hackAddedCashWhenAt0Cash", 0.0);
    int level = 1;
    script << "tap-business 0 BuyButton\ntap-node Continue\nwait 0.3\n";
    cash -= price;
    // A collect's coins fly to the HUD first, and what they bring is spent once they have landed.
    const auto collect = [&] {
        script << "wait " << cycle + 0.1 << "\ntap-business 0 CollectButton\nwait 1.5\n";
        cash += payout * level;
    };
    while (level < kFirstBreakpoint) {
        const double next = std::ceil(upgradeBase * std::pow(1.07, level + 2));
        while (cash < next)
            collect();
        script << "tap-business 0 LevelBubble\nwait 0.3\n";
        cash -= next;
        ++level;
    }
    // The milestone's crate lands; then cash for the upgrade and the renovation.
    script << "wait 4\n";
    while (cash < upgradeCash + renovationCash)
        collect();
    script << "wait 0.5\nhud\npanel 0\n";
    // The Baker's upgrade from the character screen.
    script << "tap-node CharacterScreenButton\nwait 1\ntap " << kBakerCardX << " " << kBakerCardY
           << "\nwait 1\n";
    shot("3-baker-upgrade");
    script << "tap-node UpgradeButton\nwait 2\nback\nwait 1\nhud\npanel 0\n";
    shot("4-baker-upgraded");
    // The Bakery's renovation, its missing cards bought with ZoltCoins.
    script << "tap-node BusinessScreenButton\nwait 1\n";
    shot("5-renovations");
    script << "tap-node RenovateButton\nwait 1\n";
    shot("6-renovation-buy-cards");
    script << "tap-node PurchaseButton\nwait 8\nhud\npanel 0\n";
    shot("7-renovated");
    // The first easy goal, met since the Bakery was built: its crate holds the Baker's Toque.
    script << "tap-node ClaimGoalButton\nwait 1\ntap-node ClaimRewardButton\nwait 1\n";
    shot("8-goal-crate");
    script << "tap 360 860\nwait 3\n";
    shot("9-goal-crate-opened");
    script << "tap 360 1000\nwait 2\n";
    // The new costume's reveal; offline, the crate's forced cloud save fails, and the
    // connection message waits for the reveal to close, until the next save succeeds.
    shot("10-new-costume");
    script << "tap-node Continue\nwait 6\n";
    // The Baker wears it: the costumes are picked from the Baker at the Bakery.
    script << "tap-business 0 Characters/Character1\nwait 1\n";
    shot("11-costume-picker");
    script << "tap-node Costume2\nwait 1\n";
    shot("12-costume-worn");
    script << "tap-node CloseButton\nwait 1\npanel 0\n";
    shot("13-costume-on-the-map");
    script << "quit\n";

    int status = 0;
    const std::string out = RunProgram(dir, "first", script.str(), kClockStart, status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;

    // What the milestone's crate gave: with the seed, what the session spends.
    const std::map<std::string, double> crate =
        CrateItems(out, "[Map] breakpoint 10 of Bakery: BakeryBreakpoint gives ");
    ASSERT_FALSE(crate.empty()) << out;
    const auto has = [&](const char* item) { return crate.count(item) ? crate.at(item) : 0.0; };
    ASSERT_GE(has("cards baker"), upgradeCards) << "seed " << kSeed << " no longer draws the Baker's cards";
    ASSERT_GE(has("liquor"), upgradeLiquor) << "seed " << kSeed << " no longer draws the liquor";
    ASSERT_GE(has("zoltcoins"), renovationZoltCoins) << "seed " << kSeed << " no longer draws the ZoltCoins";

    const std::vector<double> panel = Lines(out, "[Panel] 0 payout ");
    const std::vector<double> liquor = HudAmounts(out, "liquor"), zoltCoins = HudAmounts(out, "zoltcoins");
    const std::vector<double> hudCash = HudAmounts(out, "cash");
    ASSERT_EQ(panel.size(), 4u) << out;
    ASSERT_EQ(hudCash.size(), 3u) << out;
    EXPECT_DOUBLE_EQ(panel[0], payout * kFirstBreakpoint) << "the milestone's payout";
    EXPECT_DOUBLE_EQ(panel[1], panel[0] * perk) << "the Baker's second level pays its perk on the panel";
    EXPECT_DOUBLE_EQ(panel[2], panel[1] * renovation) << "the renovation pays its multiple on the panel";
    EXPECT_DOUBLE_EQ(panel[3], panel[2] * hat) << "the costume's bonus shows in the panel's payout";
    EXPECT_DOUBLE_EQ(liquor[1], liquor[0] - upgradeLiquor) << "the upgrade takes its liquor";
    EXPECT_NEAR(hudCash[1], hudCash[0] - upgradeCash, 1) << "the upgrade takes its cash";
    EXPECT_DOUBLE_EQ(zoltCoins[2], zoltCoins[1] - renovationZoltCoins) << "the cards bought with ZoltCoins";
    EXPECT_NEAR(hudCash[2], hudCash[1] - renovationCash, 1) << "the renovation takes its cash";

    // Quit and start again ten minutes later: every change is in the save and on the panel.
    std::ostringstream again;
    again << "wait 8\nhud\npanel 0\nwait 0.6\nscreenshot " << dir << "/14-after-restart.png\nquit\n";
    shots.push_back("14-after-restart");
    const std::string out2 = RunProgram(dir, "second", again.str(), kClockStart + 600, status);
    ASSERT_TRUE(WIFEXITED(status)) << out2;
    ASSERT_EQ(WEXITSTATUS(status), 0) << out2;
    const std::vector<double> panel2 = Lines(out2, "[Panel] 0 payout ");
    ASSERT_EQ(panel2.size(), 1u) << out2;
    EXPECT_DOUBLE_EQ(panel2[0], panel[3]);
    EXPECT_EQ(HudAmounts(out2, "liquor"), std::vector<double>{liquor.back()});
    EXPECT_EQ(HudAmounts(out2, "zoltcoins"), std::vector<double>{zoltCoins.back()});

    const Engine::Json progress = ReadJson(dir + "/data/localPermanentProgressionStore.json")["progress"];
    const Engine::Json user = ReadJson(dir + "/data/localUserDataStore.json")["user"]["userData"];
    const Engine::Json* baker = Named(progress["characters"], "characterDataName", "The Baker");
    const Engine::Json* miller = Named(progress["characters"], "characterDataName", "The Miller");
    const Engine::Json* saved = Named(progress["businesses"], "dataName", "Bakery");
    ASSERT_NE(baker, nullptr) << progress.dump();
    ASSERT_NE(miller, nullptr) << "the unlocked character is saved";
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(baker->value("level", 0), 2);
    EXPECT_EQ(miller->value("level", 0), 1);
    EXPECT_EQ(saved->value("cardUpgradeLevel", 0), 2);
    EXPECT_EQ(saved->value("level", 0), kFirstBreakpoint);
    EXPECT_DOUBLE_EQ(progress.value("liquors", -1.0), has("liquor") - upgradeLiquor);
    EXPECT_DOUBLE_EQ(user.value("zoltCoins", -1.0), has("zoltcoins") - renovationZoltCoins);
    const Engine::Json* cards = Named(progress["cards"]["collection"], "cardId", "baker");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->value("amount", -1.0), has("cards baker") - upgradeCards);
    const Engine::Json* toque = Named(progress["costumes"], "costumeDataName", "Baker's Toque");
    ASSERT_NE(toque, nullptr) << "the goal's costume is saved: " << progress["costumes"].dump();
    int toques = 0;
    for (const Engine::Json& costume : progress["costumes"])
        toques += costume.value("costumeDataName", "") == "Baker's Toque" ? 1 : 0;
    EXPECT_EQ(toques, 1);
    // The worn costume is saved by its asset's name.
    EXPECT_EQ(baker->value("currentCostumeName", ""), "BakerHat") << "the Baker wears it after the restart";
    const Engine::Json* shards = Named(user["shards"]["collection"], "shardType", "miller_shard");
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->value("amount", -1.0), 0) << "the unlock spent the starting shards";

    for (const std::string& name : shots)
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name + ".png")) << name;
    ProgramScreens::KeepSessionShots(dir, shots);
}

}  // namespace

}  // namespace character_session_test
