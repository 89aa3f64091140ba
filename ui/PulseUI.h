#pragma once
// PulseUI: pulses an element (grow, hold, shrink) a number of times with
// delays, optionally looping and playing by itself while enabled. Disabling
// it stops the pulse at the normal size. Counts unscaled time.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Documents.h"
#include "engine/Routine.h"

class PulseUI : public Engine::SerializableComponent {
public:
    float _growDuration = 1;
    float _waitDuration = 1;
    float _shrinkDuration = 1;
    float _intermediateDelay = 0;
    float _delay = 0;
    int32_t _pulseCount = 1;
    float _maxScale = 1;
    bool _autoPlay = false;
    bool _loop = false;
    bool _waitOnStart = false;

    Engine::RoutineHandle Play();
    void Stop();
    bool isPlaying() const { return _isPlaying; }
    float normalSize() const { return _normalSize; }

    // Uniform scale from + (to - from) * t, t clamped to 0..1.
    static void Scale(Engine::Node* node, float from, float to, float t);

    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Run();

    float _normalSize = 1;
    Engine::RoutineHandle _animationRoutine;
    bool _isPlaying = false;
};
