// The small perk views: the costume perk row (values, arrow, the "MAX" look,
// the blank look, durations) and its glow, the first-level perk row of a
// character, repeater or costume bonus, the new character's influence view and
// the small character row with its swap toggle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/cards/CardPorts.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/CostumePerkItem.h"
#include "characters/screens/PerkDisplays.h"
#include "core/text/FormattingUtilities.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Node.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"
#include "ui/ScreenTypes.h"

namespace perk_displays_test {

namespace {

using namespace Features::Screens::CharacterScreen;

template <class T>
T* Add(Engine::Node* parent, const char* name) {
    return Engine::Node::Create(name, parent)->AddComponent<T>();
}

class PerkDisplaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        RegisterScreenTypes();
        RegisterCharacterScreenTypes();
        CardPorts::Install({&player, &player, &player, &player, &player});
        root = Engine::Node::Create("Root");
    }
    void TearDown() override {
        Engine::Node::Destroy(root);
        driver.Step();
        CardPorts::Install({});
    }

    // A costume perk row as its blueprint gives it.
    CostumePerkItem* Row() {
        Engine::Node* node = Engine::Node::Create("CostumePerk", root);
        auto* row = node->AddComponent<CostumePerkItem>();
        row->_panel.Set(Add<Engine::Image>(node, "Panel"));
        row->_currentValue.Set(Add<Engine::RichText>(node, "Current"));
        row->_arrow.Set(Engine::Node::Create("Arrow", node));
        row->_nextValue.Set(Add<Engine::RichText>(node, "Next"));
        row->_multiplierInfo.Set(Engine::Node::Create("Info", node));
        row->_questionMark.Set(Engine::Node::Create("Question", node));
        row->_sourceNameText.Set(Add<Engine::RichText>(node, "Source"));
        return row;
    }

    std::shared_ptr<CharacterData> Baker(BusinessInfluence influence, std::vector<UpgradePerk> perks) {
        auto baker = std::make_shared<CharacterData>();
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "The Baker";
        baker->businessInfluence = influence;
        baker->_upgradeBonuses = std::move(perks);
        return baker;
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    Testing::FakeDataManager data;
    Engine::Node* root = nullptr;
};

TEST_F(PerkDisplaysTest, DurationsShowSecondsBelowAMinuteAndTheTimeWithoutZeroUnitsFromOne) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{59.5, "59.5s"}, Case{45.5, "45.5s"}, Case{0, "0s"}, Case{90, "1m30s"},
                          Case{3725, "1h2m5s"}, Case{-1, "-"}})
        EXPECT_EQ(CostumePerkItem::GetFormattedTimeFromSeconds(c.seconds), c.text) << c.seconds;
    CostumePerkItem* row = Row();
    row->SetDuration(30, 90);
    EXPECT_EQ(row->_currentValue.Get()->text(), "30s");
    EXPECT_EQ(row->_nextValue.Get()->text(), "1m30s");
}

// The arrow and the next value show only when the next value is larger.
TEST_F(PerkDisplaysTest, TheNextValueShowsOnlyWhenItIsLarger) {
    struct Case {
        double current, next;
        bool shown;
        const char* currentText;
    };
    for (const Case& c : {Case{2, 2, false, "x2"}, Case{2, 3, true, "x2"}, Case{3, 2, false, "x3"},
                          Case{1.5, 1.75, true, "x1.5"}}) {
        CostumePerkItem* row = Row();
        row->SetMultipliers(c.current, c.next, false);
        EXPECT_EQ(row->_currentValue.Get()->text(), c.currentText);
        EXPECT_EQ(row->_arrow.Get()->activeSelf(), c.shown) << c.current << " " << c.next;
        EXPECT_EQ(row->_nextValue.Get()->node()->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(row->_nextValue.Get()->text(),
                      "x" + FormattingUtilities::GetFormattedMultiplier(c.next));
        }
    }
}

