// The upgrade card dialog and its purchase and not-enough dialogs, built from
// the shipped blueprints over a small player (FakeUserDataService) and an
// upgradeable item double: what the upgrade button does for each state of
// cards, liquor, cash and impulse-buy settings, what the purchase prices,
// charges and grants, and what happens when a dialog goes while its own
// callbacks run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/screens/BuyCharacterUpgradeDialog.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/NotEnoughCurrencyDialog.h"
#include "characters/screens/UpgradableInfoDialog.h"
#include "characters/screens/UpgradeCardDialogController.h"
#include "characters/screens/UpgradeCardDialogEvents.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "support/FakeCharacter.h"
#include "support/FakeDataManager.h"
#include "support/FakeScreens.h"
#include "support/FakeUserDataService.h"
#include "ui/ScreenTypes.h"

namespace upgrade_card_dialog_test {

namespace {

using namespace Features::Screens::CharacterScreen;
using namespace Features::Screens::CharacterScreen::UpgradeCardDialog;
using Action = UpgradeComponentHandler::PressAction;
using Currency = UserDataCurrency;

// A costume record whose ownership the test sets.
class OwnedCostumeData final : public CostumeData {
public:
    // Ownership comes from the field, so the costume tests do not have to unlock the record in the
    // user service.
    bool IsUnlocked() const override { return unlocked; }
    bool unlocked = true;
};

// An upgradeable item: its next cost, level and card price are fields; its
// upgrade pays from the fake player (cards, liquor and cash, or generic
// shards) unless free, as the real items do, and a costume's raises the
// dialog's upgrade event.
class FakeUpgradeable final : public IUpgradeable {
public:
    const IProgressData* GetDataAsset() const override { return data; }
    int32_t GetNumberOfOwnedCards() override {
        // Generic shards are read from the current player record, which the fixture's source
        // supplies. Otherwise the answer is 0, yet the tests expect the card count held by the
        // user service on screen, so the dialog has to get that count elsewhere.
        if (generic)
            return UserData::current()->shards()->GetShardAmount("Generic");
        return 0;
    }
    std::shared_ptr<const IUpgradeCost> GetUpgradeCosts() override { return cost; }
    int32_t GetUpgradeLevel() override { return level; }
    ItemRarity GetRarity() const override { return ItemRarity::Rare; }
    UpgradeableType GetUpgradeableType() const override { return type; }
    std::string GetDisplayName() override { return "Baker"; }
    std::shared_ptr<Engine::Sprite> GetCardSprite() override { return sprite; }
    // The price is linear in the cards asked for, which keeps expected totals easy to work out: 7
    // cards at 1.5 cost 10.5. Zero or fewer cards cost 0 whatever the card price is.
    double GetZoltcoinCost(int32_t requiredCards) override {
        cardPriceQueries.push_back(requiredCards);
        return requiredCards <= 0 ? 0 : cardPrice * requiredCards;
    }
    // The order matters: pay, raise the level, run the test's hook, then raise the event. A dialog
    // that refreshes on the event thus sees the reduced balances, the new level and any new cost
    // the hook has set.
    void Upgrade(bool isFree) override {
        upgrades.push_back(isFree);
        if (!isFree) {
            Wallet& wallet = *user;
            // The kind of cost decides what is paid. A null cost matches neither cast, so such an
            // upgrade takes nothing but still raises the level.
            if (const auto* card = dynamic_cast<const UpgradeCosts*>(cost.get())) {
                user->RemoveCards(data->GetLegacyCardType(), card->cards(), false, "", "", "", "", 0,
                                  UserDataContent::None);
                wallet.RemoveCurrency(Currency::Liquor, card->liquor(), {.sendTelvarEvent = false});
                wallet.RemoveCurrency(Currency::Cash, card->cash(), {.sendTelvarEvent = false});
            } else if (const auto* shard = dynamic_cast<const ShardUpgradeCosts*>(cost.get())) {
                UserData::current()->shards()->RemoveShards("Generic", shard->shards(), {});
                wallet.RemoveCurrency(Currency::Liquor, shard->liquor(), {.sendTelvarEvent = false});
            }
        }
        ++level;
        if (afterUpgrade)
            afterUpgrade();
        // The event is raised for costumes alone, since their dialog stays open and has to
        // refresh. It comes last, when the item is already in its new state.
        if (type == UpgradeableType::Costume)
            UpgradeCardDialogEvents::OnCardUpgraded().Invoke();
    }

    // Not owned: a test that points this at its own record must keep that record alive for as long
    // as a dialog may read it.
    const IProgressData* data = nullptr;
    UpgradeableType type = UpgradeableType::Character;
    std::shared_ptr<const IUpgradeCost> cost;
    int32_t level = 3;
    double cardPrice = 2;
    bool generic = false;
    // Must be set before a paid upgrade, which dereferences it without a check; the fixture does
    // so in SetUp.
    Testing::FakeUserDataService* user = nullptr;
    // Runs after payment and the level change but before the costume event, so a test can swap in
    // the next level's cost or clear it at the last level.
    std::function<void()> afterUpgrade;
    // One entry for each Upgrade call, holding its free flag. A list equal to {false} therefore
    // means exactly one upgrade, and a paid one.
    std::vector<bool> upgrades;
    std::vector<int32_t> cardPriceQueries;
    // Null by default, in which case the dialog has to keep the picture its blueprint came with.
    std::shared_ptr<Engine::Sprite> sprite;
};

std::shared_ptr<UpgradeCosts> CardCost(int32_t cards, double liquor, double cash) {
    return std::make_shared<UpgradeCosts>(cards, liquor, cash);
}

// The record is filled through its serialized field names. Both amounts are whole numbers here,
// while a card cost takes fractional liquor.
std::shared_ptr<ShardUpgradeCosts> ShardCost(int32_t shards, int32_t liquor) {
    auto cost = std::make_shared<ShardUpgradeCosts>();
    Engine::Fields::Overwrite(*cost, Engine::Json{{"_shards", shards}, {"_liquor", liquor}});
    return cost;
}

// Sets up a small world for the dialogs: fake services, a player record, one unlocked character
// and a canvas to build on. Tests set the item's cost and the balances first, then open a dialog,
// because its set-up reads them. The screen manager only records requests, so a follow-up dialog
// exists only once the test hands one over through Ready.
class UpgradeCardDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registrations come first, before any record is overwritten by field name and before
        // a blueprint is turned into components.
        RegisterScreenTypes();
        RegisterCharacterScreenTypes();
        CoreConfigurationData::RegisterTypes();
        UILocalizationSettings::RegisterTypes();
        RegisterCostRecordTypes();
        // The device reports the same 1080 by 1920 that the canvas is given below, so layout code
        // reading either one gets the same size.
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        // With a base of 0.1 and no increment the formula gives 0.1 ZoltCoins for each missing
        // liquor: 20 missing cost 2, and 250.4 missing cost 25.04 before rounding.
        Engine::Fields::Overwrite(
            data.configuration,
            Engine::Json{{"_liquorZoltcoinCost",
                          {{"_baseCost", 0.1},
                           {"_increment", 0},
                           {"_equation", {{"name", "liquor"}, {"formula", "n * b + i"}}}}}});
        // The |0| in the two soft currency texts is a placeholder for the currency's name, so the
        // liquor title becomes "Not enough LIQUOR".
        Engine::Fields::Overwrite(
            data.texts, Engine::Json{{"_upgradeCharacterTitle", {{"_text", "Upgrade character"}}},
                                     {"_upgradeCostumeTitle", {{"_text", "Upgrade costume"}}},
                                     {"_upgradeRepeaterTitle", {{"_text", "Upgrade repeater"}}},
                                     {"_upgrade", {{"_text", "Upgrade"}}},
                                     {"_upgradeButtonFree", {{"_text", "Free"}}},
                                     {"_notEnoughCardsTitle", {{"_text", "Not enough cards"}}},
                                     {"_notEnoughSoftCurrencyDescription", {{"_text", "Find more |0|"}}},
                                     {"_currencyLiquors", {{"_text", "Liquor"}}},
                                     {"_notEnoughSoftCurrencyTitle", {{"_text", "Not enough |0|"}}},
                                     {"_okButton", {{"_text", "OK"}}}});
        // The source captures this fixture and is kept outside it, so TearDown has to clear it
        // before the fixture goes.
        UserData::SetCurrentSource([this] { return player; });

