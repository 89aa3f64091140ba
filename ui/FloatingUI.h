#pragma once
// FloatingUI: moves an element from where it was placed to an absolute
// anchored position while fading its group from its starting alpha to
// another, optionally looping. Stopping it (or disabling it) puts the element
// back at its start at once. Counts unscaled time.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"

class FloatingUI : public Engine::SerializableComponent {
public:
    float _duration = 1;
    Engine::Vector2 _destination{0, 0};
    float _alphaDestination = 0;
    Engine::ComponentReference<Engine::RichText> _text;
    bool _autoPlay = false;
    bool _loop = false;

    Engine::RoutineHandle Play();
    Engine::RoutineHandle Play(const std::string& text);
    void Stop();
    // Takes the parts once (recording the start), then puts the element at its start.
    void Init();

    Engine::Vector2 startPosition() const { return _startPosition; }
    float alphaStart() const { return _alphaStart; }

    static void RegisterFields();

protected:
    void Awake() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Run();
    void Place(Engine::Vector2 position, float alpha);

    Engine::Ref<Engine::RectTransform> _layoutRect;
    Engine::Vector2 _startPosition{};
    float _alphaStart = 1;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::RoutineHandle _animationRoutine;
};
