/*
 * Looks the linked node up on each call and copies its position alone; with no linked node, this
 * one stays where it is.
 */
#include "map/ScrollLink.h"

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Transform.h"

void ScrollLink::RegisterType() {
    Engine::Fields::Register<ScrollLink, Engine::SerializableComponent>("ScrollLink", {});
}

void ScrollLink::ForceUpdate() {
    Engine::Node* linked = _linkedObject.Get();
    if (linked == nullptr || node() == nullptr)
        return;
    Engine::GetTransform(node())->SetPosition(Engine::GetTransform(linked)->position());
}