        baker->name = "Characters/Baker.asset";
        baker->_dataName = "Baker";
        baker->_cardType = "BakerCard";
        baker->_rarity = ItemRarity::Rare;
        // Without this the item counts as locked and the dialog offers no upgrade section at all.
        user.Unlock(*baker);
        // The item holds a plain pointer; the fixture's shared pointer to the character keeps the
        // record alive.
        item->data = baker.get();
        item->user = &user;

        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }

    void TearDown() override {
        // The dialogs are destroyed while the player source is still set, as they may still read
        // it on their way out. The source and the reveal hook are cleared afterwards, so that
        // neither reaches the next test with captures of this one.
        Engine::Node::Destroy(canvas);
        driver.Step();
        UserData::SetCurrentSource(nullptr);
        UpgradeCardDialogEvents::SetRevealHook(nullptr);
    }

    // Builds a dialog from its shipped blueprint under the canvas. A missing file or a failed
    // build is recorded as a test failure and gives null, and so does a root node without the
    // wanted component, so callers check the result before using it.
    template <class T>
    T* Instantiate(const char* blueprint) {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Dialogs/" + blueprint + ".asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        return root != nullptr ? root->GetComponent<T>() : nullptr;
    }

    // Each call builds a new dialog and does not close an earlier one. The item and the balances
    // must be in their wanted state before the call.
    UpgradeCardDialogController* Open() {
        auto* dialog = Instantiate<UpgradeCardDialogController>("UpgradeCardDialog");
        if (dialog != nullptr)
            dialog->SetupDialog(std::static_pointer_cast<IUpgradeable>(item));
        return dialog;
    }

    // Sets absolute amounts and adds nothing to what was there, so each case of a table starts
    // from known holdings. ZoltCoins fall back to 0 when left out. Generic shards are not touched,
    // so tests that use them set them separately.
    void Hold(int32_t cards, double liquor, double cash, double zoltCoins = 0) {
        user.cards[{UserDataContent::Permanent, "BakerCard"}] = cards;
        user.balances[{Currency::Liquor, UserDataContent::Permanent}] = liquor;
        user.SetCash(cash);
        user.zoltCoins = zoltCoins;
    }
    int32_t Cards() const { return user.GetCardAmount(UserDataContent::Permanent, "BakerCard"); }
    double Balance(Currency currency) const { return user.Balance(currency, UserDataContent::Permanent); }

    // Goes through the button's click event, so the wiring of the button is tested along with the
    // action. A failed ASSERT here leaves only this helper, not the test that called it.
    static void Press(UpgradeCardDialogController& dialog) {
        ASSERT_NE(dialog.UpgradeComponentOf(), nullptr);
        dialog.UpgradeComponentOf()->Button()->onClick.Invoke();
    }

