#pragma once
// StringPillHorizontalExpander: every frame, widens a pill picture to its
// text's shown width plus a margin; the height stays.
//
// Threading: main thread only.

#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/UiBehaviour.h"

class StringPillHorizontalExpander : public Engine::UiBehaviour {
public:
    Engine::Ref<Engine::RichText> _pillText;
    Engine::Ref<Engine::RectTransform> _pillImageLayoutRect;
    float _pillImageAdditionalWidth = 0;

    void Expand();

protected:
    void Awake() override { SetUpdateEnabled(true); }
    void Update() override { Expand(); }
};
