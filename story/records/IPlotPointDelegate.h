#pragma once
// What a step may ask of the running scene: its sequence and stage, the
// characters in their slots, speech bubbles, the wait for a tap and the
// camera moves. The runner implements it; a step holds it only while its
// routine runs.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "engine/Routine.h"
#include "story/records/PlotPointData.h"

namespace Engine {
class AnimationCurve;
class Blueprint;
class Node;
}  // namespace Engine

class PlotPointScenes;
class TutorialTargets;

class IPlotPointDelegate {
public:
    virtual ~IPlotPointDelegate() = default;

    // True lets taps pass through the scene to the live game beneath.
    virtual bool ignoreTaps() const = 0;
    virtual void setIgnoreTaps(bool ignore) = 0;
    virtual bool shareAllowed() const = 0;
    virtual void setShareAllowed(bool allowed) = 0;
    virtual bool handlePlayerTap() const = 0;
    virtual void setHandlePlayerTap(bool handle) = 0;
    // True while the input delay after the first stage set-up runs.
    virtual bool inputIsDelayed() const = 0;
    virtual std::shared_ptr<PlotPointSequenceData> data() const = 0;
    // The stage in place; null before one is set.
    virtual PlotPointTemplate* stageTemplate() const = 0;

    virtual Engine::Node* LookupTemplateRoot() = 0;
    virtual Engine::Node* LookupShot(const std::string& shot) = 0;
    virtual Engine::Node* LookupCharacterRoot(const std::string& characterName) = 0;
    virtual void SetTemplate(const std::shared_ptr<Engine::Blueprint>& templateBlueprint) = 0;
    virtual void ClearSlot(const std::string& slotName) = 0;
    virtual void SetUpSlot(const std::string& slotName, const std::string& characterName,
                           const std::shared_ptr<Engine::Blueprint>& blueprint, bool flip) = 0;
    virtual void ShowCharacterBubble(const std::string& characterName, bool show,
                                     OffscreenBubbleType offscreenBubbleType, bool flipSpeechBubbleTail) = 0;
    virtual void SetDialogueText(const std::string& characterName, const std::string& text,
                                 OffscreenBubbleType offscreenBubbleType, bool flipSpeechBubbleTail) = 0;
    // Ends when the player taps (or presses back) outside the input delay.
    virtual Engine::Routine WaitForInput() = 0;
    virtual Engine::Routine TransitionShot(const std::string& shot, ShotTransition transition, float time,
                                           const Engine::AnimationCurve* customCurve) = 0;
    virtual void SetContinueButtonActive(bool state) = 0;
    // The game around the scene, for the tutorial steps: the live controls
    // and the scenes service a nested sequence plays in; null when the scene
    // runs without them.
    virtual TutorialTargets* tutorialTargets() const { return nullptr; }
    virtual PlotPointScenes* scenes() const { return nullptr; }
};
