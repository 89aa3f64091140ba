// The character, costume and business cards over a small player
// (FakeUserDataService) and real character records: the display states
// (locked, forced, unlocked, ready, affordable, maximum level), the costume
// count, what a press hands on, and cards whose press listener destroys them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Costume.h"
#include "characters/cards/BusinessCardDisplay.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CardViewTypes.h"
#include "characters/cards/CharacterCardDisplay.h"
#include "characters/cards/CostumeCardDisplay.h"
#include "characters/cards/TradeAndStoreCards.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/UiTypes.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"
#include "ui/CardsProgressBar.h"

namespace character_cards_test {

namespace {

using Testing::FakeUserDataService;
using Mode = CardProgressDisplayMode;

// A card's parts, built in code as a blueprint would give them.
template <class Card>
struct BuiltCharacterCard {
    // The pointers are borrowed from the node tree under node. The struct has no destructor, so
    // leaving scope or deleting it does not destroy the card: a test that wants it gone calls
    // Engine::Node::Destroy(node) itself and must not read the parts afterwards.
    Engine::Node* node = nullptr;
    Card* card = nullptr;
    Engine::RichText* name = nullptr;
    Engine::Image* picture = nullptr;
    CardsProgressBar* bar = nullptr;
    Engine::RichText* level = nullptr;
    Engine::RichText* count = nullptr;
    Engine::Node* affordable = nullptr;
    // The badge for a new card, kept under another name because new is a C++ keyword.
    Engine::Node* fresh = nullptr;
    // The section that is shown or hidden as a whole; costumeCount is the text inside it.
    Engine::Node* costumes = nullptr;
    Engine::RichText* costumeCount = nullptr;
    RaritySectionWidget* rarity = nullptr;
    LockedCardInfoWidget* hint = nullptr;
    // Parent of the bar's node. Costume cards switch this section, while the character tests look
    // at the bar's own node.
    Engine::Node* progressSection = nullptr;

