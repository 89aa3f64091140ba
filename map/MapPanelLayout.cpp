/*
 * Picks which blueprint each business panel and background piece uses from its position in the
 * season and its top flag. Panels are chosen one at a time, backgrounds as a whole list.
 */
#include "map/MapPanelLayout.h"

namespace MapPanelLayout {

PanelChoice ChoosePanel(size_t index, size_t count, bool isTop) {
    PanelChoice choice;
    // The sides are opposite here: an even index faces Right, while ChooseBackgrounds gives it a
    // LEFT piece.
    choice.orientation = index % 2 == 1 ? BusinessOrientation::Left : BusinessOrientation::Right;
    const bool left = choice.orientation == BusinessOrientation::Left;
    if (isTop) {
        choice.panelType = PANEL_TYPE_TOP_BUSINESS;
        choice.list = BlueprintList::End;
        choice.index = left ? 3 : 2;
    } else if (index + 1 == count) {
        choice.panelType = PANEL_TYPE_END;
        choice.list = BlueprintList::Plain;
        choice.index = left ? 1 : 2;
    }
    return choice;
}

std::vector<BackgroundChoice> ChooseBackgrounds(const std::vector<bool>& isTop) {
    std::vector<BackgroundChoice> pieces;
    if (isTop.empty())
        return pieces;
    const bool lastIsTop = isTop.back();
    bool firstPlainDue = true;
    // The test reads i before the decrement, so three flags visit 2, 1, 0 without wrapping.
    for (size_t i = isTop.size(); i-- > 0;) {
        const bool even = i % 2 == 0;
        BackgroundChoice piece{i, BlueprintList::End, 0};
        if (isTop[i]) {
            piece.index = even ? PANEL_BG_END_FENCE_LEFT : PANEL_BG_END_FENCE_RIGHT;
        } else if (firstPlainDue) {
            // With flags {false, false, true}, index 1 lands here and takes CLEAN_RIGHT; index 0
            // then comes from Plain.
            firstPlainDue = false;
            if (lastIsTop)
                piece.index = even ? PANEL_BG_END_CLEAN_LEFT : PANEL_BG_END_CLEAN_RIGHT;
            else
                piece.index = even ? PANEL_BG_END_DIRT_LEFT : PANEL_BG_END_DIRT_RIGHT;
        } else {
            piece.list = BlueprintList::Plain;
            piece.index = static_cast<int>(i);
        }
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace MapPanelLayout
