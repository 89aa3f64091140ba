// The character screen and its list cards, built from the shipped blueprints
// over a small player (FakeUserDataService) and design data of four
// characters: which card each character gets, what a locked card says of its
// season, when the list is rebuilt, and what a tap on a card opens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/cards/CharacterListCards.h"
#include "characters/ports/CharacterUpgradeSetup.h"
#include "characters/screens/ScreenServices.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "map/CharacterScreen.h"
#include "map/MapScreenTypes.h"
#include "support/FakeDataManager.h"
#include "support/FakeScreens.h"
#include "support/FakeUserDataService.h"
#include "ui/DialogParts.h"
#include "ui/ScreenTypes.h"
#include "ui/ports/DialogBase.h"

namespace character_screen_test {

namespace {

// Reads and parses a blueprint without building any nodes, so it can run before the screen types
// are registered. A file that cannot be read gives null, and the caller has to check for it.
std::shared_ptr<Engine::Blueprint> Shipped(const std::string& relative) {
    const auto bytes =
        Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                               "/../../content/bundles/prefabs/Prefabs/" + relative + ".asset");
    if (!bytes)
        return nullptr;
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = relative;
    blueprint->root = Engine::ParseJson(*bytes)["root"];
    return blueprint;
}

// The upgrade dialog as the screen meets it: it records what it was set up with.
class RecordingUpgradeDialog final : public DialogBase, public CharacterUpgradeSetup {
public:
    void SetupDialog(std::shared_ptr<ICharacter> character) override {
        // Calls are collected in a list, so a test can tell one set-up from two.
        shown.push_back(std::move(character));
    }
    std::vector<std::shared_ptr<ICharacter>> shown;
};

class CharacterScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        RegisterMapScreenTypes();
        UILocalizationSettings::RegisterTypes();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        // These two texts are the ones the locked cards are checked for: the caption and the
        // answer when no season number can be told.
        Engine::Fields::Overwrite(data.texts, Engine::Json{{"_season", {{"_text", "Season"}}},
                                                           {"_unknownSeason", {{"_text", "???"}}}});
        // The order of these calls is the order of the design data, and the list is expected to
        // show its cards in the same order.
        mayor = Make<CharacterData>("Mayor", 4);
        baker = Make<CharacterData>("Baker", 1);
        miller = Make<CharacterData>("Miller", 0);
        courier = Make<RepeaterData>("Courier", 2);
        // Baker is the one character owned at the start, which gives the count "1/4".
        user.Own(*baker, Character::MakeDisplayOnly(baker));

        // The factory hands out pointers to members of this fixture, so it must be taken out again
        // in TearDown() before they are destroyed. One fake user fills three of the services.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.content = &user;
            services.collection = &user;
            services.repeaters = &user;
            services.screens = &screens;
            services.data = &data;
            services.texts = &data.texts;
            return services;
        });
        CharacterScreen::hooks().cardBlueprint = [this](bool full) { return full ? fullCard : lockedCard; };

        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }

    void TearDown() override {
        // Services and hooks outlive a single test. Resetting the hooks to their defaults also
        // drops those set inside a test body, whose captured locals are already gone by now.
        ScreenServices::Install(nullptr);
        CharacterScreen::hooks() = {};
        Engine::Node::Destroy(canvas);
        driver.Step();
    }

    // The name serves twice: "Baker" becomes the asset name "Characters/Baker.asset" and the data
    // name "Baker". The data manager gets the same object that is returned.
    template <class T>
    std::shared_ptr<T> Make(const std::string& name, int32_t season) {
        auto made = std::make_shared<T>();
        made->name = "Characters/" + name + ".asset";
        made->_dataName = name;
        made->_unlockSeason = season;
        data.AddCharacter(made);
        return made;
    }

    CharacterScreen* Open() {
        const auto blueprint = Shipped("Screens/CharacterScreen");
        EXPECT_NE(blueprint, nullptr);
        if (!blueprint)
            return nullptr;
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(*blueprint, canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        screen = root != nullptr ? root->GetComponent<CharacterScreen>() : nullptr;
        // The test enters the screen itself, and the cards are there once this call returns. The
        // pointer is kept in the fixture because Cards() and CardOf() read it, so neither may be
        // used before a successful Open().
        if (screen != nullptr)
            screen->OnScreenEnter();
        return screen;
    }

    std::vector<Engine::Node*> Cards() const { return screen->_list.Get()->cardNodes(); }

    template <class T>
    T* CardOf(const AbstractCharacterData& character) const {
        // The cast gives null when the character has the other kind of card, so a result that is
        // not null also proves which card was chosen.
        return dynamic_cast<T*>(screen->GetCardDisplayFromAbstractCharacter(&character));
    }

    void Press(const AbstractCharacterData& character) {
        auto* card = CardOf<UnlockedCostumeCardDisplay>(character);
        // A failed ASSERT here leaves Press() but not the calling test, which goes on to its own
        // checks.
        ASSERT_NE(card, nullptr);
        // Raises the click directly, without a touch, so neither layout nor hit testing plays a
        // part.
        card->_button.Get()->onClick.Invoke();
    }

    // Members are destroyed in reverse order, so the driver, declared first, outlives the fakes
    // and the blueprints.
    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService user;
    Testing::FakeDataManager data;
    Testing::FakeScreenManager screens;
    // Loaded while the fixture is constructed, ahead of SetUp(), which is possible because
    // Shipped() only parses.
    std::shared_ptr<Engine::Blueprint> fullCard = Shipped("Cards/CharacterListCard");
    std::shared_ptr<Engine::Blueprint> lockedCard = Shipped("Cards/LockedCharacterCard");
    std::shared_ptr<CharacterData> mayor, baker, miller;
    std::shared_ptr<RepeaterData> courier;
    Engine::Node* canvas = nullptr;
    CharacterScreen* screen = nullptr;
};