    // Builds the tree with the root switched off and switches it on after the last reference is
    // set, so the card is never active with half its parts missing. A part added here belongs
    // before that final SetActive(true).
    BuiltCharacterCard() {
        node = Engine::Node::Create("CharacterCard");
        node->SetActive(false);
        card = node->AddComponent<Card>();
        // States that this card does have a bar; the reference itself follows further down, once
        // the bar exists.
        card->progressBarMightBeNull = false;
        name = Engine::Node::Create("Name", node)->AddComponent<Engine::RichText>();
        card->_nameText.Set(name);
        Engine::Node* image = Engine::Node::Create("Picture", node);
        picture = image->AddComponent<Engine::Image>();
        card->_characterImage.Set(image);
        progressSection = Engine::Node::Create("Progress", node);
        card->_upgradeProgressSection.Set(progressSection);
        // The bar hangs under the progress section and carries its own two texts, so the level and
        // the count are reached through the bar and not through the card.
        Engine::Node* barNode = Engine::Node::Create("Bar", progressSection);
        bar = barNode->AddComponent<CardsProgressBar>();
        level = Engine::Node::Create("Level", barNode)->AddComponent<Engine::RichText>();
        count = Engine::Node::Create("Count", barNode)->AddComponent<Engine::RichText>();
        bar->levelText.Set(level);
        bar->cardCountText.Set(count);
        card->_progressBar.Set(bar);
        affordable = Engine::Node::Create("Affordable", node);
        fresh = Engine::Node::Create("New", node);
        card->_affordableBadge.Set(affordable);
        card->_newBadge.Set(fresh);
        costumes = Engine::Node::Create("Costumes", node);
        costumeCount = Engine::Node::Create("CostumeCount", costumes)->AddComponent<Engine::RichText>();
        card->_costumeCountSection.Set(costumes);
        card->_costumeCountText.Set(costumeCount);
        // The controller sits on the card's own node and owns the links to the rarity section and
        // the locked hint. The card reaches both through cardWidgetController, which is why the
        // controller is handed over after its widgets are set.
        auto* controller = node->AddComponent<CardWidgetController>();
        controller->useRepeaterWidget = false;
        Engine::Node* raritySection = Engine::Node::Create("Rarity", node);
        raritySection->AddComponent<Engine::Image>();
        rarity = raritySection->AddComponent<RaritySectionWidget>();
        hint = Engine::Node::Create("Hint", node)->AddComponent<LockedCardInfoWidget>();
        controller->raritySectionWidget.Set(rarity);
        controller->lockedCardInfoWidget.Set(hint);
        card->cardWidgetController.Set(controller);
        node->SetActive(true);
    }
    // Reads the bar's own switch and not that of the progress section above it, so a bar left on
    // inside a hidden section still counts as shown.
    bool barShown() const { return bar->node()->activeSelf(); }
};

class CharacterCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        RegisterCardViewTypes();
        // The source captures the fixture and looks user up on each call. It would outlive the
        // fixture if TearDown did not replace it with nullptr.
        UserData::SetCurrentSource([this] { return user->userData(); });
        user->userData()->currentUserDataProgress = progress;
        // Three different names on purpose: the tests expect the card to draw the display name in
        // capitals, "BAKER BELL", and use the card type, "baker_cards", as the key of the player's
        // card count.
        baker->name = "Characters/Baker.asset";
        baker->_dataName = "The Baker";
        baker->_cardType = "baker_cards";
        baker->_rarity = ItemRarity::Rare;
        baker->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Baker Bell"));
        // Five bonuses go with the tests' reading of level 5 as the last one: a baker at level 3
        // can still be upgraded, one at level 5 has no next cost.
        for (int i = 0; i < 5; ++i)
            baker->_upgradeBonuses.push_back(UpgradePerk(1.1f, 1, 1, 1));
        // The order matters. The tests expect the first costume, Apron, to be the default one, and
        // they pick costumes by index 0 to 2.
        for (const char* costumeName : {"Apron", "Hat", "Boots"}) {
            auto costume = std::make_shared<CostumeData>();
            costume->name = std::string("Costumes/") + costumeName + ".asset";
            costume->_dataName = costumeName;
            costume->_cardType = std::string(costumeName) + "_cards";
            costumesOfBaker.push_back(costume);
            data.AddCostume(costume);
        }
        // Handed over after the loop, when the list holds the three costumes. The character and
        // costume cards need this link between the baker and its costumes.
        baker->SetAllCostumeData(costumesOfBaker);
        data.AddCharacter(baker);
        InstallCharacterServices();
        // One fake player stands behind all five ports, so a change to its maps or a call of its
        // events is seen the same way through each of them.
        CardPorts::Install({&player, &player, &player, &player, &player});
        CostumeSources sources;
        sources.isUnlocked = [this](const CostumeData& costume) {
            return player.IsUnlocked(UpgradeableType::Costume, costume);
        };
        // Returns the same sprite for any costume, so a test can tell by identity that the picture
        // came through this source.
        sources.headSprite = [this](const ICostumeSkin&) { return head; };
        CostumeSources::Install(std::move(sources));
        // Costs are keyed by the current level minus one: key 2 is the step from level 3 to 4, at
        // 5 cards, 10 liquor and 100 cash. Own(3) with 2 cards therefore draws "2/5".
        player.upgradeCosts[2] = UpgradeCosts(5, 10, 100);
    }
    void TearDown() override {
        // Runs one more frame while the ports and sources are still installed, so work left over
        // from destroyed nodes does not meet empty services. What follows takes the installations
        // down in the reverse order of SetUp.
        driver.Step();
        CostumeSources::Install({});
        CardPorts::Install({});
        ClearCharacterServices();
        UserData::SetCurrentSource(nullptr);
    }

    // Makes a new baker state at the given level and enters it in two places, the player's
    // ownership map and the list of owned characters. A test that wants the baker unowned again
    // has to clear both, and the returned pointer is one more hold on the state.
    std::shared_ptr<Character> Own(int32_t level) {
        auto character = std::make_shared<Character>(baker);
        character->SetLevel(level);
        player.Own(*baker, character);
        player.ownedCharacters.push_back(character);
        return character;
    }
    // Sets the three amounts outright and does not add to what was there. It raises no event, so a
    // card that is already set up shows the new amounts only after a test invokes the matching
    // one.
    void Hold(int32_t cards, double liquor, double cash) {
        player.cards[{UserDataContent::Permanent, "baker_cards"}] = cards;
        player.balances[{UserDataCurrency::Liquor, UserDataContent::Permanent}] = liquor;
        player.SetCash(cash);
    }

    // Members are destroyed in reverse order, so the driver declared first outlives the log
    // capture, the player and the records below it.
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    FakeUserDataService player;
    Testing::FakeDataManager data;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::vector<std::shared_ptr<CostumeData>> costumesOfBaker;
    std::shared_ptr<Engine::Sprite> head = std::make_shared<Engine::Sprite>();
};

