// The cards of crate items: which blueprint and card each content type gets
// from the crate card factory, the currency piles' quantities (bad amounts
// included), and the card stacks made around them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "characters/cards/CardGroupRenderer.h"
#include "characters/cards/CardStack.h"
#include "characters/cards/CrateCardMakers.h"
#include "characters/cards/CurrencyCardDisplay.h"
#include "characters/records/UnlockCrateItemKinds.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemKinds.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "rewards/records/CrateAssets.h"
#include "support/FakeDataManager.h"
#include "support/LoadedReference.h"
#include "tests/characters/CardTestSupport.h"
#include "ui/Templates.h"

namespace crate_cards_test {

namespace {

using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
using Moorfield::Services::AssetManagement::AssetReferenceCrateBlueprintFactory;
using Mode = CardProgressDisplayMode;

// --- crate items ---

class CurrencyItem final : public CrateItemDataBase {
public:
    // In each initializer the outer name is the member and the inner one the parameter. Content
    // type and currency are given separately so that a test can make them disagree, such as
    // Liquors with a currency of None.
    CurrencyItem(CrateContentType type, UserDataCurrency currency, double quantity)
        : type(type), currency(currency), quantity(quantity) {}
    double GetRewardItemQuantity() override { return quantity; }
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return type; }
    UserDataCurrency GetCurrencyType() const override { return currency; }
    CrateContentType type;
    UserDataCurrency currency;
    double quantity;
};

// Stands for a number of cards of one upgradable thing. The quantity is a double, as rewards are,
// so a test can hand in a fraction. The item shares ownership of the data because asset() gives
// out only a plain pointer.
class CardsItem final : public CardCrateItemData {
public:
    CardsItem(std::shared_ptr<IProgressData> data, double quantity)
        : data(std::move(data)), quantity(quantity) {}
    double GetRewardItemQuantity() override { return quantity; }
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    const IProgressData* asset() const override { return data.get(); }
    std::shared_ptr<IProgressData> data;
    double quantity;
};

// Stands for unlocking a whole character rather than for cards of it, so it is marked as an unlock
// and sets no quantity. The data may be null, which tests use as an item that names nobody.
class CharacterItem final : public CharacterCrateItemData {
public:
    explicit CharacterItem(std::shared_ptr<CharacterData> data) : data(std::move(data)) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return true; }
    const CharacterData* characterData() const override { return data.get(); }
    std::shared_ptr<CharacterData> data;
};

class CostumeItem final : public CostumeCrateItemData {
public:
    explicit CostumeItem(std::shared_ptr<CostumeData> data) : data(std::move(data)) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return true; }
    const CostumeData* costumeData() const override { return data.get(); }
    std::shared_ptr<CostumeData> data;
};

class RepeaterItem final : public RepeaterCrateItemData {
public:
    explicit RepeaterItem(std::shared_ptr<RepeaterData> data) : data(std::move(data)) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return true; }
    const RepeaterData* repeaterData() const override { return data.get(); }
    std::shared_ptr<RepeaterData> data;
};

// Counts as a card item but names no asset, so there is nothing to draw a card for. Its reward
// name is fixed because it has to appear in the logged message.
class RandomCardsItem final : public RandomCardCrateItemData {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    std::string GetRewardName() const override { return "random cards"; }
};

// Carries nothing but a content type, for the types that get no card from the factory.
class OtherItem final : public CrateItemDataBase {
public:
    explicit OtherItem(CrateContentType type) : type(type) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return type; }
    CrateContentType type;
};

// --- blueprints ---

std::shared_ptr<Engine::Blueprint> CardBlueprint(const std::string& name) {
    // The name is pasted into the JSON text as it is, so it must not contain quotes or
    // backslashes. It becomes the name of the root node, which later tells which blueprint was
    // used.
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->root = Engine::ParseJson(R"({"name": ")" + name + R"(",
        "components": [{"$type": "TestUpgradableCard", "fields": {"_nameText": {"$node": "name"}}}],
        "children": [{"name": "Name", "id": "name", "components": [{"$type": "RichText"}]}]})");
    return blueprint;
}