    // The pending request opened with the dialog of its blueprint.
    template <class T>
    T* Ready(size_t index, const char* blueprint) {
        // ASSERT macros need a function that returns void, so the failure is recorded with EXPECT
        // and null is returned by hand.
        EXPECT_GT(screens.requests.size(), index);
        if (screens.requests.size() <= index)
            return nullptr;
        T* dialog = Instantiate<T>(blueprint);
        // This plays the part of the screen manager: the callback kept in the request receives the
        // finished dialog and sets it up. Until then the request has had no effect.
        if (dialog != nullptr)
            screens.requests[index].onReady(dialog);
        return dialog;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService user;
    Testing::FakeDataManager data;
    Testing::FakeScreenManager screens;
    // The record that UserData::current() gives during a test; generic shards are added to it and
    // read from it.
    std::shared_ptr<UserData> player = std::make_shared<UserData>();
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::shared_ptr<FakeUpgradeable> item = std::make_shared<FakeUpgradeable>();
    Engine::Node* canvas = nullptr;
};

// The decision depends on nothing but the six flags, so no dialog is needed. Free wins over
// everything and short cash over the rest. After that, something short blocks the purchase only if
// it cannot be bought: liquor short with just cards buyable gives NotEnoughLiquor, but with both
// buyable gives PremiumPurchase. When cards and liquor are both short and neither is buyable,
// cards are named.
TEST(UpgradePressTable, RowsAreTestedInOrder) {
    struct Case {
        const char* what;
        UpgradeComponentHandler::PressState state;  // free, cash short, cards, liquor, buy cards, buy liquor
        Action action;
    } cases[] = {
        {"free beats everything", {true, true, false, false, false, false}, Action::Upgrade},
        {"cash short comes first", {false, true, true, true, true, true}, Action::NotEnoughCash},
        {"both enough", {false, false, true, true, false, false}, Action::Upgrade},
        {"both buyable, cards short", {false, false, false, true, true, true}, Action::PremiumPurchase},
        {"both buyable, both short", {false, false, false, false, true, true}, Action::PremiumPurchase},
        {"cards buyable, liquor enough", {false, false, false, true, true, false}, Action::PremiumPurchase},
        {"cards buyable, liquor short", {false, false, true, false, true, false}, Action::NotEnoughLiquor},
        {"liquor buyable, cards enough", {false, false, true, false, false, true}, Action::PremiumPurchase},
        {"liquor buyable, cards short", {false, false, false, true, false, true}, Action::NotEnoughCards},
        {"nothing buyable, cards short", {false, false, false, false, false, false}, Action::NotEnoughCards},
        {"nothing buyable, liquor short", {false, false, true, false, false, false}, Action::NotEnoughLiquor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeComponentHandler::DecidePressAction(c.state), c.action) << c.what;
}

TEST_F(UpgradeCardDialogTest, ThePressOpensWhatTheStateAsksFor) {
    struct Case {
        const char* what;
        int32_t cards;
        double liquor, cash;
        bool buyCards, buyLiquor;
        const char* opened;  // the dialog asked for; "" for an upgrade at once
        // Empty when the not-enough dialog is about cards; it then shows the item's record instead
        // of a currency.
        std::optional<Currency> currency;
    } cases[] = {
        {"everything there", 10, 100, 50, false, false, "", {}},
        {"cards short, both buyable", 3, 100, 50, true, true, "BuyCharacterUpgradeDialog", {}},
        {"liquor short, only cards buyable", 10, 20, 50, true, false, "NotEnoughCurrencyDialog",
         Currency::Liquor},
        {"cards short, only liquor buyable", 3, 100, 50, false, true, "NotEnoughCurrencyDialog", {}},
        {"cards short, nothing buyable", 3, 100, 50, false, false, "NotEnoughCurrencyDialog", {}},
        {"cash short, everything else there", 10, 100, 10, true, true, "NotEnoughCurrencyDialog",
         Currency::Cash},
    };
    // One cost for all rows: 10 cards, 100 liquor and 50 cash. A row holding exactly these amounts
    // has enough, so the comparison must include equality.
    item->cost = CardCost(10, 100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests and upgrades pile up in the fakes, so both lists are emptied before each row
        // for its counts to hold.
        screens.requests.clear();
        item->upgrades.clear();
        Hold(c.cards, c.liquor, c.cash);
        // The impulse-buy settings are set before the dialog opens, because its set-up already
        // decides what the press will do.
        user.impulseBuyCards = c.buyCards;
        user.impulseBuyLiquor = c.buyLiquor;
        UpgradeCardDialogController* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        Press(*dialog);
        if (std::string(c.opened).empty()) {
            EXPECT_EQ(item->upgrades, std::vector<bool>{false});
            EXPECT_TRUE(screens.requests.empty());
        } else {
            EXPECT_TRUE(item->upgrades.empty());
            ASSERT_EQ(screens.requests.size(), 1u);
            // The right dialog has to be asked for by its key, and the upgrade must not have run
            // before the player answers it.
            EXPECT_EQ(screens.requests[0].lookupKey, c.opened);
            EXPECT_FALSE(screens.requests[0].showOverlay);
            EXPECT_FALSE(screens.requests[0].fullScreen);
            EXPECT_EQ(screens.requests[0].layer, 2);
            if (std::string(c.opened) == "NotEnoughCurrencyDialog") {
                auto* notEnough = Ready<NotEnoughCurrencyDialog>(0, "NotEnoughCurrencyDialog");
                ASSERT_NE(notEnough, nullptr);
                EXPECT_EQ(notEnough->shownCurrency(), c.currency);
                // The dialog shows either a currency or an item, never both: with a currency the
                // record must be null, without one it must be the character's.
                EXPECT_EQ(notEnough->shownData(), c.currency ? nullptr : baker.get());
                notEnough->Close();
            }
        }
        // Also reached after an upgrade that has already closed the dialog. The pointer is still
        // usable, since no frame has passed, and the step that follows clears the dialog away
        // before the next row.
        dialog->Close();
        driver.Step();
    }
}

TEST_F(UpgradeCardDialogTest, ShortCashIsToldAndNeverTaken) {
    // Cards and liquor are exactly enough and cash is 40 short, so cash alone can stop this
    // upgrade.
    item->cost = CardCost(10, 100, 50);
    Hold(10, 100, 10);
    UpgradeCardDialogController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The action is known from set-up, before any press; the press then has to act on the same
    // answer.
    EXPECT_EQ(dialog->handler()->pressAction(), Action::NotEnoughCash);
    Press(*dialog);
    auto* notEnough = Ready<NotEnoughCurrencyDialog>(0, "NotEnoughCurrencyDialog");
    ASSERT_NE(notEnough, nullptr);
    EXPECT_EQ(notEnough->shownCurrency(), Currency::Cash);
    EXPECT_TRUE(item->upgrades.empty());
    // Short cash must not be taken in part: the 10 held stays, and the cards stay with it.
    EXPECT_DOUBLE_EQ(Balance(Currency::Cash), 10);
    EXPECT_EQ(Cards(), 10);
}

TEST_F(UpgradeCardDialogTest, TheSectionShowsTheCountsInTheNotEnoughColour) {
    // Both counts are short, 3 of 10 cards and 100 of 2500 liquor, so both texts must carry the
    // warning colour.
    item->cost = CardCost(10, 2500, 0);
    Hold(3, 100, 0);
    UpgradeCardDialogController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    UpgradeComponent* section = dialog->UpgradeComponentOf();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->upgradeTitle->text(), "Upgrade character");
    EXPECT_EQ(section->numberOfRequiredCardsText->text(), "<color=#FF3333>3</color>/10");
    // rfind with position 0 can only match at the start, so this asks whether the text begins with
    // the colour tag and leaves the format of the amount open.
    EXPECT_EQ(section->numberOfRequiredBudsText->text().rfind("<color=#FF3333>", 0), 0u);
    // Green marks an upgrade that is paid for; the yellow background belongs to the free one.
    EXPECT_TRUE(section->greenButtonBackground.Get()->activeSelf());
    EXPECT_FALSE(section->yellowButtonBackground.Get()->activeSelf());

    // Only the owned count is coloured, and only when it is too low. Each channel is clamped to
    // 0..1 and then scaled to a byte: 0.5 gives 127.5, rounded to 128 or 80 in hex, and 2 is held
    // at FF, so {0, 0.5, 2} becomes #0080FF.
    struct Case {
        int32_t owned, required;
        bool enough;
        Engine::Color colour;
        std::string text;
    } cases[] = {
        {3, 10, false, {1, 0, 0, 1}, "<color=#FF0000>3</color>/10"},
        {12, 10, true, {1, 0, 0, 1}, "12/10"},
        {0, 5, false, {0, 0.5f, 2, 1}, "<color=#0080FF>0</color>/5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeComponent::CardsText(c.owned, c.required, c.enough, c.colour), c.text);
}

TEST_F(UpgradeCardDialogTest, NoUpgradeSectionAtTheLastLevelOrWhileLocked) {
    // A null cost stands for the last level, where nothing is left to buy. No handler is made and
    // the section is hidden.
    item->cost = nullptr;
    UpgradeCardDialogController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->handler(), nullptr);
    EXPECT_FALSE(dialog->upgradeComponent->node()->activeSelf());
    // Returns false because no open dialog has an upgrade that could be made free.
    EXPECT_FALSE(UpgradeCardDialogEvents::EnableUpgradeFree());

    item->cost = CardCost(1, 0, 0);
    // This time the cost is there and the lock alone has to remove the section, so the two reasons
    // are tested apart.
    user.unlocked.clear();
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isUnlocked());
    EXPECT_EQ(dialog->handler(), nullptr);
    EXPECT_FALSE(dialog->upgradeComponent->node()->activeSelf());
}

TEST_F(UpgradeCardDialogTest, TheCardSlotShowsTheItemsPictureAndKeepsItsOwnWithoutOne) {
    UpgradeCardDialogController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->cardImage.Get(), nullptr) << "the shipped dialog has a picture slot";
    // The picture of the shipped blueprint is noted while the item has no sprite; the last part
    // expects the same one back.
    const auto own = dialog->cardImage->sprite();
    item->sprite = std::make_shared<Engine::Sprite>();
    dialog = Open();
    EXPECT_EQ(dialog->cardImage->sprite(), item->sprite);
    // White leaves the item's picture untinted, whatever colour the slot had in the blueprint.
    EXPECT_EQ(dialog->cardImage->color, Engine::Color::White());
    // Every Open builds a new dialog, so this shows that a missing sprite leaves the blueprint's
    // picture in place and does not blank the slot.
    item->sprite = nullptr;
    dialog = Open();
    EXPECT_EQ(dialog->cardImage->sprite(), own);
}

TEST_F(UpgradeCardDialogTest, AMissingItemOrABusinessIsRefused) {
    auto* dialog = Instantiate<UpgradeCardDialogController>("UpgradeCardDialog");
    ASSERT_NE(dialog, nullptr);
    // The empty pointer is given a type so that the call plainly means the upgradeable form of
    // SetupDialog.
    EXPECT_THROW(dialog->SetupDialog(std::shared_ptr<IUpgradeable>()), Engine::ArgumentNullException);
    item->type = UpgradeableType::Business;
    EXPECT_THROW(dialog->SetupDialog(std::static_pointer_cast<IUpgradeable>(item)),
                 Engine::ArgumentOutOfRangeException);

    // An owned character handed by the other dialogs: shown only when it is upgradeable.
    Engine::Testing::LogCapture log;
    // The call goes through the base interface, as from a dialog that knows only characters. The
    // fake character is not upgradeable, so it is logged and left out where the direct calls above
    // throw.
    CharacterUpgradeSetup& byPort = *dialog;
    byPort.SetupDialog(std::make_shared<Testing::FakeCharacter>());
    EXPECT_EQ(dialog->CurrentUpgradeableData(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "has no upgrades"));
}