// The display states of a character card, each from the player's holdings.
TEST_F(CharacterCardsTest, EachStateOfTheCharacterIsDrawnAsItsRowSays) {
    struct Case {
        const char* state;
        int32_t ownedAtLevel;  // 0: not owned
        bool forced;
        int32_t cards;
        double liquor, cash;
        // What BackingRarity() should return: None for the locked look, the character's own rarity
        // otherwise.
        ItemRarity backing;
        bool silhouette, barShown;
        // Compared only in rows with barShown. An empty count there means the row does not check
        // that text, as at the maximum level.
        std::string level, count;
        bool affordable;
        // 1 for the greyed rarity section of a locked card, 0 for full colour. Forcing the
        // unlocked look gives 0 but leaves the hint on, since the player still does not own the
        // character.
        float gray;
        bool hint;
    };
    // Opaque black as a tint over the ordinary head sprite: a locked character keeps its picture
    // and loses only its colours.
    const Engine::Color silhouette{0, 0, 0, 1};
    // The rows sit on the edges of the cost 5, 10, 100. Holding exactly that is affordable, so the
    // comparison is inclusive; cash of 99 or liquor of 9.5 is one short amount and turns the badge
    // off. Cards beyond the need are not cut down, hence "9/5".
    const Case cases[] = {
        {"locked", 0, false, 0, 0, 0, ItemRarity::None, true, false, "", "", false, 1, true},
        {"locked, forced to its unlocked look", 0, true, 0, 0, 0, ItemRarity::Rare, false, false, "", "",
         false, 0, true},
        {"unlocked, collecting", 3, false, 2, 50, 500, ItemRarity::Rare, false, true, "3", "2/5", false, 0,
         false},
        {"ready to upgrade and affordable", 3, false, 5, 10, 100, ItemRarity::Rare, false, true, "3", "5/5",
         true, 0, false},
        {"ready to upgrade, cash short", 3, false, 5, 10, 99, ItemRarity::Rare, false, true, "3", "5/5",
         false, 0, false},
        {"ready to upgrade, liquor short", 3, false, 9, 9.5, 1000, ItemRarity::Rare, false, true, "3", "9/5",
         false, 0, false},
        {"maximum level", 5, false, 7, 1000, 1000, ItemRarity::Rare, false, true, "5", "", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The fixture lives through the whole loop, so each row first drops what the last one
        // owned. Otherwise a row with level 0 could find a baker left from a row before it.
        player.owned.clear();
        player.unlocked.clear();
        player.ownedCharacters.clear();
        if (c.ownedAtLevel > 0)
            Own(c.ownedAtLevel);
        Hold(c.cards, c.liquor, c.cash);
        BuiltCharacterCard<CharacterCardDisplay> built;
        // Comes before Setup, so that the first draw already takes the forced state into account.
        built.card->ForceUnlockState(c.forced);
        built.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
        EXPECT_EQ(built.name->text(), "BAKER BELL");
        EXPECT_EQ(built.card->BackingRarity(), c.backing);
        EXPECT_EQ(built.picture->sprite(), head);
        // Compares two truths, so the row fails both when a silhouette is missing and when one is
        // drawn over an unlocked character.
        EXPECT_EQ(built.picture->color == silhouette, c.silhouette);
        EXPECT_EQ(built.barShown(), c.barShown);
        if (c.barShown) {
            EXPECT_EQ(built.level->text(), c.level);
            if (!c.count.empty()) {
                EXPECT_EQ(built.count->text(), c.count);
            }
        }
        EXPECT_EQ(built.affordable->activeSelf(), c.affordable);
        EXPECT_EQ(built.rarity->grayValue(), c.gray);
        EXPECT_EQ(built.hint->node()->activeSelf(), c.hint);
        // Cleanup ends what the card follows, Destroy gives up its node, and the step runs a frame
        // before the next row builds another card over the same player.
        built.card->Cleanup();
        Engine::Node::Destroy(built.node);
        driver.Step();
    }
}

// The maximum level's bar reads as complete: no next cost, nothing required.
TEST_F(CharacterCardsTest, AtTheLastLevelTheCardAsksForNoCardsAndReadsComplete) {
    Own(5);
    Hold(7, 0, 0);
    BuiltCharacterCard<CharacterCardDisplay> built;
    built.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    // Level 5 has no next step, so the source answers with a null cost. Code that draws the bar
    // has to test for null before it reads the number of cards required.
    EXPECT_EQ(built.card->cardSource()->GetUpgradeCosts(), nullptr);
    EXPECT_EQ(built.card->progressBar()->node()->activeSelf(), true);
    // With 7 cards held, treating the missing cost as zero would print "7/0"; this is the text
    // being ruled out.
    EXPECT_NE(built.count->text(), "7/0");
}

// The card follows the player: new cards, liquor and an upgrade redraw it.
TEST_F(CharacterCardsTest, CardsLiquorAndAnUpgradeRedrawTheCard) {
    auto character = Own(3);
    // Liquor and cash already meet the cost and only cards are short, so the later change from 2
    // to 6 cards is enough by itself to switch the badge on.
    Hold(2, 10, 100);
    BuiltCharacterCard<CharacterCardDisplay> built;
    built.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    EXPECT_EQ(built.count->text(), "2/5");
    EXPECT_FALSE(built.affordable->activeSelf());

    player.cards[{UserDataContent::Permanent, "baker_cards"}] = 6;
    // Writing into the fake's map tells nobody. The card redraws because it subscribed to this
    // event during Setup.
    player.onCardsChanged().Invoke();
    EXPECT_EQ(built.count->text(), "6/5");
    EXPECT_TRUE(built.affordable->activeSelf());

    // The price of the step from level 4, put in place before the upgrade because the redraw it
    // triggers already asks for it. The upgrade pays 5 of 6 cards, which leaves 1 against the new
    // need of 8.
    player.upgradeCosts[3] = UpgradeCosts(8, 10, 100);
    character->Upgrade(false);
    EXPECT_EQ(built.level->text(), "4");
    EXPECT_EQ(built.count->text(), "1/8") << "the upgrade took 5 of the 6 cards";
    EXPECT_FALSE(built.affordable->activeSelf());

    // The node stays alive after Cleanup, so its texts can still be read. With the subscriptions
    // gone, the 8 cards set next do not turn the count into "8/8".
    built.card->Cleanup();
    player.cards[{UserDataContent::Permanent, "baker_cards"}] = 8;
    player.onCardsChanged().Invoke();
    EXPECT_EQ(built.count->text(), "1/8") << "a cleaned-up card follows nothing";
}

// The costume count leaves out the default costume and shows from the season
// costumes open in, and only with two or more unlocked.
TEST_F(CharacterCardsTest, TheCostumeCountShowsUnlockedCostumesBeyondTheDefaultFromTheirSeason) {
    Own(1);
    // The season index counts from zero while this minimum counts from one. If the minimum were
    // season 4, index 3 would show the count and index 2 would not, which is why the rows use from
    // - 1 and from - 2.
    const int32_t from = data.configuration.minSeasonForCostumes();
    struct Case {
        int32_t seasonIndex;
        int unlocked;
        bool shown;
        std::string text;
    };
    for (const Case& c : {Case{from - 1, 3, true, "2"}, Case{from - 2, 3, false, ""},
                          Case{from - 1, 1, false, ""}, Case{from + 3, 2, true, "1"}}) {
        SCOPED_TRACE(std::to_string(c.seasonIndex) + " " + std::to_string(c.unlocked));
        player.seasonIndex = c.seasonIndex;
        // Takes back the unlocks of the row before. The third row unlocks one costume after rows
        // with three, and leftovers would make its count visible.
        for (const auto& costume : costumesOfBaker)
            player.unlocked.erase({UpgradeableType::Costume, costume.get()});
        // Unlocks from the front of the list, so the default costume is among them and is the one
        // left out: 3 unlocked read "2", 2 read "1", and 1 alone hides the section. A row may not
        // ask for more than the three costumes that exist.
        for (int i = 0; i < c.unlocked; ++i)
            player.Unlock(*costumesOfBaker[i]);
        BuiltCharacterCard<CharacterCardDisplay> built;
        built.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
        EXPECT_EQ(built.costumes->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(built.costumeCount->text(), c.text);
        }
        Engine::Node::Destroy(built.node);
        driver.Step();
    }
}

// A press hands the listener the character and raises the click; a listener
// that destroys the card (a list rebuilt) leaves nothing dangling.
TEST_F(CharacterCardsTest, APressHandsOnTheCharacterEvenWhenTheListenerDestroysTheCard) {
    auto character = Own(2);
    Hold(0, 0, 0);
    // Kept on the heap, apart from the node's lifetime: the listener reaches the node through this
    // holder while the card is going away, and the holder is deleted only after the frame has run.
    auto* built = new BuiltCharacterCard<CharacterCardDisplay>();
    built->card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    std::shared_ptr<IUpgradeable> pressed;
    int clicks = 0;
    auto clickSub = built->card->onClick.Subscribe([&](CardDisplayBase&) { ++clicks; });
    // Takes its own hold on the character before destroying the node, so pressed stays valid when
    // the card is gone.
    built->card->SetCardPressedListener([&](std::shared_ptr<IUpgradeable> item) {
        pressed = std::move(item);
        Engine::Node::Destroy(built->node);
    });
    // The listener runs before the click event. After it returns, the card must check that it
    // still exists before touching its members or raising the click.
    built->card->HandleCardPressed();
    EXPECT_EQ(pressed, character);
    EXPECT_EQ(clicks, 0) << "the destroyed card raises no click";
    driver.Step();
    delete built;

    // The counterpart: a card that survives its press does raise the click. The counter is still 0
    // here, so the 1 below comes from this card.
    BuiltCharacterCard<CharacterCardDisplay> kept;
    kept.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    auto keptSub = kept.card->onClick.Subscribe([&](CardDisplayBase&) { ++clicks; });
    kept.card->HandleCardPressed();
    EXPECT_EQ(clicks, 1);
}

// A character the player does not own is shown through a state that never
// registers with the economy, so the player's own state keeps its slot.
TEST_F(CharacterCardsTest, ALockedCharacterIsShownThroughADisplayOnlyState) {
    BuiltCharacterCard<CharacterCardDisplay> built;
    built.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    // Nothing was owned in this test, so Setup had to supply a state of its own. The card's source
    // and its character are then this same object.
    auto* shown = dynamic_cast<AbstractCharacter*>(built.card->abstractCharacter().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isDisplayOnly());
    EXPECT_EQ(built.card->cardSource(), built.card->abstractCharacter());
}

// The non-interactable card: backed by its rarity and drawn in colour while
// locked, the badge never switched, presses ignored.
TEST_F(CharacterCardsTest, TheNonInteractableCardShowsALockedCharacterInColourAndIgnoresPresses) {
    // Enough for the level 3 upgrade cost, but without a call to Own: the baker stays locked
    // however much the player holds.
    Hold(5, 10, 100);
    BuiltCharacterCard<NonInteractableCharacterCardDisplay> built;
    built.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    // An ordinary locked card has a backing of None, a black picture and a grey value of 1. These
    // three checks pin where this card type differs.
    EXPECT_EQ(built.card->BackingRarity(), ItemRarity::Rare);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the colour would split it into several macro arguments.
    EXPECT_NE(built.picture->color, (Engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(built.rarity->grayValue(), 0);
    int presses = 0;
    // A listener is set so that a count of zero means the card dropped the press, and not that
    // nobody was there to hear it.
    built.card->SetCardPressedListener([&](std::shared_ptr<IUpgradeable>) { ++presses; });
    built.card->HandleCardPressed();
    EXPECT_EQ(presses, 0);
}

// Costume cards: the default costume shows no progress; a locked card ignores
// presses; an unlocked one tells its costume.
TEST_F(CharacterCardsTest, CostumeCardsHideTheDefaultsProgressAndIgnorePressesWhileLocked) {
    Own(2);
    // The player owns the three costumes, so whether a press is ignored below depends on LockCard
    // and UnlockCard alone.
    for (const auto& costume : costumesOfBaker)
        player.Own(*costume, std::make_shared<Costume>(costume));
    struct Case {
        size_t costume;
        bool isDefault, progressShown;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.costume);
        BuiltCharacterCard<CostumeCardDisplay> built;
        built.card->Setup(costumesOfBaker[c.costume], Mode::PROGRESS_BAR, UserDataContent::Permanent);
        // Setup received only the costume; the card has to find the character it belongs to by
        // itself.
        EXPECT_EQ(built.card->abstractCharacterData(), baker);
        EXPECT_EQ(built.card->isDefaultCostume(), c.isDefault);
        EXPECT_EQ(built.progressSection->activeSelf(), c.progressShown);
        Engine::Node* cover = Engine::Node::Create("Locked", built.node);
        built.card->_lockedCover.Set(cover);
        // A list rather than a single pointer, so that a press reported twice would show up as a
        // size of 2. The size is asserted before told[0] is read, because indexing an empty vector
        // is undefined.
        std::vector<std::shared_ptr<CostumeData>> told;
        built.card->onCostumePressed = [&](CostumeCardDisplay&, std::shared_ptr<CostumeData> costume) {
            told.push_back(std::move(costume));
        };
        // Locks and unlocks the same card and presses it in both states, which shows that a locked
        // press is dropped and not saved up for the unlock.
        built.card->LockCard();
        built.card->HandleCardPressed();
        EXPECT_TRUE(told.empty());
        built.card->UnlockCard();
        built.card->HandleCardPressed();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], costumesOfBaker[c.costume]);
        Engine::Node::Destroy(built.node);
        driver.Step();
    }
}

