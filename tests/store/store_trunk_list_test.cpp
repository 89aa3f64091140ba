// The store's crate section and its crate cards, over small blueprints: which
// crates become cards and in what order, what a card shows, what its tap
// opens, and what the crate purchase components charge.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "characters/records/UnlockCrateItemKinds.h"
#include "characters/screens/ScreenServices.h"
#include "data/records/CrateItemKinds.h"
#include "economy/records/CharacterData.h"
#include "economy/records/EconomyEquation.h"
#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "goals/records/SeasonData.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/dialogs/TrunkConfirmDialog.h"
#include "rewards/records/CrateData.h"
#include "store/screens/CrateCardDisplay.h"
#include "store/screens/StoreCrateHints.h"
#include "store/screens/StoreCratePurchases.h"
#include "store/screens/StoreCrateTypes.h"
#include "store/screens/StoreTrunkList.h"
#include "store/screens/TrunkCards.h"
#include "support/FakeDataManager.h"
#include "support/FakeScreens.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"

namespace store_trunk_list_test {

namespace {

using Entry = SeasonData::SeasonalStoreCrateData;
using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;
using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

// NaN compares false with every number, itself included, so it serves as a price or balance that
// can never count as enough.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A card with its texts, its price and its mark.
constexpr const char* kCard = R"({
    "name": "Card", "id": "card",
    "components": [{"$type": "Image"}, {"$type": "Button"}, {"$type": "TrunkCard", "fields": {
        "_cardName": {"$node": "name"}, "_cashQuantityText": {"$node": "cash"},
        "_liquorQuantityText": {"$node": "liquor"}, "_cardQuantityText": {"$node": "cards"},
        "_currencyText": {"$node": "price"}, "_currencyImage": {"$node": "priceIcon"},
        "_notificationImage": {"$node": "mark"}, "_trunkButton": {"$node": "card"}}}],
    "children": [
        {"name": "Name", "id": "name", "components": [{"$type": "RichText"}]},
        {"name": "Cash", "id": "cash", "components": [{"$type": "RichText", "fields": {"text": "kept"}}]},
        {"name": "Liquor", "id": "liquor", "components": [{"$type": "RichText"}]},
        {"name": "Cards", "id": "cards", "components": [{"$type": "RichText"}]},
        {"name": "Price", "id": "price", "components": [{"$type": "RichText"}]},
        {"name": "PriceIcon", "id": "priceIcon", "components": [{"$type": "Image"}]},
        {"name": "Mark", "id": "mark", "components": [{"$type": "Image"}]}]})";