// The component's fields point to child nodes by "id", while tests find the same nodes by "name".
// The quantity text and its backing are separate nodes, so hiding the backing's node does not
// touch the text's own node.
std::shared_ptr<Engine::Blueprint> PileBlueprint() {
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->root = Engine::ParseJson(R"({"name": "Pile",
        "components": [{"$type": "CurrencyPileCardDisplay", "fields": {
            "_titleText": {"$node": "title"}, "_quantityText": {"$node": "quantity"},
            "_quantityBacking": {"$node": "quantityBacking"}, "_cardBonus": {"$node": "bonus"}}}],
        "children": [
            {"name": "Title", "id": "title", "components": [{"$type": "RichText"}]},
            {"name": "QuantityBacking", "id": "quantityBacking", "components": [{"$type": "Image"}]},
            {"name": "Quantity", "id": "quantity", "components": [{"$type": "RichText"}]},
            {"name": "Bonus", "id": "bonus", "components": [{"$type": "RichText"}]}]})");
    return blueprint;
}

// The label sits inside a box of its own and the card goes into the separate "Cards" node, so the
// label can be shown or hidden without affecting the card. This puts the label two levels below
// the root.
std::shared_ptr<Engine::Blueprint> StackBlueprint() {
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->root = Engine::ParseJson(R"({"name": "Stack",
        "components": [{"$type": "CardStack", "fields": {
            "_stackDisplayText": {"$node": "label"}, "_stackContainer": {"$node": "labelBox"},
            "_cardContainer": {"$node": "cards"}}}],
        "children": [
            {"name": "LabelBox", "id": "labelBox",
             "children": [{"name": "Label", "id": "label", "components": [{"$type": "RichText"}]}]},
            {"name": "Cards", "id": "cards"}]})");
    return blueprint;
}

// Wraps the blueprint in a reference that already counts as loaded, so the factories can use it at
// once without an asset load.
AssetReferenceBlueprint Ref(std::shared_ptr<Engine::Blueprint> blueprint) {
    return Testing::LoadedReference<AssetReferenceBlueprint>(std::move(blueprint));
}

class CrateCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Blueprints name their components by type in text, so the types are registered before a
        // card is made from one.
        CardTests::TestUpgradableCard::RegisterType();
        CurrencyPileCardDisplay::RegisterType();
        CardStack::RegisterType();
        Engine::RichText::RegisterFields();
        Engine::Image::RegisterFields();
        RegisterCrateAssetTypes();
        // The makers are installed for all tests and removed first thing in TearDown, so the
        // installation does not reach into the next test.
        CrateCardMakers::Install();

        factory = std::make_shared<CrateBlueprintFactory>();
        factory->name = "CrateCards";
        // Every reference gets a blueprint with a different root name. A factory that picks the
        // wrong one is then caught by the name of the node alone.
        factory->_currencyCardBlueprint = Ref(PileBlueprint());
        factory->_characterCrateBlueprint = Ref(CardBlueprint("CharacterUnlock"));
        factory->_repeaterCrateBlueprint = Ref(CardBlueprint("RepeaterUnlock"));
        factory->_costumeCrateBlueprint = Ref(CardBlueprint("CostumeUnlock"));
        factory->_characterCardCrateBlueprint = Ref(CardBlueprint("CharacterCards"));
        factory->_repeaterCardCrateBlueprint = Ref(CardBlueprint("RepeaterCards"));
        factory->_costumeCardCrateBlueprint = Ref(CardBlueprint("CostumeCards"));
        factory->_businessCardCrateBlueprint = Ref(CardBlueprint("BusinessCards"));

        stacks = std::make_shared<CrateStackBlueprintFactory>();
        // The stack factory draws its cards through the same card factory, so a change made to
        // that factory in a test affects the stacks as well.
        stacks->_cardFactory = Testing::LoadedReference<AssetReferenceCrateBlueprintFactory>(factory);
        stacks->_cardStackBlueprint = Ref(StackBlueprint());

        character = std::make_shared<CharacterData>();
        // The names are in mixed case on purpose: the cards show them in capitals, "VELVET ADA",
        // so the tests see that the name was formatted and not just copied.
        character->_dataName = "Velvet Ada";
        costume = std::make_shared<CostumeData>();
        costume->_dataName = "Night Coat";
        repeater = std::make_shared<RepeaterData>();
        repeater->_dataName = "Courier";
    }
    void TearDown() override {
        CrateCardMakers::Uninstall();
        // Roots are destroyed and one more frame is run while the driver and the records still
        // exist, so clean-up tied to the frame happens within the test it belongs to.
        for (Engine::Node* root : made)
            Engine::Node::Destroy(root);
        driver.Step();
    }

    // Makes a card and notes its root for TearDown. A null result is passed on but not noted, so
    // the list holds only nodes that can be destroyed.
    Engine::Node* Card(CrateItemDataBase& item) {
        Engine::Node* node = factory->GenerateCard(&item);
        if (node != nullptr)
            made.push_back(node);
        return node;
    }
    Engine::Node* Stack(CrateItemDataBase& item) {
        Engine::Node* node = stacks->GenerateCard(&item);
        if (node != nullptr)
            made.push_back(node);
        return node;
    }
    static std::string Text(Engine::Node* root, const std::string& child) {
        for (Engine::Node* node : root->children()) {
            if (node->name() == child)
                return node->GetComponent<Engine::RichText>()->text();
            for (Engine::Node* inner : node->children())
                if (inner->name() == child)
                    return inner->GetComponent<Engine::RichText>()->text();
        }
        return "<none>";
    }

    // Declared first, so it is constructed before the fakes, factories and records and destroyed
    // after them.
    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    std::shared_ptr<CrateBlueprintFactory> factory;
    std::shared_ptr<CrateStackBlueprintFactory> stacks;
    std::shared_ptr<CharacterData> character;
    std::shared_ptr<CostumeData> costume;
    std::shared_ptr<RepeaterData> repeater;
    // Root nodes to destroy at the end. Code that takes a card out of its stack, or calls a
    // factory directly, has to add the node itself.
    std::vector<Engine::Node*> made;
};

TEST_F(CrateCardsTest, EachUpgradableItemGetsItsBlueprintAndDisplayMode) {
    auto business = std::make_shared<CardTests::FakeProgressData>(UpgradeableType::Business, "Diner");
    CardsItem characterCards(character, 3);
    CardsItem repeaterCards(repeater, 2);
    CardsItem costumeCards(costume, 1);
    // The fraction is there to show the rounding: 5.7 cards give a stack count of 5, so the count
    // is cut off and not rounded up to 6.
    CardsItem businessCards(business, 5.7);
    CharacterItem characterUnlock(character);
    RepeaterItem repeaterUnlock(repeater);
    CostumeItem costumeUnlock(costume);
    struct Case {
        CrateItemDataBase* item;
        std::string root;
        std::string name;
        Mode mode;
        int32_t stackCount;
        bool newBadge;
    };
    // Cards of something show a progress bar and the item's quantity. Unlocks show no progress, a
    // count of 0 and the new badge. Characters, repeaters and costumes occur in both groups, so
    // the same data has to lead to two different blueprints.
    const Case cases[] = {
        {&characterCards, "CharacterCards(Clone)", "VELVET ADA", Mode::PROGRESS_BAR, 3, false},
        {&repeaterCards, "RepeaterCards(Clone)", "COURIER", Mode::PROGRESS_BAR, 2, false},
        {&costumeCards, "CostumeCards(Clone)", "NIGHT COAT", Mode::PROGRESS_BAR, 1, false},
        {&businessCards, "BusinessCards(Clone)", "DINER", Mode::PROGRESS_BAR, 5, false},
        {&characterUnlock, "CharacterUnlock(Clone)", "VELVET ADA", Mode::NONE, 0, true},
        {&repeaterUnlock, "RepeaterUnlock(Clone)", "COURIER", Mode::NONE, 0, true},
        {&costumeUnlock, "CostumeUnlock(Clone)", "NIGHT COAT", Mode::NONE, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        Engine::Node* node = Card(*c.item);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->name(), c.root);
        auto* card = node->GetComponent<CardTests::TestUpgradableCard>();
        ASSERT_NE(card, nullptr);
        // Exactly one set-up per card: a second one would repeat its work, and none would leave
        // the name text unfilled.
        EXPECT_EQ(card->setups, 1);
        EXPECT_EQ(Text(node, "Name"), c.name);
        EXPECT_EQ(card->progressDisplayMode(), c.mode);
        EXPECT_EQ(card->stackCount(), c.stackCount);
        EXPECT_EQ(card->newBadge, c.newBadge);
        EXPECT_EQ(card->contentMode(), UserDataContent::Permanent);
    }
}

