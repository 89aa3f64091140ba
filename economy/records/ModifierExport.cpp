/*
 * Copies a modifier's target, transformation and display type into text columns, each handled on
 * its own, so a missing part does not keep the others from being written.
 */
#include "economy/records/ModifierExport.h"

#include <iterator>

#include "core/Debug.h"
#include "economy/formula/CorvaneEquation.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/EconomyVariable.h"

bool ExportModifierColumns(const EconomyModifier& modifier, const std::string& where,
                           ModifierExportColumns& columns) {
    bool whole = true;
    if (const std::shared_ptr<EconomyVariable>& target = modifier.target())
        columns.modifiedVariable = target->name;
    else {
        Moorfield::Core::Debug::LogError(where + "can't export economy variable");
        whole = false;
    }
    const std::shared_ptr<EconomyEquation>& equation = modifier.transformationEquation();
    // The equation record can be present while the equation inside it is null, so both are checked
    // before the source is read.
    if (equation != nullptr && equation->equation() != nullptr)
        columns.modifierEquation = equation->equation()->currentEquationSource();
    else {
        Moorfield::Core::Debug::LogError(where + "can't export economy equation");
        whole = false;
    }
    static constexpr const char* kDisplayTypes[] = {"Raw", "Percent", "XMultiplier", "Duration",
                                                    "FullPercent"};
    // Converting to an unsigned size turns a negative value into a huge one, so the single bound
    // below catches it too: -1 and 5 both give "Raw".
    const auto type = size_t(modifier.displayType());
    columns.modifierDisplayType = type < std::size(kDisplayTypes) ? kDisplayTypes[type] : "Raw";
    return whole;
}
