// The bonus listing built from its shipped blueprint over a small player and
// one real business (the Diner, a 60-second cycle): which characters and
// costume bonuses give a row for a business and for a character, the level
// badge of a row, the pages of nine, and the header's texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/screens/BonusListingDialog.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/ScreenServices.h"
#include "core/text/FormattingUtilities.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/TimeSpan.h"
#include "engine/ui/Canvas.h"
#include "tests/economy/BusinessFixture.h"
#include "ui/DialogParts.h"
#include "ui/ScreenTypes.h"

namespace bonus_listing_dialog_test {

namespace {

using Features::Screens::CharacterScreen::BonusListingCharacterCard;
using Features::Screens::CharacterScreen::BonusListingDialog;
using Features::Screens::CharacterScreen::BonusListingEntry;
using Features::Screens::CharacterScreen::BonusListingRow;
using Badge = BonusListingCharacterCard::LevelBadge;

// A character whose perks act on the business it is given.
struct BoundCharacterData : CharacterData {
    const BusinessData* business = nullptr;
    const BusinessData* upgradeBusinessData() const override { return business; }
};

class BonusListingTest : public Testing::BusinessFixture {
protected:
    BonusListingTest() : BusinessFixture(0.1) {}

    void SetUp() override {
        BusinessFixture::SetUp();
        RegisterScreenTypes();
        RegisterCharacterRecordTypes();
        RegisterCharacterScreenTypes();
        CoreConfigurationData::RegisterTypes();
        UILocalizationSettings::RegisterTypes();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        Engine::Fields::Overwrite(data.texts, Engine::Json{{"_notApplicable", {{"_text", "N/A"}}},
                                                           {"_allStatsCashPerSec", {{"_text", "CASH/S"}}},
                                                           {"_allStatsTitle", {{"_text", "BONUSES"}}}});
        garage = MakeData("Garage", 10, 60);
        Own(*business);
        InstallCharacterServices();
        costs = std::make_unique<Testing::InstalledPort<CostTables>>(&user);
        CostumeSources sources;
        sources.isUnlocked = [this](const CostumeData& costume) {
            return user.IsUnlocked(UpgradeableType::Costume, costume);
        };
        CostumeSources::Install(std::move(sources));
        ScreenServices::Install([this] {
            ScreenServices services;
            services.cards = &user;
            services.content = &user;
            services.collection = &user;
            services.data = &data;
            services.core = &data.configuration;
            services.texts = &data.texts;
            return services;
        });
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }

    void TearDown() override {
        ScreenServices::Install(nullptr);
        CostumeSources::Install({});
        costs.reset();
        ClearCharacterServices();
        Engine::Node::Destroy(canvas);
        driver.Step();
        user.ownedCharacters.clear();
        BusinessFixture::TearDown();
    }

    BonusListingDialog* Open() {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Dialogs/BonusListingDialog.asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        return root != nullptr ? root->GetComponent<BonusListingDialog>() : nullptr;
    }

    // A character of the player at `level`, its per-level payout perks as given.
    std::shared_ptr<Character> OwnCharacter(const std::string& name, BusinessInfluence influence,
                                            const BusinessData* on, std::vector<float> payouts, int32_t level,
                                            std::vector<std::shared_ptr<CostumeData>> costumes = {}) {
        auto made = std::make_shared<BoundCharacterData>();
        made->name = "Characters/" + name + ".asset";
        made->_dataName = name;
        made->_cardType = name + "_cards";
        made->_rarity = ItemRarity::Common;
        made->businessInfluence = influence;
        made->business = on;
        for (float payout : payouts)
            made->_upgradeBonuses.emplace_back(payout, 1.0f, 1.0f, 1.0f);
        if (costumes.empty())
            costumes.push_back(Costume(name + "Default", {}));
        made->SetAllCostumeData(std::move(costumes));
        data.AddCharacter(made);
        auto character = std::make_shared<Character>(made);
        character->SetLevel(level);
        user.Own(*made, character);
        user.ownedCharacters.push_back(character);
        return character;
    }

    // A costume with the given bonuses (their per-level perks as given), unlocked when asked.
    std::shared_ptr<CostumeData> Costume(const std::string& name,
                                         std::vector<std::shared_ptr<CostumeBonusData>> bonuses,
                                         bool unlocked = false) {
        auto costume = std::make_shared<CostumeData>();
        costume->name = "Costumes/" + name + ".asset";
        costume->_dataName = name;
        costume->_cardType = name + "_cards";
        costume->_displayName = Moorfield::Services::Localization::LocalizableString(name);
        costume->SetBonuses(bonuses);
        data.AddCostume(costume);
        if (unlocked)
            user.Unlock(*costume);
        return costume;
    }

