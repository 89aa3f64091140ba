#pragma once
// CrateChanceGroup: one group of a crate's per-content breakdown: a row per
// element, made from the row blueprint under the group's node.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "rewards/crates/CrateChanceRow.h"

class CrateChanceGroup : public Engine::SerializableComponent {
public:
    // The row to make; it carries a CrateChanceRow. Set by the dialog that
    // makes the group.
    std::shared_ptr<Engine::Blueprint> _chanceRowBlueprint;
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _background;

    // One row per element in order; the background shows when asked (an empty
    // list leaves it as it was).
    void DisplayChances(const std::vector<DropRate>& dropRates, bool displayBackground);

    static void RegisterType();
};
