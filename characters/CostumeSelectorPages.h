#pragma once
// What the costume selectors show, worked out apart from their views: the
// order of the scroll selector's costumes and its count text, and the cards
// of the paged selector's current page.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AbstractCharacterData;
class CostumeData;
class Paginator;

namespace CostumeSelectorPages {

// The scroll selector's order: the default costume first, then the unlocked
// costumes, then the locked ones, each group in list order.
std::vector<std::shared_ptr<CostumeData>> ScrollOrder(AbstractCharacterData& character);

// "{0} / {1}" with the unlocked costumes among `costumes` and their number.
std::string UnlockedCountText(const std::vector<std::shared_ptr<CostumeData>>& costumes);

// One card of the paged selector.
struct CardState {
    enum class Kind { Hidden, Locked, Unlocked };
    Kind kind = Kind::Hidden;
    std::shared_ptr<CostumeData> costume;
    // The character wears it (Unlocked only).
    bool equipped = false;
};

// The `cardCount` cards of the paginator's current page: beyond the page's
// items a card is hidden; a missing or locked costume shows a locked card;
// an unlocked one shows the costume. With a single costume and
// `allowSingleCostume` false, or an empty page, every card is hidden.
std::vector<CardState> PageCards(const Paginator& paginator, int32_t cardCount, bool allowSingleCostume,
                                 AbstractCharacterData& character);

}  // namespace CostumeSelectorPages