TEST_F(CrateCardsTest, TypedListsSkipItemsWithoutACardAndKeepTheOrder) {
    // The item without a card is placed in the middle, so a result that loses its place or its
    // order shows in the entries after it.
    std::vector<std::shared_ptr<CrateItemDataBase>> items = {
        std::make_shared<CardsItem>(character, 3), std::make_shared<RandomCardsItem>(),
        std::make_shared<CurrencyItem>(CrateContentType::Cash, UserDataCurrency::Cash, 100)};
    Engine::Testing::LogCapture log;

    // The untyped list keeps one entry per item, with null for the missing card, so indexes still
    // match the items. The typed list below leaves that item out and has two entries for three
    // items, so its indexes must not be used on the items.
    const std::vector<Engine::Node*> nodes = factory->GenerateCard(items);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1], nullptr);
    // These nodes came straight from the factory and not through the fixture's helper, so they are
    // noted for TearDown here.
    made.insert(made.end(), {nodes[0], nodes[2]});
    EXPECT_EQ(nodes[0]->name(), "CharacterCards(Clone)");
    EXPECT_EQ(nodes[2]->name(), "Pile(Clone)");

    const std::vector<CardDisplayBase*> cards = factory->GenerateCard<CardDisplayBase>(items);
    ASSERT_EQ(cards.size(), 2u);
    made.insert(made.end(), {cards[0]->node(), cards[1]->node()});
    EXPECT_NE(dynamic_cast<CardTests::TestUpgradableCard*>(cards[0]), nullptr);
    EXPECT_NE(dynamic_cast<CurrencyPileCardDisplay*>(cards[1]), nullptr);

    // A card without the asked component keeps its place as none.
    const std::vector<UpgradableCardDisplay*> upgradable =
        factory->GenerateCard<UpgradableCardDisplay>(items);
    ASSERT_EQ(upgradable.size(), 2u);
    ASSERT_NE(upgradable[0], nullptr);
    made.push_back(upgradable[0]->node());
    // The pile was made but is not an upgradable card, so its entry is null. A caller of the typed
    // form therefore still has to check each entry.
    EXPECT_EQ(upgradable[1], nullptr);
}

