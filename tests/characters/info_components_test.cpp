// The info sections inside the shipped upgradable info dialog, over real
// character and costume records: the figure and which details show for a
// locked and an unlocked item, a locked character's info dialog showing the
// full figure under the lock mark, the costume section's burst on each
// upgrade, and a second setup replacing the section.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Costume.h"
#include "characters/cards/CardPorts.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/InfoComponents.h"
#include "characters/screens/UpgradableInfoDialog.h"
#include "data/records/CostRecords.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"
#include "ui/ScreenTypes.h"

namespace info_components_test {

namespace {

using namespace Features::Screens::CharacterScreen::UpgradeCardDialog;

// Runs the shipped info dialog against fake user and data services that are installed in
// process-wide ports. A test opens the dialog under a bare canvas, hands it an item through
// SetupDialog, then casts infoComponent() to the concrete section and reads its state. Record and
// screen types are registered in SetUp because Open builds the dialog from its asset by type. The
// fakes belong to the fixture while the ports only point at them, so TearDown has to empty the
// ports before the fixture goes.
class InfoComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        RegisterCharacterRecordTypes();
        RegisterCharacterScreenTypes();
        RegisterCostRecordTypes();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "Baker";
        baker->_rarity = ItemRarity::Rare;
        // Index 0 is the Apron and index 1 the Hat, which the tests reach as costumes[1]. For
        // "Hat" the loop gives the name "Costumes/Hat.asset" and the card type "Hat_cards".
        for (const char* name : {"Apron", "Hat"}) {
            auto costume = std::make_shared<CostumeData>();
            costume->name = std::string("Costumes/") + name + ".asset";
            costume->_dataName = name;
            costume->_cardType = std::string(name) + "_cards";
            costume->_rarity = ItemRarity::Rare;
            costumes.push_back(costume);
            data.AddCostume(costume);
        }
        baker->SetAllCostumeData(costumes);
        data.AddCharacter(baker);
        InstallCharacterServices();
        // One fake stands behind all five card ports, so ownership and costs set on `user` are
        // seen the same way through each of them.
        CardPorts::Install({&user, &user, &user, &user, &user});
        CostumeSources sources;
        // Each skin gets the same sprite object, so a test can recognise a figure drawn from this
        // source by comparing pointers.
        sources.headSprite = [this](const ICostumeSkin&) { return picture; };
        sources.isUnlocked = [this](const CostumeData& costume) {
            return user.IsUnlocked(UpgradeableType::Costume, costume);
        };
        CostumeSources::Install(std::move(sources));
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        // The canvas goes and a frame runs while the sources and ports are still installed, so
        // whatever the dialog does on its way out can still reach them. Emptying them afterwards
        // drops the lambdas that captured this fixture and the pointers to `user`.
        Engine::Node::Destroy(canvas);
        driver.Step();
        CostumeSources::Install({});
        CardPorts::Install({});
        ClearCharacterServices();
    }

    // Builds the dialog from the "root" object of its asset, as a child of the canvas. It uses
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; a
    // failure is therefore recorded and null returned, and callers must check for null before
    // going on.
    UpgradableInfoDialog* Open() {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Dialogs/UpgradableInfoDialog.asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        return root != nullptr ? root->GetComponent<UpgradableInfoDialog>() : nullptr;
    }