// The fixture supplies fakes for the data, the wallet and the screens, and a canvas to build
// under. Tests make crates with Crate, price them with Sold into a season, and hand that season to
// a list built by Section. Cards are made from the shared blueprint, so a test that needs another
// layout changes the blueprint before it calls Setup.
class StoreTrunkListTest : public ::testing::Test {
protected:
    StoreTrunkListTest() {
        // The component types are registered before any blueprint is built, since the JSON names
        // its components by type.
        Engine::RegisterDocumentTypes();
        RegisterStoreCrateTypes();
        Features::Crates::Dialog::TrunkConfirmDialog::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // One fake user service plays both the wallet and the character collection, so a test sets
        // balances and unlocks on the same object. The lambda captures the fixture, which is why
        // the destructor uninstalls it.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.data = &data;
            services.core = data.coreConfigurationData();
            services.texts = data.uiLocalizationSettings();
            services.wallet = &users;
            services.screens = &screens;
            services.collection = &users;
            return services;
        });
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        // Sections refer to this one blueprint object and do not copy its JSON here, so replacing
        // its root changes the cards of sections set up afterwards.
        card = std::make_shared<Engine::Blueprint>();
        card->root = Engine::ParseJson(kCard);
        card->name = "Card";
    }
    ~StoreTrunkListTest() override {
        // The nodes are destroyed and a frame is run while the screen services are still
        // installed, so cleanup done in that frame can still reach them.
        Engine::Node::Destroy(canvas);
        driver.Step();
        ScreenServices::Install(nullptr);
        // The purchase hooks are static and may hold lambdas that capture a derived fixture, so
        // they are emptied before the next test begins.
        StoreCratePurchases::services() = {};
    }

    // The asset name and the display name differ on purpose: "Gold" becomes the asset "GoldAsset",
    // so a check shows which of the two the code used. Each liquor row has weight 1 and gives 5 to
    // 10; with 0 rows the crate starts with no contents.
    static std::shared_ptr<CrateData> Crate(CrateType type, const std::string& name, int liquorRows = 1) {
        auto crate = std::make_shared<CrateData>();
        crate->_crateType = type;
        crate->_obsoleteDisplayName = name;
        crate->name = name + "Asset";
        crate->_numberOfRewards = 1;
        for (int i = 0; i < liquorRows; ++i) {
            auto liquor = std::make_shared<GameLiquorsCrateItem>();
            liquor->SetRewardQuantityEquations(5, 10);
            crate->_contents.emplace_back(EconomyEquation::Create("weight", "1"), liquor);
        }
        return crate;
    }
    // The reference is already loaded and shares the crate, so a row added to the crate after this
    // call is visible through the entry.
    static Entry Sold(const std::shared_ptr<CrateData>& crate, UserDataCurrency currency, double price) {
        Entry entry;
        entry._crateDataAssetReference = Testing::LoadedReference<CrateRef>(crate, crate->name);
        entry._purchaseCurrency = currency;
        entry._purchasePrice = price;
        return entry;
    }
    // A section showing the types, each with the test's card blueprint.
    StoreTrunkList* Section(std::vector<CrateType> types, bool withBlueprints = true) {
        // The cards get a container of their own beside the title, so the container's child count
        // is the number of cards.
        Engine::Node* root = Engine::Node::Create("Section");
        root->SetParent(canvas);
        Engine::Node* title = Engine::Node::Create("Title");
        title->SetParent(root);
        Engine::Node* container = Engine::Node::Create("Trunks");
        container->SetParent(root);
        auto* list = root->AddComponent<StoreTrunkList>();
        list->_titlePanel = Engine::NodeReference(title);
        list->_trunkContainer = Engine::NodeReference(container);
        for (CrateType type : types) {
            StoreTrunkList::SupportedCrateType supported;
            supported._type = type;
            // Without this step the type is still supported but has nothing to build a card from.
            if (withBlueprints)
                supported._blueprint = Testing::LoadedReference<BlueprintRef>(card, "Card");
            list->_supportedCrateTypes.push_back(supported);
        }
        return list;
    }
    // The names are read in list order from the crate each card holds, not from its text, so they
    // show the order even when a card has no name label.
    static std::vector<std::string> NamesOf(const StoreTrunkList& list) {
        std::vector<std::string> names;
        for (IStoreTrunkCardDisplay* shown : list.list())
            names.push_back(shown->GetCrateData()->displayName());
        return names;
    }
    // Neither the child nor its text component is checked for null, so the name must be one the
    // blueprint has.
    static std::string Label(Engine::Node* card, const std::string& child) {
        return card->FindChild(child)->GetComponent<Engine::RichText>()->text();
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService users;
    Testing::FakeScreenManager screens;
    Engine::Node* canvas = nullptr;
    // Shared with the sections through their loaded references; the hint test swaps its root.
    std::shared_ptr<Engine::Blueprint> card;
};

