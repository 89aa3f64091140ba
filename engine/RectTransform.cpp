#include "engine/RectTransform.h"

#include "engine/Node.h"
#include "engine/Transform.h"

namespace Engine {

Transform* RectTransform::transform() const {
    return GetTransform(node());
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    return {toWorld.MultiplyPoint({rect.xMin(), rect.yMin(), 0}),
            toWorld.MultiplyPoint({rect.xMin(), rect.yMax(), 0}),
            toWorld.MultiplyPoint({rect.xMax(), rect.yMax(), 0}),
            toWorld.MultiplyPoint({rect.xMax(), rect.yMin(), 0})};
}

}  // namespace Engine
