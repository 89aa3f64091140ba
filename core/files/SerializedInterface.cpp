/*
 * Converts an engine-object reference to its stored JSON and back. Writing tries a live scene
 * object first, then an asset, and falls back to null. Reading picks the case by the shape of the
 * JSON: null is assigned at once, while node and asset references are assigned empty and then
 * queued, and the queued callback calls the same assign again with the result. Whatever assign
 * captures must therefore stay alive until that callback has run.
 */
#include "core/files/SerializedInterface.h"

#include <string>

#include "engine/Component.h"
#include "engine/Node.h"

namespace Moorfield::Core::Detail {

namespace {

// The members an asset reference is stored with, as the asset references
// (assets/AssetReferences.h) write them.
bool IsAssetReferenceJson(const Engine::Json& json) {
    if (!json.is_object())
        return false;
    auto path = json.find("_path");
    if (path == json.end() || !path->is_string())
        return false;
    // One foreign member or non-string value rejects the object: {"_path": "a", "size": 1} is no
    // asset reference. Only _path is required.
    for (const auto& [key, value] : json.items())
        if ((key != "_path" && key != "_guid" && key != "bundleToCheck") || !value.is_string())
            return false;
    return true;
}

EngineObjectReference PickSceneObject(Engine::Node* node,
                                      const std::function<bool(Engine::Object&)>& implements) {
    if (node == nullptr)
        return {};
    for (Engine::Component* component : node->components())
        if (implements(*component))
            return Engine::Ref<Engine::Object>(component);
    // The node is returned without asking implements, so the receiver still has to check the type.
    return Engine::Ref<Engine::Object>(node);
}

}  // namespace

Engine::Json WriteEngineObject(const EngineObjectReference& target) {
    if (Engine::Object* scene = target.sceneObject()) {
        Engine::Node* node = dynamic_cast<Engine::Node*>(scene);
        // A component is stored by its node, so which component it was is lost here.
        if (node == nullptr)
            if (auto* component = dynamic_cast<Engine::Component*>(scene))
                node = component->node();
        return Engine::Detail::WriteNodeReference(node);
    }
    if (const auto asset = target.asset()) {
        Engine::Json out = Engine::Json::object();
        out["_guid"] = "";
        out["_path"] = asset->name;
        out["bundleToCheck"] = "";
        return out;
    }
    return nullptr;
}

bool ReadEngineObject(const Engine::Json& json, std::function<bool(Engine::Object&)> implements,
                      std::function<void(EngineObjectReference)> assign) {
    if (json.is_null()) {
        assign({});
        return true;
    }
    if (Engine::Detail::IsNodeReferenceJson(json)) {
        // Clearing first keeps the previous target from surviving when the queued reference finds
        // nothing.
        assign({});
        Engine::Detail::QueueNodeReference(json,
                                           [implements = std::move(implements), assign](Engine::Node* node) {
                                               assign(PickSceneObject(node, implements));
                                           });
        return true;
    }
    if (IsAssetReferenceJson(json)) {
        assign({});
        std::string path = json["_path"].get<std::string>();
        if (path.empty())
            return true;  // an asset reference with no asset assigned
        Engine::Detail::QueueAssetReference(
            std::move(path), json.value("bundleToCheck", std::string()),
            [assign](std::shared_ptr<Engine::Asset> asset) { assign(std::move(asset)); });
        return true;
    }
    return false;
}

}  // namespace Moorfield::Core::Detail