// The mark's rule of a season's store entry, currency by currency: the
// premium balance is rounded half up first, a real-money price is always
// met, and a price that is no amount never is.
TEST(SeasonalStoreCrateEntry, TheStoreMarkFollowsEachCurrencysRule) {
    // The balances are listed as cash, premium, liquor, so {0, 9.5, 0} is a player with 9.5
    // premium coins and nothing else.
    struct Case {
        const char* what;
        UserDataCurrency currency;
        double price;
        SeasonData::Balances balances;
        bool affordable;
    };
    // The odd rows guard the edges. 1e300 does not fit a 32-bit integer yet must still count as
    // enough. 1000 of both other currencies do not make up for 29 liquor against 30. A price of -1
    // must fail although a plain comparison of 0 with -1 would pass, and no currency fails even at
    // a price of 0.
    const Case cases[] = {
        {"premium 9.5 rounds to 10", UserDataCurrency::ZoltCoins, 10, {0, 9.5, 0}, true},
        {"premium 9.49 rounds to 9", UserDataCurrency::ZoltCoins, 10, {0, 9.49, 0}, false},
        {"premium past the 32-bit range", UserDataCurrency::ZoltCoins, 10, {0, 1e300, 0}, true},
        {"premium NaN", UserDataCurrency::ZoltCoins, 10, {0, kNaN, 0}, false},
        {"cash exactly", UserDataCurrency::Cash, 250, {250, 0, 0}, true},
        {"cash short by a cent", UserDataCurrency::Cash, 250, {249.99, 0, 0}, false},
        {"liquor", UserDataCurrency::Liquor, 30, {0, 0, 30}, true},
        {"liquor short", UserDataCurrency::Liquor, 30, {1000, 1000, 29}, false},
        {"real money with nothing", UserDataCurrency::USD, 4.99, {0, 0, 0}, true},
        {"no currency", UserDataCurrency::None, 0, {1, 1, 1}, false},
        {"a NaN price", UserDataCurrency::Cash, kNaN, {1e9, 0, 0}, false},
        {"a negative price", UserDataCurrency::Cash, -1, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        Entry entry;
        entry._purchaseCurrency = c.currency;
        entry._purchasePrice = c.price;
        EXPECT_EQ(entry.CanAfford(c.balances), c.affordable) << c.what;
    }
}

// A section keeps the season's crates of its types, in the fixed order of
// types (the season's order among equals), and shows its title only then.
TEST_F(StoreTrunkListTest, ASectionShowsTheSeasonsCratesOfItsTypesInTheFixedOrder) {
    // The season lists Silver, Gold, Bronze and Gold 2 with two unsupported types between them, so
    // neither its order nor its length matches the expected list.
    SeasonData season;
    season._storeTrunkCrates = {
        Sold(Crate(CrateType::StoreSilver, "Silver"), UserDataCurrency::ZoltCoins, 40),
        Sold(Crate(CrateType::Breakpoint, "Breakpoint"), UserDataCurrency::Cash, 5),
        Sold(Crate(CrateType::StoreGold, "Gold"), UserDataCurrency::ZoltCoins, 120),
        Sold(Crate(CrateType::Timer, "Timer"), UserDataCurrency::Cash, 0),
        Sold(Crate(CrateType::StoreBronze, "Bronze"), UserDataCurrency::Cash, 900),
        Sold(Crate(CrateType::StoreGold, "Gold 2"), UserDataCurrency::Liquor, 10)};
    // The types are given as Bronze, Gold, Silver, which is not the expected order either. The
    // result therefore has to come from the fixed order, where gold stands before silver and
    // silver before bronze.
    StoreTrunkList* list = Section({CrateType::StoreBronze, CrateType::StoreGold, CrateType::StoreSilver});
    list->Setup(&season, nullptr);
    // The two gold crates stay in season order although Silver and Bronze were listed between
    // them, so the sort must be stable.
    EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{"Gold", "Gold 2", "Silver", "Bronze"}));
    Engine::Node* container = list->_trunkContainer.Get();
    // A fatal check, because the loop below indexes four children and four list entries.
    ASSERT_EQ(container->childCount(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(container->GetChild(i), list->list()[i]->cardNode()) << "the cards sit in list order";
    EXPECT_TRUE(list->_titlePanel.Get()->activeSelf());

    // Rebuilt for a season without such crates: no card, no title.
    list->Clear();
    // The frame lets the removal of the card nodes finish before the container is counted.
    driver.Step();
    EXPECT_TRUE(list->list().empty());
    EXPECT_EQ(container->childCount(), 0u);
    SeasonData other;
    other._storeTrunkCrates = {Sold(Crate(CrateType::Timer, "Timer"), UserDataCurrency::Cash, 0)};
    // The title is still shown from the first season, so the check below proves that Setup hides
    // it and does not merely leave it alone.
    list->Setup(&other, nullptr);
    EXPECT_TRUE(list->list().empty());
    EXPECT_FALSE(list->_titlePanel.Get()->activeSelf());

    // A supported type without a blueprint leaves its crates out, and its title shows.
    StoreTrunkList* bare = Section({CrateType::StoreSilver}, false);
    // The season does have a silver crate. The title thus depends on matching crates and not on
    // how many cards could be built.
    bare->Setup(&season, nullptr);
    EXPECT_TRUE(bare->list().empty());
    EXPECT_TRUE(bare->_titlePanel.Get()->activeSelf());
}

// The card the store screen scrolls to, for each request.
TEST_F(StoreTrunkListTest, TheCardOfACrateTypeIsFoundOrTheFirstCardWhenAsked) {
    // Silver comes first in the season but gold sorts first, so index 0 is the gold card and "the
    // first card" means first in the list.
    SeasonData season;
    season._storeTrunkCrates = {
        Sold(Crate(CrateType::StoreSilver, "Silver"), UserDataCurrency::ZoltCoins, 40),
        Sold(Crate(CrateType::StoreGold, "Gold"), UserDataCurrency::ZoltCoins, 120)};
    StoreTrunkList* list = Section({CrateType::StoreGold, CrateType::StoreSilver});
    list->Setup(&season, nullptr);
    ASSERT_EQ(list->list().size(), 2u);
    Engine::Node* gold = list->list()[0]->cardNode();
    Engine::Node* silver = list->list()[1]->cardNode();
    struct Case {
        CrateType type;
        bool anyTrunkIfNotFound;
        Engine::Node* expected;
    };
    // None asks for no type in particular and gives the first card even without the fallback flag.
    // For Timer, which has no card here, the flag decides between null and the first card.
    const Case cases[] = {
        {CrateType::StoreSilver, false, silver}, {CrateType::StoreGold, true, gold},
        {CrateType::None, false, gold},          {CrateType::Timer, false, nullptr},
        {CrateType::Timer, true, gold},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list->GetTrunkObjectForType(c.type, c.anyTrunkIfNotFound), c.expected)
            << int(c.type) << " " << c.anyTrunkIfNotFound;
    // Cards are compared with a crate by the asset they hold, so each card matches its own crate
    // and rejects its neighbour's.
    EXPECT_TRUE(list->list()[0]->CompareCrateData(list->list()[0]->GetCrateData().get()));
    EXPECT_FALSE(list->list()[0]->CompareCrateData(list->list()[1]->GetCrateData().get()));

    // The tutorial's look-up by crate: the active card that shows it.
    const CrateData* silverCrate = list->list()[1]->GetCrateData().get();
    EXPECT_EQ(list->GetTrunkCard(silverCrate), list->list()[1]);
    // The temporary crate lives until the end of this statement, long enough for the look-up that
    // uses its raw pointer.
    EXPECT_EQ(list->GetTrunkCard(Crate(CrateType::StoreSilver, "Other").get()), nullptr)
        << "another asset of the same type is not that crate";
    silver->SetActive(false);
    EXPECT_EQ(list->GetTrunkCard(silverCrate), nullptr) << "a hidden card is not found";
}

// What a card writes: the name, the most liquor and cards, the cash only
// from an equation, the price (a dollar sign and no icon for real money),
// and the mark while the player can pay.
TEST_F(StoreTrunkListTest, ACardShowsWhatTheCrateMayGiveItsPriceAndItsMark) {
    // Two liquor rows of at most 10 each, but one reward: the card must say 10, where adding up
    // the rows would give 20.
    auto withCash = Crate(CrateType::StoreGold, "Gold Trunk", 2);
    withCash->_maximumCashReward = EconomyEquation::Create("maximumCashReward", "1500");
    SeasonData season;
    season._storeTrunkCrates = {
        Sold(withCash, UserDataCurrency::ZoltCoins, 120),
        Sold(Crate(CrateType::StoreSilver, "Silver Trunk", 0), UserDataCurrency::USD, 4.99)};
    StoreTrunkList* list = Section({CrateType::StoreGold, CrateType::StoreSilver});
    // The balance is set before Setup, because Setup already draws the marks. 119.4 rounds to 119,
    // one short of 120.
    users.zoltCoins = 119.4;
    list->Setup(&season, nullptr);
    ASSERT_EQ(list->list().size(), 2u);
    Engine::Node* gold = list->list()[0]->cardNode();
    Engine::Node* silver = list->list()[1]->cardNode();
    EXPECT_EQ(Label(gold, "Name"), "Gold Trunk");
    EXPECT_EQ(Label(gold, "Cash"), "Up to 1500");
    EXPECT_EQ(Label(gold, "Liquor"), "Up to 10!") << "one reward: the largest liquor maximum";
    // The crate has liquor rows and no card rows, and the label then reads 0 and does not stay
    // blank.
    EXPECT_EQ(Label(gold, "Cards"), "0");
    EXPECT_EQ(Label(gold, "Price"), "120");
    EXPECT_TRUE(gold->FindChild("PriceIcon")->activeSelf());
    EXPECT_FALSE(gold->FindChild("Mark")->activeSelf()) << "119.4 rounds to 119";
    // The blueprint fills this label with "kept" beforehand, so an overwrite with an empty text or
    // a zero would be seen.
    EXPECT_EQ(Label(silver, "Cash"), "kept") << "no cash equation: the text stays";
    EXPECT_EQ(Label(silver, "Liquor"), "0");
    EXPECT_EQ(Label(silver, "Price"), "$4.99");
    EXPECT_FALSE(silver->FindChild("PriceIcon")->activeSelf());
    EXPECT_TRUE(silver->FindChild("Mark")->activeSelf()) << "a real-money crate is always marked";

    // 119.5 rounds half up to 120 and meets the price. UpdateNotifications redraws the marks on
    // the existing cards, so the node taken before is still the one to look at.
    users.zoltCoins = 119.5;
    list->UpdateNotifications();
    EXPECT_TRUE(gold->FindChild("Mark")->activeSelf());
}

// A tap opens the trunk confirmation on layer 0 with the crate, its price
// and its currency; the card itself charges nothing.
TEST_F(StoreTrunkListTest, ATapOpensTheTrunkConfirmationWithTheCrateAndItsPrice) {
    auto crate = Crate(CrateType::StoreGold, "Gold Trunk");
    SeasonData season;
    season._storeTrunkCrates = {Sold(crate, UserDataCurrency::Liquor, 30)};
    StoreTrunkList* list = Section({CrateType::StoreGold});
    list->Setup(&season, nullptr);
    ASSERT_EQ(list->list().size(), 1u);
    bool completed = false;
    list->list()[0]->OnCardPressed([&] { completed = true; });
    EXPECT_TRUE(completed) << "the completion runs without waiting for the dialog";
    // A fatal check, because the lines below and the dialog part index the first request.
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "TrunkConfirmDialog");
    EXPECT_EQ(screens.requests[0].layer, 0);
    EXPECT_TRUE(screens.requests[0].showOverlay);

    // The dialog gets the crate at its price.
    Engine::Node* dialogNode = Engine::Node::Create("Dialog");
    dialogNode->SetParent(canvas);
    auto* dialog = dialogNode->AddComponent<Features::Crates::Dialog::TrunkConfirmDialog>();
    // The fake screen manager only records the request, so the test plays its part: it makes the
    // dialog and passes it to the stored callback, which fills in the data.
    screens.requests[0].onReady(dialog);
    EXPECT_EQ(dialog->data().crateData, crate);
    EXPECT_EQ(dialog->data().purchasePrice, 30);
    EXPECT_EQ(dialog->data().purchaseCurrency, UserDataCurrency::Liquor);
    // Checked after the dialog is filled, so neither the tap nor the hand-over has touched the
    // wallet.
    EXPECT_TRUE(users.currencyCalls.empty());
}

