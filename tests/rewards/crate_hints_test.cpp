/*
 * Checks which characters CrateService lists as a crate's hints, and in what order. The crate's
 * rows wrap stub items that point at characters held by the test, and the fake player service
 * decides which of them count as unlocked. Unlocking more characters midway changes the answers
 * for the same crate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/records/UnlockCrateItemKinds.h"
#include "data/records/CrateItemKinds.h"
#include "rewards/crates/CrateService.h"
#include "support/FakeUserDataService.h"

namespace crate_hints_test {

namespace {

class CharacterItem final : public CharacterCrateItemData {
public:
    // Keeps a plain pointer, so the shared pointer made by Character has to stay alive in the
    // test.
    explicit CharacterItem(const CharacterData* data) : data(data) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return true; }
    const CharacterData* characterData() const override { return data; }
    const CharacterData* data;
};

std::shared_ptr<CharacterData> Character(const std::string& name, ItemRarity rarity) {
    auto data = std::make_shared<CharacterData>();
    data->name = name;
    data->_rarity = rarity;
    return data;
}

TEST(CrateHints, CharactersComeHeaviestFirstAndByWhetherThePlayerHasThem) {
    Testing::FakeUserDataService user;
    const auto owned = Character("owned", ItemRarity::Rare);
    const auto light = Character("light", ItemRarity::Rare);
    const auto heavy = Character("heavy", ItemRarity::Rare);
    const auto epic = Character("epic", ItemRarity::Epic);
    user.Unlock(*owned);
    CrateData crate;
    const auto row = [](const std::string& weight, const std::shared_ptr<CharacterData>& data) {
        return WeightedCrateContents(weight.empty() ? nullptr : EconomyEquation::Create("weight", weight),
                                     std::make_shared<CharacterItem>(data.get()));
    };
    // The rows are not in order of weight, so a sorted result cannot come from row order by
    // accident.
    crate._contents = {row("0", light), row("5", owned), row("9", heavy), row("3", epic)};

    using List = std::vector<const CharacterData*>;
    EXPECT_EQ(CrateService::GetCharacterUnlocksByRarity(crate, ItemRarity::Rare),
              (List{heavy.get(), light.get()}));
    // With false the list holds just the characters the player has; with true it holds both kinds,
    // sorted by weights 9, 5 and 0.
    EXPECT_EQ(CrateService::GetCharacterCardsByRarity(crate, ItemRarity::Rare, false), (List{owned.get()}));
    EXPECT_EQ(CrateService::GetCharacterCardsByRarity(crate, ItemRarity::Rare, true),
              (List{heavy.get(), owned.get(), light.get()}));
    // The weight-0 row cannot unlock anything; the heavy row is the first that can.
    EXPECT_EQ(CrateService::GetUnlockedCharacterData(crate), heavy.get());
    user.Unlock(*heavy);
    user.Unlock(*epic);
    // The light character is still locked, but its row weighs 0 and so can never be drawn.
    EXPECT_FALSE(CrateService::ContainsUnlockedCharacter(crate));
}

}  // namespace

}  // namespace crate_hints_test