// A card set up with data that is neither a character nor a repeater is refused.
TEST_F(CharacterCardsTest, ACharacterCardOfABusinessIsRefused) {
    auto business = std::make_shared<BusinessData>();
    BuiltCharacterCard<CharacterCardDisplay> built;
    // Setup accepts the data type at compile time, so the refusal happens at run time, as an
    // exception the caller has to expect.
    EXPECT_THROW(built.card->Setup(business, Mode::PROGRESS_BAR, UserDataContent::Permanent),
                 std::invalid_argument);
}

// A business card: a business the player does not own hides its bar and
// counts its cards from the player's cards; a press hands on the business
// and raises no click.
TEST_F(CharacterCardsTest, ABusinessCardCountsCardsOfAnUnownedBusinessAndAPressHandsOnTheBusiness) {
    auto bakery = std::make_shared<BusinessData>();
    bakery->_dataName = "Bakery";
    bakery->_cardType = "bakery_cards";
    player.cards[{UserDataContent::Permanent, "bakery_cards"}] = 4;
    // Put together by hand with nothing but a bar, whose level and count texts stay unset. Setup
    // has to cope with a business card this bare.
    Engine::Node* node = Engine::Node::Create("BusinessCard");
    auto* card = node->AddComponent<BusinessCardDisplay>();
    Engine::Node* barNode = Engine::Node::Create("Bar", node);
    card->_progressBar.Set(barNode->AddComponent<CardsProgressBar>());
    card->progressBarMightBeNull = false;
    card->Setup(bakery, UserDataContent::Permanent);
    EXPECT_FALSE(barNode->activeSelf());
    int clicks = 0;
    auto clickSub = card->onClick.Subscribe([&](CardDisplayBase&) { ++clicks; });
    std::shared_ptr<IUpgradeable> pressed;
    card->SetCardPressedListener([&](std::shared_ptr<IUpgradeable> item) { pressed = std::move(item); });
    card->HandleCardPressed();
    EXPECT_EQ(pressed, nullptr) << "no business of the player to hand on";

    // The fake keeps businesses in a map of their own, keyed by the address of their data, beside
    // the general ownership entry. Both are filled so that either lookup finds the same business.
    auto owned = std::make_shared<Business>();
    player.businesses[bakery.get()] = owned;
    player.Own(*bakery, owned);
    // Sets the same card up a second time. Its state must be replaced and the hidden bar brought
    // back, with the listener set earlier still in place for the next press.
    card->Setup(bakery, UserDataContent::Permanent);
    EXPECT_TRUE(barNode->activeSelf());
    card->HandleCardPressed();
    EXPECT_EQ(pressed, owned);
    EXPECT_EQ(clicks, 0);
    Engine::Node::Destroy(node);
}