// An owned character as the player service holds it: both views of one object.
class UpgradeableCharacter final : public ICharacter, public IUpgradeable {
public:
    const CharacterData* characterData() const override { return nullptr; }
    std::string characterDataName() const override { return "Baker"; }
    // The two interfaces declare this with and without const, so both forms are overridden, and
    // they must give the same level.
    int32_t GetUpgradeLevel() const override { return 2; }
    int32_t GetUpgradeLevel() override { return 2; }
    double GetPayoutMultiplier() const override { return 1; }
    double GetTimerReductionMultiplier() const override { return 1; }
    double GetPreviousPayoutMultiplier() const override { return 1; }
    float GetAllCostumesPayoutMultiplier(const AbstractBusinessData&, bool) const override { return 1; }
    float GetAllCostumesTimerReductionMultiplier(const AbstractBusinessData&, bool) const override {
        return 1;
    }
    const IProgressData* GetDataAsset() const override { return asset; }
    ItemRarity GetRarity() const override { return ItemRarity::Rare; }
    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Character; }
    // Makes a new cost object on each call; the shared pointer keeps it alive for the caller.
    std::shared_ptr<const IUpgradeCost> GetUpgradeCosts() override { return CardCost(5, 0, 0); }
    // Not owned. It is set before the character is handed to the dialog, which needs the record to
    // count the cards held.
    const IProgressData* asset = nullptr;
};