TEST_F(CrateCardsTest, TheFactoriesReadTheirDesignData) {
    CoreConfigurationData::RegisterTypes();
    CrateBlueprintFactory read;
    Engine::Fields::ApplyDefaults(read, "CrateBlueprintFactory");
    // Ordinary cards default to a progress bar and character unlocks to none, so design data that
    // leaves both out still draws the two kinds differently.
    EXPECT_EQ(read.cardProgressDisplayMode, Mode::PROGRESS_BAR);
    EXPECT_EQ(read.characterProgressDisplayMode, Mode::NONE);
    EXPECT_TRUE(read._infoIconState);
    // Only the keys given here change. The modes are stored as numbers: content mode 1 reads as
    // TimeLimitedEvent and display mode 2 as STACK.
    Engine::Fields::Overwrite(read, {{"_shardCardBlueprint", {{"_path", "Cards/Shard"}}},
                                     {"_forceContentMode", true},
                                     {"_contentMode", 1},
                                     {"cardProgressDisplayMode", 2},
                                     {"_newNotificationState", false}});
    EXPECT_EQ(read._shardCardBlueprint.path(), "Cards/Shard");
    EXPECT_EQ(read.forcedContentMode(), UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(read.cardProgressDisplayMode, Mode::STACK);
    EXPECT_FALSE(read._newNotificationState);

    CrateStackBlueprintFactory stack;
    Engine::Fields::Overwrite(stack, {{"_cardFactory", {{"_path", "Cards/CrateCards"}}},
                                      {"_cardStackBlueprint", {{"_path", "Cards/Stack"}}}});
    EXPECT_EQ(stack._cardFactory.path(), "Cards/CrateCards");
    EXPECT_EQ(stack._cardStackBlueprint.path(), "Cards/Stack");
}

TEST_F(CrateCardsTest, ItemsWithoutACardAreLoggedAndGiveNone) {
    RandomCardsItem random;
    OtherItem avatar(CrateContentType::Avatar);
    OtherItem points(CrateContentType::SeasonPassPoints);
    // Here the content type is one the factory can draw, but the character itself is missing. That
    // must end in the same logged refusal and not in a read through null.
    CharacterItem nobody(nullptr);
    struct Case {
        CrateItemDataBase* item;
        std::string message;
    };
    // The message names what is known about the item. The first case shows the full form, with
    // content type, reward name and the name of the factory, "CrateCards"; the others check just
    // its beginning. A null item has no content type and is reported as "no item".
    const Case cases[] = {
        {&random, "contentType[Card] random cards:CrateCards"},
        {&avatar, "contentType[Avatar]"},
        {&points, "contentType[SeasonPassPoints]"},
        {&nobody, "contentType[Character]"},
        {nullptr, "no item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Engine::Testing::LogCapture log;
        EXPECT_EQ(factory->GenerateCard(c.item), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                                 "Could not generate blueprint for provided data: " + c.message));
    }
}

TEST_F(CrateCardsTest, AForcedContentModeDrawsTheCardsForThatMode) {
    // The factory is changed after it has been set up and before the card is made. Without the
    // force flag the cards in these tests are drawn for the Permanent mode.
    factory->_forceContentMode = true;
    factory->_contentMode = int32_t(UserDataContent::TimeLimitedEvent);
    CardsItem cards(character, 2);
    auto* card = Card(cards)->GetComponent<CardTests::TestUpgradableCard>();
    EXPECT_EQ(card->contentMode(), UserDataContent::TimeLimitedEvent);
}

TEST_F(CrateCardsTest, CurrencyPilesShowTheirAmount) {
    struct Case {
        CrateContentType type;
        UserDataCurrency currency;
        double amount;
        std::string quantity;
        bool logged;
    };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Large amounts are shortened, so 2.5e6 gives "x2.5M", while 9999 is still written in full.
    // NaN, a negative amount and infinity all become "x0" and are logged; the card is made all the
    // same, so a bad amount does not cost the player's screen a card.
    const Case cases[] = {
        {CrateContentType::Cash, UserDataCurrency::Cash, 2.5e6, "x2.5M", false},
        {CrateContentType::ZoltCoins, UserDataCurrency::ZoltCoins, 9999, "x9999", false},
        {CrateContentType::Liquors, UserDataCurrency::Liquor, 40, "x40", false},
        // The item's own currency decides, not the number of its content type.
        {CrateContentType::Liquors, UserDataCurrency::None, 40, "x40", false},
        {CrateContentType::Cash, UserDataCurrency::Cash, nan, "x0", true},
        {CrateContentType::Cash, UserDataCurrency::Cash, -5, "x0", true},
        {CrateContentType::Cash, UserDataCurrency::Cash, inf, "x0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        Engine::Testing::LogCapture log;
        CurrencyItem item(c.type, c.currency, c.amount);
        Engine::Node* node = Card(item);
        ASSERT_NE(node, nullptr);
        auto* pile = node->GetComponent<CurrencyPileCardDisplay>();
        ASSERT_NE(pile, nullptr);
        EXPECT_EQ(Text(node, "Quantity"), c.quantity);
        EXPECT_EQ(Text(node, "Bonus"), "");
        // Checks both directions: a bad amount must log at least one error, and a good one must
        // log none.
        EXPECT_EQ(log.Count(Engine::LogType::Error) > 0, c.logged);
        // This item says None for its currency, yet the pile ends up as Liquor. The content type
        // Liquors is the one other hint the item gives.
        if (c.currency == UserDataCurrency::None) {
            EXPECT_EQ(pile->currencyType(), UserDataCurrency::Liquor);
        }
    }
}

TEST_F(CrateCardsTest, AHugeAmountIsWrittenInItsShortForm) {
    CurrencyItem item(CrateContentType::Cash, UserDataCurrency::Cash, 1e300);
    Engine::Testing::LogCapture log;
    Engine::Node* node = Card(item);
    ASSERT_NE(node, nullptr);
    // Only the leading "x" is checked, because the short form of so large a number is not fixed
    // here. What matters is that an amount far beyond any integer type still produces a text.
    EXPECT_EQ(Text(node, "Quantity").substr(0, 1), "x");
}

TEST_F(CrateCardsTest, StacksOfCardItemsShowTheQuantityAndOthersNoLabel) {
    CardsItem cards(character, 3);
    Engine::Node* node = Stack(cards);
    ASSERT_NE(node, nullptr);
    auto* stack = node->GetComponent<CardStack>();
    ASSERT_NE(stack->CardDisplay(), nullptr);
    // The card must hang under the container named in the blueprint and not directly under the
    // stack's root, where it would be mixed with the label.
    EXPECT_EQ(stack->CardDisplay()->node()->parent()->name(), "Cards");
    EXPECT_TRUE(stack->isStackLabelShown());
    EXPECT_EQ(Text(node, "Label"), "x3");

    // A pile already shows its amount on the card, so its stack starts without a label.
    CurrencyItem cash(CrateContentType::Cash, UserDataCurrency::Cash, 2.5e6);
    auto* cashStack = Stack(cash)->GetComponent<CardStack>();
    EXPECT_FALSE(cashStack->isStackLabelShown());
    // Asking for the label explicitly turns it on with the same short form as the pile, "x2.5M".
    // The pile's own quantity backing is then hidden, so the amount does not appear twice.
    cashStack->RenderStackIfHidden(&cash, cash.quantity);
    EXPECT_TRUE(cashStack->isStackLabelShown());
    EXPECT_EQ(Text(cashStack->node(), "Label"), "x2.5M");
    auto* pile = dynamic_cast<CurrencyPileCardDisplay*>(cashStack->CardDisplay());
    ASSERT_NE(pile, nullptr);
    EXPECT_FALSE(pile->_quantityBacking->node()->activeSelf());
}

TEST_F(CrateCardsTest, ALabelAlreadyShownIsKeptByRenderStackIfHidden) {
    CurrencyItem cash(CrateContentType::Cash, UserDataCurrency::Cash, 500);
    auto* stack = Stack(cash)->GetComponent<CardStack>();
    // The label is shown with a 7 first. The later request for 500 must leave it alone, because
    // that call acts only while the label is hidden.
    stack->RenderStackCount(7);
    stack->RenderStackIfHidden(&cash, cash.quantity);
    EXPECT_EQ(Text(stack->node(), "Label"), "x7");
}

TEST_F(CrateCardsTest, AnItemWithoutACardMakesNoStack) {
    RandomCardsItem random;
    Engine::Testing::LogCapture log;
    // No empty stack is made around a missing card. The expected message puts the reward name
    // directly after the colon, without the content type that the card factory's own message has
    // there.
    EXPECT_EQ(stacks->GenerateCard(&random), nullptr);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "Could not generate blueprint for provided data: random cards"));
}

