#pragma once
// Items handed to the loot (or an opening's presentation) as drawn: each
// with a draw of its own quantity.

#include <memory>
#include <vector>

#include "data/records/CrateItemDataBase.h"

namespace Testing {

inline DrawnCrateItems Drawn(const std::vector<std::shared_ptr<CrateItemDataBase>>& items) {
    DrawnCrateItems drawn;
    for (const std::shared_ptr<CrateItemDataBase>& item : items)
        drawn.push_back(DrawCrateItem(item));
    return drawn;
}

}  // namespace Testing
