#pragma once
// ScrollRectDisplayUtility: hides a scroll view's decorations (arrows, fades)
// at the ends it points past: a target hidden at the top, at the bottom
// (within edgeHeight of the end, in normalised units), or while the content
// fits the view without scrolling.
//
// Threading: main thread.

#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/ScrollRect.h"

struct ScrollRectUtilityTarget : Engine::Record {
    Engine::NodeReference _target;
    bool _hideAtTop = false;
    bool _hideAtBottom = false;
    bool _hideWhenNoScrollRequired = false;

    Engine::Node* target() const { return _target.Get(); }
    bool hideAtTop() const { return _hideAtTop; }
    bool hideAtBottom() const { return _hideAtBottom; }
    bool hideWhenNoScrollRequired() const { return _hideWhenNoScrollRequired; }
};

class ScrollRectDisplayUtility : public Engine::SerializableComponent {
public:
    std::vector<ScrollRectUtilityTarget> targets;
    Engine::ComponentReference<Engine::ScrollRect> scrollRect;
    float edgeHeight = 0;

    void UpdateConfigurations(Engine::Vector2 position);

protected:
    void Start() override;

private:
    bool ContentFitsView() const;

    Engine::Subscription _scrolled;
};