// The character card the game ships: its blueprint builds with every part the
// card draws wired, and a card made from it shows an owned character's name,
// level and card count, and takes a tap on itself as its press.
TEST_F(CharacterCardsTest, TheShippedCardBlueprintDrawsAnOwnedCharacterAndTakesATap) {
    // Registration has to come before Instantiate, which builds nodes and components from the
    // types the blueprint names. SetUp registers only the records and the card types.
    Engine::RegisterDocumentTypes();
    Engine::RegisterUiTypes();
    const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                             "/../../content/bundles/prefabs/Prefabs/Cards/CharacterCard.asset";
    const auto bytes = Engine::Files::ReadAll(path);
    // Asserted and not merely expected, because the optional is dereferenced below. The path is
    // streamed to show which file could not be read.
    ASSERT_TRUE(bytes.has_value()) << path;
    std::string error;
    // Builds from the document's "root" entry with no parent. On failure the result is null and
    // error carries the reason, which the assertion prints.
    Engine::Node* made = Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], nullptr, &error);
    ASSERT_NE(made, nullptr) << error;
    auto* card = made->GetComponent<CharacterCardDisplay>();
    ASSERT_NE(card, nullptr);
    // Checked before Setup, so a reference the blueprint forgot is reported as such and not as a
    // wrong text further down.
    EXPECT_TRUE(card->_nameText && card->_progressBar && card->_characterImage && card->_affordableBadge &&
                card->_newBadge && card->_costumeCountSection && card->_pressButton &&
                card->_cardBackingImage);
    ASSERT_NE(card->progressBar(), nullptr);
    EXPECT_TRUE(card->progressBar()->levelText && card->progressBar()->cardCountText &&
                card->progressBar()->cardCountProgressBar);

    auto character = Own(3);
    Hold(2, 0, 0);
    card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    EXPECT_EQ(card->_nameText->text(), "BAKER BELL");
    EXPECT_EQ(card->progressBar()->levelText->text(), "3");
    EXPECT_EQ(card->progressBar()->cardCountText->text(), "2/5");
    // Setup gives the node a name of its own: "CharacterCard", a dash and the character's card
    // type. Changing either part breaks lookups by that name.
    EXPECT_EQ(made->name(), "CharacterCard-baker_cards") << "scripted input finds the card by its character";
    std::shared_ptr<IUpgradeable> pressed;
    card->SetCardPressedListener([&](std::shared_ptr<IUpgradeable> item) { pressed = std::move(item); });
    // Goes through the button and not through HandleCardPressed, so it also covers the link from
    // the button to the card.
    card->_pressButton->onClick.Invoke();
    EXPECT_EQ(pressed, character);
    Engine::Node::Destroy(made);
}

