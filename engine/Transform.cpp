/*
 * Converts between a node's local values and world space by recursing through the parents'
 * transforms. Nothing is cached, so each call sees the current local values and costs a walk up
 * the tree.
 */
#include "engine/Transform.h"

#include "engine/Node.h"

namespace Engine {

// The walk ends at a parent without a Transform, even if nodes above it have one.
const Transform* Transform::parentTransform() const {
    const Node* n = node();
    if (!n || !n->parent())
        return nullptr;
    return n->parent()->GetComponent<Transform>();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Transform* parent = parentTransform();
    return parent ? parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

Vector3 Transform::position() const {
    const Transform* parent = parentTransform();
    return parent ? parent->localToWorldMatrix().MultiplyPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
    const Transform* parent = parentTransform();
    localPosition = parent ? parent->worldToLocalMatrix().MultiplyPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* parent = parentTransform();
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* parent = parentTransform();
    // World rotation is parent times local, so the parent's inverse must be multiplied on the
    // left.
    localRotation = parent ? Quaternion::Inverse(parent->rotation()) * world : world;
}

// May add a component to the node, unlike parentTransform, which only looks.
Transform* GetTransform(Node* node) {
    if (!node)
        return nullptr;
    if (auto* t = node->GetComponent<Transform>())
        return t;
    return node->AddComponent<Transform>();
}

}  // namespace Engine