TEST_F(UpgradeCardDialogTest, AnOwnedCharacterFromAnotherDialogGetsItsUpgradeSection) {
    auto character = std::make_shared<UpgradeableCharacter>();
    character->asset = baker.get();
    Hold(2, 0, 0);
    auto* dialog = Instantiate<UpgradeCardDialogController>("UpgradeCardDialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog receives the character view only and has to find the upgradeable view of the same
    // object by itself.
    static_cast<CharacterUpgradeSetup&>(*dialog).SetupDialog(std::shared_ptr<ICharacter>(character));
    // With two base classes the two views of one object may have different addresses, so the
    // expected pointer is converted to the upgradeable view before comparing.
    EXPECT_EQ(dialog->CurrentUpgradeableData().get(), static_cast<IUpgradeable*>(character.get()));
    ASSERT_NE(dialog->UpgradeComponentOf(), nullptr);
    EXPECT_EQ(dialog->UpgradeComponentOf()->numberOfRequiredCardsText->text(), "<color=#FF3333>2</color>/5");
    // The button is listed under the item while the dialog is open. The entry must be gone after
    // the close, or the table would keep pointing at a button and an item that no longer exist.
    EXPECT_EQ(PlotPointReferencesUpgradeCardDialog::UpgradeButtons().count(character.get()), 1u);
    dialog->Close();
    driver.Step();
    EXPECT_EQ(PlotPointReferencesUpgradeCardDialog::UpgradeButtons().count(character.get()), 0u);
}

TEST_F(UpgradeCardDialogTest, AStoryFreeUpgradePaysNothingAndChecksNothing) {
    item->cost = CardCost(10, 100, 50);
    // Nothing is held against a cost of 10 cards, 100 liquor and 50 cash, so any check or charge
    // that still ran would show.
    Hold(0, 0, 0);
    std::vector<std::shared_ptr<IUpgradeable>> revealed;
    UpgradeCardDialogEvents::SetRevealHook(
        [&](const std::shared_ptr<IUpgradeable>& upgraded) { revealed.push_back(upgraded); });
    UpgradeCardDialogController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // A Ref turns null when its object is destroyed. The plain pointer cannot be asked that after
    // the frame step, so the later check uses the Ref.
    const Engine::Ref<UpgradeCardDialogController> open(dialog);
    // Switches the dialog that is already open to a free upgrade, and returns true because one
    // with an upgrade was found. The section must show the change without being opened again.
    ASSERT_TRUE(UpgradeCardDialogEvents::EnableUpgradeFree());
    UpgradeComponent* section = dialog->UpgradeComponentOf();
    EXPECT_FALSE(section->requiredResourceContainer.Get()->activeSelf());
    EXPECT_TRUE(section->yellowButtonBackground.Get()->activeSelf());
    EXPECT_EQ(section->buttonText->text(), "Free");
    Press(*dialog);
    // The entry is true, so the item itself was told the upgrade is free and skipped its payment.
    EXPECT_EQ(item->upgrades, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(Balance(Currency::Cash), 0);
    EXPECT_EQ(Cards(), 0);
    // The reveal runs during the press, before the dialog is destroyed in the next frame, and gets
    // the same item that was upgraded.
    ASSERT_EQ(revealed.size(), 1u);
    EXPECT_EQ(revealed[0], item);
    driver.Step();
    EXPECT_EQ(open.Get(), nullptr) << "a character's upgrade closes its dialog";
    EXPECT_FALSE(UpgradeCardDialogEvents::EnableUpgradeFree()) << "the switch outlived its dialog";
}

TEST_F(UpgradeCardDialogTest, ACostumeUpgradeKeepsTheDialogOpenAndRefreshes) {
    auto costume = std::make_shared<OwnedCostumeData>();
    costume->name = "Costumes/Apron.asset";
    costume->_cardType = "BakerCard";
    item->data = costume.get();
    item->type = UpgradeableType::Costume;
    // Of the 6 cards and 30 liquor held, one upgrade leaves 2 cards and 20 liquor. The second
    // level then lacks 2 cards but no liquor.
    item->cost = CardCost(4, 10, 0);
    Hold(6, 30, 0);
    user.impulseBuyCards = true;
    user.impulseBuyLiquor = true;
    UpgradeCardDialogController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // This flag is static and outlives a dialog, so closing has to reset it; the last line of the
    // test checks that.
    EXPECT_TRUE(PlotPointReferencesUpgradeCardDialog::DialogOpenedForCostumeUpgrade);
    EXPECT_EQ(dialog->handler()->pressAction(), Action::Upgrade);
    // The next level asks for more than is left: the refresh inside the press
    // replaces the button's action while that action runs.
    item->afterUpgrade = [&] { item->cost = CardCost(4, 10, 0); };
    Press(*dialog);
    driver.Step();
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(item->upgrades, std::vector<bool>{false});
    EXPECT_EQ(Cards(), 2);
    // The handler is asked for again after each step rather than kept in a variable, because the
    // refresh may have replaced it.
    EXPECT_EQ(dialog->handler()->upgradeInfo().NumberOfOwnedCardsByUser, 2);
    // 2 of 4 cards are held and both kinds may be bought, so the same button now leads to the
    // purchase.
    EXPECT_EQ(dialog->handler()->pressAction(), Action::PremiumPurchase);
    EXPECT_EQ(dialog->UpgradeComponentOf()->numberOfRequiredCardsText->text(), "<color=#FF3333>2</color>/4");
    dialog->Close();
    driver.Step();
    EXPECT_FALSE(PlotPointReferencesUpgradeCardDialog::DialogOpenedForCostumeUpgrade);
}

TEST_F(UpgradeCardDialogTest, APressAfterTheBalanceFellIsDecidedAgain) {
    item->cost = CardCost(10, 100, 50);
    Hold(10, 100, 50);
    UpgradeCardDialogController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->handler()->pressAction(), Action::Upgrade);
    // The dialog is not told of the change and still holds the decision to upgrade. The press must
    // read the balance again and find 40 of the 100 liquor needed.
    user.balances[{Currency::Liquor, UserDataContent::Permanent}] = 40;  // spent elsewhere
    Press(*dialog);
    EXPECT_TRUE(item->upgrades.empty());
    EXPECT_DOUBLE_EQ(Balance(Currency::Liquor), 40);
    // The new decision is also stored, so the dialog no longer claims that the upgrade is
    // possible.
    EXPECT_EQ(dialog->handler()->pressAction(), Action::NotEnoughLiquor);
}

// --- the purchase ---

class BuyUpgradeTest : public UpgradeCardDialogTest {
protected:
    // Opens the purchase directly, without the upgrade dialog that normally asks for it. The flow
    // callback is optional and is expected to run once after a completed purchase.
    BuyCharacterUpgradeDialog* OpenPurchase(std::function<void()> flow = nullptr) {
        auto* dialog = Instantiate<BuyCharacterUpgradeDialog>("BuyCharacterUpgradeDialog");
        if (dialog != nullptr)
            dialog->Setup(item, std::move(flow));
        return dialog;
    }
    static bool Shown(const Engine::NodeReference& node) { return node.Get()->activeSelf(); }
};

TEST_F(BuyUpgradeTest, ThePriceIsTheWholeCardAndLiquorPricesAdded) {
    // The liquor row shows the nearest whole number, but the price is worked out from the exact
    // amount: 250.4 missing shows as 250 and costs 25.04, so 26. Pricing the shown 250 would give
    // 25. Cards and liquor are rounded up apart, so 11 and 1 make 12, where rounding the sum of
    // 10.55 would give 11.
    struct Case {
        const char* what;
        int32_t cardsNeeded, cardsHeld;
        double liquorNeeded, liquorHeld, cardPrice;
        int32_t missingCards;
        bool cardsRow, liquorRow;
        std::string liquorText;
        int32_t price;
    } cases[] = {
        // 250.4 missing liquor at 0.1 each: 25.04, up to 26.
        {"liquor alone", 10, 12, 300.4, 50, 2, 0, false, true, "250", 26},
        // 7 cards at 1.5: 10.5 up to 11; 0.5 liquor at 0.1: 0.05 up to 1.
        {"both, each part rounded up", 10, 3, 100.5, 100, 1.5, 7, true, true, "1", 12},
        {"cards alone", 10, 4, 10, 10, 3, 6, true, false, "0", 18},
        {"nothing missing", 1, 1, 0, 0, 3, 0, false, false, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item->cost = CardCost(c.cardsNeeded, c.liquorNeeded, 0);
        item->cardPrice = c.cardPrice;
        Hold(c.cardsHeld, c.liquorHeld, 0);
        BuyCharacterUpgradeDialog* dialog = OpenPurchase();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->requiredCards(), c.missingCards);
        EXPECT_EQ(Shown(dialog->cardsContainer), c.cardsRow);
        EXPECT_EQ(Shown(dialog->liquorContainer), c.liquorRow);
        // The text is compared only when its row is visible; a hidden row may hold anything.
        if (c.liquorRow) {
            EXPECT_EQ(dialog->liquorRequiredText->text(), c.liquorText);
        }
        // With nothing missing there is still a price, namely 0. Having no price is a different
        // state, kept for amounts that cannot be read.
        ASSERT_TRUE(dialog->hasPrice());
        EXPECT_EQ(dialog->totalZoltcoinPrice(), c.price);
        EXPECT_EQ(dialog->priceText->text(), std::to_string(c.price));
        EXPECT_EQ(dialog->currentLevel->text(), "Level 3");
        EXPECT_EQ(dialog->nextLevel->text(), "Level 4");
        dialog->Close();
        driver.Step();
    }
}

TEST_F(BuyUpgradeTest, TheShownPriceIsTestedAndCharged) {
    // 99.9 must not be rounded up to the price of 100, and 100.7 must lose exactly 100 and keep
    // its fraction.
    struct Case {
        double zoltCoins;
        bool buys;
    } cases[] = {{99.9, false}, {100, true}, {100.7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoltCoins);
        screens.requests.clear();
        item->upgrades.clear();
        // A successful purchase raises the level, so it is put back to 3 for the next case; the
        // amounts of 4 expected below depend on it.
        item->level = 3;
        item->cost = CardCost(10, 0, 0);
        item->cardPrice = 20;  // 5 missing: 100
        Hold(5, 0, 0, c.zoltCoins);
        // The two lists are emptied after Hold and before the press, so they contain just what
        // this purchase does.
        user.currencyCalls.clear();
        user.cardsAdded.clear();
        int flows = 0;
        BuyCharacterUpgradeDialog* dialog = OpenPurchase([&] { ++flows; });
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->priceText->text(), "100");
        dialog->purchaseButton->onClick.Invoke();
        if (!c.buys) {
            ASSERT_EQ(screens.requests.size(), 1u);
            EXPECT_EQ(screens.requests[0].lookupKey, "ZoltcoinUpsellDialog");
            // The offer of more ZoltCoins asks for an overlay and layer -1, unlike the dialogs
            // opened from the upgrade button, which have no overlay and use layer 2.
            EXPECT_TRUE(screens.requests[0].showOverlay);
            EXPECT_EQ(screens.requests[0].layer, -1);
            // The balance is tested before anything is charged or granted, and the offer stays
            // open so that the player can return to it.
            EXPECT_TRUE(user.currencyCalls.empty());
            EXPECT_TRUE(user.cardsAdded.empty());
            EXPECT_TRUE(item->upgrades.empty());
            EXPECT_FALSE(dialog->isClosed());
            dialog->Close();
        } else {
            EXPECT_TRUE(screens.requests.empty());
            EXPECT_DOUBLE_EQ(user.zoltCoins, c.zoltCoins - 100);
            ASSERT_EQ(user.cardsAdded.size(), 1u);
            EXPECT_EQ(user.cardsAdded[0].amount, 5);
            EXPECT_EQ(user.cardsAdded[0].cardType, "BakerCard");
            EXPECT_EQ(user.cardsAdded[0].source, "Upgrade Character");
            EXPECT_EQ(user.cardsAdded[0].itemType, "character");
            EXPECT_EQ(user.cardsAdded[0].itemName, "Baker");
            // The 4 is the level being bought, one above the level of 3 at which the offer was
            // made.
            EXPECT_EQ(user.cardsAdded[0].itemAmount, 4);
            ASSERT_FALSE(user.currencyCalls.empty());
            // The charge is the first currency call. The item's own payments during the upgrade
            // may follow it in the same list, so the position matters here.
            const auto& charge = user.currencyCalls[0];
            EXPECT_FALSE(charge.add);
            EXPECT_EQ(charge.currency, Currency::ZoltCoins);
            EXPECT_DOUBLE_EQ(charge.amount, 100);
            EXPECT_EQ(charge.itemCountPerPurchase, 4);
            EXPECT_EQ(item->upgrades, std::vector<bool>{false});
            // 5 cards held plus 5 granted, less the 10 of the upgrade, leaves 0.
            EXPECT_EQ(Cards(), 0) << "the upgrade took the granted cards";
            EXPECT_EQ(flows, 1);
            EXPECT_TRUE(dialog->isClosed());
        }
        driver.Step();
    }
}