// An upgrade whose earlier listener rebuilds the list (cleans the card up
// and destroys it, dropping the list's hold on the character) leaves the card
// following nothing and the upgrade done.
TEST_F(CharacterCardsTest, AnUpgradeWhoseListenerDestroysTheCardReachesNoFreedCard) {
    auto character = Own(3);
    Hold(5, 10, 100);
    auto* built = new BuiltCharacterCard<CharacterCardDisplay>();
    // Subscribed before the card's Setup so that it runs ahead of the card's own listener. The
    // card is thus destroyed in the middle of the event, with its listener still due.
    auto rebuild = character->onUpgraded.Subscribe([&](IUpgradeable&) {
        if (built == nullptr)
            return;
        // Cleanup comes first, while the card is alive to drop its subscriptions, then the node,
        // then the holder. Setting the pointer to null makes the guard above work on a later call
        // and gives the test something to check.
        built->card->Cleanup();
        Engine::Node::Destroy(built->node);
        delete built;
        built = nullptr;
    });
    built->card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    // Does not keep the character alive. Once both player lists and the local pointer are cleared,
    // a successful lock proves that the card itself holds it.
    std::weak_ptr<Character> weak = character;
    player.owned.clear();
    player.ownedCharacters.clear();
    character.reset();
    // The card's hold is the last one; the upgrade holds its item while it runs.
    auto held = std::dynamic_pointer_cast<Character>(weak.lock());
    ASSERT_NE(held, nullptr);
    // The player holds exactly the 5 cards, 10 liquor and 100 cash of this step, so the upgrade
    // goes through and must reach level 4 although the card disappears on the way.
    held->Upgrade(false);
    EXPECT_EQ(held->level(), 4);
    EXPECT_EQ(built, nullptr);
    driver.Step();
    // Raises the events a set-up card would follow. A subscription left behind would be called
    // here on a card that no longer exists.
    player.onCardsChanged().Invoke();
    player.onLiquorsChanged().Invoke(1, 0);
}

