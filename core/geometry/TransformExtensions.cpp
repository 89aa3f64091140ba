#include "core/geometry/TransformExtensions.h"

#include <string>

namespace Moorfield::Core {

namespace {

Engine::Vector3 Column3(const Engine::Matrix4x4& m, int c) {
    return {m.m[0][c], m.m[1][c], m.m[2][c]};
}

// The child at the end of a "/" path of names below the node, or none.
Engine::Node* FindByPath(const Engine::Node* node, std::string_view path) {
    const Engine::Node* current = node;
    size_t from = 0;
    while (current) {
        const size_t slash = path.find('/', from);
        const std::string_view segment =
            path.substr(from, slash == std::string_view::npos ? slash : slash - from);
        current = current->FindChild(std::string(segment));
        if (slash == std::string_view::npos)
            break;
        from = slash + 1;
    }
    return const_cast<Engine::Node*>(current);
}

}  // namespace

Engine::Vector3 TransformExtensions::GetTranslation(const Engine::Matrix4x4& matrix) {
    return Column3(matrix, 3);
}

Engine::Quaternion TransformExtensions::GetRotation(const Engine::Matrix4x4& matrix) {
    return Engine::Quaternion::LookRotation(Column3(matrix, 2), Column3(matrix, 1));
}

Engine::Vector3 TransformExtensions::GetScale(const Engine::Matrix4x4& matrix) {
    return {matrix.GetColumn(0).magnitude(), matrix.GetColumn(1).magnitude(),
            matrix.GetColumn(2).magnitude()};
}

void TransformExtensions::Decompose(const Engine::Matrix4x4& matrix, Engine::Vector3& position,
                                    Engine::Quaternion& rotation, Engine::Vector3& scale) {
    position = GetTranslation(matrix);
    rotation = GetRotation(matrix);
    scale = GetScale(matrix);
}

Engine::Matrix4x4 TransformExtensions::GetMatrix(const Engine::Transform& transform) {
    return Engine::Matrix4x4::TRS(transform.localPosition, transform.localRotation, transform.localScale);
}

void TransformExtensions::SetTransformFromMatrix(Engine::Transform& transform,
                                                 const Engine::Matrix4x4& matrix) {
    transform.localPosition = GetTranslation(matrix);
    transform.localRotation = GetRotation(matrix);
    transform.localScale = GetScale(matrix);
}

Engine::Node* TransformExtensions::RecursiveFind(const Engine::Node* node, std::string_view name) {
    if (!node)
        return nullptr;
    if (Engine::Node* direct = FindByPath(node, name))
        return direct;
    for (size_t i = 0; i < node->childCount(); ++i)
        if (Engine::Node* found = RecursiveFind(node->GetChild(i), name))
            return found;
    return nullptr;
}

}  // namespace Moorfield::Core
