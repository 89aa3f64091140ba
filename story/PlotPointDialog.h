#pragma once
// Runs plot points: plays a sequence's top-level steps one after another as
// one routine on this component, implements what the steps ask of the scene,
// and keeps the game-wide bookkeeping of running scenes.
//
// While any sequence runs, activePlotPointCount() is above 0. Saving is
// blocked only while a story scene plays: from a run's first stage set-up to
// its end (activeStoryScenes()). A tutorial over the live game sets up no
// stage and never holds saving back: what the player does in it is saved as
// anywhere else. Story scenes may nest or overlap: the scene that raises the
// count of blocking runs from 0 remembers the save block it found and sets
// it, the one that brings it back to 0 puts the remembered value back, and
// those in between leave it. A run that is stopped (a second Run on the same
// dialog, the dialog destroyed) or whose step fails still does that
// bookkeeping and lowers the canvas, but does not call its onComplete.
//
// A run may start at a later top-level step (RunOptions::firstStep): a
// tutorial left in the middle goes on where it was. Before each top-level
// step that begins while neither the dim nor the finger is up, the run
// tells RunOptions::onResumePoint its index: a place the run can be started
// at again with nothing the steps before it put up missing.
//
// The save block lives with the game controller: the boot installs the
// hooks that read and write it (SetSaveBlockHooks); without them runs keep
// the count only.
//
// The dialog ("PlotPointDialog" in the dialog list) holds the stage: a
// template blueprint set by a scene is placed under the template holder,
// its slots take the characters, lines show in their bubbles, and the full-
// screen tap area ends each wait for a tap. The tap area catches taps only
// while a stage is up and the scene does not let them through (ignoreTaps):
// an overlay sequence without a stage never stands between the player and
// the live game. The back key acts as a tap and is then refused for
// 0.25 s. A dialog made bare (a node with this component alone, as tests
// and content without the blueprint do) runs the same without a stage
// holder: the stage then goes under the dialog's own node.
//
// The share button (the blueprint's ShareButtonSlot makes it, or
// `_shareButton` names one) shows only while nobody asks to hide it: the
// dialog itself while the scene does not allow sharing, the canvas group
// while taps fall through to the game (ignoreTaps), and the button's own
// share while its screenshot is taken and the share dialog is up. While
// sharing the back key is ignored. A closing dialog hides the button and
// lets go of every notification it took.
//
// Each line plays a voice bloop: one of the audio configuration's six voice
// clips (voice2 to voice7), drawn at random, as a one-shot through the audio
// controller. A clip the configuration does not name, or that does not load,
// plays nothing (one that does not load is logged when the run starts).
// The boot installs where they come from (SetVoiceHooks).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SwitchStack.h"
#include "engine/Documents.h"
#include "engine/Routine.h"
#include "story/records/IPlotPointDelegate.h"
#include "story/records/PlotPointData.h"
#include "ui/ports/DialogBase.h"

class AudioConfigurationData;

namespace Engine {
class AudioClip;
class Button;
class CanvasGroup;
class Canvas;
class RichText;
}  // namespace Engine

class ShareButton;
class ShareButtonSlot;

// Where a run starts and whom it tells where it could start again.
struct PlotPointRunOptions {
    // The top-level step the run starts at; the steps before it are not
    // played. One past the last (or more) plays none.
    size_t firstStep = 0;
    // Told the index of each top-level step that is about to begin while
    // neither the tutorial's dim nor its finger is up.
    std::function<void(size_t step)> onResumePoint;
};

class PlotPointDialog : public DialogBase, public IPlotPointDelegate {
public:
    static constexpr const char* DIALOG_NAME = "PlotPointDialog";
    static constexpr float kBackKeyRefusalSeconds = 0.25f;
    static constexpr int32_t kRaisedSortingOrder = 15;
    static constexpr int32_t kLoweredSortingOrder = 5;

    struct SaveBlockHooks {
        std::function<bool()> read;
        std::function<void(bool)> write;
    };
    static void SetSaveBlockHooks(SaveBlockHooks hooks);
    // Where the voice bloops come from and how they play (the boot installs
    // them: the audio configuration, the audio controller's one-shot). With
    // no configuration, or none to play through, lines play no bloop.
    struct VoiceHooks {
        std::function<AudioConfigurationData*()> configuration;
        std::function<void(const std::shared_ptr<Engine::AudioClip>& clip, float volume)> playOneShot;
    };
    static void SetVoiceHooks(VoiceHooks hooks);

