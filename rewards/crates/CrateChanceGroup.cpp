/*
 * Builds the rows of one chance group by instantiating the row blueprint under the group's node
 * and handing each row its DropRate. Rows are added to those already there, since nothing here
 * removes earlier ones.
 */
#include "rewards/crates/CrateChanceGroup.h"

#include <string>

#include "core/Debug.h"

void CrateChanceGroup::DisplayChances(const std::vector<DropRate>& dropRates, bool displayBackground) {
    for (const DropRate& dropRate : dropRates) {
        // Tested inside the loop, so an empty list logs nothing even without a blueprint. A
        // failure ends the whole call, and rows made before it stay.
        if (_chanceRowBlueprint == nullptr) {
            Moorfield::Core::Debug::LogError("[CrateChanceGroup] The group has no row blueprint");
            return;
        }
        std::string error;
        Engine::Node* row = Engine::Documents::Instantiate(*_chanceRowBlueprint, node(), &error);
        if (row == nullptr) {
            Moorfield::Core::Debug::LogError("[CrateChanceGroup] The row blueprint does not build: " + error);
            return;
        }
        row->SetActive(true);
        if (CrateChanceRow* chanceRow = row->GetComponent<CrateChanceRow>())
            chanceRow->DisplayChance(dropRate);
        if (_background)
            _background->SetEnabled(displayBackground);
    }
}

void CrateChanceGroup::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using G = CrateChanceGroup;
        // Registering the group also registers the row type, so a caller needs just the one call.
        CrateChanceRow::RegisterType();
        // The row blueprint is handed over by the dialog that makes the group.
        F::Register<G, Engine::SerializableComponent>("CrateChanceGroup",
                                                      {F::Field("_background", &G::_background)});
        return true;
    }();
    (void)once;
}
