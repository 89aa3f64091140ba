#pragma once
// AnimatedText: grows a text to _maxScale, holds, shrinks it back, optionally
// waits and repeats. Counts unscaled time, so it plays at the same speed while
// the game is paused or slowed.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/RichText.h"
#include "engine/Routine.h"

class AnimatedText : public Engine::SerializableComponent {
public:
    float _growDuration = 1;
    float _waitDuration = 1;
    float _shrinkDuration = 1;
    float _delay = 0;
    float _maxScale = 1;
    bool _playOnAwake = false;
    bool _loop = false;

    // Stops a running animation and starts again from the normal size.
    Engine::RoutineHandle Animate();
    // Sets the text; with animate, animates and gives the routine.
    Engine::RoutineHandle UpdateText(const std::string& text, bool animate);

    float normalSize() const { return _normalSize; }
    static void RegisterFields();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine Run();

    float _normalSize = 1;
    Engine::Ref<Engine::RichText> _text;
    Engine::RoutineHandle _animationRoutine;
};
