#pragma once
// The steps that build and play a story scene on a stage: set the stage,
// place and clear characters, speak lines, move the camera, play animation
// states and show the boom microphone. They act only through the scene
// (IPlotPointDelegate).
//
// The lines' analytics go out through a hook the boot installs
// (SetDialogueViewedHook); without one nothing is sent.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "core/text/LocalizableString.h"
#include "data/records/DataReferences.h"
#include "data/records/EconomyAssetLink.h"
#include "engine/Routine.h"
#include "engine/ui/Curve.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/records/PlotPointActions.h"
#include "story/records/PlotPointData.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions {

using BlueprintReference = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

class SetTemplate : public PlotPointAction {
public:
    void PreviewPerform(IPlotPointDelegate& plotPoint) override;
    BlueprintReference _template;
};

// Places a character's puppet in a slot: the costume blueprint the step
// names (a costume's display blueprint stands for its puppet), else the
// puppet of the costume the named character wears now (the default one when
// none is worn), so the scene shows the player's choice. Neither: nothing
// changes, not even the character map.
//
// What a costume display is belongs to the characters: the boot installs the
// look-up (SetDisplayPuppetHook). Without it a display blueprint is placed
// as it is, and the character path finds no puppet.
class SetupSlot : public PlotPointAction {
public:
    using CharacterReference = Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData;
    // The puppet of a costume display blueprint, loaded; null when the
    // blueprint carries no costume display, or its display names no puppet
    // that loads.
    using DisplayPuppetHook = std::function<std::shared_ptr<Engine::Blueprint>(const Engine::Blueprint&)>;
    static void SetDisplayPuppetHook(DisplayPuppetHook hook);

    void PreviewPerform(IPlotPointDelegate& plotPoint) override;
    std::shared_ptr<Engine::Blueprint> costumeAsset() { return _costumeAssetReference.asset(); }
    std::shared_ptr<AbstractCharacterData> abstractCharacterDataAsset();
    std::shared_ptr<Engine::Blueprint> GetCostumeRef() { return costumeAsset(); }
    // The blueprint the step places (see above); null: none.
    std::shared_ptr<Engine::Blueprint> ChoosePuppet();

    std::string _slotName;
    std::string _characterName;
    BlueprintReference _costumeAssetReference;
    CharacterReference _abstractCharacterDataAssetReference;
    bool _flip = false;
};

class ClearSlot : public PlotPointAction {
public:
    void PreviewPerform(IPlotPointDelegate& plotPoint) override;
    std::string _slotName;
};

// What one line's view reports: the sequence's asset name, the line's place
// among the sequence's lines, their total and the whole seconds it showed.
struct DialogueViewed {
    std::string plotPointName;
    int32_t plotPointNumber = 0;
    int32_t dialogScreenNumber = -1;
    int32_t totalDialogScreens = 0;
    float durationSeconds = 0;
};

// One line: shown in the speaker's bubble until the player taps.
class Dialogue : public PlotPointAction {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;
    static void SetDialogueViewedHook(std::function<void(const DialogueViewed&)> hook);

    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    void PreviewPerform(IPlotPointDelegate& plotPoint) override;
    void CompletePreviewPerform(IPlotPointDelegate& plotPoint) override;

    std::string _character;
    LocalizableString _text;
    OffscreenBubbleType _offscreenBubbleType = OffscreenBubbleType::Normal;
    bool _flipSpeechBubbleTail = false;
};

class DialogueSet : public PlotPointGroupAction {
public:
    std::vector<std::shared_ptr<PlotPointAction>> subActions() const override;
    // One empty line.
    void InitializeSubActions(const std::shared_ptr<PlotPointSequenceData>& owningData) override;
    std::vector<EconomyAssetLink<Dialogue>> _lines;
};

// The stage and its characters: counted by the runner as a stage set-up.
class SceneSetup : public PlotPointGroupAction {
public:
    bool setsUpStage() const override { return true; }
    // The template step, then each slot; a missing template step is skipped.
    std::vector<std::shared_ptr<PlotPointAction>> subActions() const override;
    void InitializeSubActions(const std::shared_ptr<PlotPointSequenceData>& owningData) override;
    const std::vector<EconomyAssetLink<SetupSlot>>& slotSetup() const { return _slotSetup; }
    EconomyAssetLink<SetTemplate> _setTemplate;
    std::vector<EconomyAssetLink<SetupSlot>> _slotSetup;
};

class ShowBoomMic : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    bool _useRightSide = false;
};

class TransitionShot : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    std::string _shot;
    ShotTransition _transition = ShotTransition::Cut;
    float _transitionTime = 0.5f;
    Engine::AnimationCurve _customCurve;
};

// An animation state to play on a scene object, and how long one loop lasts.
class PlotPointAnimation : public Engine::Record {
public:
    PlotPointAnimation() = default;
    PlotPointAnimation(std::shared_ptr<PlotPointObjectReference> root, std::string animationState);

    void Play(IPlotPointDelegate& plotPoint);
    void Skip(IPlotPointDelegate& plotPoint);
    // Plays the state, then waits the loop length per loop (none for 0 or less).
    Engine::Routine WaitForAnimation(IPlotPointDelegate& plotPoint, int32_t waitLoops);

    EconomyAssetLink<PlotPointObjectReference> _root;
    std::string _animationState;
    float _animationLength = 0;
    bool _isLooping = false;
};

class PlayAnimationState : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    int32_t _waitLoops = 0;
    PlotPointAnimation _animation;
};

// The left animation when set, then the right one.
class Slide : public PlotPointGroupAction {
public:
    std::vector<std::shared_ptr<PlotPointAction>> subActions() const override;
    EconomyAssetLink<PlayAnimationState> _leftAnimationAction;
    EconomyAssetLink<PlayAnimationState> _rightAnimationAction;
};

// The 1-based place of `line` among the lines of the dialogue sets at the top
// level of `data`, in order; -1 when it is not among them.
int32_t GetDialogActionIndex(const PlotPointSequenceData& data, const Dialogue& line);
// The number of lines in the top-level dialogue sets.
int32_t GetTotalDialogActions(const PlotPointSequenceData& data);

// Registers the steps with the field registry. Idempotent.
void RegisterSceneStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions
