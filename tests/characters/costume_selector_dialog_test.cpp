// The costume selector dialog built from its shipped blueprint: what each
// costume's slot offers, the equip from a slot, and an equip whose listener
// drops the last hold on the character.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CostumeSourcesInstall.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/CostumeSelectorDialog.h"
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

namespace costume_selector_dialog_test {

namespace {

// Fills in just the names: "Apron" gives the data name Apron and the asset name
// "Assets/Costumes/Apron.asset".
std::shared_ptr<CostumeData> MakeCostume(const std::string& name) {
    auto costume = std::make_shared<CostumeData>();
    costume->name = "Assets/Costumes/" + name + ".asset";
    costume->_dataName = name;
    return costume;
}

// Runs the dialog on the real costume sources over a fake player. The apron is the default, the
// toque is unlocked and the sash is locked, so the three slots start out in three different
// states.
class CostumeSelectorDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        RegisterCharacterScreenTypes();
        RegisterCharacterRecordTypes();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        // These sources are process-wide and stay until UninstallCostumeSources in TearDown, which
        // runs once the canvas and its dialog are gone.
        InstallCostumeSources();
        character->name = "Assets/Characters/Baker.asset";
        character->_dataName = "Baker";
        character->SetAllCostumeData({apron, toque, sash});
        data.AddCharacter(character);
        for (const auto& costume : {apron, toque, sash})
            data.AddCostume(costume);
        player.Unlock(*character);
        player.Unlock(*toque);  // the default apron comes with the character
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        Engine::Node::Destroy(canvas);
        driver.Step();
        UninstallCostumeSources();
    }

    // Instantiates the prefab and sets the dialog up for the given character, or returns null if
    // the file or the component is missing. The pointer is taken by value and moved on, so the
    // fixture's own hold on the character is separate from the dialog's.
    CostumeSelectorDialog* Open(std::shared_ptr<AbstractCharacterData> shown) {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Dialogs/CostumeSelectorDialog.asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        auto* dialog = root != nullptr ? root->GetComponent<CostumeSelectorDialog>() : nullptr;
        if (dialog != nullptr)
            dialog->Setup(std::move(shown));
        return dialog;
    }
    // Gives one text per slot in slot order, with an empty string for a slot without a costume, so
    // one comparison covers the whole dialog.
    std::vector<std::string> States(const CostumeSelectorDialog& dialog) {
        std::vector<std::string> states;
        for (size_t i = 0; i < CostumeSelectorDialog::kSlots; ++i)
            states.push_back(dialog.stateTextAt(i));
        return states;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService player;
    std::shared_ptr<CharacterData> character = std::make_shared<CharacterData>();
    std::shared_ptr<CostumeData> apron = MakeCostume("Apron"), toque = MakeCostume("Toque"),
                                 sash = MakeCostume("Sash");
    Engine::Node* canvas = nullptr;
};

TEST_F(CostumeSelectorDialogTest, EachSlotOffersWhatATapWouldDo) {
    // With the sash unlocked as well, no slot is locked, and just the worn default differs from
    // the rest.
    player.Unlock(*sash);
    CostumeSelectorDialog* dialog = Open(character);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(States(*dialog), (std::vector<std::string>{"WORN", "WEAR", "WEAR"}));
    EXPECT_EQ(dialog->costumeAt(0), apron) << "the default costume first";
}

TEST_F(CostumeSelectorDialogTest, ATapOnAnUnlockedCostumeWearsItAndOnlyThat) {
    CostumeSelectorDialog* dialog = Open(character);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(States(*dialog), (std::vector<std::string>{"WORN", "WEAR", "LOCKED"}));
    EXPECT_EQ(dialog->costumeAt(2), sash) << "locked costumes last";
    int equips = 0;
    // Counts equip events, which would also reveal a needless second equip of the costume already
    // worn.
    auto sub = character->onCostumeEquip.Subscribe([&] { ++equips; });
    // The refused presses come first, so that the counter must still be zero before the one that
    // takes effect.
    dialog->HandleSlotPressed(2);  // locked
    dialog->HandleSlotPressed(0);  // worn already
    EXPECT_EQ(equips, 0);
    EXPECT_EQ(character->currentCostumeData(), apron);
    dialog->HandleSlotPressed(1);
    EXPECT_EQ(equips, 1);
    EXPECT_EQ(character->currentCostumeData(), toque);
    // The slots keep their order after the equip: the toque stays in slot 1 and only the texts of
    // slots 0 and 1 trade places.
    EXPECT_EQ(States(*dialog), (std::vector<std::string>{"WEAR", "WORN", "LOCKED"}));
    // An index past the last slot must be ignored instead of reading beyond the list.
    dialog->HandleSlotPressed(5);  // no such slot
    EXPECT_EQ(equips, 1);
}

TEST_F(CostumeSelectorDialogTest, AnEquipWhoseListenerDropsTheLastHoldOnTheCharacterEndsCleanly) {
    CostumeSelectorDialog* dialog = Open(character);
    ASSERT_NE(dialog, nullptr);
    // A weak pointer observes the character without keeping it alive, so it can show when the last
    // hold is gone.
    std::weak_ptr<CharacterData> watched = character;
    // The listener drops every other hold while the equip runs: the game
    // data's, the test's and the dialog's own (set up for nobody).
    auto sub = character->onCostumeEquip.Subscribe([&] {
        data.characterList(UserDataContent::Permanent) = {};
        character.reset();
        // Enters the dialog again while HandleSlotPressed is still running, so the press cannot
        // count on the character the dialog held when it began.
        dialog->Setup(nullptr);
    });
    // During this call the press itself must hold the character, because the equip event being
    // raised belongs to it. That hold has to end with the call, or the weak pointer would not have
    // expired.
    dialog->HandleSlotPressed(1);
    EXPECT_TRUE(watched.expired()) << "the press's own hold went with the press";
    // The dialog was set up for no character inside the listener, and the rest of the press must
    // not fill the slots again.
    EXPECT_EQ(States(*dialog), (std::vector<std::string>{"", "", ""}));
}

}  // namespace

}  // namespace costume_selector_dialog_test
