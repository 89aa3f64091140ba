// A played session on the map of the real program (off screen, or in a window
// when MOORFIELD_BOOT_SCREEN=window names a display, as ctest's
// Game.map-session-window does): the first business is bought, collected five
// times and levelled to its first milestone, the second business is bought,
// and the first is automated from its panel's offer and left to earn by
// itself, all by taps on the panels' buttons and the offer's. After every step
// the HUD's cash text, and at the end the save file, must agree with the
// arithmetic of the shipped design numbers; screenshots show each step. A
// second run, started two hours later on the program's clock, must print what
// the automated business earned while the game was closed.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

namespace map_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::CrateItems;
using ProgramScreens::PixelOf;
using ProgramScreens::ReadJson;
using ProgramScreens::Rgb;
using ProgramScreens::Show;
using ProgramScreens::Slurp;
using ProgramScreens::WindowMode;

bool Near(Rgb got, Rgb want, int tolerance = 12) {
    return ProgramScreens::Near(got, want, tolerance);
}

const std::string kContent =
    std::string(MOORFIELD_FIXTURES_DIR) + "/../../content/bundles/data/Assets/AssetBundles/Data/";

// A business's design numbers as the game ships them.
struct Design {
    double payout = 0, price = 0, upgradeBase = 0;
};

Design ReadDesign(const std::string& name) {
    const Engine::Json json = ReadJson(kContent + "Businesses/" + name + ".asset");
    Design design;
    design.payout = json.value("_basePayout", 0.0);
    design.price = json.value("_buyingCost", 0.0);
    design.upgradeBase = json.value("_baseUpgradeCost", 0.0);
    return design;
}

// The shipped upgrade-cost formula the panel prices with: BaseUpgradeCost ×
// 1.07^(level + offset), offset 1, rounded up. The test checks the formula is
// still the one it computes.
constexpr const char* kUpgradeFormula =
    "BaseUpgradeCost * 1.07 ^ (level + offset) * multiplier - UpgradeDiscount";
double LevelPrice(const Design& design, int level) {
    return std::ceil(design.upgradeBase * std::pow(1.07, level + 1));
}

// The first milestone of every business of the season the program plays, and
// its price of automation (five times the business's price).
constexpr int kFirstBreakpoint = 10;
constexpr double kAutomationPriceFactor = 5;

// Where the program's clock starts, and how much later the second run starts.
constexpr double kClockStart = 1.9e9;
constexpr double kSecondRunLater = 2 * 3600;
// A boot on the virtual clock takes well under this (the second run's payout
// is counted at some point of its boot).
constexpr double kBootBoundSeconds = 120;

// Seconds since 1970 of a saved date ({"~dateTicks": 100 ns since year 1}).
double SavedSeconds(const Engine::Json& date) {
    constexpr double kTicksAt1970 = 621355968000000000.0;
    return (date.value("~dateTicks", 0.0) - kTicksAt1970) / 1e7;
}

// Where the map puts things, in screenshot pixels (the 720 × 1280 screen).
constexpr int kCashPlateX = 20, kCashPlateY = 80;        // the HUD's cash plate, beside its text
constexpr int kFirstButtonX = 575, kFirstButtonY = 778;  // the first panel's buy / level-up button
constexpr int kAutomateX = 627, kAutomateY = 677;  // the first panel's automate button's rim, above its gear
constexpr int kOfferButtonX = 360, kOfferButtonY = 775;  // the automation offer's action button
const Rgb kCashPlate{46, 125, 51};
const Rgb kBuyGreen{51, 153, 76};
const Rgb kLevelOrange{242, 153, 38};
const Rgb kAutomateBlue{64, 115, 217};
const Rgb kOfferBuyGreen{51, 153, 76};

// The script and the cash the HUD must show after each "hud" line.
struct Session {
    std::ostringstream script;
    std::vector<double> expected;
    std::vector<std::string> steps;
    double cash = 0;
    int level = 0;
    int collects = 0;
    int automatedCycles = 0;
    Design first;

    // A collect's coins fly to the HUD before its bar shows them (spread
    // 0.35 s, then the flight): the HUD is read once they have landed.
    static constexpr double kCollectLandsSeconds = 1.5;