    // Sequences running now, on every dialog.
    static int32_t activePlotPointCount();
    // Of them, the story scenes: runs that have set up a stage. They hold
    // saving back and catch the taps on their stage.
    static int32_t activeStoryScenes();
    // Stage set-ups started by the open dialogs.
    static int32_t totalActiveSceneSetups();
    // The sequence asked for last through the entry points.
    static std::shared_ptr<PlotPointSequenceData> lastPlotPointSequence();
    static void SetLastPlotPointSequence(std::shared_ptr<PlotPointSequenceData> sequence);
    // The game reset: forgets the last sequence and zeroes the counts; a save
    // block the running scenes set is lifted, and those runs no longer count.
    static void ResetStatics();
    // The tutorial overlay and the pointing finger while they exist (the
    // game reset forgets them).
    static Engine::Node* dimScreen();
    static void SetDimScreen(Engine::Node* node);
    static Engine::Node* floatingFinger();
    static void SetFloatingFinger(Engine::Node* node);

    // The seconds taps are refused after the first stage set-up.
    void SetSceneSetupInputDelay(double seconds) { _sceneSetupInputDelay = seconds; }
    // What the tutorial steps of this dialog's scenes use of the game.
    void SetGame(PlotPointScenes* scenes, TutorialTargets* targets) {
        _scenes = scenes;
        _targets = targets;
    }

    using RunOptions = PlotPointRunOptions;
    // Plays `data` from its first step (or options.firstStep), which runs
    // before Run returns; a run still going on this dialog is stopped first.
    // onComplete runs after the last step, never for a stopped run. A null
    // sequence runs as an empty one.
    void Run(std::shared_ptr<PlotPointSequenceData> data, std::function<void()> onComplete,
             RunOptions options = {});
    bool isRunning() const { return _runningRoutine && !_runningRoutine.IsDone(); }

    // The dialog canvas's sorting order: raised while a sequence runs.
    int32_t sortingOrder() const { return *_sortingOrder; }
    void ShiftCanvasLayer(bool shiftUp);

    // The tap area and the back key: end the current wait for input unless
    // the input delay runs (the back key is ignored while sharing).
    void HandlePlayerTap();
    void HandleBackButtonPressed() override;
    bool waitingForInput() const { return _waitingForInput; }
    // Whether the share button's screenshot or share dialog is under way
    // (the share button's notifications set it; a scene without the button
    // may set it itself).
    bool isSharing() const { return _isSharing; }
    void SetSharing(bool sharing) { _isSharing = sharing; }

    // The share button: taken from the blueprint's slot at the first reset;
    // null when the dialog has none.
    ShareButton* shareButton() const;
    bool shareButtonShown() const;
    // state false adds `requester`'s request to hide the share button, true
    // takes it away; the button shows exactly while no request remains.
    // Nothing without a share button.
    void SetShareButtonActive(bool state, const void* requester);

    // The run's voice bloops, in the configuration's order (null: none to play).
    const std::vector<std::shared_ptr<Engine::AudioClip>>& voiceBloops() const { return _voiceBloops; }

    // The stage set-ups this dialog started.
    int32_t sceneSetupCount() const { return _sceneSetupCount; }
    // The slot a character was placed in; logged and empty when none.
    std::string GetSlotName(const std::string& characterName) const;

    // Shows the result text and waits for a tap, then calls onComplete.
    void ShowPlotPointResult(const std::string& description, std::function<void()> onComplete);
    // Whether the dialog has a result display and a tap area to end it (a
    // bare runner has neither).
    bool canShowResult() const;
    // Whether the tap area catches taps now (a stage is up and taps do not
    // fall through, or a result shows); it takes them as a tap on the scene
    // only while a wait for input runs outside the input delay, and shows so
    // (its button is interactable only then).
    bool tapAreaCatchesTaps() const;
    bool tapAreaTakesTaps() const;