TEST_F(BuyUpgradeTest, GenericShardsAreCountedPricedAndGrantedAsGenericShards) {
    auto repeater = std::make_shared<RepeaterData>();
    repeater->name = "Repeaters/Courier.asset";
    repeater->_dataName = "Courier";
    // The record's shard type sends counting and granting to the player's generic shards instead
    // of to cards.
    repeater->_shardType = ShardData::RewardType::Generic;
    user.Unlock(*repeater);
    item->data = repeater.get();
    item->type = UpgradeableType::Repeater;
    item->generic = true;
    item->cost = ShardCost(10, 30);
    item->cardPrice = 5;
    // These are added to the player record, not to the user service, and Hold below leaves them
    // alone.
    player->shards()->AddShards("Generic", 4, {});
    Hold(0, 10, 0, 1000);
    user.impulseBuyCards = true;
    user.impulseBuyLiquor = true;

    // The upgrade section counts the generic shards held.
    UpgradeCardDialogController* upgrade = Open();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->UpgradeComponentOf()->numberOfRequiredCardsText->text(),
              "<color=#FF3333>4</color>/10");
    EXPECT_EQ(upgrade->handler()->pressAction(), Action::PremiumPurchase);
    Press(*upgrade);
    auto* dialog = Ready<BuyCharacterUpgradeDialog>(0, "BuyCharacterUpgradeDialog");
    ASSERT_NE(dialog, nullptr);
    // The upgrade dialog's press has passed the repeater on, and the purchase must have recognised
    // its shard type by itself.
    EXPECT_TRUE(dialog->grantsGenericShards());
    // 4 of 10 shards and 10 of 30 liquor are held, so 6 shards and 20 liquor are missing.
    EXPECT_EQ(dialog->requiredCards(), 6);
    EXPECT_DOUBLE_EQ(dialog->requiredLiquor(), 20);
    // 6 shards at 5 and 20 liquor at 0.1.
    EXPECT_EQ(dialog->totalZoltcoinPrice(), 32);
    dialog->HandlePurchaseButtonPressed();
    EXPECT_DOUBLE_EQ(user.zoltCoins, 968);
    EXPECT_TRUE(user.cardsAdded.empty()) << "no cards of the repeater's own type";
    EXPECT_EQ(item->upgrades, std::vector<bool>{false});
    // The grant and the payment meet at zero: 4 and 6 shards less 10, and likewise 10 and 20
    // liquor less 30.
    EXPECT_EQ(player->shards()->GetShardAmount("Generic"), 0);
    EXPECT_DOUBLE_EQ(Balance(Currency::Liquor), 0);
    // Liquor is both granted and then spent by the upgrade. Testing the add flag picks the grant
    // out of the list.
    const auto liquor =
        std::find_if(user.currencyCalls.begin(), user.currencyCalls.end(),
                     [](const auto& call) { return call.add && call.currency == Currency::Liquor; });
    ASSERT_NE(liquor, user.currencyCalls.end());
    EXPECT_DOUBLE_EQ(liquor->amount, 20);
    EXPECT_EQ(liquor->source, "Upgrade Repeater");
    EXPECT_EQ(liquor->itemType, "repeater");
    EXPECT_EQ(liquor->itemName, "Courier");
    EXPECT_EQ(liquor->itemCountPerPurchase, 4);
}

TEST_F(BuyUpgradeTest, AnUnreadablePriceBuysNothing) {
    // Each card price is multiplied by the 5 missing cards. 1e12 gives 5e12, which must be refused
    // although the 1e15 held would cover it; the other rows give totals that are not finite or are
    // below zero.
    struct Case {
        const char* what;
        double cardPrice;
    } cases[] = {
        {"not a number", std::nan("")},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"negative", -3},
        {"beyond any balance", 1e12},
    };
    // One capture spans all rows, so the check at the end asks for at least one message and not
    // for one per row.
    Engine::Testing::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item->cost = CardCost(10, 0, 0);
        item->cardPrice = c.cardPrice;
        Hold(5, 0, 0, 1e15);
        user.currencyCalls.clear();
        BuyCharacterUpgradeDialog* dialog = OpenPurchase();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->hasPrice());
        EXPECT_EQ(dialog->priceText->text(), "");
        EXPECT_FALSE(dialog->purchaseButton->interactable());
        // Called directly, past the disabled button, so the handler itself has to refuse when
        // there is no price.
        dialog->HandlePurchaseButtonPressed();
        EXPECT_TRUE(user.currencyCalls.empty());
        EXPECT_TRUE(item->upgrades.empty());
        EXPECT_EQ(Cards(), 5);
        dialog->Close();
        driver.Step();
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[BuyCharacterUpgradeDialog]"));
}

TEST_F(BuyUpgradeTest, ACostumeLeavesTheUpgradeDialogOpenACharacterClosesBoth) {
    struct Case {
        UpgradeableType type;
        bool upgradeDialogStays;
        size_t reveals;
    } cases[] = {{UpgradeableType::Costume, true, 0}, {UpgradeableType::Character, false, 1}};
    // Declared outside the loop because the item keeps only a plain pointer to it.
    auto costume = std::make_shared<OwnedCostumeData>();
    costume->_cardType = "BakerCard";
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        screens.requests.clear();
        item->type = c.type;
        // The two records have different types, so one side is cast to their common interface for
        // the conditional to have a single type.
        item->data = c.type == UpgradeableType::Costume ? static_cast<const IProgressData*>(costume.get())
                                                        : baker.get();
        item->cost = CardCost(10, 0, 0);
        // 6 cards are missing at 2 each, so the purchase costs 12 of the 500 held.
        Hold(4, 0, 0, 500);
        user.impulseBuyCards = true;
        user.impulseBuyLiquor = true;
        size_t reveals = 0;
        // Replaces the hook of the case before, whose counter was local to that pass of the loop.
        UpgradeCardDialogEvents::SetRevealHook([&](const std::shared_ptr<IUpgradeable>&) { ++reveals; });
        UpgradeCardDialogController* upgrade = Open();
        ASSERT_NE(upgrade, nullptr);
        const Engine::Ref<UpgradeCardDialogController> upgradeOpen(upgrade);
        Press(*upgrade);
        auto* purchase = Ready<BuyCharacterUpgradeDialog>(0, "BuyCharacterUpgradeDialog");
        ASSERT_NE(purchase, nullptr);
        // Both dialogs are watched through Refs, since after the frame step a plain pointer could
        // not tell a living dialog from a destroyed one.
        const Engine::Ref<BuyCharacterUpgradeDialog> purchaseOpen(purchase);
        purchase->HandlePurchaseButtonPressed();
        driver.Step();
        EXPECT_EQ(purchaseOpen.Get(), nullptr);
        // The costume's event refreshes the upgrade dialog and leaves it open. The character's
        // upgrade closes it and reveals the item instead.
        EXPECT_EQ(upgradeOpen.Get() != nullptr, c.upgradeDialogStays);
        EXPECT_EQ(reveals, c.reveals);
        EXPECT_EQ(item->upgrades.size(), 1u);
        if (UpgradeCardDialogController* still = upgradeOpen.Get()) {
            // The open dialog must show the count after the upgrade: 4 held and 6 bought, less 10
            // spent.
            EXPECT_EQ(still->handler()->upgradeInfo().NumberOfOwnedCardsByUser, 0);
            still->Close();
            driver.Step();
        }
        item->upgrades.clear();
    }
}

TEST_F(BuyUpgradeTest, AnUpgradeDialogGoneBeforeThePurchaseIsNeverTouched) {
    item->cost = CardCost(10, 0, 0);
    Hold(4, 0, 0, 500);
    user.impulseBuyCards = true;
    UpgradeCardDialogController* upgrade = Open();
    ASSERT_NE(upgrade, nullptr);
    Press(*upgrade);
    // The recorded request still holds the callback made by the upgrade dialog, and this callback
    // now outlives it.
    ASSERT_EQ(screens.requests.size(), 1u);
    // The player closes the upgrade dialog before the purchase dialog is ready.
    upgrade->Close();
    driver.Step();
    // Running the callback must work without its dialog: the purchase is still set up with the
    // item, and completing it must not refresh or close something that is gone.
    auto* purchase = Ready<BuyCharacterUpgradeDialog>(0, "BuyCharacterUpgradeDialog");
    ASSERT_NE(purchase, nullptr);
    const Engine::Ref<BuyCharacterUpgradeDialog> open(purchase);
    purchase->HandlePurchaseButtonPressed();
    EXPECT_EQ(item->upgrades, std::vector<bool>{false});
    driver.Step();
    EXPECT_EQ(open.Get(), nullptr);
    // 6 cards at 2 each; the purchase is carried out in full although the dialog behind it has
    // gone.
    EXPECT_DOUBLE_EQ(user.zoltCoins, 500 - 12);
}

