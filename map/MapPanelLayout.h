#pragma once
// Where each business of the season goes on the map: the kind of its panel,
// the side its building faces, and which blueprint its panel and its
// background piece are made from. Pure choices over the season's business
// list, so the panel and background lists only instantiate what they say.
//
// Threading: any (no state).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/MapPanelItem.h"

// The side of the map a business panel's building stands on.
using BusinessOrientation = MapPanelItem::BusinessOrientation;

namespace MapPanelLayout {

constexpr int PANEL_TYPE_NORMAL = 0;
constexpr int PANEL_TYPE_END = 1;
constexpr int PANEL_TYPE_TOP_BUSINESS = 2;

constexpr int PANEL_BG_END_DIRT_LEFT = 0;
constexpr int PANEL_BG_END_DIRT_RIGHT = 1;
constexpr int PANEL_BG_END_CLEAN_LEFT = 2;
constexpr int PANEL_BG_END_CLEAN_RIGHT = 3;
constexpr int PANEL_BG_END_FENCE_LEFT = 4;
constexpr int PANEL_BG_END_FENCE_RIGHT = 5;

// Which of the two blueprint lists of a map part an entry comes from.
enum class BlueprintList { Plain, End };

struct PanelChoice {
    int panelType = PANEL_TYPE_NORMAL;
    BusinessOrientation orientation = BusinessOrientation::Right;
    BlueprintList list = BlueprintList::Plain;
    // The entry of the list; a normal panel takes the number of panels
    // already built, which only the builder knows (-1 here).
    int index = -1;
};

// Business `index` of `count`, `isTop` when its skin makes it a top business.
PanelChoice ChoosePanel(size_t index, size_t count, bool isTop);

struct BackgroundChoice {
    size_t business = 0;
    BlueprintList list = BlueprintList::Plain;
    int index = 0;
};

// One background piece per business, in the order they are built: the last
// business first. `isTop` holds one flag per business in season order.
std::vector<BackgroundChoice> ChooseBackgrounds(const std::vector<bool>& isTop);

}  // namespace MapPanelLayout
