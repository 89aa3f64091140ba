#pragma once
// The first-start intro: full-screen clips played one after another, each
// until the player presses next, which shows after a per-clip delay. The
// game controller creates it, calls BeginSequence and waits for isFinished.
// An intro without clips is finished as soon as it begins, so the start-up
// never waits for a next button that cannot appear.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/SwitchStack.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"

// One clip of the intro.
class IntroSequenceData {
public:
    enum class TapAction { StopBG = 0, ContinueBG = 1, PlayNewBG = 2 };

    // What the clip shows (its blueprint's content).
    std::string caption;
    float _nextButtonPositionX = 0;
    float _nextButtonPositionY = 0;
    TapAction _tapAction = TapAction::ContinueBG;
    float _bgVolume = 1;
    float _tapVolume = 1;
    bool _isLoopingTapAudio = false;
    // True while the clip's instance is on screen.
    bool live = false;

    void Execute() { live = true; }
    void Unload() { live = false; }
};

class IntroSequence : public Engine::Component {
public:
    IntroSequence();
    ~IntroSequence() override;

    std::vector<float> _showNextButtonTime;
    std::vector<std::shared_ptr<IntroSequenceData>> _sequenceClips;
    std::vector<int> _hideShareButtonOnSequence;

    void BeginSequence();
    bool isFinished() const { return _isFinished; }
    // True requests the button shown (removes the requester from the hiding set).
    void SetNextButtonActive(bool state, const void* requester);
    void OnNextButtonClicked();
    // The platform's back key: a press of next while the button shows.
    void OnBackKey();

    bool nextButtonShown() const { return _nextButtonShown; }
    bool shareButtonShown() const { return _shareButtonShown; }
    int sequenceIndex() const { return _sequenceIndex; }
    const std::shared_ptr<IntroSequenceData>& currentClip() const { return _currentSequenceData; }
    // Raised when a clip starts (with its index) and when the next button shows.
    Engine::OwnedEvent<IntroSequence, int> onClipStarted;
    Engine::OwnedEvent<IntroSequence> onNextButtonShown;
    int continueSoundsPlayed = 0;

private:
    void PlayNextSequence();
    Engine::Routine ShowNextButtonAfter(float seconds);

    std::shared_ptr<IntroSequenceData> _currentSequenceData;
    int _sequenceIndex = 0;
    bool _isFinished = false;
    bool _nextButtonShown = false;
    bool _shareButtonShown = true;
    Moorfield::Core::SwitchStack _nextButtonSwitch{false};
    Engine::RoutineHandle _showRoutine;
    Engine::Subscription _switchSubscription;
};