// A row that grew as it showed makes both numbers glow: the material rises
// toward the maxima, holds, and fades back to 0; a row that did not grow, or
// was not upgraded when shown, does not glow.
TEST_F(PerkDisplaysTest, AGrownRowGlowsAndTheGlowFadesBack) {
    struct Case {
        double current, next;
        bool upgraded, glows;
    };
    for (const Case& c : {Case{2, 3, true, true}, Case{2, 3, false, false}, Case{3, 3, true, false}}) {
        CostumePerkItem* row = Row();
        std::vector<std::shared_ptr<Engine::Material>> materials;
        std::vector<CostumeBonusEffect*> effects;
        for (Engine::RichText* text : {row->_currentValue.Get(), row->_nextValue.Get()}) {
            text->fontMaterial = std::make_shared<Engine::Material>();
            materials.push_back(text->fontMaterial);
            effects.push_back(text->node()->AddComponent<CostumeBonusEffect>());
        }
        row->SetMultipliers(c.current, c.next, c.upgraded);
        driver.Advance(0.25);  // the show phase (0.2 s) is over
        for (size_t i = 0; i < materials.size(); ++i) {
            EXPECT_EQ(effects[i]->isGlowing(), c.glows);
            if (c.glows) {
                EXPECT_GT(materials[i]->GetFloat(CostumeBonusEffect::kGlowInner), 0.9f);
                EXPECT_GT(materials[i]->GetFloat(CostumeBonusEffect::kGlowOffset), 0.09f);
            } else {
                EXPECT_FALSE(materials[i]->HasProperty(CostumeBonusEffect::kGlowInner));
            }
        }
        driver.Advance(1.2);  // the hold (0.6 s) and the fade (0.4 s)
        for (size_t i = 0; i < materials.size(); ++i) {
            EXPECT_FALSE(effects[i]->isGlowing());
            EXPECT_LT(materials[i]->GetFloat(CostumeBonusEffect::kGlowOuter), 0.1f);
        }
    }
}

// Starting the glow again while it runs starts it over from where it is;
// a text without a material never glows.
TEST_F(PerkDisplaysTest, TheGlowRestartsAndNeedsAMaterial) {
    auto* text = Add<Engine::RichText>(root, "Plain");
    auto* effect = text->node()->AddComponent<CostumeBonusEffect>();
    effect->StartEffect();
    EXPECT_FALSE(effect->isGlowing());

    auto* glowing = Add<Engine::RichText>(root, "Glowing");
    glowing->fontMaterial = std::make_shared<Engine::Material>();
    auto* second = glowing->node()->AddComponent<CostumeBonusEffect>();
    second->StartEffect();
    driver.Advance(0.5);
    second->StartEffect();
    driver.Advance(0.5);
    EXPECT_TRUE(second->isGlowing());  // the hold of the second start
    driver.Advance(1.0);
    EXPECT_FALSE(second->isGlowing());
}

TEST_F(PerkDisplaysTest, MaxedBlankAndLockedLooks) {
    CostumePerkItem* maxed = Row();
    maxed->_maxColor = Engine::Color{1, 0, 0, 1};
    maxed->SetMultipliers(3, 3, false);
    maxed->SetupCharacterMaxed();
    EXPECT_EQ(maxed->_nextValue.Get()->text(), "MAX");
    EXPECT_TRUE(maxed->_nextValue.Get()->node()->activeSelf());
    EXPECT_FALSE(maxed->_arrow.Get()->activeSelf());
    EXPECT_EQ(maxed->_currentValue.Get()->color.g, 0.0f);

    CostumePerkItem* blank = Row();
    blank->_panelAlphaWhenBlank = 0.25f;
    blank->SetupAsBlank();
    for (Engine::Node* child : blank->node()->children())
        EXPECT_EQ(child->activeSelf(), child == blank->_panel.Get()->node()) << child->name();
    EXPECT_FLOAT_EQ(blank->_panel.Get()->color.a, 0.25f);

    CostumePerkItem* locked = Row();
    locked->SetLockedCharacter("The Mäller");
    EXPECT_EQ(locked->_sourceNameText.Get()->text(), "THE MäLLER");
    EXPECT_FALSE(locked->_multiplierInfo.Get()->activeSelf());
    EXPECT_TRUE(locked->_questionMark.Get()->activeSelf());
}