TEST_F(BuyUpgradeTest, CashThatFellShortSinceTheOfferStopsThePurchase) {
    item->cost = CardCost(10, 0, 50);
    // Cash is exactly enough when the offer opens. ZoltCoins buy cards and liquor but not cash, so
    // a later shortfall cannot be added to the offer.
    Hold(4, 0, 50, 500);
    BuyCharacterUpgradeDialog* dialog = OpenPurchase();
    ASSERT_NE(dialog, nullptr);
    user.SetCash(20);  // spent while the offer was open
    // Emptied after SetCash, so that only the purchase could put an entry in the list.
    user.currencyCalls.clear();
    dialog->HandlePurchaseButtonPressed();
    // Cash has to be tested before the ZoltCoins are charged; otherwise the player would pay and
    // then lack the cash for the upgrade.
    EXPECT_TRUE(user.currencyCalls.empty());
    EXPECT_TRUE(user.cardsAdded.empty());
    EXPECT_TRUE(item->upgrades.empty());
    EXPECT_DOUBLE_EQ(Balance(Currency::Cash), 20);
    EXPECT_FALSE(dialog->isClosed());
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "NotEnoughCurrencyDialog");
    EXPECT_EQ(screens.requests[0].layer, 3) << "above the offer's own layer";
    auto* notEnough = Ready<NotEnoughCurrencyDialog>(0, "NotEnoughCurrencyDialog");
    ASSERT_NE(notEnough, nullptr);
    EXPECT_EQ(notEnough->shownCurrency(), Currency::Cash);
}

// Cards, generic shards or liquor spent while the offer was open: granting
// what was missing then would leave the upgrade short, and the player owing
// cards or liquor. The press shows the new offer and buys nothing; the next
// press buys at the new price and leaves nothing below zero.
TEST_F(BuyUpgradeTest, WhatWasSpentSinceTheOfferIsOfferedAgainBeforeAnythingIsBought) {
    auto courier = std::make_shared<RepeaterData>();
    courier->name = "Repeaters/Courier.asset";
    courier->_shardType = ShardData::RewardType::Generic;
    user.Unlock(*courier);
    // The first of each pair of values applies when the offer opens, the second at the press. In
    // the first row 4 cards fall to 1, so 6 missing at 12 become 9 missing at 18; in the second,
    // 60 liquor falls to 20, so 40 missing at 4 become 80 at 8.
    struct Case {
        const char* what;
        bool generic;  // a repeater's generic shards, else the character's cards
        int32_t held, heldAtPress;
        double liquorHeld, liquorAtPress;
        int32_t offeredCards, cardsAtPress;
        double offeredLiquor, liquorAtPressMissing;
        int32_t offeredPrice, priceAtPress;
    };
    const Case cases[] = {
        // 10 cards and 100 liquor needed; cards at 2, liquor at 0.1.
        {"cards spent", false, 4, 1, 100, 100, 6, 9, 0, 0, 12, 18},
        {"liquor spent", false, 10, 10, 60, 20, 0, 0, 40, 80, 4, 8},
        // 10 generic shards and 30 liquor needed.
        {"generic shards spent", true, 4, 1, 30, 30, 6, 9, 0, 0, 12, 18},
    };
    // Reads the amount anew on each call, so it serves both to empty the shards before a case and
    // to check them at its end.
    const auto shards = [&] { return player->shards()->GetShardAmount("Generic"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item->upgrades.clear();
        item->level = 3;
        item->generic = c.generic;
        item->type = c.generic ? UpgradeableType::Repeater : UpgradeableType::Character;
        item->data = c.generic ? static_cast<const IProgressData*>(courier.get()) : baker.get();
        item->cost =
            c.generic ? std::shared_ptr<const IUpgradeCost>(ShardCost(10, 30)) : CardCost(10, 100, 0);
        item->cardPrice = 2;
        // Hold does not set generic shards, so whatever is left is removed here before the case
        // adds its own.
        player->shards()->RemoveShards("Generic", shards(), {});
        Hold(c.generic ? 0 : c.held, c.liquorHeld, 0, 1000);
        if (c.generic)
            player->shards()->AddShards("Generic", c.held, {});
        BuyCharacterUpgradeDialog* dialog = OpenPurchase();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->requiredCards(), c.offeredCards);
        EXPECT_DOUBLE_EQ(dialog->requiredLiquor(), c.offeredLiquor);
        ASSERT_EQ(dialog->priceText->text(), std::to_string(c.offeredPrice));

        // Spent elsewhere while the offer is open.
        if (c.generic)
            player->shards()->RemoveShards("Generic", c.held - c.heldAtPress, {});
        else
            user.cards[{UserDataContent::Permanent, "BakerCard"}] = c.heldAtPress;
        user.balances[{Currency::Liquor, UserDataContent::Permanent}] = c.liquorAtPress;
        // Emptied after the spending above, so the lists show only what the first press does.
        user.currencyCalls.clear();
        user.cardsAdded.clear();
        Engine::Testing::LogCapture log;
        // The first press must compare the holdings with those behind the offer and stop at the
        // difference. The 1000 ZoltCoins would cover the higher price, but the player has not seen
        // it yet.
        dialog->HandlePurchaseButtonPressed();
        EXPECT_TRUE(user.currencyCalls.empty());
        EXPECT_TRUE(user.cardsAdded.empty());
        EXPECT_TRUE(item->upgrades.empty());
        EXPECT_DOUBLE_EQ(user.zoltCoins, 1000);
        EXPECT_FALSE(dialog->isClosed());
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "changed since the offer"));
        // The same dialog now carries the new amounts and the new price, without being set up
        // again from outside.
        EXPECT_EQ(dialog->requiredCards(), c.cardsAtPress);
        EXPECT_DOUBLE_EQ(dialog->requiredLiquor(), c.liquorAtPressMissing);
        EXPECT_EQ(dialog->priceText->text(), std::to_string(c.priceAtPress));

        // Nothing has changed since the renewed offer, so this press goes through and charges the
        // price now on show.
        dialog->HandlePurchaseButtonPressed();
        EXPECT_EQ(item->upgrades, std::vector<bool>{false});
        EXPECT_DOUBLE_EQ(user.zoltCoins, 1000 - c.priceAtPress);
        // 1 held and 9 bought, less 10, leaves 0 for cards and shards; with the old grant of 6 the
        // player would have ended at -3.
        EXPECT_EQ(c.generic ? shards() : Cards(), 0);
        EXPECT_DOUBLE_EQ(Balance(Currency::Liquor), 0);
        driver.Step();
    }
}

TEST_F(UpgradeCardDialogTest, NoFreeUpgradeAtTheLastLevel) {
    auto costume = std::make_shared<OwnedCostumeData>();
    costume->_cardType = "BakerCard";
    item->data = costume.get();
    item->type = UpgradeableType::Costume;
    item->cost = CardCost(1, 0, 0);
    Hold(1, 0, 0);
    // The cost is gone by the time the costume event refreshes the dialog, so the refresh finds
    // the last level while the press is still running.
    item->afterUpgrade = [&] { item->cost = nullptr; };  // the last level reached
    UpgradeCardDialogController* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Press(*dialog);
    EXPECT_FALSE(dialog->upgradeComponent->node()->activeSelf());
    // The handler was made when the dialog opened and is still there, so the switch is accepted. A
    // dialog opened at the last level has no handler and refuses it.
    ASSERT_TRUE(UpgradeCardDialogEvents::EnableUpgradeFree());
    // The switch alone does not make an upgrade available: without a cost there is no next level
    // to give away.
    EXPECT_FALSE(dialog->handler()->isFreeUpgradeAvailable());
    // Pressed directly because the section is hidden. The count stays at 1, the paid upgrade from
    // before.
    dialog->UpgradeComponentOf()->OnPressed();
    EXPECT_EQ(item->upgrades.size(), 1u);
}

