#pragma once
// Engine::RectTransform: the rectangle of a UI node, in the node's local space
// (x, y the lower-left corner relative to the node's origin, y up). Where the
// rectangle lands in the world follows the node's Transform. Anchors and layout
// come with the UI kit; for now the rectangle is set directly.
//
// Threading: main thread only.

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Transform;

class RectTransform : public Component {
public:
    Rect rect;

    // The node's Transform (added when it had none).
    Transform* transform() const;
    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
};

}  // namespace Engine
