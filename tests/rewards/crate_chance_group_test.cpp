/*
 * Checks how drop rates turn into the item names and percentages of a chance list. Two tests feed
 * tables of inputs to the row's static text functions. The last builds a group from a JSON
 * blueprint and reads the finished rows back from the node tree. The fixture registers the types,
 * loads a scene and fills in the word list first, since the tests depend on all three.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "rewards/crates/CrateChanceGroup.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"

namespace crate_chance_group_test {

namespace {

using Type = CrateDropItemBaseType;

// Type and rarity are fixed, so the display name alone tells one instance from another.
class Named final : public IProgressData {
public:
    explicit Named(std::string name) : name(std::move(name)) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return ItemRarity::Rare; }
    std::string GetDisplayName() const override { return name; }
    std::string name;
};

// The chance is not a constructor argument of DropRate, so it is set on the finished object.
DropRate Rate(Type type, ItemRarity rarity, const IProgressData* progress, double chance,
              UserDataCurrency currency = UserDataCurrency::None) {
    DropRate rate(type, rarity, progress, currency);
    rate.chance = chance;
    return rate;
}

class CrateChanceGroupTest : public ::testing::Test {
protected:
    CrateChanceGroupTest() {
        Engine::RegisterDocumentTypes();
        CrateChanceGroup::RegisterType();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // The words come in mixed case, "random" beside "CARD", yet the expected texts capitalise
        // each word. The casing is therefore the row's work and not the data's.
        Engine::Fields::Overwrite(data.texts, Engine::ParseJson(R"({
            "_itemRandom": {"_text": "random"}, "_itemCard": {"_text": "CARD"},
            "_itemUnlock": {"_text": "unlock"}, "_itemCharacter": {"_text": "character"},
            "_itemRepeater": {"_text": "repeater"}, "_itemCostume": {"_text": "costume"},
            "_itemBusiness": {"_text": "business"}, "_rarityRare": {"_text": "RARE"},
            "_event": {"_text": "event"}, "_currencyCash": {"_text": "cash"}})"));
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService user;
};

TEST_F(CrateChanceGroupTest, ItemTextsNameWhatTheRowGives) {
    // The rate below holds a raw pointer to this object, so it has to outlive the cases.
    const Named vera("vera stone");
    struct Case {
        const char* name;
        DropRate rate;
        UserDataContent mode;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"random rare character card", Rate(Type::CharacterCards, ItemRarity::Rare, nullptr, 1),
         UserDataContent::Permanent, "Random Rare Character Card"},
        {"random business card leaves out the rarity",
         Rate(Type::BusinessCards, ItemRarity::Rare, nullptr, 1), UserDataContent::Permanent,
         "Random Business Card"},
        {"in the event the event word replaces the rarity",
         Rate(Type::CharacterCards, ItemRarity::Rare, nullptr, 1), UserDataContent::TimeLimitedEvent,
         "Random Event Character Card"},
        {"a named unlock", Rate(Type::Character, ItemRarity::Rare, &vera, 1), UserDataContent::Permanent,
         "Vera Stone Character Unlock"},
        {"a currency names only the currency",
         Rate(Type::Currency, ItemRarity::None, nullptr, 1, UserDataCurrency::Cash),
         UserDataContent::Permanent, "Cash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GetItemText receives the rate alone, so the content mode must be set on the user data
        // before the call. The same rare character card reads "Rare" in permanent mode and "Event"
        // in the event.
        user.content = c.mode;
        EXPECT_EQ(CrateChanceRow::GetItemText(c.rate), c.text);
    }
}

TEST_F(CrateChanceGroupTest, ChanceTextsKeepOneDecimalBelowOnePercent) {
    // From 1 % up a fraction rounds up, so 12.34 gives 13. Below that one decimal stays, and 0.1
    // is the floor, which also catches NaN and negatives. In binary floating point 7.0 / 100 * 100
    // lands just above 7, where a bare round-up would show 8.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.04, "0.1 %"},          {12.34, "13 %"},         {0.55, "0.5 %"}, {50, "50 %"},
        {7.0 / 100 * 100, "7 %"}, {std::nan(""), "0.1 %"}, {-5, "0.1 %"},
    };
    for (const auto& [chance, text] : cases)
        EXPECT_EQ(CrateChanceRow::GetChanceText(chance), text) << chance;
}

TEST_F(CrateChanceGroupTest, AGroupMakesARowPerElementUnderItsNode) {
    Engine::Node* root = Engine::Node::Create("Group");
    auto* group = root->AddComponent<CrateChanceGroup>();
    Engine::Node* background = Engine::Node::Create("Background", root);
    group->_background.Set(background->AddComponent<Engine::Image>());
    // Switched off first, so the checks can tell an untouched background from one the group
    // enabled: no rates leave it off, two rates turn it on.
    group->_background->SetEnabled(false);
    group->_chanceRowBlueprint = std::make_shared<Engine::Blueprint>();
    // The row is stored inactive, so the later activeSelf check shows that the group activates its
    // copies.
    group->_chanceRowBlueprint->root = Engine::ParseJson(R"({
        "name": "Row", "active": false,
        "components": [{"$type": "CrateChanceRow", "fields": {"_itemText": {"$node": "item"},
                                                                "_chanceText": {"$node": "chance"}}}],
        "children": [{"name": "Item", "id": "item", "components": [{"$type": "RichText"}]},
                     {"name": "Chance", "id": "chance", "components": [{"$type": "RichText"}]}]})");

    group->DisplayChances({}, true);
    EXPECT_FALSE(group->_background->enabled());

    group->DisplayChances({Rate(Type::CharacterCards, ItemRarity::Rare, nullptr, 20),
                           Rate(Type::Currency, ItemRarity::None, nullptr, 0.04, UserDataCurrency::Cash)},
                          true);
    std::vector<std::pair<std::string, std::string>> rows;
    // The background is a child of the same root but has no CrateChanceRow, so it is passed over
    // here.
    for (size_t i = 0; i < root->childCount(); ++i)
        if (const auto* row = root->GetChild(i)->GetComponent<CrateChanceRow>()) {
            EXPECT_TRUE(root->GetChild(i)->activeSelf());
            rows.emplace_back(row->_itemText->text(), row->_chanceText->text());
        }
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"Random Rare Character Card", "20 %"},
                                                                      {"Cash", "0.1 %"}}));
    EXPECT_TRUE(group->_background->enabled());
    Engine::Node::Destroy(root);
    driver.Step();
}

}  // namespace

}  // namespace crate_chance_group_test
