#pragma once
// The steps of a story scene or tutorial: the base every step derives from,
// the group step that runs its sub-steps one after another, and the object
// references a step resolves against the running scene.
//
// A step's Perform gives a routine; the runner advances it on its own
// component and passes every wait on unchanged. Steps are read-only design
// data: a run changes nothing on them, so one sequence plays again and again.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "data/records/EconomyAssetLink.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"

namespace Engine {
class Node;
}  // namespace Engine

class IPlotPointDelegate;
class PlotPointSequenceData;

class PlotPointAction : public Engine::Asset {
public:
    // Remembers the sequence that owns the step (the authoring path).
    virtual void Initialize(const std::shared_ptr<PlotPointSequenceData>& owningData);
    // The step's routine. By default it previews and completes the preview in
    // its first advance and waits for nothing.
    virtual Engine::Routine Perform(IPlotPointDelegate& plotPoint);
    virtual void OnClose(IPlotPointDelegate& plotPoint) { (void)plotPoint; }
    // Puts the step's visible effect in place at once.
    virtual void PreviewPerform(IPlotPointDelegate& plotPoint) { (void)plotPoint; }
    // Takes down what the preview left that must not outlive the step.
    virtual void CompletePreviewPerform(IPlotPointDelegate& plotPoint) { (void)plotPoint; }
    // True for the step that builds a stage (the runner counts those for its
    // input delay).
    virtual bool setsUpStage() const { return false; }

    std::shared_ptr<PlotPointSequenceData> owningData() const { return _owningData.lock(); }

    // A new step of class T, initialised with its owning sequence.
    template <class T>
    static std::shared_ptr<T> Create(const std::shared_ptr<PlotPointSequenceData>& owningData) {
        auto step = std::make_shared<T>();
        step->Initialize(owningData);
        return step;
    }

    // Weak: the sequence holds its steps.
    EconomyWeakAssetLink<PlotPointSequenceData> _owningData;
};

// A step made of sub-steps, run strictly one after another: each sub-step's
// routine runs to its end, its waits passed on, before the next starts. A
// sub-step the data leaves unresolved is logged and skipped.
class PlotPointGroupAction : public PlotPointAction {
public:
    virtual std::vector<std::shared_ptr<PlotPointAction>> subActions() const = 0;
    // Creates the group's default sub-steps; none here.
    virtual void InitializeSubActions(const std::shared_ptr<PlotPointSequenceData>& owningData) {
        (void)owningData;
    }

    void Initialize(const std::shared_ptr<PlotPointSequenceData>& owningData) override;
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    // Previews every sub-step in order and forgets the end step.
    void PreviewPerform(IPlotPointDelegate& plotPoint) override;
    // Completes the end step's preview when one is set.
    void CompletePreviewPerform(IPlotPointDelegate& plotPoint) override;

    EconomyAssetLink<PlotPointAction> _endAction;
};

// A depth-first listing of steps: each step, then (for a group) its sub-steps.
namespace PlotPointActionExtensions {
std::vector<std::shared_ptr<PlotPointAction>> GetFlatActionList(
    const std::vector<std::shared_ptr<PlotPointAction>>& actions);
}  // namespace PlotPointActionExtensions

// A scene object of the running scene, named in design data.
class PlotPointObjectReference : public Engine::Asset {
public:
    virtual std::shared_ptr<PlotPointObjectReference> Clone() const = 0;
    // The object; null (logged) when the running scene has none.
    virtual Engine::Node* Resolve(IPlotPointDelegate& plotPoint) const = 0;
    virtual bool Equals(const PlotPointObjectReference& other) const = 0;
    virtual std::string ToString() const = 0;
};

// The character placed for a name by the scene's slot set-up.
class PlotPointCharacterReference : public PlotPointObjectReference {
public:
    static std::shared_ptr<PlotPointCharacterReference> Create(std::string character);
    const std::string& character() const { return _character; }

    std::shared_ptr<PlotPointObjectReference> Clone() const override;
    Engine::Node* Resolve(IPlotPointDelegate& plotPoint) const override;
    bool Equals(const PlotPointObjectReference& other) const override;
    std::string ToString() const override { return _character; }

    std::string _character;
};

// The stage template's own object.
class PlotPointRootReference : public PlotPointObjectReference {
public:
    static std::shared_ptr<PlotPointRootReference> Create();

    std::shared_ptr<PlotPointObjectReference> Clone() const override;
    Engine::Node* Resolve(IPlotPointDelegate& plotPoint) const override;
    bool Equals(const PlotPointObjectReference& other) const override;
    std::string ToString() const override { return "Template"; }
};