TEST_F(CrateCardsTest, TheStackReportsPressesOfItsCurrentCardOnly) {
    CardsItem first(character, 1);
    CardsItem second(costume, 1);
    auto* stack = Stack(first)->GetComponent<CardStack>();
    // The pointer is kept because the stack forgets this card once another is inserted, and the
    // test still has to press and destroy it.
    CardDisplayBase* firstCard = stack->CardDisplay();
    std::vector<CardDisplayBase*> pressed;
    auto listening = stack->onClick.Subscribe([&](CardDisplayBase& card) { pressed.push_back(&card); });
    firstCard->HandleCardPressed();
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], firstCard);

    Engine::Node* secondNode = Card(second);
    auto* secondCard = secondNode->GetComponent<CardDisplayBase>();
    stack->InsertCard(secondCard);
    // The first card is moved out, not destroyed, and no longer heard.
    EXPECT_EQ(firstCard->node()->parent(), nullptr);
    // The first card no longer has a parent, so destroying the stack would not reach it, and it is
    // noted for clean-up on its own.
    made.push_back(firstCard->node());
    firstCard->HandleCardPressed();
    secondCard->HandleCardPressed();
    // Three presses were made but two are recorded: the first card before the change and the
    // second card after it. The stack has to stop listening to a card when it lets it go.
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[1], secondCard);
}