    // IPlotPointDelegate
    bool ignoreTaps() const override { return _ignoreTaps; }
    void setIgnoreTaps(bool ignore) override;
    bool shareAllowed() const override { return _shareAllowed; }
    void setShareAllowed(bool allowed) override;
    bool handlePlayerTap() const override { return _handlePlayerTap; }
    void setHandlePlayerTap(bool handle) override {
        _handlePlayerTap = handle;
        ApplyTapArea();
    }
    bool inputIsDelayed() const override { return _inputIsDelayed; }
    std::shared_ptr<PlotPointSequenceData> data() const override { return _data; }
    PlotPointTemplate* stageTemplate() const override { return _templateInstance.Get(); }
    Engine::Node* LookupTemplateRoot() override;
    Engine::Node* LookupShot(const std::string& shot) override;
    Engine::Node* LookupCharacterRoot(const std::string& characterName) override;
    void SetTemplate(const std::shared_ptr<Engine::Blueprint>& templateBlueprint) override;
    void ClearSlot(const std::string& slotName) override;
    void SetUpSlot(const std::string& slotName, const std::string& characterName,
                   const std::shared_ptr<Engine::Blueprint>& blueprint, bool flip) override;
    void ShowCharacterBubble(const std::string& characterName, bool show,
                             OffscreenBubbleType offscreenBubbleType, bool flipSpeechBubbleTail) override;
    void SetDialogueText(const std::string& characterName, const std::string& text,
                         OffscreenBubbleType offscreenBubbleType, bool flipSpeechBubbleTail) override;
    Engine::Routine WaitForInput() override;
    Engine::Routine TransitionShot(const std::string& shot, ShotTransition transition, float time,
                                   const Engine::AnimationCurve* customCurve) override;
    void SetContinueButtonActive(bool state) override;
    TutorialTargets* tutorialTargets() const override { return _targets; }
    PlotPointScenes* scenes() const override { return _scenes; }

    static void RegisterType();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Canvas> _dialogCanvas;
    Engine::NodeReference _resultDisplay;
    Engine::ComponentReference<Engine::RichText> _resultText;
    Engine::ComponentReference<Engine::CanvasGroup> _dialogGroup;
    Engine::ComponentReference<Engine::Button> _tapArea;
    Engine::NodeReference _templateHolder;
    Engine::NodeReference _continueButton;
    Engine::ComponentReference<ShareButton> _shareButton;
    // Where the blueprint embeds the share button; its button becomes
    // `_shareButton` when that is unset.
    Engine::ComponentReference<ShareButtonSlot> _shareButtonSlot;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    class RunScope;
    Engine::Routine SequenceRoutine(std::shared_ptr<PlotPointSequenceData> data,
                                    std::function<void()> onComplete, RunOptions options);
    Engine::Routine InputDelayRoutine(double seconds);
    void ResetDialog();
    void DestroyStage();
    void ApplyTapArea();
    void ReleaseSceneSetups();
    Engine::Routine ResultRoutine(std::function<void()> onComplete);
    void BuildVoiceBloops();
    void PlayVoiceBloop();
    void SetUpShareButton();
    void ReleaseShareButton();
    void ShowShareButtonPerSwitch();

    std::shared_ptr<PlotPointSequenceData> _data;
    std::vector<std::shared_ptr<Engine::AudioClip>> _voiceBloops;
    Engine::RoutineHandle _runningRoutine;
    // The bookkeeping of the run on this dialog; its routine owns it.
    std::weak_ptr<RunScope> _activeScope;
    // Shared with the run's bookkeeping, which may outlive the dialog.
    std::shared_ptr<int32_t> _sortingOrder = std::make_shared<int32_t>(kLoweredSortingOrder);
    Engine::Ref<PlotPointTemplate> _templateInstance;
    Engine::Subscription _tapSubscription;
    // Requests to hide the share button; made at the first reset that finds one.
    std::unique_ptr<Moorfield::Core::SwitchStack> _shareButtonSwitch;
    Engine::Subscription _shareSwitchSubscription, _beforeScreenshot, _afterScreenshot;
    std::map<std::string, std::string> _slotsCharacterAliases;
    int32_t _sceneSetupCount = 0;
    double _sceneSetupInputDelay = 0;
    PlotPointScenes* _scenes = nullptr;
    TutorialTargets* _targets = nullptr;
    bool _waitingForInput = false;
    bool _inputIsDelayed = false;
    bool _showingResult = false;
    bool _isSharing = false;
    bool _shareAllowed = false;
    bool _ignoreTaps = false;
    bool _handlePlayerTap = true;
};
