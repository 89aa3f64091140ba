// The costume reveal and the shard info dialog built from their shipped
// blueprints: the reveal's card (no press, no badges), its continue and back
// key closing it once, a second Show replacing the card; the shard info's
// name, rarity word and picture, and shards that unlock nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/ShardUtilities.h"
#include "characters/cards/CardViewTypes.h"
#include "characters/cards/CostumeCardDisplay.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/NewCostumeDialog.h"
#include "characters/screens/ShardInfoDialog.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "support/FakeDataManager.h"
#include "ui/DialogParts.h"
#include "ui/ScreenTypes.h"

namespace costume_reveal_test {

namespace {

// Opens dialogs from their prefab files under a 1080 by 1920 canvas, with one rare character and
// two costumes in the fake game data. Types are registered before any prefab is instantiated, and
// each test starts with its own canvas.
class CostumeRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        RegisterCardViewTypes();
        RegisterCharacterScreenTypes();
        RegisterCharacterRecordTypes();
        // Matches the size given to the canvas below, so layout code sees the same dimensions
        // whichever one it reads.
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        miller->name = "Assets/Characters/Miller.asset";
        miller->_dataName = "Miller";
        miller->_rarity = ItemRarity::Rare;
        for (const char* name : {"MillerCap", "MillerSmock"}) {
            auto costume = std::make_shared<CostumeData>();
            costume->name = std::string("Assets/Costumes/") + name + ".asset";
            costume->_dataName = name;
            costume->_displayName = Moorfield::Services::Localization::LocalizableString(std::string(name));
            costumes.push_back(costume);
            data.AddCostume(costume);
        }
        miller->SetAllCostumeData(costumes);
        data.AddCharacter(miller);
        // The lambda returns a pointer into the fixture, so TearDown resets the services before
        // the fixture goes.
        ShardUtilities::services().data = [this] { return &data; };
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        // Dialogs are children of the canvas and go with it; the step finishes that while the
        // shard services are still in place.
        Engine::Node::Destroy(canvas);
        driver.Step();
        ShardUtilities::services() = {};
    }

    // Reads the prefab, instantiates its "root" object under the canvas and returns the component
    // T found on that root. A missing file, a failed instantiation or an absent component gives
    // null. The EXPECT checks do not stop the calling test, so callers need an ASSERT_NE before
    // using the result.
    template <class T>
    T* Open(const std::string& blueprint) {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Dialogs/" + blueprint + ".asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        // EXPECT_TRUE lets execution go on, and reading the empty optional below would be
        // undefined.
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        return root != nullptr ? root->GetComponent<T>() : nullptr;
    }

