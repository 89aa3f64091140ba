#pragma once
// Utilities::UI::AspectRatioGridLayout: lays a given set of cards out in a grid
// of equal slots of one aspect ratio. The column count, gaps, height allowance
// and offset come from the first column rule that matches the number of cards
// (and the device class); a partial last row is centred on its own.
//
// Each Display makes new slot nodes ("Slot 0", "Slot 1", …) under the grid and
// moves the cards into them, each card filling its slot; a second call on the
// same cards nests them in new slots (the caller destroys the old ones).
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace Utilities::UI {

// A card view that sets its own anchors to fill its slot (the card stacks do).
class IFillAnchorCard {
public:
    virtual ~IFillAnchorCard() = default;
    virtual void SetFillAnchor() = 0;
};

struct ConditionRule {
    enum class ConditionFlag : int32_t {
        Equal = 0,
        LessThan = 1,
        LessThanEqual = 2,
        GreaterThan = 3,
        GreaterThanEqual = 4,
        IPad = 5,
        OpenFoldablePhones = 6,
        TabletsLikeIPad = 7
    };
    ConditionFlag Condition = ConditionFlag::Equal;
    int32_t Count = 0;

    bool Holds(int32_t count) const;
};

struct Vector2Int {
    int32_t x = 0, y = 0;
};

struct ColumnRule {
    std::vector<ConditionRule> Conditions;
    // Below 1: one row holding every card.
    int32_t Columns = 0;
    // The fraction of the largest slot height given up (0.1 gives up 10 %).
    float HeightOffsetPercentage = 0;
    // Gaps, in percent of the grid's width and height.
    Vector2Int SpacePercentage;
    // Offset of the whole grid, in percent of its width and height.
    Vector2Int PositionOffsetPercentage;

    // Every condition holds (a rule without conditions matches any count).
    bool Match(int32_t count) const;
};

class AspectRatioGridLayout : public Engine::UiBehaviour {
public:
    // Slot height divided by slot width.
    float _aspectRatio = 1;
    std::vector<ColumnRule> _columnRules;

    void Display(const std::vector<Engine::Node*>& cards);

    // What the last Display computed.
    ColumnRule _selectedColumnRule;
    int32_t _maxColumns = 0;
    Vector2Int _spacePercentage;
    float _heightOffsetPercentage = 0;
    Engine::Vector2 _positionOffset;
    int32_t _count = 0;
    Engine::Vector2 _space;
    Engine::Vector2 _corner;
    Engine::Vector2 _lastRowCorner;
    int32_t _lastRow = -1;
    float _width = 0;
    float _height = 0;

private:
    Engine::Vector2 Corner(int32_t perRow, int32_t rows, Engine::Vector2 size) const;
    Engine::Ref<Engine::RectTransform> _layoutRect;
};

}  // namespace Utilities::UI
