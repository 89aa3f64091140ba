/*
 * Plays the intro's clips in order and decides when the next button can be pressed. The button is
 * hidden while any requester holds the switch; the sequence itself holds it from the start of each
 * clip and lets go when that clip's delay is over. A press unloads the clip and starts the next,
 * or finishes the intro after the last.
 */
#include "boot/IntroSequence.h"

#include <algorithm>

IntroSequence::IntroSequence() {
    _switchSubscription =
        _nextButtonSwitch.onSwitch.Subscribe([this](Moorfield::Core::SwitchStack&, bool on) {
            const bool shown = !on;
            if (shown == _nextButtonShown)
                return;
            _nextButtonShown = shown;
            if (shown)
                onNextButtonShown.Invoke();
        });
    // Hidden until the first clip's delay has passed.
    _nextButtonSwitch.SwitchOn(this);
    _nextButtonShown = false;
}

IntroSequence::~IntroSequence() = default;

void IntroSequence::BeginSequence() {
    _sequenceIndex = 0;
    if (_sequenceClips.empty()) {
        _isFinished = true;
        return;
    }
    PlayNextSequence();
}

void IntroSequence::PlayNextSequence() {
    if (_sequenceIndex >= int(_sequenceClips.size()))
        return;
    const int index = _sequenceIndex;
    _currentSequenceData = _sequenceClips[size_t(index)];
    if (_currentSequenceData)
        _currentSequenceData->Execute();
    _nextButtonSwitch.SwitchOn(this);
    // A clip without an entry gets no delay: with times {2, 0.5} and three clips, the third waits
    // 0 seconds.
    const float delay = index < int(_showNextButtonTime.size()) ? _showNextButtonTime[size_t(index)] : 0.0f;
    // A delay left from an earlier clip would otherwise release the button early in this one.
    if (_showRoutine)
        StopRoutine(_showRoutine);
    _showRoutine = StartRoutine(ShowNextButtonAfter(delay));
    _shareButtonShown = std::find(_hideShareButtonOnSequence.begin(), _hideShareButtonOnSequence.end(),
                                  index) == _hideShareButtonOnSequence.end();
    // From here the index names the next clip, one ahead of the one on screen; OnNextButtonClicked
    // compares it with the clip count to know that the last clip was shown.
    ++_sequenceIndex;
    onClipStarted.Invoke(index);
}

Engine::Routine IntroSequence::ShowNextButtonAfter(float seconds) {
    if (seconds > 0)
        co_yield Engine::WaitForSeconds{double(seconds)};
    _nextButtonSwitch.SwitchOff(this);
}

void IntroSequence::SetNextButtonActive(bool state, const void* requester) {
    if (state)
        _nextButtonSwitch.SwitchOff(requester);
    else
        _nextButtonSwitch.SwitchOn(requester);
}

void IntroSequence::OnNextButtonClicked() {
    if (!_nextButtonShown || _isFinished)
        return;
    if (_currentSequenceData)
        _currentSequenceData->Unload();
    _currentSequenceData.reset();
    if (_sequenceIndex < int(_sequenceClips.size()))
        PlayNextSequence();
    else
        _isFinished = true;
    ++continueSoundsPlayed;
}

void IntroSequence::OnBackKey() {
    if (_nextButtonShown)
        OnNextButtonClicked();
}