TEST_F(BuyUpgradeTest, ADoubleTapBuysOnce) {
    item->cost = CardCost(10, 0, 0);
    Hold(4, 0, 0, 500);
    BuyCharacterUpgradeDialog* dialog = OpenPurchase();
    ASSERT_NE(dialog, nullptr);
    dialog->purchaseButton->onClick.Invoke();
    // No frame has passed, so the dialog object still exists and receives this second click.
    // Having closed, it must ignore it; the single charge of 6 cards at 2 shows that it did.
    dialog->purchaseButton->onClick.Invoke();
    EXPECT_EQ(item->upgrades.size(), 1u);
    EXPECT_DOUBLE_EQ(user.zoltCoins, 500 - 12);
}

// --- the header and the info dialog ---

TEST_F(UpgradeCardDialogTest, TheHeaderNamesTheItemAndItsRarity) {
    auto courier = std::make_shared<RepeaterData>();
    courier->_dataName = "Night courier";
    courier->_rarity = ItemRarity::Legendary;
    auto apron = std::make_shared<OwnedCostumeData>();
    apron->_dataName = "Apron";
    apron->_rarity = ItemRarity::Epic;
    // The shared pointers keep the records alive while the item holds plain pointers to them.
    struct Case {
        const char* what;
        std::shared_ptr<IProgressData> data;
        UpgradeableType type;
        std::string name;
        bool rarityShown;
        std::string rarity;
        bool repeaterMark;
    } cases[] = {
        {"a character", baker, UpgradeableType::Character, "BAKER", true, "RARE", false},
        {"a repeater", courier, UpgradeableType::Repeater, "NIGHT COURIER", true, "LEGENDARY", true},
        {"a costume", apron, UpgradeableType::Costume, "APRON", false, "", false},
    };
    // Without a cost there is no upgrade section, and the header has to be filled all the same.
    item->cost = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item->data = c.data.get();
        item->type = c.type;
        UpgradeCardDialogController* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        HeaderComponent* header = dialog->headerComponent.Get();
        ASSERT_NE(header, nullptr);
        // The name comes from the record and is put in upper case. The item's own display name is
        // "Baker" in every row, so "NIGHT COURIER" cannot have come from there.
        EXPECT_EQ(header->nameText->text(), c.name);
        EXPECT_EQ(header->rarityContainer.Get()->activeSelf(), c.rarityShown);
        EXPECT_EQ(header->repeaterIcon.Get()->activeSelf(), c.repeaterMark);
        // The costume's record does have a rarity, Epic, but its container is hidden, so the text
        // inside is not compared.
        if (c.rarityShown) {
            EXPECT_EQ(header->rarityText->text(), c.rarity);
        }
        dialog->Close();
        driver.Step();
    }
}

TEST_F(UpgradeCardDialogTest, TheInfoDialogMarksALockedItemAndHasNoUpgrade) {
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned);
        // SetUp has already unlocked the character, so the list is emptied to give the second pass
        // a locked one.
        user.unlocked.clear();
        if (owned)
            user.Unlock(*baker);
        item->cost = CardCost(1, 0, 0);
        auto* dialog = Instantiate<UpgradableInfoDialog>("UpgradableInfoDialog");
        ASSERT_NE(dialog, nullptr);
        dialog->SetupDialog(item);
        // The picture of the lock is shown exactly when the item is not owned; the name above it
        // is shown either way.
        EXPECT_EQ(dialog->lockerImageComponent->node()->activeSelf(), !owned);
        EXPECT_EQ(dialog->headerComponent->nameText->text(), "BAKER");
        // The item has a cost here, so the refusal comes from this dialog offering no upgrade, not
        // from a last level.
        EXPECT_FALSE(UpgradeCardDialogEvents::EnableUpgradeFree());
        dialog->Close();
        driver.Step();
    }
    auto* dialog = Instantiate<UpgradableInfoDialog>("UpgradableInfoDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_THROW(dialog->SetupDialog(nullptr), Engine::ArgumentNullException);
    // A business is refused by its type even though the item is otherwise complete, as in the
    // upgrade dialog.
    item->type = UpgradeableType::Business;
    EXPECT_THROW(dialog->SetupDialog(item), Engine::ArgumentOutOfRangeException);
}

// --- the not-enough dialog ---

TEST_F(UpgradeCardDialogTest, TheNotEnoughDialogShowsTheCardTheShardOrTheCurrency) {
    auto generic = std::make_shared<RepeaterData>();
    generic->_shardType = ShardData::RewardType::Generic;
    // Its shard type is left at the default, which makes it the counterpart to the generic-shard
    // repeater.
    auto plain = std::make_shared<RepeaterData>();
    struct Case {
        const char* what;
        const IProgressData* data;
        // Which parts are visible. A generic-shard repeater shows the shard icon alone, another
        // repeater its type icon on the card backing, and a character just the backing.
        bool content, shard, type, backing;
    } cases[] = {
        {"a character", baker.get(), true, false, false, true},
        {"a generic-shard repeater", generic.get(), true, true, false, false},
        {"a repeater", plain.get(), true, false, true, true},
        {"nothing (a costume)", nullptr, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = Instantiate<NotEnoughCurrencyDialog>("NotEnoughCurrencyDialog");
        ASSERT_NE(dialog, nullptr);
        dialog->Setup(c.data);
        EXPECT_EQ(dialog->_titleText->text(), "Not enough cards");
        EXPECT_EQ(dialog->_okayButtonText->text(), "OK");
        EXPECT_EQ(dialog->_content.Get()->activeSelf(), c.content);
        // The icons sit inside the content, so their own state is not compared once the content is
        // hidden.
        if (c.content) {
            EXPECT_EQ(dialog->_shardIcon.Get()->activeSelf(), c.shard);
            EXPECT_EQ(dialog->_typeIcon.Get()->activeSelf(), c.type);
            EXPECT_EQ(dialog->_cardBacking->node()->activeSelf(), c.backing);
        }
        dialog->Close();
        driver.Step();
    }

    auto* dialog = Instantiate<NotEnoughCurrencyDialog>("NotEnoughCurrencyDialog");
    ASSERT_NE(dialog, nullptr);
    // The currency form of Setup has no item to show, so the icons and the backing must be off,
    // and both texts take the currency's name in place of |0|.
    dialog->Setup(Currency::Liquor);
    EXPECT_EQ(dialog->_titleText->text(), "Not enough LIQUOR");
    EXPECT_EQ(dialog->_descriptionText->text(), "Find more LIQUOR");
    EXPECT_FALSE(dialog->_typeIcon.Get()->activeSelf());
    EXPECT_FALSE(dialog->_shardIcon.Get()->activeSelf());
    EXPECT_FALSE(dialog->_cardBacking->node()->activeSelf());
    // Taken before the click, because the button closes the dialog and the next frame destroys it.
    const Engine::Ref<NotEnoughCurrencyDialog> open(dialog);
    dialog->_okayButton->onClick.Invoke();
    driver.Step();
    EXPECT_EQ(open.Get(), nullptr);
}

}  // namespace

}  // namespace upgrade_card_dialog_test