// Card counts at the limits of their type are drawn without wrapping.
TEST_F(CharacterCardsTest, CardCountsAtTheLimitsOfTheirTypeAreDrawnWithoutWrapping) {
    Own(3);
    struct Case {
        int32_t cards;
        int32_t offset;
        std::string count;
    };
    // The offset is subtracted and the result held between 0 and INT32_MAX. INT32_MAX minus -1
    // would be one too many and stays 2147483647; 0 minus INT32_MAX would be negative and reads 0,
    // as does a negative holding. The need of 5 comes from level 3.
    for (const Case& c : {Case{INT32_MAX, 0, "2147483647/5"}, Case{INT32_MAX, -1, "2147483647/5"},
                          Case{0, INT32_MAX, "0/5"}, Case{INT32_MIN, 0, "0/5"}}) {
        SCOPED_TRACE(std::to_string(c.cards) + " offset " + std::to_string(c.offset));
        Hold(c.cards, 0, 0);
        BuiltCharacterCard<CharacterCardDisplay> built;
        built.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
        built.card->DisplayCardCountOffset(c.offset);
        EXPECT_EQ(built.count->text(), c.count);
        Engine::Node::Destroy(built.node);
        driver.Step();
    }
}

// The store's character card reports its character on a press, without the
// click event; with no listener a press does nothing.
TEST_F(CharacterCardsTest, TheStoreCardReportsItsCharacterWithoutAClick) {
    auto character = Own(2);
    BuiltCharacterCard<StoreCharacterCardDisplay> built;
    built.card->Setup(baker, Mode::NONE, UserDataContent::Permanent);
    int clicks = 0;
    auto clickSub = built.card->onClick.Subscribe([&](CardDisplayBase&) { ++clicks; });
    // Pressed before any listener is set, to show that an empty listener is tolerated.
    built.card->HandleCardPressed();
    std::shared_ptr<IUpgradeable> pressed;
    // This card type reports through a listener of its own, separate from SetCardPressedListener.
    built.card->SetUpgradeablePressedListener(
        [&](std::shared_ptr<IUpgradeable> item) { pressed = std::move(item); });
    built.card->HandleCardPressed();
    EXPECT_EQ(pressed, character);
    EXPECT_EQ(built.card->upgradeable(), character);
    // Covers both presses above, the one without a listener and the one with it.
    EXPECT_EQ(clicks, 0);
}