    void Hud(const std::string& step, double wait = 0.3) {
        script << "wait " << wait << "\nhud\n";
        expected.push_back(cash);
        steps.push_back(step);
    }
    void Collect() {
        script << "tap-business 0 CollectButton\n";
        ++collects;
        cash += first.payout * level;
        Hud("collect at level " + std::to_string(level), kCollectLandsSeconds);
    }
    // Collects until the cash covers the amount.
    void CollectUpTo(double amount) {
        while (cash < amount)
            Collect();
    }
    // The first start's tutorial, after the first business is bought: its
    // first collect and its first level-up by taps on the controls it lifts
    // above its dim; then, once collects have paid for it, its automation
    // offer, opened and closed again.
    void TutorialAfterTheBuy() {
        script << "wait 6\ntap-tutorial\n";
        ++collects;
        cash += first.payout * level;
        Hud("the tutorial's collect", kCollectLandsSeconds);
        script << "wait 1\ntap-tutorial\n";
        cash -= LevelPrice(first, level + 1);
        ++level;
        Hud("the tutorial's level-up");
        CollectUpTo(ProgramScreens::kAutomationPrice);
        script << "wait 2.5\ntap-tutorial\nwait 1\ntap-node CloseButton\nwait 0.5\n";
    }
};

// The cash of every "[Hud]" line of the output, as the HUD's text shows it.
// Runs the program on the virtual clock from `clockStart` with the script; its output.
std::string RunProgram(const std::string& dir, const std::string& script, double clockStart, int& status) {
    {
        std::ofstream file(dir + "/script");
        file << script;
    }
    // The device's last remote settings switched the floating ad off: it flies over
    // the panels at a random moment, and a tap it caught would not reach the panel
    // the session taps. Offline, the game plays on those cached settings.
    if (!std::filesystem::exists(dir + "/data/prefs.json")) {
        std::filesystem::create_directories(dir + "/data");
        std::ofstream file(dir + "/data/prefs.json");
        file << R"({"RemoteConfigKeyList": {"string": "[\"FloatingAd_Main\"]"},)"
             << R"( "FloatingAd_Main": {"string": "{\"isEnabled\": false}"}})";
    }
    const std::string mode = WindowMode() ? "" : " --offscreen";
    char start[32];
    std::snprintf(start, sizeof start, "%.0f", clockStart);
    const std::string command = std::string(MOORFIELD_PROGRAM) + mode + " --virtual-clock --clock-start " +
                                start + " --input " + dir + "/script --data-dir " + dir +
                                "/data </dev/null >" + dir + "/out.txt 2>&1";
    status = std::system(command.c_str());
    return Slurp(dir + "/out.txt");
}

// The amount of the "[Game] earned while away" line; none without one.
std::optional<double> EarnedWhileAway(const std::string& out) {
    const std::string mark = "[Game] earned while away: ";
    const size_t at = out.find(mark);
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtod(out.c_str() + at + mark.size(), nullptr);
}

const Engine::Json* SavedBusiness(const Engine::Json& progress, const std::string& name) {
    for (const Engine::Json& business : progress["businesses"])
        if (business.value("dataName", "") == name)
            return &business;
    return nullptr;
}

// The value at a path of member names; null where a member is missing.
Engine::Json At(const Engine::Json& json, std::initializer_list<const char*> path) {
    const Engine::Json* at = &json;
    for (const char* name : path) {
        if (!at->is_object() || !at->contains(name))
            return nullptr;
        at = &(*at)[name];
    }
    return *at;
}

// The amount of the saved entry whose `key` is `id` in a list of entries; 0 without one.
double SavedAmount(const Engine::Json& entries, const std::string& key, const std::string& id) {
    double amount = 0;
    if (entries.is_array())
        for (const Engine::Json& entry : entries)
            if (entry.is_object() && entry.value(key, "") == id)
                amount += entry.value("amount", 0.0);
    return amount;
}

std::vector<double> HudCash(const std::string& out) {
    std::vector<double> cash;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[Hud] cash ", 0) != 0)
            continue;
        cash.push_back(ProgramScreens::Amount(line.substr(11)));
    }
    return cash;
}

