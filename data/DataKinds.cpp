/*
 * Keeps two shared tables, data kinds keyed by slot and content steps keyed by name, which modules
 * fill and the data load reads. The first entry for a key wins. The tables stay in registration
 * order and are sorted by place on reading, and readers get copies, so a later registration does
 * not change a list already handed out.
 */
#include "data/DataKinds.h"

#include <algorithm>
#include <utility>

#include "core/Debug.h"
#include "engine/Wiring.h"

namespace {

// The wiring's (never destroyed): a late reader at exit still finds them.
std::vector<DataKind>& Table() {
    return Engine::Wired<std::vector<DataKind>, struct DataKindTable>("data");
}

std::vector<DataContentStep>& Steps() {
    return Engine::Wired<std::vector<DataContentStep>, struct DataContentStepTable>("data");
}

}  // namespace

namespace DataKinds {

void Register(DataKind kind) {
    std::vector<DataKind>& kinds = Table();
    for (const DataKind& known : kinds)
        if (known.slot == kind.slot) {
            // Type, asset name and place decide whether a repeat is logged; source and onLoaded
            // take no part.
            if (known.typeName != kind.typeName || known.assetName != kind.assetName ||
                known.place != kind.place)
                Moorfield::Core::Debug::LogError("DataKinds: the slot \"" + kind.slot +
                                                 "\" already has a kind; the first one is kept.");
            return;
        }
    kinds.push_back(std::move(kind));
}

void Unregister(const std::string& slot) {
    std::vector<DataKind>& kinds = Table();
    kinds.erase(
        std::remove_if(kinds.begin(), kinds.end(), [&](const DataKind& kind) { return kind.slot == slot; }),
        kinds.end());
}

std::vector<DataKind> All() {
    std::vector<DataKind> kinds = Table();
    // Places 90, 20, 90 come out as 20 and then the two 90s as registered, which a plain sort
    // would not promise.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const DataKind& a, const DataKind& b) { return a.place < b.place; });
    return kinds;
}

}  // namespace DataKinds

namespace DataContentSteps {

void Register(DataContentStep step) {
    std::vector<DataContentStep>& steps = Steps();
    for (const DataContentStep& known : steps)
        if (known.name == step.name)
            return;
    steps.push_back(std::move(step));
}

void Unregister(const std::string& name) {
    std::vector<DataContentStep>& steps = Steps();
    // remove_if only moves the kept steps forward; erase then cuts off the leftover tail.
    steps.erase(std::remove_if(steps.begin(), steps.end(),
                               [&](const DataContentStep& step) { return step.name == name; }),
                steps.end());
}

std::vector<DataContentStep> Of(DataContentStep::Moment moment) {
    std::vector<DataContentStep> found;
    for (const DataContentStep& step : Steps())
        if (step.moment == moment)
            found.push_back(step);
    std::stable_sort(found.begin(), found.end(),
                     [](const DataContentStep& a, const DataContentStep& b) { return a.place < b.place; });
    return found;
}

}  // namespace DataContentSteps
