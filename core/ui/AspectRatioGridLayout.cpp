/*
 * Places cards in equal slots whose size and positions follow from the grid's rectangle and the
 * first matching column rule. Display picks the rule, turns its percentages into units, derives
 * the slot size, has Corner compute the starting positions, then creates and places one slot per
 * list item. The intermediate results are kept in fields, and Corner reads the slot size and gaps
 * from them, so those must be set before it is called.
 */
#include "core/ui/AspectRatioGridLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ui/DeviceUtilities.h"
#include "engine/Format.h"
#include "engine/Transform.h"

namespace Utilities::UI {

bool ConditionRule::Holds(int32_t c) const {
    switch (Condition) {
        case ConditionFlag::Equal:
            return c == Count;
        case ConditionFlag::LessThan:
            return c < Count;
        case ConditionFlag::LessThanEqual:
            return c <= Count;
        case ConditionFlag::GreaterThan:
            return c > Count;
        case ConditionFlag::GreaterThanEqual:
            return c >= Count;
        // The device conditions ignore both the card count and Count.
        case ConditionFlag::IPad:
            return DeviceUtilities::IsIPadDevice();
        case ConditionFlag::OpenFoldablePhones:
            return DeviceUtilities::IsFoldablePhoneOpen();
        case ConditionFlag::TabletsLikeIPad:
            return DeviceUtilities::IsIPad() || DeviceUtilities::IsIPadAspectDevice() ||
                   DeviceUtilities::IsFoldablePhoneOpen();
    }
    // Reached when Condition holds a number outside the enumeration; such a condition does not
    // hold, so its rule cannot match.
    return false;
}

bool ColumnRule::Match(int32_t count) const {
    return std::all_of(Conditions.begin(), Conditions.end(),
                       [&](const ConditionRule& r) { return r.Holds(count); });
}

// Gives the centre of the first slot for k columns and r rows, measured from the middle of the
// rectangle with y upwards. For width 100, three slots of 20 and gaps of 10, the run takes 80, the
// padding is 10 and x is -50 + 10 + 10 = -30; the next slots fall at 0 and 30.
Engine::Vector2 AspectRatioGridLayout::Corner(int32_t k, int32_t r, Engine::Vector2 size) const {
    const float paddingWidth = (size.x - (float(k) * _width + _space.x * float(k - 1))) / 2;
    float paddingHeight = (size.y - (float(r) * _height + _space.y * float(r))) / 2;
    // Halving the top padding moves the grid up on these devices.
    if (DeviceUtilities::IsIPadDevice() || DeviceUtilities::IsIPadAspectDevice())
        paddingHeight /= 2;
    return {-size.x / 2 + paddingWidth + _width / 2, size.y / 2 - paddingHeight - _height / 2};
}

void AspectRatioGridLayout::Display(const std::vector<Engine::Node*>& cards) {
    _layoutRect = Engine::RectTransform::Of(node());
    if (!_layoutRect)
        return;
    const Engine::Vector2 size = _layoutRect->size();
    const float W = size.x, H = size.y;
    _count = int32_t(cards.size());

    // Starting from a default rule means that when nothing matches, Columns is 0 and the cards go
    // in one row without gaps or offset.
    _selectedColumnRule = ColumnRule();
    // The first match wins, so specific rules have to stand before general ones.
    for (const ColumnRule& rule : _columnRules)
        if (rule.Match(_count)) {
            _selectedColumnRule = rule;
            break;
        }
    _maxColumns = _selectedColumnRule.Columns;
    _heightOffsetPercentage = _selectedColumnRule.HeightOffsetPercentage;
    _spacePercentage = _selectedColumnRule.SpacePercentage;
    _positionOffset = {W * float(_selectedColumnRule.PositionOffsetPercentage.x) / 100,
                       H * float(_selectedColumnRule.PositionOffsetPercentage.y) / 100};

    const bool oneRow = _maxColumns < 1;
    const int32_t perRow = oneRow ? _count : _maxColumns;
    _space = {_spacePercentage.x < 1 ? 0 : W * float(_spacePercentage.x) / 100,
              _spacePercentage.y < 1 ? 0 : H * float(_spacePercentage.y) / 100};
    // Division rounded up: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows.
    const int32_t rows = oneRow ? 1 : (_count + _maxColumns - 1) / _maxColumns;

    // Must come before the divisions below, since perRow is 0 for an empty single row.
    if (_count == 0) {
        _width = _height = 0;
        _corner = _lastRowCorner = {};
        _lastRow = -1;
        return;
    }
    const float maxWidth = (W - _space.x * float(perRow) - 1) / float(perRow);
    const float maxHeight = (H - _space.y * float(rows)) / float(rows);
    // Takes the tighter of two limits. With maxHeight 200, a height offset of 0.1 and an aspect
    // ratio of 1.5, height allows 180 / 1.5 = 120; if maxWidth is 100, the slot becomes 100 wide
    // and 150 high.
    _width = std::min(maxHeight * (1 - _heightOffsetPercentage) / _aspectRatio, maxWidth);
    _height = _aspectRatio * _width;

    _corner = Corner(perRow, rows, size);
    // Centres the leftover cards as a run of their own: 7 cards in 3 columns leave 7 - 3 * 2 = 1.
    // Only x of this corner is used for placement.
    _lastRowCorner = oneRow ? Engine::Vector2{} : Corner(_count - perRow * (_count / _maxColumns), 1, size);
    // -1 means there is no partial row; it never equals row, which starts at 0.
    _lastRow = !oneRow && _count % _maxColumns != 0 ? rows - 1 : -1;

    int32_t row = 0;
    for (int32_t i = 0; i < _count; ++i) {
        Engine::Node* card = cards[size_t(i)];
        Engine::Node* slot = Engine::Node::Create(Engine::Format("Slot {0}", i), node());
        // A null card still gets its slot, so the other cards keep their places.
        if (card != nullptr)
            card->SetParent(slot);
        auto* slotRect = slot->AddComponent<Engine::RectTransform>();
        int32_t column = i;
        if (!oneRow) {
            column = i % _maxColumns;
            if (column == 0 && i > 0)
                ++row;
        }
        float x = 0;
        // A single card sits in the middle horizontally, moved only by the offset, whatever the
        // column count.
        if (_count == 1) {
            x = _positionOffset.x;
        } else {
            const float a = (_width + _space.x) * float(column);
            x = row == _lastRow ? _lastRowCorner.x + a : _positionOffset.x + _corner.x + a;
        }
        // One row lies on the vertical middle of the grid. A positive y offset moves slots down.
        const float y =
            oneRow ? -_positionOffset.y : _corner.y - (_height + _space.y) * float(row) - _positionOffset.y;
        slotRect->SetAnchoredPosition({x, y});
        slotRect->SetSizeDelta({_width, _height});
        if (card == nullptr)
            continue;
        if (Engine::RectTransform* cardRect = Engine::RectTransform::Of(card)) {
            cardRect->SetAnchoredPosition({0, 0});
            cardRect->SetAnchors({0, 0}, {1, 1});
            cardRect->SetOffsetMin({0, 0});
            cardRect->SetOffsetMax({0, 0});
        }
        // Runs after the general stretch above, so a card that sets its own anchors has the last
        // word. The interface is not a Component, so the cast has to look across the object's
        // bases at run time.
        for (Engine::Component* c : card->components())
            if (auto* fill = dynamic_cast<IFillAnchorCard*>(c))
                fill->SetFillAnchor();
    }
}

}  // namespace Utilities::UI