TEST_F(CharacterScreenTest, EveryCharacterHasACardInTheDataOrderOwnedOnesInFull) {
    ASSERT_NE(Open(), nullptr);
    const std::vector<Engine::Node*> cards = Cards();
    ASSERT_EQ(cards.size(), 4u);
    // Each node is named after the data name with "Card" added, in the order the characters were
    // made.
    const char* names[] = {"MayorCard", "BakerCard", "MillerCard", "CourierCard"};
    for (size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards[i]->name(), names[i]);
    auto* owned = CardOf<UnlockedCostumeCardDisplay>(*baker);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->state(), UnlockedCostumeCardDisplay::State::Unlocked);
    EXPECT_EQ(DialogParts::LabelOf(owned->_nameText), "BAKER");
    EXPECT_EQ(DialogParts::LabelOf(screen->_characterCount), "1/4");
}

TEST_F(CharacterScreenTest, ALockedCardTellsTheSeasonThatUnlocksIt) {
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const AbstractCharacterData* character;
        const char* season;
    } cases[] = {{mayor.get(), "4"}, {miller.get(), "???"}, {courier.get(), "???"}};
    for (const Case& c : cases) {
        auto* card = CardOf<LockedCharacterCardDisplay>(*c.character);
        ASSERT_NE(card, nullptr) << c.character->GetDataName();
        EXPECT_EQ(DialogParts::LabelOf(card->_unlockSeasonText), c.season) << c.character->GetDataName();
        EXPECT_TRUE(DialogParts::IsShown(card->_seasonText));
        EXPECT_EQ(DialogParts::LabelOf(card->_seasonText), "Season");
    }
}

TEST_F(CharacterScreenTest, TheListIsRebuiltOnlyWhenTheOwnedCharactersChanged) {
    ASSERT_NE(Open(), nullptr);
    // The lists hold node addresses: equal lists mean the same cards were kept, and a difference
    // means they were built anew.
    const std::vector<Engine::Node*> first = Cards();
    screen->OnScreenExit();
    screen->OnScreenEnter();
    EXPECT_EQ(Cards(), first);

    // The change is made while the screen is open and takes effect at the next entry. With Miller
    // added the count goes from "1/4" to "2/4".
    user.Unlock(*miller);
    screen->OnScreenExit();
    screen->OnScreenEnter();
    EXPECT_NE(Cards(), first);
    EXPECT_NE(CardOf<UnlockedCostumeCardDisplay>(*miller), nullptr);
    EXPECT_EQ(DialogParts::LabelOf(screen->_characterCount), "2/4");

    // A costume gained counts as a change too.
    const std::vector<Engine::Node*> second = Cards();
    user.onCostumeAdded().Invoke();
    // Entered again without an exit, so the rebuild must not depend on having left the screen.
    screen->OnScreenEnter();
    EXPECT_NE(Cards(), second);
    driver.Step();
}

