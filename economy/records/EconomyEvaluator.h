#pragma once
// One evaluation pass: collect the variables and modifiers a value depends on
// (depth first, each once, so cycles end), reset the variables' working values
// to their base values, apply the active modifiers in ascending rank of their
// priority (modifiers without one last, ties in the order collected), then
// read the target on those working values. No result is cached: every pass
// walks the graph again. The working values stay as computed until the next
// pass.
//
// Threading: main thread only. The pass keeps its lists per call.

#include "economy/records/IEconomyEvaluable.h"

class EconomyEvaluator {
public:
    // `contextVariables` may be null; with `ignoreModifiers` the referenced
    // variables keep their base values.
    static double Evaluate(IEconomyEvaluable& evaluable, const EconomyContextValues* contextVariables,
                           bool ignoreModifiers);
    // The pass without the final read: the working values the target would be
    // read on. Reading it any number of times afterwards (EvaluateWorking)
    // gives what Evaluate gives, for as long as nothing changes those values.
    static void Prepare(IEconomyEvaluable& evaluable, bool ignoreModifiers);
};