// A card with three hint slots under their frame and caption.
constexpr const char* kHintCard = R"({
    "name": "Card", "id": "card",
    "components": [{"$type": "Image"}, {"$type": "TrunkCard", "fields": {
        "_unlockFrame": {"$node": "frame"}, "_chanceText": {"$node": "chance"},
        "_unlockables": [
            {"_headSprite": {"$node": "head0"}, "_cardSprite": {"$node": "back0"}, "_newSprite": {"$node": "new0"}},
            {"_headSprite": {"$node": "head1"}, "_cardSprite": {"$node": "back1"}, "_newSprite": {"$node": "new1"}},
            {"_headSprite": {"$node": "head2"}, "_cardSprite": {"$node": "back2"}, "_newSprite": {"$node": "new2"}}]}}],
    "children": [
        {"name": "Frame", "id": "frame", "children": [
            {"name": "Chance", "id": "chance", "components": [{"$type": "RichText"}]},
            {"name": "Back0", "id": "back0", "components": [{"$type": "Image"}], "children": [
                {"name": "Head0", "id": "head0", "components": [{"$type": "Image"}]},
                {"name": "New0", "id": "new0", "components": [{"$type": "Image"}]}]},
            {"name": "Back1", "id": "back1", "components": [{"$type": "Image"}], "children": [
                {"name": "Head1", "id": "head1", "components": [{"$type": "Image"}]},
                {"name": "New1", "id": "new1", "components": [{"$type": "Image"}]}]},
            {"name": "Back2", "id": "back2", "components": [{"$type": "Image"}], "children": [
                {"name": "Head2", "id": "head2", "components": [{"$type": "Image"}]},
                {"name": "New2", "id": "new2", "components": [{"$type": "Image"}]}]}]}]})";