TEST_F(CrateCardsTest, AStackMayBeDestroyedByItsOwnPressHandler) {
    CardsItem cards(character, 1);
    auto* stack = Stack(cards)->GetComponent<CardStack>();
    CardDisplayBase* card = stack->CardDisplay();
    int presses = 0;
    auto listening = stack->onClick.Subscribe([&](CardDisplayBase&) {
        ++presses;
        // The handler destroys the stack, and with it the card it holds, while the card is still
        // going through its listeners. The press must run to its end, so the second listener on
        // the card has to be called as well.
        Engine::Node::Destroy(stack->node());
    });
    // A second listener on the card itself, after the stack's.
    int direct = 0;
    auto alsoListening = card->onClick.Subscribe([&](CardDisplayBase&) { ++direct; });
    card->HandleCardPressed();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(direct, 1);
    // The stack has already been destroyed by its handler, so it is taken off the list to keep
    // TearDown from destroying it again. The frame that follows lets the destruction finish inside
    // the test.
    made.clear();
    driver.Step();
}

TEST_F(CrateCardsTest, InsertingNoCardWarnsAndEmptiesTheStack) {
    CardsItem cards(character, 1);
    auto* stack = Stack(cards)->GetComponent<CardStack>();
    // Inserting null detaches the present card, so its node is noted beforehand, while the stack
    // can still name it.
    made.push_back(stack->CardDisplay()->node());
    Engine::Testing::LogCapture log;
    stack->InsertCard(nullptr);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Warning, "Attempting to inset a 'null' card display into CardStack"));
    // Either outcome counts as empty: the stack no longer names a card, or it still does but that
    // card has been taken out of the tree.
    EXPECT_EQ(stack->CardDisplay() == nullptr || stack->CardDisplay()->node()->parent() == nullptr, true);
}

// A renderer over a 1000-wide viewport whose row is `slotWidth` per item wide.
struct RendererScene {
    Engine::Node* canvas = nullptr;
    CardGroupRenderer* renderer = nullptr;
    Engine::RectTransform* container = nullptr;
    Engine::Node* slotSource = nullptr;