TEST_F(CharacterScreenTest, ATapOnAnOwnedCardOpensItsUpgradeDialog) {
    ASSERT_NE(Open(), nullptr);
    Press(*baker);
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "UpgradeCardDialog");
    EXPECT_FALSE(screens.requests[0].showOverlay);
    EXPECT_FALSE(screens.requests[0].fullScreen);
    EXPECT_EQ(screens.requests[0].layer, 0);
    auto* dialog = Engine::Node::Create("Upgrade", canvas)->AddComponent<RecordingUpgradeDialog>();
    // The request is only recorded by the fake, so the test delivers the ready dialog itself.
    screens.requests[0].onReady(dialog);
    ASSERT_EQ(dialog->shown.size(), 1u);
    // Compares addresses: the dialog must get the very object the player's collection holds, not
    // another one made from the same data. The lookup returns a more general type, hence the cast.
    EXPECT_EQ(dialog->shown[0], std::dynamic_pointer_cast<ICharacter>(
                                    user.GetUpgradeableFromData(UpgradeableType::Character, *baker)));
    dialog->Close();
    driver.Step();
}

TEST_F(CharacterScreenTest, AShardUnlockOrARunningRevealTakesTheTap) {
    ASSERT_NE(Open(), nullptr);
    std::vector<const AbstractCharacterData*> unlocks;
    CharacterScreen::hooks().unlockFromShards = [&](const std::shared_ptr<AbstractCharacterData>& character) {
        unlocks.push_back(character.get());
        // True says the tap has been used up, so no upgrade dialog may be requested after it.
        return true;
    };
    Press(*baker);
    EXPECT_EQ(unlocks, std::vector<const AbstractCharacterData*>{baker.get()});
    EXPECT_TRUE(screens.requests.empty());

    // The unlock hook is still installed, and its list staying at one entry shows that a running
    // reveal stops the tap before the hook is asked.
    CharacterScreen::hooks().revealRunning = [] { return true; };
    Press(*baker);
    EXPECT_EQ(unlocks.size(), 1u);
    EXPECT_TRUE(screens.requests.empty());
}

TEST_F(CharacterScreenTest, ATapWhoseUnlockTakesTheScreenDownIsSafe) {
    ASSERT_NE(Open(), nullptr);
    // Runs in the middle of the click, while the card's own handler is still on the call stack.
    // Whatever the handler needs after the hook returns must not be read from the screen, the card
    // or the data list.
    CharacterScreen::hooks().unlockFromShards = [this](const std::shared_ptr<AbstractCharacterData>&) {
        // The unlock lets go of everything: the screen, its cards and the data.
        Engine::Node::Destroy(screen->node());
        data.characterList(UserDataContent::Permanent) = {};
        baker.reset();
        return true;
    };
    // The card is looked up here because the hook resets baker during the click. After the click
    // neither card nor screen may be used, so the last check reads the fake screen manager alone.
    auto* card =
        dynamic_cast<UnlockedCostumeCardDisplay*>(screen->GetCardDisplayFromAbstractCharacter(baker.get()));
    ASSERT_NE(card, nullptr);
    card->_button.Get()->onClick.Invoke();
    driver.Step();
    EXPECT_TRUE(screens.requests.empty());
}

TEST_F(CharacterScreenTest, APictureCardSetUpWithoutAConfigIsGreyButPressable) {
    // Built straight from the blueprint, without the screen or its list, so nothing but Setup()
    // decides how the card looks.
    auto* card =
        Engine::Documents::Instantiate(*fullCard, canvas)->GetComponent<UnlockedCostumeCardDisplay>();
    ASSERT_NE(card, nullptr);
    card->Setup(miller);
    // Miller is not among the owned characters, so even the full card comes up locked. It must
    // still accept a press, and the tint is the visible difference; comparing the red channel is
    // enough to see it.
    EXPECT_EQ(card->state(), UnlockedCostumeCardDisplay::State::Locked);
    EXPECT_TRUE(card->_button.Get()->interactable());
    EXPECT_EQ(card->_characterContainer.Get()->color.r, card->_lockedTint.r);
    // Only the default costume: no count.
    EXPECT_FALSE(card->_costumeCountContainer.Get()->activeSelf());
}

}  // namespace

}  // namespace character_screen_test