// A crate row that stands for one character. It counts as an unlock and may be rewarded in any
// content mode, so no row is dropped for those reasons and only ownership, rarity and weight are
// left to differ. The character is held by raw pointer and must outlive the item.
class HintCharacterItem final : public CharacterCrateItemData {
public:
    explicit HintCharacterItem(const CharacterData* data) : data(data) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return true; }
    const CharacterData* characterData() const override { return data; }
    const CharacterData* data;
};

// The same text is the asset name and the display name, so the expected lists can use one string
// for a character.
std::shared_ptr<CharacterData> HintCharacter(const std::string& name, ItemRarity rarity) {
    auto data = std::make_shared<CharacterData>();
    data->name = name;
    data->_displayName = Moorfield::Services::Localization::LocalizableString(name);
    data->_rarity = rarity;
    return data;
}

// The hint slots: the first takes the locked characters first, the later
// ones only owned ones, a name is never shown twice, an empty slot hides its
// pictures, and the frame and caption show only with a hint.
TEST_F(StoreTrunkListTest, TheHintSlotsShowEachCharacterOnceAndMarkTheNewOnes) {
    const auto lockedRare = HintCharacter("Miller", ItemRarity::Rare);
    const auto ownedRare = HintCharacter("Brewer", ItemRarity::Rare);
    const auto otherOwned = HintCharacter("Smith", ItemRarity::Rare);
    const auto lockedEpic = HintCharacter("Innkeeper", ItemRarity::Epic);
    // Only these two are unlocked. Miller and Innkeeper stay locked, which makes them candidates
    // for the first slot and for the "new" mark.
    users.Unlock(*ownedRare);
    users.Unlock(*otherOwned);
    // The weight becomes the text of a constant equation, so 10 is passed as "10.000000". The item
    // keeps only a raw pointer, which the characters declared above keep valid for the whole test.
    const auto row = [](double weight, const std::shared_ptr<CharacterData>& data) {
        return WeightedCrateContents(EconomyEquation::Create("weight", std::to_string(weight)),
                                     std::make_shared<HintCharacterItem>(data.get()));
    };
    // The swap comes before any section of this test is made, so all its cards have the three hint
    // slots.
    card->root = Engine::ParseJson(kHintCard);
    // shown and fresh run in parallel: fresh[i] tells whether the name in shown[i] carries the
    // "new" mark.
    struct Case {
        const char* what;
        std::vector<WeightedCrateContents> rows;
        std::vector<std::string> shown;
        std::vector<bool> fresh;
    };
    // In the first case Miller, locked, takes the first slot and Smith the second; Innkeeper,
    // though locked as well, appears nowhere because the later slots take only owned characters.
    // In the second case nothing is locked, so Brewer, owned, fills the first slot; the second
    // Brewer row is skipped and Smith follows. In both cases the third slot stays empty.
    const Case cases[] = {
        {"a locked one first, then owned ones only",
         {row(10, lockedRare), row(8, ownedRare), row(6, otherOwned), row(1, lockedEpic)},
         {"Miller", "Smith"},
         {true, false}},
        {"a name the slot's own look-up repeats is passed over",
         {row(8, ownedRare), row(6, ownedRare), row(4, otherOwned)},
         {"Brewer", "Smith"},
         {false, false}},
        {"no hint at all", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The crate keeps its one liquor row in every case. In the last case that is all it holds,
        // which shows that liquor gives no hint.
        auto crate = Crate(CrateType::StoreGold, "Gold");
        for (const WeightedCrateContents& r : c.rows)
            crate->_contents.push_back(r);
        SeasonData season;
        season._storeTrunkCrates = {Sold(crate, UserDataCurrency::ZoltCoins, 120)};
        StoreTrunkList* list = Section({CrateType::StoreGold});
        list->Setup(&season, nullptr);
        ASSERT_EQ(list->list().size(), 1u);
        // The list hands out the card interface, and the included names are read from the concrete
        // card, so the cast is needed and checked.
        auto* shown = dynamic_cast<TrunkCard*>(list->list()[0]);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->charactersOrBusinessIncluded(), c.shown);
        Engine::Node* frame = shown->node()->FindChild("Frame");
        // Frame and caption follow the same condition, so the empty case must hide both and not
        // leave a caption without pictures.
        EXPECT_EQ(frame->activeSelf(), !c.shown.empty());
        EXPECT_EQ(frame->FindChild("Chance")->activeSelf(), !c.shown.empty());
        // All three slots of the blueprint are visited, also those past the shown names, since an
        // unused slot must be hidden and not just left unfilled.
        for (size_t i = 0; i < 3; ++i) {
            Engine::Node* back = frame->FindChild("Back" + std::to_string(i));
            const bool filled = i < c.shown.size();
            EXPECT_EQ(back->activeSelf(), filled) << i;
            EXPECT_EQ(back->FindChild("Head" + std::to_string(i))->activeSelf(), filled) << i;
            // The test on filled comes first and keeps fresh[i] from being read past its end: with
            // two names, slot 2 is never looked up.
            EXPECT_EQ(back->FindChild("New" + std::to_string(i))->activeSelf(), filled && c.fresh[i]) << i;
        }
        // Each case builds a section of its own, so the finished one is detached, destroyed and
        // given a frame to go before the next case begins.
        list->node()->SetParent(nullptr);
        Engine::Node::Destroy(list->node());
        driver.Step();
    }
    // The look-ups of the entry: the first hint of a crate whose only rows are owned.
    SeasonData::SeasonalStoreCrateData owned =
        Sold(Crate(CrateType::StoreGold, "Gold", 0), UserDataCurrency::Cash, 1);
    // This is the same crate the entry refers to. It was made with no liquor rows, so the row
    // added next is its only content.
    auto ownedCrate = owned.crateData();
    ownedCrate->_contents.push_back(row(5, otherOwned));
    // The cast brings both sides to the same base type, so the comparison is by address: the hint
    // must be the very record and not one with an equal name.
    EXPECT_EQ(StoreCrateHints::GetHintCharacterOrBusiness(owned, 0, true).get(),
              static_cast<const IProgressData*>(otherOwned.get()));
    // Smith has the rarity asked for but is owned, so the look-up for locked characters finds
    // nothing and returns null.
    EXPECT_EQ(StoreCrateHints::GetLockedCharacterByRarity(owned, ItemRarity::Rare, 0), nullptr);
}

