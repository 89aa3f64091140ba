/*
 * Checks that the card, new character and info getters each return their own blueprint when its
 * path is set and the large blueprint when it is empty. A table pairs the stored paths with the
 * expected ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/CostumeDisplay.h"

namespace costume_display_test {

namespace {

using Reference = CostumeDisplay::BlueprintReference;

TEST(CostumeDisplayTest, UnsetBlueprintsFallBackToTheLargeOne) {
    struct Case {
        std::string card, newCharacter, info;
        std::string expectedCard, expectedNewCharacter, expectedInfo;
    };
    const Case cases[] = {
        {"", "", "", "Large", "Large", "Large"},
        {"Card", "", "", "Card", "Large", "Large"},
        {"", "New", "Info", "Large", "New", "Info"},
    };
    for (const Case& c : cases) {
        CostumeDisplay display;
        display._largeBlueprint = Reference("Large");
        // An empty path counts as unset: the row with only New and Info set yields Large for the
        // card and leaves the other two as stored.
        display._cardBlueprint = Reference(c.card);
        display._newCharacterBlueprint = Reference(c.newCharacter);
        display._characterInfoBlueprint = Reference(c.info);
        EXPECT_EQ(display.cardBlueprint().path(), c.expectedCard);
        EXPECT_EQ(display.newCharacterBlueprint().path(), c.expectedNewCharacter);
        EXPECT_EQ(display.characterInfoBlueprint().path(), c.expectedInfo);
        // The stored card blueprint, without the fallback.
        EXPECT_EQ(display.GetCardBlueprintReference().path(), c.card);
    }
}

}  // namespace

}  // namespace costume_display_test
