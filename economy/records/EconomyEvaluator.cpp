/*
 * Brings the working values a target depends on up to date, then reads the target. Prepare
 * collects the variables and modifiers, resets the variables and applies the active modifiers by
 * rank; Evaluate adds the final read.
 */
#include "economy/records/EconomyEvaluator.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "economy/records/EconomyModifier.h"
#include "economy/records/EconomyModifierPriority.h"
#include "economy/records/EconomyVariable.h"

namespace {

// The lists of a single pass. Variables and modifiers share the seen set, which is keyed by
// address.
struct Pass {
    bool ignoreModifiers = false;
    std::vector<EconomyVariable*> variables;
    std::vector<EconomyModifier*> modifiers;
    std::unordered_set<const void*> seen;

    // Depth first; an item already collected is not entered again, so cycles end.
    void Collect(IEconomyDependency& item) {
        for (IEconomyDependency* dependency : item.dependencies()) {
            if (auto* variable = dynamic_cast<EconomyVariable*>(dependency)) {
                if (seen.insert(variable).second) {
                    variables.push_back(variable);
                    Collect(*variable);
                }
            } else if (auto* modifier = dynamic_cast<EconomyModifier*>(dependency)) {
                // The flag is tested first, so ignored modifiers are not entered and variables
                // reached only through them are not reset.
                if (!ignoreModifiers && seen.insert(modifier).second) {
                    modifiers.push_back(modifier);
                    Collect(*modifier);
                }
            }
        }
    }
};

}  // namespace

double EconomyEvaluator::Evaluate(IEconomyEvaluable& evaluable, const EconomyContextValues* contextVariables,
                                  bool ignoreModifiers) {
    Prepare(evaluable, ignoreModifiers);
    return evaluable.EvaluateWorking(contextVariables, nullptr);
}

void EconomyEvaluator::Prepare(IEconomyEvaluable& evaluable, bool ignoreModifiers) {
    Pass pass;
    pass.ignoreModifiers = ignoreModifiers;
    // Collect gathers what the target depends on, not the target itself, so a variable that is the
    // target is reset here.
    if (auto* target = dynamic_cast<EconomyVariable*>(&evaluable))
        target->ResetWorkingValue();
    pass.Collect(evaluable);
    for (EconomyVariable* variable : pass.variables)
        variable->ResetWorkingValue();

    // Ascending rank; modifiers without a priority after all others; equal
    // ranks keep the order they were collected in.
    std::vector<std::pair<int64_t, EconomyModifier*>> ordered;
    // Ranks 2, none, 1, 2 are applied as 1, 2, 2, none, the two equal ones in the order they were
    // collected.
    ordered.reserve(pass.modifiers.size());
    for (EconomyModifier* modifier : pass.modifiers)
        ordered.emplace_back(
            modifier->priority ? int64_t(modifier->priority->rank()) : std::numeric_limits<int64_t>::max(),
            modifier);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Every variable has been reset by now, so no Apply is undone by a later reset. An inactive
    // modifier is skipped, though its variables were collected and reset too.
    for (const auto& [rank, modifier] : ordered)
        if (modifier->isActive())
            modifier->Apply();
}