    // Counts just the direct children that carry a card display, so other nodes in the container
    // do not affect the result.
    size_t CardsShown(NewCostumeDialog& dialog) {
        size_t cards = 0;
        for (Engine::Node* child : dialog._cardContainer.Get()->children())
            cards += child->GetComponent<CostumeCardDisplay>() != nullptr ? 1 : 0;
        return cards;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    std::shared_ptr<CharacterData> miller = std::make_shared<CharacterData>();
    std::vector<std::shared_ptr<CostumeData>> costumes;
    Engine::Node* canvas = nullptr;
};

TEST_F(CostumeRevealTest, TheRevealShowsTheCostumesCardWithoutPressOrBadgesAndItsContinueClosesItOnce) {
    auto* dialog = Open<NewCostumeDialog>("NewCostumeDialog");
    ASSERT_NE(dialog, nullptr);
    int closed = 0;
    Engine::Subscription onClosed = dialog->onClosed.Subscribe([&](DialogBase*) { ++closed; });
    // Shows the second costume first, so the switch to costumes[0] below proves that the card
    // really changed.
    dialog->Show(costumes[1]);
    ASSERT_NE(dialog->card(), nullptr);
    EXPECT_EQ(dialog->card()->costumeData(), costumes[1]);
    // The reveal only presents the card: it cannot be pressed and carries neither the equipped nor
    // the affordable badge.
    EXPECT_FALSE(dialog->card()->_pressButton.Get()->interactable());
    EXPECT_FALSE(dialog->card()->showEquippedBadge());
    EXPECT_FALSE(dialog->card()->showAffordableBadge());
    EXPECT_TRUE(dialog->_particlesContainer.Get()->children().size() == 1) << "the burst plays";
    EXPECT_TRUE(dialog->continueButtonShown()) << "the card shows at once: nothing to wait for";

    // Both containers must still hold one item afterwards; a leftover card or burst from the first
    // Show would make it two.
    dialog->Show(costumes[0]);
    EXPECT_EQ(CardsShown(*dialog), 1u) << "a second Show replaces the card";
    EXPECT_EQ(dialog->card()->costumeData(), costumes[0]);
    EXPECT_EQ(dialog->_particlesContainer.Get()->children().size(), 1u);

    // Follows the dialog's lifetime: it reads null once the dialog is removed, where the plain
    // pointer would dangle.
    Engine::Ref<NewCostumeDialog> alive(dialog);
    dialog->_continueClick.Get()->onClick.Invoke();
    EXPECT_TRUE(dialog->isClosed());
    // The dialog is closed but not yet removed, since no frame has passed. A back key in that gap
    // must not raise onClosed a second time.
    dialog->HandleBackButtonPressed();
    driver.Step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(alive.Get(), nullptr) << "removed once closed";
}

TEST_F(CostumeRevealTest, TheBackKeyClosesTheReveal) {
    auto* dialog = Open<NewCostumeDialog>("NewCostumeDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Show(costumes[1]);
    // Closes without touching the continue button, so the back key is shown to work by itself.
    dialog->HandleBackButtonPressed();
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(CostumeRevealTest, ACloseListenerThatDestroysTheRevealEndsCleanly) {
    auto* dialog = Open<NewCostumeDialog>("NewCostumeDialog");
    ASSERT_NE(dialog, nullptr);
    int closed = 0;
    Engine::Subscription onClosed = dialog->onClosed.Subscribe([&](DialogBase* raised) {
        ++closed;
        // Destroys the dialog in the middle of its own close, while the click that caused it is
        // still being handled. The close code must therefore leave the dialog alone after raising
        // the event.
        Engine::Node::Destroy(raised->node());
    });
    dialog->Show(costumes[1]);
    dialog->_continueClick.Get()->onClick.Invoke();
    driver.Step();
    EXPECT_EQ(closed, 1);
}

TEST_F(CostumeRevealTest, TheShardInfoNamesWhatTheShardsUnlockWithItsRarityWord) {
    auto shards = std::make_shared<ShardData>();
    shards->name = "Assets/Shards/MillerShards.asset";
    shards->_rewardType = ShardData::RewardType::Unlock;
    // The name and the rarity come from the target: Miller is Rare, which is the word expected on
    // the label.
    shards->SetUnlockTarget(miller);
    auto* dialog = Open<ShardInfoDialog>("ShardInfoDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(shards, UserDataContent::Permanent);
    EXPECT_EQ(DialogParts::LabelOf(dialog->_titleField), shards->GetItemDisplayName());
    // Without this, the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(DialogParts::LabelOf(dialog->_titleField).empty());
    EXPECT_EQ(DialogParts::LabelOf(dialog->_rarityField), "Rare");
    struct Case {
        ItemRarity rarity;
        const char* word;
    };
    // Rare is covered by the label above, so the static lookup is asked for the other three words
    // without building more records.
    for (const Case& c : {Case{ItemRarity::Common, "Common"}, Case{ItemRarity::Epic, "Epic"},
                          Case{ItemRarity::Legendary, "Legendary"}})
        EXPECT_EQ(ShardInfoDialog::RarityName(c.rarity), c.word);
}

TEST_F(CostumeRevealTest, ShardsThatUnlockNothingShowNothingAndAreLogged) {
    auto generic = std::make_shared<ShardData>();
    generic->name = "Assets/Shards/Generic.asset";
    // A generic reward has no unlock target, so the dialog has no name or picture to take.
    generic->_rewardType = ShardData::RewardType::Generic;
    auto* dialog = Open<ShardInfoDialog>("ShardInfoDialog");
    ASSERT_NE(dialog, nullptr);
    // Starts after the dialog is open, so messages logged while loading the prefab cannot satisfy
    // the check.
    Engine::Testing::LogCapture log;
    dialog->Setup(generic, UserDataContent::Permanent);
    EXPECT_EQ(DialogParts::LabelOf(dialog->_titleField), "");
    EXPECT_FALSE(dialog->_characterPicture.Get()->node()->activeSelf());
    bool logged = false;
    // One entry of type Error is enough; its wording is left open so that it can change freely.
    for (const auto& entry : log.entries())
        logged = logged || entry.type == Engine::LogType::Error;
    EXPECT_TRUE(logged);
    // Null shards must be accepted too and leave the rarity label empty.
    dialog->Setup(nullptr, UserDataContent::Permanent);
    EXPECT_EQ(DialogParts::LabelOf(dialog->_rarityField), "");
}

}  // namespace

}  // namespace costume_reveal_test