    // An unset reference counts as not shown, so EXPECT_FALSE(Shown(...)) also holds when the
    // section has no such node.
    static bool Shown(const Engine::NodeReference& node) {
        return node.Get() != nullptr && node.Get()->activeSelf();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService user;
    Testing::FakeDataManager data;
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::vector<std::shared_ptr<CostumeData>> costumes;
    std::shared_ptr<Engine::Sprite> picture = std::make_shared<Engine::Sprite>();
    Engine::Node* canvas = nullptr;
};

// The dialog's lock mark and the section's own state are separate: the dialog shows the lock, yet
// sets its section up as unlocked, which is why the full figure and the unlocked details appear.
TEST_F(InfoComponentsTest, ALockedCharactersInfoDialogShowsTheLockAndTheFullFigure) {
    auto character = std::make_shared<Character>(baker);
    UpgradableInfoDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetupDialog(character);
    // The test never calls user.Own for the baker, so the fake reports the character as not owned.
    EXPECT_TRUE(dialog->lockerImageComponent->node()->activeSelf()) << "the player does not own the baker";
    auto* section = dynamic_cast<CharacterInfoComponent*>(dialog->infoComponent());
    ASSERT_NE(section, nullptr) << "the character's section";
    EXPECT_TRUE(section->shownUnlocked());
    EXPECT_TRUE(Shown(section->unlockedDetailsContainer));
    EXPECT_FALSE(Shown(section->lockedDetailsContainer));
    ASSERT_NE(section->figureImage.Get(), nullptr);
    EXPECT_EQ(section->figureImage->sprite(), picture) << "the worn costume's picture";
    EXPECT_EQ(section->figureImage->color.r, 1.0f) << "not a silhouette";
}

TEST_F(InfoComponentsTest, ALockedSectionShowsASilhouetteAndTheLockedDetails) {
    UpgradableInfoDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetupDialog(std::make_shared<Character>(baker));
    auto* section = dynamic_cast<CharacterInfoComponent*>(dialog->infoComponent());
    ASSERT_NE(section, nullptr);
    // Called on the section directly, because going through SetupDialog would give the unlocked
    // look even for a character the player lacks.
    section->Setup(std::static_pointer_cast<IProgressData>(baker), false);
    EXPECT_TRUE(Shown(section->lockedDetailsContainer));
    EXPECT_FALSE(Shown(section->unlockedDetailsContainer));
    // The tint's red channel tells the two looks apart: below 0.5 is the silhouette, exactly 1.0
    // the untinted figure.
    EXPECT_LT(section->figureImage->color.r, 0.5f) << "a silhouette";
    EXPECT_EQ(section->figureImage->sprite(), picture);
    // Swapping the costume picture must keep the tint of the last Setup, so a locked figure is not
    // revealed by a costume change.
    section->UpdateCharacterImageInTheContainer(*costumes[1]);
    EXPECT_LT(section->figureImage->color.r, 0.5f) << "still locked";
    section->Setup(std::static_pointer_cast<IProgressData>(baker), true);
    EXPECT_EQ(section->figureImage->color.r, 1.0f);
}

TEST_F(InfoComponentsTest, TheSectionFollowsTheKindOfItemAndASecondSetupReplacesIt) {
    UpgradableInfoDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetupDialog(std::make_shared<Character>(baker));
    ASSERT_NE(dynamic_cast<CharacterInfoComponent*>(dialog->infoComponent()), nullptr);
    auto costume = std::make_shared<Costume>(costumes[1]);
    dialog->SetupDialog(costume);
    auto* section = dynamic_cast<CostumeInfoComponent*>(dialog->infoComponent());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->costume(), costume);
    // No frame has run since the second SetupDialog, so the old section must already be out of the
    // container here. Counting by the shared interface catches either kind: a leftover character
    // section beside the costume section would give 2.
    size_t sections = 0;
    for (Engine::Node* child : dialog->mainContainer.Get()->children())
        for (Engine::Component* component : child->components())
            sections += dynamic_cast<IInfoComponent*>(component) != nullptr ? 1 : 0;
    EXPECT_EQ(sections, 1u) << "the character's section went";
    EXPECT_TRUE(Shown(section->unlockedCostumeDetailsContainer)) << "a costume is always shown unlocked";
    EXPECT_FALSE(Shown(section->lockedCostumeDetailsContainer));
}

// Two upgrades are made, one with the dialog open and one after it is destroyed, and two cost
// entries are set for them. Three perks leave room to climb from level 1 to level 3.
TEST_F(InfoComponentsTest, TheCostumeSectionBurstsOnEachUpgradeUntilItGoes) {
    Testing::InstalledPort<CostTables> costs(&user);
    user.upgradeCosts[0] = UpgradeCosts(1, 0, 0);
    user.upgradeCosts[1] = UpgradeCosts(1, 0, 0);
    // Levels to grow into.
    auto bonus = std::make_shared<CostumeBonusData>();
    bonus->businessInfluence = BusinessInfluence::All;
    bonus->_perksPerLevel = {UpgradePerk(1.1f, 1, 1, 1), UpgradePerk(1.2f, 1, 1, 1),
                             UpgradePerk(1.3f, 1, 1, 1)};
    costumes[1]->SetBonuses({bonus});
    auto costume = std::make_shared<Costume>(costumes[1]);
    user.Own(*costumes[1], costume);
    UpgradableInfoDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetupDialog(costume);
    auto* section = dynamic_cast<CostumeInfoComponent*>(dialog->infoComponent());
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(Shown(section->particleBurstSystem));
    // The section hears of the upgrade during this call; the burst is checked before any frame
    // runs.
    costume->Upgrade(true);
    EXPECT_EQ(section->bursts(), 1);
    EXPECT_TRUE(Shown(section->particleBurstSystem));
    // Steps 0.1 past the burst's length in a single frame, so the check does not sit on the exact
    // boundary.
    driver.StepFrame(section->burstSeconds + 0.1);
    driver.Step();
    EXPECT_FALSE(Shown(section->particleBurstSystem)) << "the burst is over";
    // The costume outlives the dialog, so the section must stop listening when it is destroyed;
    // otherwise the next upgrade would call into a section that no longer exists.
    Engine::Node::Destroy(dialog->node());
    driver.Step();
    costume->Upgrade(true);  // nothing listens any more
    EXPECT_EQ(costume->level(), 3);
}

}  // namespace

}  // namespace info_components_test