// A crate among reward cards shows its name and chest; a progress item
// (never a crate) leaves it as it was.
TEST_F(StoreTrunkListTest, ACrateCardShowsTheCratesNameAndChest) {
    Engine::Node* node = Engine::Node::Create("CrateCard");
    node->SetParent(canvas);
    Engine::Node* name = Engine::Node::Create("Name");
    name->SetParent(node);
    auto* card = node->AddComponent<CrateCardDisplay>();
    // Only the name text is wired up here, so Setup also has to cope with a card that lacks its
    // other references.
    card->_nameText = Engine::ComponentReference<Engine::RichText>(name->AddComponent<Engine::RichText>());
    auto crate = Crate(CrateType::StoreGold, "Gold Trunk");
    card->Setup(crate);
    EXPECT_EQ(card->crateData(), crate);
    EXPECT_EQ(name->GetComponent<Engine::RichText>()->text(), "Gold Trunk");
    // The typed empty pointer selects the progress-item overload; a bare nullptr would not say
    // which of the two is meant. The crate from the earlier call has to survive it.
    card->Setup(std::shared_ptr<IProgressData>());
    EXPECT_EQ(card->crateData(), crate);
}

// Adds the purchase side to the section fixture. Opened crates and upsells are recorded through
// hooks in place of screens, and the two purchase components are built under the same canvas, so a
// test can run one price through both and compare what was charged and what was given.
class StoreCratePurchaseTest : public StoreTrunkListTest {
protected:
    StoreCratePurchaseTest() {
        // The hooks live in static storage and capture this fixture. The base destructor empties
        // them.
        auto& hooks = StoreCratePurchases::services();
        hooks.openCrate = [this](const std::shared_ptr<CrateData>& crate) { opened.push_back(crate->name); };
        hooks.openUpsell = [this] { ++upsells; };
    }
    // The canvas owns the node, so repeated calls inside a loop need no cleanup of their own.
    TrunkCardDialog* Dialog(const Entry& entry) {
        Engine::Node* node = Engine::Node::Create("TrunkCardDialog");
        node->SetParent(canvas);
        auto* dialog = node->AddComponent<TrunkCardDialog>();
        dialog->Setup(entry, nullptr);
        return dialog;
    }
    // The strip reports a purchase through its callback and not through the openCrate hook. The
    // callback keeps the vector's address, so the vector must still exist when the button is
    // pressed.
    StoreDialogCrate* Strip(const Entry& entry, std::vector<std::string>* bought) {
        Engine::Node* node = Engine::Node::Create("StoreDialogCrate");
        node->SetParent(canvas);
        auto* strip = node->AddComponent<StoreDialogCrate>();
        strip->Setup(entry, [bought](const CrateData& crate) { bought->push_back(crate.name); });
        return strip;
    }
    // Reads the balances kept by currency. The tests keep premium coins in the fake's zoltCoins
    // field and read them there.
    double Held(UserDataCurrency currency) const {
        return users.Balance(currency, UserDataContent::Permanent);
    }