    // Creates a child with a set size. The size delta acts as the plain width and height here, so
    // a test can reason about the row in simple numbers.
    Engine::RectTransform* Rect(const std::string& name, Engine::Node* parent, Engine::Vector2 size) {
        auto* rect = Engine::Node::Create(name, parent)->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    explicit RendererScene(const std::shared_ptr<CrateBlueprintFactory>& factory) {
        CardGroupRenderer::RegisterType();
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
        Engine::RectTransform* viewport = Rect("Viewport", canvas, {1000, 300});
        Engine::Node* node = viewport->node();
        // The node is switched off while the renderer is added and its references are filled in,
        // and switched on afterwards. The renderer then starts with all its references set;
        // started earlier, it would find them empty.
        node->SetActive(false);
        container = Rect("Row", node, {0, 300});
        // The slot begins as a child of the row, as it would in a designed scene. The renderer
        // takes it out and uses it as the pattern for the slots it creates.
        slotSource = Rect("Slot", container->node(), {100, 300})->node();
        slotSource->AddComponent<TemplateSlot>();
        renderer = node->AddComponent<CardGroupRenderer>();
        renderer->_viewport.Set(viewport);
        renderer->_container.Set(container);
        renderer->_slotSource.Set(slotSource);
        renderer->_crateBlueprintFactoryReference =
            Testing::LoadedReference<AssetReferenceCrateBlueprintFactory>(factory);
        node->SetActive(true);
    }
    // Destroying the canvas takes the viewport, the row and the slots below it along, so the scene
    // needs no list of its nodes.
    ~RendererScene() { Engine::Node::Destroy(canvas); }
};

TEST_F(CrateCardsTest, TheGroupRendererFillsOneSlotPerItemInOrder) {
    RendererScene scene(factory);
    // After the start the pattern slot has left the row. If it stayed, it would be counted as one
    // slot too many in the checks below.
    EXPECT_EQ(scene.slotSource->parent(), nullptr);
    std::vector<std::shared_ptr<CrateItemDataBase>> items = {
        std::make_shared<CardsItem>(character, 3), std::make_shared<RandomCardsItem>(),
        std::make_shared<CurrencyItem>(CrateContentType::Cash, UserDataCurrency::Cash, 100)};
    Engine::Testing::LogCapture log;
    scene.renderer->Render(items);
    const auto slots = scene.container->node()->children();
    // Three items give three slots, although the middle one has no card. The empty slot keeps the
    // later cards at the position of their item.
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_EQ(slots[0]->children().size(), 1u);
    EXPECT_EQ(slots[0]->children()[0]->name(), "CharacterCards(Clone)");
    EXPECT_TRUE(slots[1]->children().empty());
    ASSERT_EQ(slots[2]->children().size(), 1u);
    EXPECT_EQ(slots[2]->children()[0]->name(), "Pile(Clone)");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "contentType[Card]"));

    // A second render replaces the row.
    scene.renderer->Render({items[2]});
    // A frame is run before counting, so that the three old slots are gone and the one new slot is
    // left.
    driver.Step();
    EXPECT_EQ(scene.container->node()->children().size(), 1u);
}

TEST_F(CrateCardsTest, AShortRowIsCentredAndALongOneStaysScrollable) {
    struct Case {
        float rowWidth;
        bool centred;
        float x;
    };
    // A row of 300 in a viewport of 1000 starts at (1000 - 300) / 2 = 350. A row of 1200 does not
    // fit and starts at 0, so it can be scrolled from its beginning. A row of exactly 1000 is the
    // limit and is not treated as centred.
    const Case cases[] = {{300, true, 350}, {1200, false, 0}, {1000, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowWidth);
        RendererScene scene(factory);
        // No items are rendered, so the width of the row comes from the line below and not from
        // any slots.
        scene.renderer->Render({});
        scene.container->SetSizeDelta({c.rowWidth, 300});
        // Centring is not done by Render but in the next frame, when the width of the row is
        // known. Code that reads the position right after rendering would still see the old one.
        EXPECT_FALSE(scene.renderer->isCentred());
        driver.Step();
        EXPECT_EQ(scene.renderer->isCentred(), c.centred);
        EXPECT_NEAR(scene.container->anchoredPosition().x, c.x, 1e-3);
    }
}

}  // namespace

}  // namespace crate_cards_test
