/*
 * Checks how a character's costumes are split into pages of three and which state each card on a
 * page gets. Costumes makes numbered records and gives them to the character, PagesOf loads them
 * into a paginator, and PageCards turns the current page into card states. The fake player decides
 * what is unlocked, through costume sources that are installed for the length of each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CostumeSelectorPages.h"
#include "characters/CostumeSourcesInstall.h"
#include "core/ui/Paginator.h"
#include "economy/records/CharacterData.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"

namespace costume_selector_pages_test {

namespace {

using Kind = CostumeSelectorPages::CardState::Kind;

class CostumeSelectorPagesTest : public ::testing::Test {
protected:
    // The fakes are members, so they exist before this body installs the sources, and the
    // destructor body removes the sources before the fakes go.
    CostumeSelectorPagesTest() {
        RegisterCharacterRecordTypes();
        InstallCostumeSources();
        character = std::make_shared<CharacterData>();
        character->name = "Assets/Characters/Baker.asset";
    }
    ~CostumeSelectorPagesTest() override { UninstallCostumeSources(); }

    // Replaces the character's costumes with count new ones named C1, C2 and so on. The first
    // becomes the default.
    std::vector<std::shared_ptr<CostumeData>> Costumes(int count) {
        std::vector<std::shared_ptr<CostumeData>> costumes;
        for (int i = 1; i <= count; ++i) {
            auto costume = std::make_shared<CostumeData>();
            costume->name = "Assets/Costumes/C" + std::to_string(i) + ".asset";
            costumes.push_back(costume);
        }
        character->SetAllCostumeData(costumes);
        return costumes;
    }
    static Paginator PagesOf(const std::vector<std::shared_ptr<CostumeData>>& costumes, bool partialPages) {
        Paginator paginator(3, partialPages);
        for (const auto& costume : costumes)
            paginator.Add(costume);
        return paginator;
    }

    Testing::FakeDataManager data;
    Testing::FakeUserDataService player;
    std::shared_ptr<CharacterData> character;
};

// Five costumes in pages of three: with partial pages the second page holds C4, C5 and a hidden
// card. Without them it moves back to stay full and shows C3, C4 and C5, repeating C3.
TEST_F(CostumeSelectorPagesTest, TheSecondPageOfFiveDependsOnPartialPages) {
    struct Case {
        bool partialPages;
        std::vector<std::string> expectedShown;
        std::vector<Kind> expectedKinds;
    };
    const Case cases[] = {
        {true, {"C4", "C5", ""}, {Kind::Unlocked, Kind::Unlocked, Kind::Hidden}},
        {false, {"C3", "C4", "C5"}, {Kind::Unlocked, Kind::Unlocked, Kind::Unlocked}},
    };
    for (const Case& c : cases) {
        const auto costumes = Costumes(5);
        for (const auto& costume : costumes)
            player.Unlock(*costume);
        Paginator paginator = PagesOf(costumes, c.partialPages);
        // A new paginator stands on the first page, so this step must succeed before the cards are
        // read.
        ASSERT_TRUE(paginator.TryNextPage());
        std::vector<std::string> shown;
        std::vector<Kind> kinds;
        for (const auto& card : CostumeSelectorPages::PageCards(paginator, 3, true, *character)) {
            // A hidden card has no costume, so its name is recorded as empty instead of following
            // a null pointer.
            shown.push_back(card.costume ? card.costume->assetName() : "");
            kinds.push_back(card.kind);
        }
        EXPECT_EQ(shown, c.expectedShown) << c.partialPages;
        EXPECT_EQ(kinds, c.expectedKinds) << c.partialPages;
    }
}

TEST_F(CostumeSelectorPagesTest, LockedCostumesShowLockedCardsAndTheWornOneIsMarked) {
    const auto costumes = Costumes(3);
    player.Unlock(*costumes[0]);
    player.Unlock(*costumes[2]);
    // C3 is both unlocked and worn, while C1 is unlocked only, so the two marks are checked
    // separately.
    character->EquipCostume(costumes[2]);
    const auto cards = CostumeSelectorPages::PageCards(PagesOf(costumes, true), 3, true, *character);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].kind, Kind::Unlocked);
    EXPECT_FALSE(cards[0].equipped);
    EXPECT_EQ(cards[1].kind, Kind::Locked);
    EXPECT_EQ(cards[2].kind, Kind::Unlocked);
    EXPECT_TRUE(cards[2].equipped);
}

TEST_F(CostumeSelectorPagesTest, ASingleCostumeIsShownOnlyWhenAllowed) {
    const auto costumes = Costumes(1);
    player.Unlock(*costumes[0]);
    // The flag decides about a lone costume only; the second card is hidden either way, as there
    // is nothing to fill it.
    for (const bool allow : {true, false}) {
        const auto cards = CostumeSelectorPages::PageCards(PagesOf(costumes, true), 3, allow, *character);
        EXPECT_EQ(cards[0].kind, allow ? Kind::Unlocked : Kind::Hidden);
        EXPECT_EQ(cards[1].kind, Kind::Hidden);
    }
}

TEST_F(CostumeSelectorPagesTest, TheScrollOrderPutsTheDefaultThenUnlockedThenLockedCostumes) {
    const auto costumes = Costumes(4);
    // C2 and C4 are unlocked, which gives the order C1, C2, C4, C3: the default leads although the
    // player has not unlocked it.
    player.Unlock(*costumes[1]);
    player.Unlock(*costumes[3]);
    const auto ordered = CostumeSelectorPages::ScrollOrder(*character);
    EXPECT_EQ(ordered, (std::vector<std::shared_ptr<CostumeData>>{costumes[0], costumes[1], costumes[3],
                                                                  costumes[2]}));
    // C1 is not counted despite its first place, so the text reads two of four.
    EXPECT_EQ(CostumeSelectorPages::UnlockedCountText(ordered), "2 / 4");
}

}  // namespace

}  // namespace costume_selector_pages_test