// The trade's character cards: the tradable one shows the quantity and the
// holdings label and follows the player's cards; the reward one shows the
// quantity and follows nothing.
TEST_F(CharacterCardsTest, TheTradeCardsShowTheirQuantityAndOnlyTheTradableOneFollowsTheCards) {
    Own(3);
    Hold(2, 0, 0);
    BuiltCharacterCard<TradableCharacterCardDisplay> tradable;
    // The quantity and holdings texts are not among the parts the builder makes, so they are added
    // before Setup. The reward card gets no holdings label.
    tradable.card->_quantityText.Set(
        Engine::Node::Create("Quantity", tradable.node)->AddComponent<Engine::RichText>());
    tradable.card->_youHaveText.Set(
        Engine::Node::Create("YouHave", tradable.node)->AddComponent<Engine::RichText>());
    BuiltCharacterCard<TradeRewardCharacterCardDisplay> reward;
    reward.card->_quantityText.Set(
        Engine::Node::Create("Quantity", reward.node)->AddComponent<Engine::RichText>());
    tradable.card->Setup(baker);
    reward.card->Setup(baker);
    // The quantity is what the trade moves and is independent of the player's holdings: "x10"
    // stands beside a count of "2/5".
    tradable.card->SetQuantity(10);
    reward.card->SetQuantity(4);
    EXPECT_EQ(tradable.card->_quantityText->text(), "x10");
    EXPECT_EQ(reward.card->_quantityText->text(), "x4");
    EXPECT_EQ(tradable.count->text(), "2/5");
    // The reward card leaves the count text as it was created, empty, and the event below must not
    // fill it.
    EXPECT_EQ(reward.count->text(), "");
    player.cards[{UserDataContent::Permanent, "baker_cards"}] = 4;
    player.onCardsChanged().Invoke();
    EXPECT_EQ(tradable.count->text(), "4/5");
    EXPECT_EQ(reward.count->text(), "");
}

// A costume equip whose earlier listener cleans the costume card up and
// destroys it (a selector rebuilt) reaches no freed card; a card still up
// follows the worn costume.
TEST_F(CharacterCardsTest, AnEquipWhoseListenerDestroysTheCostumeCardReachesNoFreedCard) {
    Own(2);
    for (const auto& costume : costumesOfBaker)
        player.Own(*costume, std::make_shared<Costume>(costume));
    auto* doomed = new BuiltCharacterCard<CostumeCardDisplay>();
    // The event belongs to the shared character record, so one equip reaches each card of the
    // baker. Subscribing before the costume card's Setup puts this listener ahead of the card's
    // own.
    auto rebuild = baker->onCostumeEquip.Subscribe([&] {
        if (doomed == nullptr)
            return;
        doomed->card->Cleanup();
        Engine::Node::Destroy(doomed->node);
        delete doomed;
        doomed = nullptr;
    });
    doomed->card->Setup(costumesOfBaker[1], Mode::PROGRESS_BAR, UserDataContent::Permanent);
    // Set up after the doomed card and left alone by the listener, so the same event has to carry
    // on past the destroyed card to one that is still up.
    BuiltCharacterCard<CharacterCardDisplay> kept;
    kept.card->Setup(baker, Mode::PROGRESS_BAR, UserDataContent::Permanent);
    baker->EquipCostume(costumesOfBaker[2]);
    EXPECT_EQ(doomed, nullptr);
    // The equip itself must be complete even though a card vanished while it was being announced.
    EXPECT_EQ(baker->currentCostumeData(), costumesOfBaker[2]);
    EXPECT_EQ(kept.card->costumeOverride(), nullptr) << "a character's card keeps its default costume";
    driver.Step();
    // A second equip after the frame runs the listeners again: the rebuild one finds doomed null
    // and returns, and nothing may reach the card that is gone.
    baker->EquipCostume(costumesOfBaker[0]);
}

}  // namespace

}  // namespace character_cards_test