    std::vector<std::string> opened;
    int upsells = 0;
};

// Both crate purchases pay the exact price from the balance of its currency,
// liquor included, and refuse a real-money price; nothing is charged or
// opened past the balance.
TEST_F(StoreCratePurchaseTest, ACrateIsPaidExactlyInItsCurrencyAndARealMoneyCrateOpensNothing) {
    struct Case {
        const char* what;
        UserDataCurrency currency;
        double price;
        double held;
        bool bought;
    };
    // 9.5 against 10 is the telling row: rounded half up, as the store mark does, it would be
    // enough, but the purchase compares the exact balance and refuses. The real-money and NaN rows
    // hold 1000, so they cannot fail for lack of funds.
    const Case cases[] = {
        {"liquor crate", UserDataCurrency::Liquor, 30, 45, true},
        {"liquor crate, exactly", UserDataCurrency::Liquor, 30, 30, true},
        {"premium 9.5 against 10", UserDataCurrency::ZoltCoins, 10, 9.5, false},
        {"premium 10 against 10", UserDataCurrency::ZoltCoins, 10, 10, true},
        {"cash short", UserDataCurrency::Cash, 1000, 999.5, false},
        {"real money", UserDataCurrency::USD, 4.99, 1000, false},
        {"a NaN price", UserDataCurrency::Cash, kNaN, 1000, false},
    };
    for (const Case& c : cases) {
        // Each case runs through both components, since they must agree on the price rule although
        // they report a purchase in different ways.
        for (bool dialog : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (dialog ? " (dialog)" : " (strip)"));
            // The wallet and the counters are shared by all the runs, so each starts from zero and
            // a charge left from the run before cannot be counted again.
            users.currencyCalls.clear();
            users.balances.clear();
            users.zoltCoins = 0;
            opened.clear();
            upsells = 0;
            // Premium coins have their own field. For a real-money price the held amount goes to
            // cash, so a component that wrongly took dollars from cash would find 1000 there and
            // be caught.
            if (c.currency == UserDataCurrency::ZoltCoins)
                users.zoltCoins = c.held;
            else
                users.balances[{c.currency == UserDataCurrency::USD ? UserDataCurrency::Cash : c.currency,
                                UserDataContent::Permanent}] = c.held;
            const Entry entry = Sold(Crate(CrateType::StoreGold, "Gold"), c.currency, c.price);
            // A new capture for each run, so the entries read below come from this press alone.
            Engine::Testing::LogCapture log;
            std::vector<std::string> bought;
            if (dialog)
                Dialog(entry)->OnBuyButtonPressed();
            else
                Strip(entry, &bought)->HandleBuyButtonPressed();
            // The dialog's result arrives through the openCrate hook and the strip's through its
            // callback; from here on both are checked alike.
            const std::vector<std::string>& given = dialog ? opened : bought;
            if (c.bought) {
                // Exactly one wallet call: the price is taken once and in one piece. The check is
                // fatal because the next lines index that call.
                ASSERT_EQ(users.currencyCalls.size(), 1u);
                EXPECT_FALSE(users.currencyCalls[0].add);
                EXPECT_EQ(users.currencyCalls[0].currency, c.currency);
                EXPECT_EQ(users.currencyCalls[0].amount, c.price);
                // The record holds the asset name, "GoldAsset", and not the display name "Gold".
                EXPECT_EQ(given, std::vector<std::string>{"GoldAsset"});
                const double left =
                    c.currency == UserDataCurrency::ZoltCoins ? users.zoltCoins : Held(c.currency);
                // 45 - 30 leaves 15, and the two exact cases leave 0.
                EXPECT_EQ(left, c.held - c.price);
            } else {
                EXPECT_TRUE(users.currencyCalls.empty());
                EXPECT_TRUE(given.empty());
            }
            // A refusal is a price that can never be paid here, in real money or NaN. Being short
            // of the price is another outcome: it logs no error.
            const bool refused = c.currency == UserDataCurrency::USD || std::isnan(c.price);
            bool errorLogged = false;
            for (const auto& entry : log.entries())
                errorLogged = errorLogged || entry.type == Engine::LogType::Error;
            EXPECT_EQ(errorLogged, refused) << "a refusal is logged as an error";
            if (dialog) {
                // The upsell opens only when more currency would help. Cash of 999.5 against 1000
                // opens it once, while a completed purchase, a real-money price and a NaN price
                // leave the count at 0.
                EXPECT_EQ(upsells, !c.bought && !refused ? 1 : 0) << "short of the price: the upsell";
            }
        }
    }
}

}  // namespace

}  // namespace store_trunk_list_test
