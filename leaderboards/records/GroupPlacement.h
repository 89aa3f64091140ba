#pragma once
// The rank range a reward tier covers, both ends included: (top, bottom) with
// ranks counted from 1. The default range (0, 0) covers no rank.
//
// Threading: a value type; any thread.

#include <cstdint>

class GroupPlacement {
public:
    GroupPlacement() = default;
    GroupPlacement(int32_t top, int32_t bottom) : _top(top), _bottom(bottom) {}

    int32_t top() const { return _top; }
    int32_t bottom() const { return _bottom; }

    bool IsSingleRank() const { return _top == _bottom; }
    // Two neighbouring ranks.
    bool IsSingleRankInterval() const { return int64_t(_bottom) - int64_t(_top) == 1; }
    // Whether the rank lies in the range. Inclusive at both ends, for every
    // range: the rank ranges the tiers are paid by are inclusive, so a player
    // at the bottom rank of a two-rank tier is shown in the tier that pays them.
    bool DoesContainsPlacement(int32_t placement) const { return placement >= _top && placement <= _bottom; }

    bool operator==(const GroupPlacement& other) const = default;

private:
    int32_t _top = 0;
    int32_t _bottom = 0;
};
