/*
 * Turns costume lists and a paginator's page into plain values that a view can draw. Nothing is
 * kept between calls: unlock state and the worn costume are read anew each time, so a view has to
 * ask again after either changes.
 */
#include "characters/CostumeSelectorPages.h"

#include "core/ui/Paginator.h"
#include "economy/records/CharacterData.h"
#include "engine/Format.h"

namespace CostumeSelectorPages {

std::vector<std::shared_ptr<CostumeData>> ScrollOrder(AbstractCharacterData& character) {
    const std::vector<std::shared_ptr<CostumeData>>& costumes = character.allCostumeData();
    const std::shared_ptr<CostumeData> first = costumes.empty() ? nullptr : costumes.front();
    std::vector<std::shared_ptr<CostumeData>> ordered;
    if (first != nullptr)
        ordered.push_back(first);
    // Two passes keep list order within each group. With default D, then A locked, B unlocked and
    // C locked, the result is D, B, A, C. D leads even while locked, and the test against first
    // keeps it from appearing twice.
    for (const bool unlocked : {true, false})
        for (const std::shared_ptr<CostumeData>& costume : costumes)
            if (costume != nullptr && costume != first && costume->IsUnlocked() == unlocked)
                ordered.push_back(costume);
    return ordered;
}

std::string UnlockedCountText(const std::vector<std::shared_ptr<CostumeData>>& costumes) {
    int32_t unlocked = 0;
    for (const std::shared_ptr<CostumeData>& costume : costumes)
        if (costume != nullptr && costume->IsUnlocked())
            ++unlocked;
    return Engine::Format("{0} / {1}", unlocked, int32_t(costumes.size()));
}

std::vector<CardState> PageCards(const Paginator& paginator, int32_t cardCount, bool allowSingleCostume,
                                 AbstractCharacterData& character) {
    // A negative count is turned into 0, since as a size_t it would become enormous. Each card
    // starts out Hidden, so the early returns below need no further work.
    std::vector<CardState> cards(cardCount > 0 ? size_t(cardCount) : 0);
    if (!allowSingleCostume && paginator.total() <= 1)
        return cards;
    const std::vector<std::shared_ptr<IPageable>> page = paginator.GetCurrent();
    if (page.empty())
        return cards;
    const std::shared_ptr<CostumeData> worn = character.currentCostumeData();
    // Stops at the shorter of the two: with 3 cards and 2 items on the page, the third card stays
    // Hidden.
    for (size_t index = 0; index < cards.size() && index < page.size(); ++index) {
        CardState& card = cards[index];
        card.costume = std::dynamic_pointer_cast<CostumeData>(page[index]);
        // An item that is no costume also lands here, with a null pointer on its card; a locked
        // costume keeps its pointer.
        if (card.costume == nullptr || !card.costume->IsUnlocked()) {
            card.kind = CardState::Kind::Locked;
            continue;
        }
        card.kind = CardState::Kind::Unlocked;
        card.equipped = card.costume == worn;
    }
    return cards;
}

}  // namespace CostumeSelectorPages
