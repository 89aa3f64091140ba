#pragma once
// Steps and a scene stand-in for the story tests: a step that notes when it
// starts and ends and waits a few frames between, a step that waits for a
// tap, a step that fails, a group over a list of steps, and a scene that
// answers the object lookups from a table; the UI nodes the tutorial steps
// lift and point at, and the overlay's hooks onto an effects container.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/records/PlotPointActions.h"
#include "story/records/PlotPointData.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"

namespace StoryTesting {

// A UI node (with its layout rectangle), and one that is a button.
inline Engine::Node* UiNode(const std::string& name, Engine::Node* parent) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    node->AddComponent<Engine::RectTransform>();
    return node;
}
inline Engine::Node* ButtonNode(const std::string& name, Engine::Node* parent) {
    Engine::Node* node = UiNode(name, parent);
    node->AddComponent<Engine::Button>();
    return node;
}

// The dim and the finger put their nodes into the container `effects` gives.
inline void UseEffectsContainer(const std::function<Engine::Node*()>& effects) {
    DimScreen::Hooks hooks;
    hooks.effectsContainer = effects;
    DimScreen::SetHooks(std::move(hooks));
    FloatingFinger::Hooks finger;
    finger.effectsContainer = effects;
    FloatingFinger::SetHooks(std::move(finger));
}
inline void ClearOverlayHooks() {
    DimScreen::SetHooks({});
    FloatingFinger::SetHooks({});
}

// What the steps did, in order, each with the frame it happened in.
struct Journal {
    int frame = 0;
    std::vector<std::string> events;
    std::vector<int> frames;
    void Note(const std::string& event) {
        events.push_back(event);
        frames.push_back(frame);
    }
    static Journal& Get() {
        static Journal journal;
        return journal;
    }
};

class NotingStep : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override {
        (void)plotPoint;
        const auto self = shared_from_this();
        Journal::Get().Note(_label + ">");
        for (int i = 0; i < _waitFrames; ++i)
            co_yield nullptr;
        Journal::Get().Note(_label + "<");
    }
    static std::shared_ptr<NotingStep> Make(std::string label, int waitFrames) {
        auto step = std::make_shared<NotingStep>();
        step->_label = std::move(label);
        step->_waitFrames = waitFrames;
        return step;
    }
    std::string _label;
    int _waitFrames = 0;
};

class TapStep : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override {
        const auto self = shared_from_this();
        Journal::Get().Note("tap>");
        co_yield plotPoint.WaitForInput();
        Journal::Get().Note("tap<");
    }
};

// Builds a stage: counted as a stage set-up by the runner.
class StageStep : public PlotPointAction {
public:
    bool setsUpStage() const override { return true; }
    void PreviewPerform(IPlotPointDelegate& plotPoint) override { plotPoint.SetTemplate(nullptr); }
};

class FailingStep : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override {
        (void)plotPoint;
        co_yield nullptr;
        throw std::runtime_error("step failed");
    }
};

class ListGroup : public PlotPointGroupAction {
public:
    std::vector<std::shared_ptr<PlotPointAction>> subActions() const override {
        return {_steps.begin(), _steps.end()};
    }
    static std::shared_ptr<ListGroup> Make(std::vector<std::shared_ptr<PlotPointAction>> steps) {
        auto group = std::make_shared<ListGroup>();
        for (auto& step : steps)
            group->_steps.emplace_back(std::move(step));
        return group;
    }
    std::vector<EconomyAssetLink<PlotPointAction>> _steps;
};

inline void RegisterFixtureTypes() {
    static const bool once = [] {
        RegisterPlotPointRecordTypes();
        using Engine::Fields;
        Fields::Register<NotingStep, PlotPointAction>(
            "StoryTesting.NotingStep", {Fields::Field("_label", &NotingStep::_label),
                                        Fields::Field("_waitFrames", &NotingStep::_waitFrames)});
        Fields::Register<ListGroup, PlotPointAction>("StoryTesting.ListGroup",
                                                     {Fields::Field("_steps", &ListGroup::_steps)});
        return true;
    }();
    (void)once;
}

inline std::shared_ptr<PlotPointSequenceData> Sequence(std::vector<std::shared_ptr<PlotPointAction>> steps) {
    auto data = std::make_shared<PlotPointSequenceData>();
    data->name = "Test.asset";
    for (auto& step : steps)
        data->_actions.emplace_back(std::move(step));
    return data;
}

// A scene whose lookups answer from a table; the rest does nothing.
class TableScene : public IPlotPointDelegate {
public:
    std::map<std::string, Engine::Node*> characters;
    Engine::Node* root = nullptr;
    int taps = 0;
    bool waiting = false;

    bool ignoreTaps() const override { return false; }
    void setIgnoreTaps(bool) override {}
    bool shareAllowed() const override { return false; }
    void setShareAllowed(bool) override {}
    bool handlePlayerTap() const override { return true; }
    void setHandlePlayerTap(bool) override {}
    bool inputIsDelayed() const override { return false; }
    std::shared_ptr<PlotPointSequenceData> data() const override { return nullptr; }
    PlotPointTemplate* stageTemplate() const override { return nullptr; }
    Engine::Node* LookupTemplateRoot() override { return root; }
    Engine::Node* LookupShot(const std::string&) override { return nullptr; }
    Engine::Node* LookupCharacterRoot(const std::string& name) override {
        const auto it = characters.find(name);
        return it == characters.end() ? nullptr : it->second;
    }
    void SetTemplate(const std::shared_ptr<Engine::Blueprint>&) override {}
    void ClearSlot(const std::string&) override {}
    void SetUpSlot(const std::string&, const std::string&, const std::shared_ptr<Engine::Blueprint>&,
                   bool) override {}
    void ShowCharacterBubble(const std::string&, bool, OffscreenBubbleType, bool) override {}
    void SetDialogueText(const std::string&, const std::string&, OffscreenBubbleType, bool) override {}
    Engine::Routine WaitForInput() override {
        waiting = true;
        while (taps == 0)
            co_yield nullptr;
        --taps;
        waiting = false;
    }
    Engine::Routine TransitionShot(const std::string&, ShotTransition, float,
                                   const Engine::AnimationCurve*) override {
        co_return;
    }
    void SetContinueButtonActive(bool) override {}
};

}  // namespace StoryTesting
