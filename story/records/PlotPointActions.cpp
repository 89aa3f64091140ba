/*
 * Runs a scene's steps as routines and finds the scene objects they act on. The base step calls
 * its two preview methods and ends, while a group yields its sub-steps' routines one at a time in
 * list order. Both hold a shared pointer to themselves meanwhile, so a step must be owned by a
 * shared_ptr. References ask the delegate for their node on each Resolve and keep no pointer to
 * it.
 */
#include "story/records/PlotPointActions.h"

#include "engine/Log.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/records/PlotPointData.h"

void PlotPointAction::Initialize(const std::shared_ptr<PlotPointSequenceData>& owningData) {
    _owningData = EconomyWeakAssetLink<PlotPointSequenceData>(owningData);
}

Engine::Routine PlotPointAction::Perform(IPlotPointDelegate& plotPoint) {
    // The step's asset stays alive while its routine runs.
    const auto self = shared_from_this();
    // Nothing is yielded between these two calls, so both take effect in the same run of the
    // routine.
    PreviewPerform(plotPoint);
    CompletePreviewPerform(plotPoint);
    co_return;
}

void PlotPointGroupAction::Initialize(const std::shared_ptr<PlotPointSequenceData>& owningData) {
    PlotPointAction::Initialize(owningData);
    InitializeSubActions(owningData);
}

Engine::Routine PlotPointGroupAction::Perform(IPlotPointDelegate& plotPoint) {
    const auto self = shared_from_this();
    // Taken once: the list does not change while the group runs.
    const std::vector<std::shared_ptr<PlotPointAction>> steps = subActions();
    // A null entry does not end the group: with three entries and the second null, step 0 runs,
    // sub-step 1 is logged as missing and step 2 still runs.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i]) {
            Engine::Log(Engine::LogType::Error, "Plot point group " + name + ": sub-step " +
                                                    std::to_string(i) + " is missing, skipped");
            continue;
        }
        co_yield steps[i]->Perform(plotPoint);
    }
}

void PlotPointGroupAction::PreviewPerform(IPlotPointDelegate& plotPoint) {
    for (const std::shared_ptr<PlotPointAction>& step : subActions())
        if (step)
            step->PreviewPerform(plotPoint);
    _endAction = nullptr;
}

void PlotPointGroupAction::CompletePreviewPerform(IPlotPointDelegate& plotPoint) {
    if (_endAction)
        _endAction->CompletePreviewPerform(plotPoint);
}

namespace PlotPointActionExtensions {
namespace {
// Walks depth first and puts a group before its own sub-steps: A, G(B, C), D comes out as A, G, B,
// C, D. The top list is depth 0 and depth 64 is still read, so a group whose only sub-step is
// itself is listed 65 times before the walk stops.
void AppendFlat(const std::vector<std::shared_ptr<PlotPointAction>>& actions,
                std::vector<std::shared_ptr<PlotPointAction>>& out, int depth) {
    // Deep enough for any authored scene; a group that holds itself stops here.
    if (depth > 64)
        return;
    for (const std::shared_ptr<PlotPointAction>& action : actions) {
        // Null entries are copied too, so callers must check each element; the cast below simply
        // yields null for them.
        out.push_back(action);
        if (const auto* group = dynamic_cast<const PlotPointGroupAction*>(action.get()))
            AppendFlat(group->subActions(), out, depth + 1);
    }
}
}  // namespace

std::vector<std::shared_ptr<PlotPointAction>> GetFlatActionList(
    const std::vector<std::shared_ptr<PlotPointAction>>& actions) {
    std::vector<std::shared_ptr<PlotPointAction>> out;
    AppendFlat(actions, out, 0);
    return out;
}
}  // namespace PlotPointActionExtensions

std::shared_ptr<PlotPointCharacterReference> PlotPointCharacterReference::Create(std::string character) {
    auto reference = std::make_shared<PlotPointCharacterReference>();
    reference->_character = std::move(character);
    return reference;
}

std::shared_ptr<PlotPointObjectReference> PlotPointCharacterReference::Clone() const {
    return Create(_character);
}

Engine::Node* PlotPointCharacterReference::Resolve(IPlotPointDelegate& plotPoint) const {
    Engine::Node* node = plotPoint.LookupCharacterRoot(_character);
    if (!node)
        Engine::Log(Engine::LogType::Error,
                    "Plot point reference: no character placed for \"" + _character + "\"");
    // Null still reaches the caller after the error is logged, so the result needs a check.
    return node;
}

// Compares the kind of reference and the exact name; neither side is resolved, so no running scene
// is needed.
bool PlotPointCharacterReference::Equals(const PlotPointObjectReference& other) const {
    const auto* character = dynamic_cast<const PlotPointCharacterReference*>(&other);
    return character && character->_character == _character;
}

std::shared_ptr<PlotPointRootReference> PlotPointRootReference::Create() {
    return std::make_shared<PlotPointRootReference>();
}

std::shared_ptr<PlotPointObjectReference> PlotPointRootReference::Clone() const {
    return Create();
}

Engine::Node* PlotPointRootReference::Resolve(IPlotPointDelegate& plotPoint) const {
    Engine::Node* node = plotPoint.LookupTemplateRoot();
    if (!node)
        Engine::Log(Engine::LogType::Error, "Plot point reference: no stage template is set");
    return node;
}

// A root reference holds nothing to compare, so any two are equal.
bool PlotPointRootReference::Equals(const PlotPointObjectReference& other) const {
    return dynamic_cast<const PlotPointRootReference*>(&other) != nullptr;
}