TEST(MapSession, TapsOnThePanelsBuyCollectAndLevelAsTheDesignNumbersSay) {
    if (WindowMode() && std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display for the window";
    const Engine::Json core = ReadJson(kContent + "Settings/CoreSettings.asset");
    ASSERT_TRUE(core.is_object());
    ASSERT_EQ(core["businessUpgradeCost"].value("formula", ""), kUpgradeFormula)
        << "the upgrade-cost formula changed: the test's arithmetic must follow it";
    Session s;
    s.first = ReadDesign("Bakery");
    const Design second = ReadDesign("Mill");
    ASSERT_GT(s.first.payout, 0);
    ASSERT_GT(second.price, 0);
    // A new player starts at no cash, and the game gives the configured start.
    s.cash = core.value("_hackAddedCashWhenAt0Cash", 0.0);

    Testing::TempFolder folder;
    const std::string dir = folder.path;
    const auto shot = [&](const std::string& name) {
        s.script << "screenshot " << dir << "/" << name << ".png\n";
    };
    // The boot: the terms, the intro's three clips.
    s.script << "wait 1.5\ntap 250 840\n";
    for (int clip = 0; clip < 3; ++clip)
        s.script << "wait 4\ntap-node Ok\n";
    // The starting character's unlock is offered once the intro has ended. Declined: the
    // character would change the second business's payout, which this session reads from
    // the design data as it stands.
    s.script << "wait 3\ntap-node CloseButton\nwait 0.5\n" << ProgramScreens::kSeasonAnnouncement;
    s.Hud("start");
    shot("start");
    // Then the tutorial dims the map (the HUD too) with the story's overlay
    // while it points at the first BUILD!.
    s.script << "wait 2\n";
    shot("tutorial-dimmed");
    // Buy the first business.
    // Bought: its reveal, dismissed once it offers to go on.
    s.script << "tap-business 0 BuyButton\ntap-node Continue\n";
    s.cash -= s.first.price;
    s.level = 1;
    s.Hud("bought the first business");
    shot("bought");
    s.TutorialAfterTheBuy();
    for (int i = 0; i < 4; ++i)
        s.Collect();
    // Up to the first milestone, one level a tap, collecting when short.
    size_t crateFrom = 0;
    while (s.level < kFirstBreakpoint) {
        const double price = LevelPrice(s.first, s.level + 1);
        s.CollectUpTo(price);
        s.script << "tap-business 0 LevelBubble\n";
        s.cash -= price;
        ++s.level;
        if (s.level == kFirstBreakpoint) {
            // The milestone opens the business's crate: its loot flies to the HUD, whose bar
            // counts up as it lands. From here the HUD holds the crate's cash too.
            s.script << "wait 0.5\n";
            shot("crate-loot");
            s.script << "wait 3\n";
            crateFrom = s.expected.size();
        }
        s.Hud("level " + std::to_string(s.level));
    }
    shot("milestone");
    // The second business.
    s.CollectUpTo(second.price);
    s.script << "tap-business 1 BuyButton\ntap-node Continue\n";
    s.cash -= second.price;
    s.Hud("bought the second business");
    // The second business is in view: its build presentation's scroll to it is
    // short, and its dim is gone with the reveal's overlay.
    s.script << "wait 4\n";
    shot("second");
    // Automate the first: the offer from its panel's automate button, then its buy button.
    const double automation = s.first.price * kAutomationPriceFactor;
    s.CollectUpTo(automation);
    s.script << "tap-business 0 AutomateButton\nwait 0.5\n";
    shot("offer");
    s.script << "tap-node BuyAutoCollectButton\n";
    s.cash -= automation;
    s.Hud("automated the first business");
    shot("automated");
    // From the last collect tap to here about 2.7 s passed; 11 s more make two
    // whole cycles of 5 s (and not a third), paid without a tap.
    ASSERT_EQ(ReadJson(kContent + "Businesses/Bakery.asset").value("_baseTimerDuration", 0.0), 5.0);
    s.script << "wait 11\n";
    s.automatedCycles = 2;
    s.cash += s.automatedCycles * s.first.payout * s.level;
    s.Hud("two cycles collected by themselves");
    s.script << "quit\n";

    int status = 0;
    const std::string out = RunProgram(dir, s.script.str(), kClockStart, status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;

    // What the milestone's crate gave, as the program reports it, once.
    const std::string crateMark = "[Map] breakpoint 10 of Bakery: BakeryBreakpoint gives ";
    const size_t crateAt = out.find(crateMark);
    ASSERT_NE(crateAt, std::string::npos) << out;
    ASSERT_EQ(out.find(crateMark, crateAt + 1), std::string::npos) << "the crate was opened twice";
    const std::map<std::string, double> crate = CrateItems(out.substr(crateAt + crateMark.size()));
    ASSERT_TRUE(crate.count("cash")) << "a breakpoint crate always gives cash";
    const double crateCash = crate.at("cash");
    EXPECT_GT(crateCash, 0);
    for (size_t i = crateFrom; i < s.expected.size(); ++i)
        s.expected[i] += crateCash;
    s.cash += crateCash;

    const std::vector<double> shown = HudCash(out);
    ASSERT_EQ(shown.size(), s.expected.size()) << out;
    for (size_t i = 0; i < s.expected.size(); ++i)
        ASSERT_EQ(shown[i], std::floor(s.expected[i])) << "after " << s.steps[i] << " (HUD line " << i << ")";
    // The save the quit wrote holds the same state.
    const Engine::Json save = ReadJson(dir + "/data/localPermanentProgressionStore.json");
    ASSERT_TRUE(save.is_object()) << "no readable save";
    const Engine::Json& progress = save["progress"];
    const double saved = progress.value("cash", -1.0);
    EXPECT_EQ(saved, s.cash);
    bool sawFirst = false, sawSecond = false;
    for (const Engine::Json& business : progress["businesses"]) {
        const std::string name = business.value("dataName", "");
        if (name == "Bakery") {
            sawFirst = true;
            EXPECT_EQ(business.value("level", 0), kFirstBreakpoint);
            // Only collect taps count; the automated cycles pay without one.
            EXPECT_EQ(business.value("numberOfCollect", 0), s.collects);
            EXPECT_TRUE(business.value("purchased", false));
            EXPECT_TRUE(business.value("hasAutoCollect", false));
        } else if (name == "Mill") {
            sawSecond = true;
            EXPECT_TRUE(business.value("purchased", false));
        } else {
            EXPECT_FALSE(business.value("purchased", false)) << name;
        }
    }
    EXPECT_TRUE(sawFirst && sawSecond);
    // The crate's items are in the save exactly once: the Baker's cards, liquor,
    // ZoltCoins or shards, three of the four.
    const Engine::Json user = ReadJson(dir + "/data/localUserDataStore.json");
    for (const auto& [what, amount] : crate) {
        if (what == "cash")
            continue;
        if (what == "liquor")
            EXPECT_EQ(progress.value("liquors", -1.0), amount) << what;
        else if (what == "zoltcoins")
            EXPECT_EQ(At(user, {"user", "userData", "zoltCoins"}), amount) << what;
        else if (what.rfind("cards ", 0) == 0)
            EXPECT_EQ(SavedAmount(At(progress, {"cards", "collection"}), "cardId", what.substr(6)), amount)
                << what;
        else if (what.rfind("shards ", 0) == 0)
            EXPECT_EQ(SavedAmount(At(user, {"user", "userData", "shards", "collection"}), "shardType",
                                  what.substr(7)),
                      amount)
                << what << ": " << user.dump().substr(0, 400);
        else
            ADD_FAILURE() << "a crate item of no kind the session knows: " << what;
    }
    // The screenshots: the HUD over the map, and the first panel's buttons as each step leaves them.
    for (const char* name : {"start", "bought", "milestone", "second"}) {
        const Rgb plate = PixelOf(dir + "/" + name + ".png", kCashPlateX, kCashPlateY);
        EXPECT_TRUE(Near(plate, kCashPlate)) << name << ": cash plate " << Show(plate);
    }
    // While the tutorial points, the story's overlay, in the shipped dim
    // blueprint's colour, lies over the HUD.
    const Engine::Json dimColour = ReadJson(
        kContent +
        "../../../../prefabs/Prefabs/Tutorial/DimScreen.asset")["root"]["components"][1]["fields"]["color"];
    ASSERT_TRUE(dimColour.is_object());
    const auto under = [&](int plate, const char* channel) {
        const double a = dimColour.value("a", 0.0);
        return int(plate * (1 - a) + dimColour.value(channel, 0.0) * 255 * a + 0.5);
    };
    const Rgb dimmed = PixelOf(dir + "/tutorial-dimmed.png", kCashPlateX, kCashPlateY);
    EXPECT_TRUE(
        Near(dimmed, Rgb{under(kCashPlate.r, "r"), under(kCashPlate.g, "g"), under(kCashPlate.b, "b")}))
        << "cash plate under the dim " << Show(dimmed);
    const Rgb forSale = PixelOf(dir + "/start.png", kFirstButtonX, kFirstButtonY);
    EXPECT_TRUE(Near(forSale, kBuyGreen)) << "buy button " << Show(forSale);
    const Rgb levelUp = PixelOf(dir + "/bought.png", kFirstButtonX, kFirstButtonY);
    EXPECT_TRUE(Near(levelUp, kLevelOrange)) << "level-up button " << Show(levelUp);
    // Built, the first business offers its automation.
    const Rgb offer = PixelOf(dir + "/milestone.png", kAutomateX, kAutomateY);
    EXPECT_TRUE(Near(offer, kAutomateBlue)) << "automate button " << Show(offer);
    // The offer with the cash there shows its buy panel; once bought the panel offers it no more.
    const Rgb buy = PixelOf(dir + "/offer.png", kOfferButtonX, kOfferButtonY);
    EXPECT_TRUE(Near(buy, kOfferBuyGreen)) << "offer's buy panel " << Show(buy);
    const Rgb gone = PixelOf(dir + "/automated.png", kAutomateX, kAutomateY);
    EXPECT_FALSE(ProgramScreens::Near(gone, kAutomateBlue, 40))
        << "automate button after buying " << Show(gone);
    const Rgb plate = PixelOf(dir + "/automated.png", kCashPlateX, kCashPlateY);
    EXPECT_TRUE(Near(plate, kCashPlate)) << "automated: cash plate " << Show(plate);

    // Quitting and starting again two hours later: the automated business
    // earned every whole cycle of the time away, printed at the start, and the
    // cash and the save agree with it (the second business's waiting payout
    // is collected by a tap on its panel).
    ASSERT_EQ(save["progress"].value("cashWhileAway", 0.0), 0.0);
    const Engine::Json* before = SavedBusiness(progress, "Bakery");
    ASSERT_NE(before, nullptr);
    const double startedAt = SavedSeconds((*before)["productionStartingTime"]);
    const double cycle = 5, perCycle = s.first.payout * s.level;
    const double secondStart = kClockStart + kSecondRunLater;
    ASSERT_GT(secondStart - startedAt, 3600) << "the first run took too long on its clock";
    std::ostringstream again;
    // The boot (no terms or intro this time), the welcome back, then the map.
    // The welcome back shows what was paid; its button closes it and pays nothing more.
    constexpr double kSecondRunSeconds = 22.0;
    again << "wait 20\ntap-node Confirm\nwait 0.5\ntap-business 1 CollectButton\n";
    again << "wait " << Session::kCollectLandsSeconds << "\nhud\nquit\n";
    const std::string out2 = RunProgram(dir, again.str(), secondStart, status);
    ASSERT_TRUE(WIFEXITED(status)) << out2;
    ASSERT_EQ(WEXITSTATUS(status), 0) << out2;
    const std::optional<double> earned = EarnedWhileAway(out2);
    ASSERT_TRUE(earned.has_value()) << out2;
    const double cycles = *earned / perCycle;
    EXPECT_EQ(cycles, std::floor(cycles)) << "not whole cycles: " << *earned;
    EXPECT_GE(cycles, std::floor((secondStart - startedAt) / cycle)) << *earned;
    EXPECT_LE(cycles, std::floor((secondStart + kBootBoundSeconds - startedAt) / cycle)) << *earned;
    const Engine::Json save2 = ReadJson(dir + "/data/localPermanentProgressionStore.json");
    const Engine::Json* after = SavedBusiness(save2["progress"], "Bakery");
    ASSERT_NE(after, nullptr);
    // Every cycle paid since the first run's save moved the cycle's start on by one cycle.
    const double paidCycles = (SavedSeconds((*after)["productionStartingTime"]) - startedAt) / cycle;
    // The second run resumes the automated cycle on one of its frames, which
    // may fall up to one frame (1/50 s) past a whole cycle.
    EXPECT_NEAR(paidCycles, std::round(paidCycles), 1e-3 + (1.0 / 50) / cycle);
    EXPECT_GE(std::round(paidCycles), cycles);
    EXPECT_LE(std::round(paidCycles), cycles + std::ceil(kSecondRunSeconds / cycle))
        << "more than the time away and the short second run";
    const double mill = second.payout;  // the second business, bought at level 1
    const double cash2 = save2["progress"].value("cash", -1.0);
    EXPECT_EQ(cash2, s.cash + std::round(paidCycles) * perCycle + mill);
    const std::vector<double> shown2 = HudCash(out2);
    ASSERT_EQ(shown2.size(), 1u) << out2;
    ASSERT_GE(cash2, 10000) << "the HUD writes this amount short";
    // Floored to a hundredth of a thousand, which the division may leave one hundredth lower.
    EXPECT_LE(shown2[0], cash2) << out2.substr(out2.find("[Hud]"), 60);
    EXPECT_GE(shown2[0], std::floor(cash2 / 10) * 10 - 10) << out2.substr(out2.find("[Hud]"), 60);
}

// The Courier's slot in the map's repeater panel: its ring timer while the
// cooldown runs, its collect button once it is over; a tap on it asks the
// server's clock first, which the offline program cannot reach, so the
// Courier's timer is not restarted and nothing is granted.
TEST(MapSession, TheCouriersCollectButtonComesUpWhenItsCooldownEnds) {
    if (WindowMode() && std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display for the window";
    const Engine::Json courier = ReadJson(kContent + "Characters/Courier.asset");
    const double cooldown = courier["_baseCollectTime"].value("_seconds", 0.0);
    ASSERT_GT(cooldown, 0);
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    {
        std::ofstream script(dir + "/script");
        script << "wait 1.5\ntap 250 840\n";
        for (int clip = 0; clip < 3; ++clip)
            script << "wait 4\ntap-node Ok\n";
        script << "wait 3\ntap-node Unlock\ntap-node Continue\nwait 0.5\n"
               << ProgramScreens::kStartingCharacterStory << ProgramScreens::kSeasonAnnouncement;
        // The first start's tutorial dims the map while it points; between
        // its level-up and the automation it waits for (the collects that
        // pay for it) the map is undimmed, and the Courier still cools down.
        script << ProgramScreens::kFirstStartTutorialFirstSteps;
        script << "screenshot " << dir << "/cooling.png\n";
        script << ProgramScreens::kFirstStartTutorialAutomation;
        script << "wait " << cooldown + 2 << "\nscreenshot " << dir << "/ready.png\n";
        script << "tap-node RepeaterCollect\nwait 1\nhud\nquit\n";
    }
    const std::string mode = WindowMode() ? "" : " --offscreen";
    const std::string command = std::string(MOORFIELD_PROGRAM) + mode + " --virtual-clock --input " + dir +
                                "/script --data-dir " + dir + "/data </dev/null >" + dir + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = Slurp(dir + "/out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;

    // The collect button's rim, beside its reward icon (the repeater panel's lower-left corner).
    constexpr int kCollectRimX = 60, kCollectRimY = 978;
    const Rgb kCollectGold{250, 204, 64};
    const Rgb cooling = PixelOf(dir + "/cooling.png", kCollectRimX, kCollectRimY);
    EXPECT_FALSE(Near(cooling, kCollectGold)) << "collect button shown during the cooldown " << Show(cooling);
    const Rgb ready = PixelOf(dir + "/ready.png", kCollectRimX, kCollectRimY);
    EXPECT_TRUE(Near(ready, kCollectGold)) << "collect button " << Show(ready);

    // No liquor came of the tap: the clock check failed offline.
    const size_t hud = out.find("[Hud] ");
    ASSERT_NE(hud, std::string::npos) << out;
    EXPECT_NE(out.find("| liquor 0\n", hud), std::string::npos) << out.substr(hud, 80);
    const Engine::Json save = ReadJson(dir + "/data/localPermanentProgressionStore.json");
    ASSERT_TRUE(save.is_object()) << "no readable save";
    bool sawCourier = false;
    for (const Engine::Json& repeater : save["progress"]["repeaters"])
        sawCourier = sawCourier || repeater.value("repeaterDataName", "") == courier.value("_dataName", "");
    EXPECT_TRUE(sawCourier) << "the Courier is not in the save";
}

}  // namespace

// A kill while the first milestone's crate is presented, at a few moments
// after the program reports what it gave, then a restart: the save holds the
// milestone with exactly the crate's items, or neither, and the restart gives
// nothing again.
TEST(MapSession, AKillDuringAMilestonesCrateGivesItNeitherTwiceNorNever) {
    if (WindowMode())
        GTEST_SKIP() << "off screen only";
    Session s;
    s.first = ReadDesign("Bakery");
    const Engine::Json core = ReadJson(kContent + "Settings/CoreSettings.asset");
    s.cash = core.value("_hackAddedCashWhenAt0Cash", 0.0);
    s.script << "wait 1.5\ntap 250 840\n";
    for (int clip = 0; clip < 3; ++clip)
        s.script << "wait 4\ntap-node Ok\n";
    s.script << "wait 3\ntap-node CloseButton\nwait 0.5\n" << ProgramScreens::kSeasonAnnouncement;
    s.script << "tap-business 0 BuyButton\ntap-node Continue\n";
    s.cash -= s.first.price;
    s.level = 1;
    // As the session above: the tutorial, four collects more, then one level
    // a tap, collecting when short.
    s.TutorialAfterTheBuy();
    for (int i = 0; i < 4; ++i)
        s.Collect();
    while (s.level < kFirstBreakpoint) {
        const double price = LevelPrice(s.first, s.level + 1);
        s.CollectUpTo(price);
        s.script << "tap-business 0 LevelBubble\n";
        s.cash -= price;
        ++s.level;
    }
    s.script << "wait 600\nquit\n";
    const std::string mark = "[Map] breakpoint 10 of Bakery: BakeryBreakpoint gives ";
    for (const int killAfterMs : {0, 150}) {
        SCOPED_TRACE("killed " + std::to_string(killAfterMs) + " ms after the crate");
        Testing::TempFolder folder;
        const std::string dir = folder.path;
        {
            std::ofstream file(dir + "/script");
            file << s.script.str();
        }
        const std::string command = "exec " + std::string(MOORFIELD_PROGRAM) +
                                    " --offscreen --virtual-clock --input " + dir + "/script --data-dir " +
                                    dir + "/data </dev/null >" + dir + "/out.txt 2>&1";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Waits (five minutes at most) for the crate's line, then a moment, then kills.
        std::string out;
        bool ended = false;
        for (int i = 0; i < 30000 && !ended && out.find(mark) == std::string::npos; ++i) {
            usleep(10000);
            out = Slurp(dir + "/out.txt");
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
        }
        ASSERT_FALSE(ended) << "the program ended before its milestone: " << out;
        usleep(killAfterMs * 1000);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        out = Slurp(dir + "/out.txt");
        const size_t at = out.find(mark);
        ASSERT_NE(at, std::string::npos) << out;
        const std::map<std::string, double> crate = CrateItems(out.substr(at + mark.size()));

        // What the save holds of the milestone and of the crate's items.
        const auto check = [&](const std::string& when) {
            const Engine::Json save = ReadJson(dir + "/data/localPermanentProgressionStore.json");
            ASSERT_TRUE(save.is_object()) << when << ": no readable save";
            const Engine::Json& progress = save["progress"];
            const Engine::Json* bakery = SavedBusiness(progress, "Bakery");
            ASSERT_NE(bakery, nullptr) << when;
            bool reached = false;
            const Engine::Json ids = At(*bakery, {"unlockedBreakpointIDs"});
            if (ids.is_array())
                for (const Engine::Json& id : ids)
                    reached = reached || id == "Bakery-10";
            const Engine::Json user = ReadJson(dir + "/data/localUserDataStore.json");
            for (const auto& [what, amount] : crate) {
                double saved = 0;
                if (what == "cash")
                    continue;  // cash is spent and earned all along
                if (what == "liquor")
                    saved = progress.value("liquors", 0.0);
                else if (what == "zoltcoins")
                    saved = user["user"]["userData"].value("zoltCoins", 0.0);
                else if (what.rfind("cards ", 0) == 0)
                    saved = SavedAmount(At(progress, {"cards", "collection"}), "cardId", what.substr(6));
                else if (what.rfind("shards ", 0) == 0)
                    saved = SavedAmount(At(user, {"user", "userData", "shards", "collection"}), "shardType",
                                        what.substr(7));
                EXPECT_EQ(saved, reached ? amount : 0)
                    << when << ": " << what << (reached ? " (milestone saved)" : "");
            }
        };
        check("after the kill");
        // The restart: nothing is given again, and what the save held stays.
        const std::string again = "exec " + std::string(MOORFIELD_PROGRAM) +
                                  " --offscreen --virtual-clock --seconds 5 --data-dir " + dir +
                                  "/data </dev/null >" + dir + "/out2.txt 2>&1";
        ASSERT_EQ(std::system(again.c_str()), 0) << Slurp(dir + "/out2.txt");
        const std::string out2 = Slurp(dir + "/out2.txt");
        EXPECT_EQ(out2.find("[Map] breakpoint"), std::string::npos) << "a crate given again";
        check("after the restart");
    }
}

}  // namespace map_session_test