// A perk row shows the first level's multiplier; the left icon hides for a
// character acting on tap power; kinds a row cannot show fail.
TEST_F(PerkDisplaysTest, APerkRowShowsTheFirstLevelAndRefusesOtherKinds) {
    Engine::Node* node = Engine::Node::Create("Perk", root);
    auto* row = node->AddComponent<PerkItem>();
    row->_leftIcon.Set(Add<Engine::Image>(node, "Left"));
    row->_businessIcon.Set(Add<Engine::Image>(node, "Business"));
    row->_perkValue.Set(Add<Engine::RichText>(node, "Value"));

    const auto tapper =
        Baker(BusinessInfluence::TapPower, {UpgradePerk(1, 1, 1, 1.5f), UpgradePerk(1, 1, 1, 3)});
    row->Setup(*tapper, UpgradePerkType::TapPower);
    EXPECT_EQ(row->_perkValue.Get()->text(), "x1.5");
    EXPECT_FALSE(row->_leftIcon.Get()->node()->activeSelf());

    const auto baker = Baker(BusinessInfluence::All, {UpgradePerk(2, 1, 1, 1)});
    row->Setup(*baker, UpgradePerkType::Payout);
    EXPECT_EQ(row->_perkValue.Get()->text(), "x2");
    EXPECT_TRUE(row->_leftIcon.Get()->node()->activeSelf());
    EXPECT_THROW(row->Setup(*baker, UpgradePerkType::Discount), Engine::NotImplementedException);
    EXPECT_THROW(row->Setup(*baker, UpgradePerkType::Reward), Engine::NotImplementedException);

    RepeaterData courier;
    EXPECT_THROW(row->Setup(courier, UpgradePerkType::Payout), Engine::NotImplementedException);

    CostumeData apron;
    CostumeBonusData bonus;
    bonus.businessInfluence = BusinessInfluence::TapPower;
    bonus._perksPerLevel = {UpgradePerk(1, 1, 1, 3), UpgradePerk(1, 1, 1, 2)};
    row->Setup(apron, bonus, UpgradePerkType::TapPower);
    // Level 1 only, added up from the 1x start: 1 + (3 - 1).
    EXPECT_EQ(row->_perkValue.Get()->text(), "x3");
    EXPECT_FALSE(row->_leftIcon.Get()->node()->activeSelf());
    EXPECT_THROW(row->Setup(apron, bonus, UpgradePerkType::Discount), Engine::NotImplementedException);
}

// Two perk types at the first level and three displays: the first two show
// their own type's value, the third is hidden.
TEST_F(PerkDisplaysTest, TheInfluenceViewShowsOneDisplayPerTypeAndHidesTheRest) {
    Engine::Node* node = Engine::Node::Create("Influence", root);
    auto* view = node->AddComponent<CharacterBusinessInfluenceDisplay>();
    view->_businessIcon.Set(Add<Engine::Image>(node, "Business"));
    for (int i = 0; i < 3; ++i) {
        CharacterBusinessInfluenceDisplay::UpgradePerkDisplay display;
        Engine::Node* container = Engine::Node::Create("Display" + std::to_string(i), node);
        display.container.Set(container);
        display.icon.Set(Add<Engine::Image>(container, "Icon"));
        display.textField.Set(Add<Engine::RichText>(container, "Text"));
        display.textField.Get()->SetText("untouched");
        view->_upgradePerkDisplays.push_back(display);
    }
    const auto baker = Baker(BusinessInfluence::All, {UpgradePerk(2, 1.5f, 1, 1)});
    view->Setup(std::make_shared<Character>(baker));
    const auto& displays = view->_upgradePerkDisplays;
    EXPECT_TRUE(displays[0].container.Get()->activeSelf());
    EXPECT_EQ(displays[0].textField.Get()->text(), "x2");  // payout first
    EXPECT_TRUE(displays[1].container.Get()->activeSelf());
    EXPECT_EQ(displays[1].textField.Get()->text(), "x1.5");  // then the timer
    EXPECT_FALSE(displays[2].container.Get()->activeSelf());
    EXPECT_EQ(displays[2].textField.Get()->text(), "untouched");
}

// The small row calls back only while its toggle is on; a callback that
// destroys the row finds the character still held.
TEST_F(PerkDisplaysTest, TheSmallRowCallsBackWhileItsToggleIsOn) {
    Engine::Node* node = Engine::Node::Create("Small", root);
    auto* row = node->AddComponent<CharacterScreenListPanelItemSmall>();
    row->_nameText.Set(Add<Engine::RichText>(node, "Name"));
    row->_levelText.Set(Add<Engine::RichText>(node, "Level"));
    row->_descriptionText.Set(Add<Engine::RichText>(node, "Description"));
    auto* toggle = Add<Engine::Toggle>(node, "Toggle");
    row->_toggle.Set(toggle);
    auto baker = Baker(BusinessInfluence::All, {UpgradePerk(1, 1, 1, 1), UpgradePerk(2, 1, 1, 1)});
    baker->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Baker"));
    auto character = std::make_shared<Character>(baker);
    character->SetLevel(2);
    std::weak_ptr<Character> weak = character;
    int calls = 0;
    std::string seen;
    row->Setup(std::move(character), [&](Character& picked) {
        ++calls;
        Engine::Node::Destroy(node);
        seen = picked.GetDisplayName();
    });
    EXPECT_EQ(row->_levelText.Get()->text(), "Level 2");
    EXPECT_EQ(row->_descriptionText.Get()->text(), "TEMP");
    row->HandleSwapButtonPressed();
    EXPECT_EQ(calls, 0);
    toggle->SetIsOn(true);
    row->HandleSwapButtonPressed();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, row->_nameText.Get()->text());
    driver.Step();  // the row is destroyed and lets the character go
    EXPECT_TRUE(weak.expired());
}

}  // namespace

}  // namespace perk_displays_test