    static std::shared_ptr<CostumeBonusData> Bonus(BusinessInfluence influence,
                                                   std::shared_ptr<BusinessData> on,
                                                   std::vector<UpgradePerk> perks) {
        auto bonus = std::make_shared<CostumeBonusData>();
        bonus->businessInfluence = influence;
        bonus->_perksPerLevel = std::move(perks);
        if (on)
            bonus->SetUpgradeBusinessData(std::move(on));
        return bonus;
    }

    std::vector<BonusListingRow*> ShownRows(BonusListingDialog& dialog) {
        std::vector<BonusListingRow*> rows;
        for (Engine::Node* child : dialog._bonusContainer.Get()->children())
            if (child->activeSelf())
                if (auto* row = child->GetComponent<BonusListingRow>())
                    rows.push_back(row);
        return rows;
    }

    std::unique_ptr<Testing::InstalledPort<CostTables>> costs;
    std::shared_ptr<BusinessData> garage;
    Engine::Node* canvas = nullptr;
};

TEST_F(BonusListingTest, ABusinessNothingBoostsShowsItsHeaderAndAnEmptyPage) {
    BonusListingDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    OwnCharacter("Mechanic", BusinessInfluence::One, garage.get(), {1, 2}, 1);
    dialog->Setup(business);
    EXPECT_TRUE(dialog->_headerBusiness.Get()->activeSelf());
    EXPECT_FALSE(dialog->_headerCharacter.Get()->activeSelf());
    EXPECT_EQ(DialogParts::LabelOf(dialog->_headerBusinessNameText), business->GetDisplayName());
    EXPECT_TRUE(dialog->entries().empty()) << "the mechanic boosts the garage only";
    EXPECT_TRUE(ShownRows(*dialog).empty());
    EXPECT_FALSE(dialog->_nextPageButton.Get()->interactable());
    EXPECT_FALSE(dialog->_previousPageButton.Get()->interactable());
}

TEST_F(BonusListingTest, TenRowsMakeAPageOfNineAndAPageOfOne) {
    BonusListingDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 10; ++i)
        OwnCharacter("Helper" + std::to_string(i), BusinessInfluence::All, nullptr, {1, 1.5f}, 1);
    dialog->Setup(business);
    ASSERT_EQ(dialog->entries().size(), 10u);
    EXPECT_EQ(ShownRows(*dialog).size(), 9u);
    EXPECT_EQ(dialog->shownEntries().size(), 9u);
    EXPECT_TRUE(dialog->_nextPageButton.Get()->interactable());
    EXPECT_FALSE(dialog->_previousPageButton.Get()->interactable());
    dialog->HandleNextPageButtonPress();
    ASSERT_EQ(ShownRows(*dialog).size(), 1u) << "the last page may be partly filled";
    EXPECT_EQ(dialog->shownEntries().front()->sourceName, dialog->entries().back().sourceName);
    EXPECT_FALSE(dialog->_nextPageButton.Get()->interactable());
    EXPECT_TRUE(dialog->_previousPageButton.Get()->interactable());
    dialog->HandleNextPageButtonPress();
    EXPECT_EQ(ShownRows(*dialog).size(), 1u) << "no page past the last";
    dialog->HandlePreviousPageButtonPress();
    EXPECT_EQ(ShownRows(*dialog).size(), 9u);
}

TEST_F(BonusListingTest, ACharacterGivesARowWhenItsMultiplierNowOrNextIsAboveOne) {
    struct Case {
        const char* name;
        BusinessInfluence influence;
        bool onThisBusiness;
        std::vector<float> payouts;
        int32_t level;
        bool row;
        double current, next;
    } cases[] = {
        {"Flat", BusinessInfluence::One, true, {1, 1, 1}, 1, false, 1, 1},
        {"Starter", BusinessInfluence::One, true, {1, 1.1f}, 1, true, 1, 1.1},
        {"Everywhere", BusinessInfluence::All, false, {2, 1}, 1, true, 2, 2},
        {"Elsewhere", BusinessInfluence::One, false, {2, 2}, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        user.ownedCharacters.clear();
        BonusListingDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        OwnCharacter(c.name, c.influence, c.onThisBusiness ? diner.get() : garage.get(), c.payouts, c.level);
        dialog->Setup(business);
        ASSERT_EQ(dialog->entries().size(), c.row ? 1u : 0u) << c.name;
        if (!c.row)
            continue;
        const BonusListingEntry& entry = dialog->entries().front();
        EXPECT_EQ(entry.type, UpgradePerkType::Payout) << c.name;
        EXPECT_EQ(entry.influence, c.influence) << c.name;
        EXPECT_NEAR(entry.current, c.current, 1e-6) << c.name;
        EXPECT_NEAR(entry.next, c.next, 1e-6) << c.name;
        EXPECT_FALSE(entry.costumeShown) << c.name;
        EXPECT_EQ(entry.level, c.level) << c.name;
    }
}

TEST_F(BonusListingTest, TheLevelBadgeShowsMaxedAnUpgradeInReachOrNeither) {
    struct Case {
        bool costed;
        int32_t cardsHeld;
        Badge badge;
    } cases[] = {{false, 0, Badge::Maxed}, {true, 4, Badge::Arrow}, {true, 3, Badge::Circle}};
    for (const Case& c : cases) {
        user.ownedCharacters.clear();
        user.upgradeCosts.clear();
        if (c.costed)
            user.upgradeCosts[0] = UpgradeCosts(4, 10, 100);
        user.cards[{UserDataContent::Permanent, "Cook_cards"}] = c.cardsHeld;
        BonusListingDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        OwnCharacter("Cook", BusinessInfluence::One, diner.get(), {1.5f, 2}, 1);
        dialog->Setup(business);
        const std::vector<BonusListingRow*> rows = ShownRows(*dialog);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_NE(rows.front()->card(), nullptr);
        EXPECT_EQ(rows.front()->card()->levelBadge(), c.badge) << c.cardsHeld;
        EXPECT_TRUE(rows.front()->card()->sourceIconFlipped() || !rows.front()->card()->_sourceIcon.Get() ||
                    !rows.front()->card()->_sourceIcon.Get()->node()->activeSelf());
        EXPECT_EQ(DialogParts::LabelOf(rows.front()->card()->_characterLevelText), "1");
    }
}

TEST_F(BonusListingTest, ACostumeBonusCountsForTheBusinessItActsOnOnly) {
    // Unlocked costumes of a character who itself boosts the garage: an
    // All bonus, a One bonus on the garage, and a locked All bonus.
    auto hat = Costume("Hat",
                       {Bonus(BusinessInfluence::All, nullptr,
                              {UpgradePerk(1.25f, 1, 1, 1), UpgradePerk(1.3f, 1.5f, 1, 1)})},
                       true);
    auto boots = Costume("Boots", {Bonus(BusinessInfluence::One, garage, {UpgradePerk(2, 1, 1, 1)})}, true);
    auto cape = Costume("Cape", {Bonus(BusinessInfluence::All, nullptr, {UpgradePerk(3, 1, 1, 1)})}, false);
    OwnCharacter("Mechanic", BusinessInfluence::One, garage.get(), {1, 2}, 1,
                 {Costume("MechanicDefault", {}), hat, boots, cape});
    BonusListingDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(business);
    ASSERT_EQ(dialog->entries().size(), 2u)
        << "the hat's payout and speed; not the boots, not the locked cape";
    const BonusListingEntry& payout = dialog->entries()[0];
    EXPECT_EQ(payout.sourceName, "Hat");
    EXPECT_EQ(payout.type, UpgradePerkType::Payout);
    EXPECT_EQ(payout.influence, BusinessInfluence::All);
    EXPECT_TRUE(payout.costumeShown);
    EXPECT_NEAR(payout.current, 1.25, 1e-6);
    EXPECT_NEAR(payout.next, 1.55, 1e-6) << "bonuses add from 1x: 1 + 0.25 + 0.3";
    EXPECT_EQ(dialog->entries()[1].type, UpgradePerkType::TimerReduction);
    EXPECT_NEAR(dialog->entries()[1].current, 1, 1e-6);
    EXPECT_NEAR(dialog->entries()[1].next, 1.5, 1e-6);

    // The garage's listing has the boots' row too, and the mechanic's own.
    auto garageBusiness = MakeBusiness(garage);
    Own(*garageBusiness);
    BonusListingDialog* other = Open();
    ASSERT_NE(other, nullptr);
    other->Setup(garageBusiness);
    std::vector<std::string> sources;
    for (const BonusListingEntry& entry : other->entries())
        sources.push_back(entry.sourceName + (entry.type == UpgradePerkType::Payout ? "/payout" : "/speed"));
    EXPECT_EQ(sources,
              (std::vector<std::string>{"Mechanic/payout", "Hat/payout", "Hat/speed", "Boots/payout"}));
}

TEST_F(BonusListingTest, ACharacterListsItsCostumesAndATapBonusAlways) {
    auto gloves =
        Costume("Gloves", {Bonus(BusinessInfluence::TapPower, nullptr, {UpgradePerk(1, 1, 1, 1)})}, true);
    auto scarf = Costume("Scarf", {Bonus(BusinessInfluence::One, garage, {UpgradePerk(1, 1, 1, 1)})}, true);
    auto apron =
        Costume("Apron", {Bonus(BusinessInfluence::One, garage, {UpgradePerk(1.5f, 1, 1, 1)})}, true);
    auto character = OwnCharacter("Mechanic", BusinessInfluence::One, garage.get(), {1, 2}, 1,
                                  {Costume("MechanicDefault", {}), gloves, scarf, apron});
    BonusListingDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(character);
    EXPECT_FALSE(dialog->_headerBusiness.Get()->activeSelf());
    EXPECT_TRUE(dialog->_headerCharacter.Get()->activeSelf());
    EXPECT_EQ(DialogParts::LabelOf(dialog->_headerCharacterTitleText), "BONUSES");
    ASSERT_EQ(dialog->entries().size(), 2u) << "the gloves' tap row even at x1, the apron's payout; no scarf";
    EXPECT_EQ(dialog->entries()[0].sourceName, "Gloves");
    EXPECT_EQ(dialog->entries()[0].type, UpgradePerkType::TapPower);
    EXPECT_EQ(dialog->entries()[0].form, BonusListingEntry::Form::Character);
    EXPECT_EQ(dialog->entries()[1].sourceName, "Apron");
    EXPECT_NEAR(dialog->entries()[1].current, 1.5, 1e-6);
    const std::vector<BonusListingRow*> rows = ShownRows(*dialog);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.front()->card()->levelBadge(), Badge::Hidden) << "a costume row shows no level";
    EXPECT_EQ(DialogParts::LabelOf(rows.front()->_currentValue), "x1");
    EXPECT_FALSE(rows.front()->_arrow.Get()->activeSelf());
    // The header's own perk rows: the payout the next level doubles.
    size_t perkRows = 0;
    for (Engine::Node* child : dialog->_headerCharacterPerksContainer.Get()->children())
        perkRows += child->activeSelf() ? 1 : 0;
    EXPECT_EQ(perkRows, 1u);
}

TEST_F(BonusListingTest, TheHeaderShowsCashPerSecondOnlyForAnAutomatedBuiltBusiness) {
    BonusListingDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(business);
    EXPECT_EQ(DialogParts::LabelOf(dialog->_headerBusinessCashPerSecLabel), "CASH/S");
    EXPECT_EQ(DialogParts::LabelOf(dialog->_headerBusinessCashPerSecText), "N/A") << "not automated";
    EXPECT_EQ(DialogParts::LabelOf(dialog->_headerBusinessDurationText),
              BonusListingDialog::DurationText(60));

    business->SetProperty(true, "hasAutoCollect");
    BonusListingDialog* automated = Open();
    ASSERT_NE(automated, nullptr);
    automated->Setup(business);
    const double payout = business->GetCurrentPayout();
    EXPECT_EQ(DialogParts::LabelOf(automated->_headerBusinessCashPerSecText),
              FormattingUtilities::FormatDoubles(payout / 60, false, true, 2, true, false));
    EXPECT_EQ(DialogParts::LabelOf(automated->_headerBusinessPayoutText),
              FormattingUtilities::FormatDoubles(payout, false, true, 2, true, false));

    auto unbuilt = MakeBusiness(garage);
    unbuilt->SetProperty(true, "hasAutoCollect");
    BonusListingDialog* notBuilt = Open();
    ASSERT_NE(notBuilt, nullptr);
    notBuilt->Setup(unbuilt);
    EXPECT_EQ(DialogParts::LabelOf(notBuilt->_headerBusinessCashPerSecText), "N/A");
}

TEST(BonusListingTexts, CycleTimesBelowAMinuteHaveTwoDecimalsAndLongerOnesTheFriendlyTime) {
    EXPECT_EQ(BonusListingDialog::DurationText(45.5), "45.50s");
    EXPECT_EQ(BonusListingDialog::DurationText(59.994), "59.99s");
    EXPECT_EQ(BonusListingDialog::DurationText(90),
              FormattingUtilities::GetFormattedFriendlyTimeWithSpaces(Engine::TimeSpan::FromSeconds(90)));
    EXPECT_EQ(BonusListingDialog::DurationText(-1), "-");
}

TEST_F(BonusListingTest, AnythingButABusinessOrACharacterLeavesTheDialogEmpty) {
    BonusListingDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(nullptr);
    EXPECT_TRUE(dialog->entries().empty());
    EXPECT_FALSE(dialog->_nextPageButton.Get()->interactable());
}

}  // namespace

}  // namespace bonus_listing_dialog_test
