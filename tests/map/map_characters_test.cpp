/*
 * Checks which characters stand on the map and when a trade bubble hangs over one of them. The
 * fixture maps slot keys to characters; a test then sets what the player owns, the current trade
 * and any bubbles before it calls Setup and SetupCharacters, which fill the slots. The current
 * trade lives in the user's trade state, and a bubble shows when that trade asks for its slot's
 * character. A shown bubble also registers an arrow notification under the slot's character image,
 * so the tests check button and registration together. Bubble checks come after a driver step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/MapConfigurationData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/trades/TradeService.h"
#include "engine/Animator.h"
#include "map/MainCharacterPanel.h"
#include "map/MapCharacterSlot.h"
#include "map/TradeBubble.h"
#include "map/TradingDialog.h"
#include "support/FakeAutomatedBusinessTraveller.h"
#include "support/FakeScreens.h"
#include "tests/map/MapPanelFixture.h"

namespace map_characters_test {

namespace {

// A character panel of four slots ("Smith", "Courier", "Empty", "Nobody")
// over the panel fixture's map: the mappings name the Smith and the Baker
// for the first two keys, "-none-" for the third and an unknown asset for the
// fourth; the Courier's slot is the traveller's home.
class MapCharactersTest : public Testing::MapPanelFixture {
protected:
    void SetUp() override {
        // The base fixture comes first: the map root, the data and the user used below are its
        // members.
        MapPanelFixture::SetUp();
        trades = Engine::Node::Create("Trades")->AddComponent<TradeService>();
        trades->Initialize();
        // Bubbles depend on the content having this dialog. One test takes it away again.
        data.ShipDialog("TradingDialog");
        smith = Character("Data/Characters/Smith.asset");
        baker = Character("Data/Characters/Baker.asset");
        data.permanentMapConfigurationData = std::make_shared<MapConfigurationData>();
        MapPanelMappings& mappings = data.permanentMapConfigurationData->mapPanelMappings;
        // This names a slot key and not a character: the traveller's home is the Courier slot,
        // whose character is the Baker.
        mappings.automatedBusinessTravelerKey = "Courier";
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Smith", "Smith"}, {"Courier", "Baker"}, {"Empty", "-none-"}, {"Nobody", "Ghost"}}) {
            // The values are short names while the characters are registered under full paths, so
            // "Smith" has to resolve to "Data/Characters/Smith.asset".
            StringMapping mapping;
            mapping.key = key;
            mapping.value = value;
            mappings.characters.push_back(mapping);
        }
        Engine::Node* node = Rect("Characters", root, {1000, 300}, {0, 600});
        characters = node->AddComponent<MainCharacterPanel>();
        // The panel's own node is the container, with the slots as its direct children.
        characters->characterContainer.Set(node);
        for (const char* key : {"Smith", "Courier", "Empty", "Nobody"}) {
            // The slot's node bears the mapping key as its name, which ties the slot to its entry
            // in the mappings.
            Engine::Node* slotNode = Rect(key, node, {200, 200});
            auto* slot = slotNode->AddComponent<MapCharacterSlot>();
            Engine::Node* container = Rect(std::string(key) + "Costume", slotNode, {200, 200});
            slot->characterContainer.Set(container);
            slot->characterImage.Set(
                Rect(std::string(key) + "Image", slotNode, {200, 200})->AddComponent<Engine::Image>());
            // Kept in the order of the keys: slots[0] is Smith, slots[1] Courier, slots[2] Empty
            // and slots[3] Nobody.
            slots.push_back(slot);
        }
        slots[1]->characterContainer->AddComponent<Engine::Animator>();
    }
    // Makes a character and registers it with the data under its full path. Registering neither
    // maps it to a slot nor unlocks it for the player.
    std::shared_ptr<CharacterData> Character(const std::string& name) {
        auto made = std::make_shared<CharacterData>();
        made->name = name;
        data.AddCharacter(made);
        return made;
    }
    // Puts the trade straight into the user's trade state as the current one. A second call
    // replaces the first trade, which is how a test moves the offer from one character to another.
    void OfferTradeFor(const std::shared_ptr<CharacterData>& character) {
        auto trade = RuntimeTradeData::Create(std::static_pointer_cast<AbstractCharacterData>(character),
                                              false, 1, UserDataCurrency::Liquor, 5, UserDataCurrency::Cash);
        trade->name = "Trade";
        user.tradeState()->SetCurrentTradeData(trade);
    }
    // Hangs a bubble with its own button on a slot. The tests call this before Setup, so the
    // bubble is already there when the slots are filled.
    TradeBubble* BubbleOn(MapCharacterSlot* slot) {
        auto* bubble = slot->node()->AddComponent<TradeBubble>();
        bubble->_tradeButton.Set(ButtonAt("Bubble", slot->node(), {0, 150}));
        return bubble;
    }

    TradeService* trades = nullptr;
    std::shared_ptr<CharacterData> smith;
    std::shared_ptr<CharacterData> baker;
    MainCharacterPanel* characters = nullptr;
    std::vector<MapCharacterSlot*> slots;
};

TEST_F(MapCharactersTest, SlotsShowTheMappedCharactersThePlayerOwns) {
    // Its list of automated businesses starts empty, so the traveller counts as being at home.
    Testing::FakeAutomatedBusinessTraveller traveller;
    // Only the Smith is unlocked. The Baker is shown without being owned, because he stands in the
    // traveller's slot.
    user.Unlock(*smith);
    characters->Setup(&host);
    characters->SetupCharacters();
    // A slot whose mapping gives no character, by "-none-" or by an unknown name, holds null and
    // has its node switched off.
    struct Case {
        size_t slot;
        const CharacterData* character;
        bool shown;
    } cases[] = {
        {0, smith.get(), true},
        // The traveller's home shows its character while no business is automated.
        {1, baker.get(), true},
        {2, nullptr, false},
        {3, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slots[c.slot]->abstractCharacterData().get(), c.character) << c.slot;
        EXPECT_EQ(slots[c.slot]->node()->activeSelf(), c.shown) << c.slot;
    }
    EXPECT_EQ(characters->GetCharacterSlot(*smith), slots[0]);
    EXPECT_EQ(characters->GetAutomatedBusinessTraveller(), slots[1]);
    EXPECT_TRUE(characters->IsAutomatedBusinessTravellerData(*baker));
    // This character is registered with the data but mapped to no slot, so being known is not
    // enough to be on the panel.
    EXPECT_FALSE(characters->ContainsCharacter(*Character("Data/Characters/Other.asset")));
}

// The home slot follows the automated businesses rather than ownership: it is displayed while the
// Baker is still locked, and hidden once one business is automated.
TEST_F(MapCharactersTest, TheTravellersHomeShowsItsCharacterUntilABusinessIsAutomated) {
    Testing::FakeAutomatedBusinessTraveller traveller;
    characters->Setup(&host);
    characters->SetupCharacters();
    // Not owned, nothing automated: at home all the same.
    EXPECT_TRUE(slots[1]->shouldDisplay());
    EXPECT_FALSE(slots[1]->isUnlocked());
    traveller.automated.push_back(diner.get());
    // The push above changes only the fake's list, so the slot is told to look again.
    slots[1]->UpdateCharacterDisplay();
    EXPECT_FALSE(slots[1]->shouldDisplay());
    EXPECT_FALSE(slots[1]->node()->activeSelf());
}

TEST_F(MapCharactersTest, ACurrentTradeShowsItsBubbleOverTheRightCharacterAtSetUp) {
    user.Unlock(*smith);
    // Both characters are owned, so ownership cannot explain why just one bubble shows; the
    // trade's character decides.
    user.Unlock(*baker);
    OfferTradeFor(smith);
    TradeBubble* smithBubble = BubbleOn(slots[0]);
    TradeBubble* bakerBubble = BubbleOn(slots[1]);
    characters->Setup(&host);
    characters->SetupCharacters();
    driver.Step();
    EXPECT_TRUE(smithBubble->_tradeButton->node()->activeSelf());
    EXPECT_FALSE(bakerBubble->_tradeButton->node()->activeSelf());
    // The slot's character image is the key under which the notification is registered.
    EXPECT_TRUE(arrows->IsNotificationRegistered(slots[0]->characterImage.Get()));
    EXPECT_FALSE(arrows->IsNotificationRegistered(slots[1]->characterImage.Get()));

    // The map hides its HUD during a sequence: the bubble goes, and comes back after.
    characters->ShowHudUI(false);
    EXPECT_FALSE(smithBubble->_tradeButton->node()->activeSelf());
    characters->ShowHudUI(true);
    EXPECT_TRUE(smithBubble->_tradeButton->node()->activeSelf());
}

// Content that does not ship the trading dialog has no trade to open: the
// bubble stays hidden, even over the character a trade asks for.
TEST_F(MapCharactersTest, WithoutTheTradingDialogInTheContentNoBubbleShows) {
    data.UnshipDialog("TradingDialog");
    user.Unlock(*smith);
    OfferTradeFor(smith);
    TradeBubble* smithBubble = BubbleOn(slots[0]);
    characters->Setup(&host);
    characters->SetupCharacters();
    driver.Step();
    EXPECT_FALSE(smithBubble->_tradeButton->node()->activeSelf());
    // Switching the HUD off and on again must not bring up a bubble that was not showing before.
    characters->ShowHudUI(false);
    characters->ShowHudUI(true);
    EXPECT_FALSE(smithBubble->_tradeButton->node()->activeSelf());
}

TEST_F(MapCharactersTest, TappingTheBubbleOpensTheTradeWhoseDeclineCancelsIt) {
    // Records the requested dialogs instead of opening them, so the test can play the screen
    // manager's part and hand over the dialog itself.
    Testing::FakeScreenManager screens;
    user.Unlock(*smith);
    OfferTradeFor(smith);
    TradeBubble* bubble = BubbleOn(slots[0]);
    characters->Setup(&host);
    characters->SetupCharacters();
    driver.Step();
    bubble->ShowTrade(false);
    bubble->ShowTrade(false);  // still one listener
    ASSERT_TRUE(input.Tap(bubble->_tradeButton->node()));
    // Exactly one request for one tap: had the second ShowTrade added another listener, there
    // would be two.
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "TradingDialog");
    auto* dialog = Engine::Node::Create("TradingDialog")->AddComponent<TradingDialog>();
    // Hands the panel its finished dialog, as the screen manager would do once it has loaded.
    screens.requests[0].onReady(dialog);
    dialog->OnNoButton();
    // Declining undoes all three effects of the offer: the current trade is cleared, the button is
    // hidden and the notification is removed.
    EXPECT_EQ(user.tradeState()->currentTradeData(), nullptr);
    EXPECT_FALSE(bubble->_tradeButton->node()->activeSelf());
    EXPECT_FALSE(arrows->IsNotificationRegistered(slots[0]->characterImage.Get()));
}

// The offer moves from the Smith to the Baker while the Smith's bubble is up. His button stays,
// but his notification goes, since the current trade is no longer his.
TEST_F(MapCharactersTest, ATradeForAnotherCharacterHidesNothingButRefreshesTheNotification) {
    user.Unlock(*smith);
    user.Unlock(*baker);
    OfferTradeFor(smith);
    TradeBubble* bubble = BubbleOn(slots[0]);
    characters->Setup(&host);
    characters->SetupCharacters();
    driver.Step();
    OfferTradeFor(baker);
    // Called by hand on the Smith's bubble with the Baker's data, which is the mismatch under
    // test.
    bubble->HandleTradeAvailable(std::static_pointer_cast<AbstractCharacterData>(baker));
    EXPECT_TRUE(bubble->_tradeButton->node()->activeSelf());
    EXPECT_FALSE(arrows->IsNotificationRegistered(slots[0]->characterImage.Get()));
}

TEST_F(MapCharactersTest, ABubbleWithoutAButtonStillRefreshesTheNotificationWhenCleared) {
    auto* bubble = slots[0]->node()->AddComponent<TradeBubble>();
    int refreshes = 0;
    // Kept in a local so that the subscription lasts until the end of the test.
    auto counting = bubble->RefreshNotification().Subscribe([&] { ++refreshes; });
    bubble->ShowTrade(false);
    bubble->RefreshTrade();
    EXPECT_FALSE(bubble->tradeBubbleActive());
    bubble->HideTrade(true);
    // One refresh in total over the three calls above, none of which may trip over the missing
    // button.
    EXPECT_EQ(refreshes, 1);
}

}  // namespace

}  // namespace map_characters_test
