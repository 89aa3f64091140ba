#pragma once
// Scenes and blueprints as data: JSON documents of a node tree.
//
//   {"name": "Row", "active": true, "id": "row",
//    "components": [{"$type": "FieldRow", "fields": {"_label": {"$node": "label"}}}],
//    "children": [{"name": "Label", "id": "label", "components": [...]}]}
//
// A node has a name, an optional active flag (true when left out), an optional
// id (unique in its document; what references name), its components and its
// children. A component names its registered type (Engine::Fields) and gives
// its serialised fields; a field may reference a node or component of the
// same document ({"$node": id}, see NodeReference and ComponentReference) or
// hold an asset reference (a nested record of the game's reference types).
//
// Documents come from outside (bundles, resources), so a document is checked
// whole before anything is built: only whitelisted, registered component types,
// a bounded depth and size, known members of the right kinds, unique ids. A
// refused document builds nothing and says why. The tree is built inactive,
// fields and references are filled, and only then is it activated, so every
// component's Awake sees its fields and references set.
//
// A blueprint asset holds one tree ("root"); a scene document asset holds the
// roots of a scene ("roots") and registers with the scene manager by name.
//
// Threading: main thread only (it creates nodes).

#include <memory>
#include <string>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Node.h"

namespace Engine {

// A component a document can build and write: registered with Fields under its
// type name, with this class (or a registered subclass) as its base.
class SerializableComponent : public Component, public Record {};

// A reference to a node of the same document, read from {"$node": id} (null
// for none). It reads as null when the id named no node, when read outside a document, and
// once the node is destroyed.
class NodeReference {
public:
    NodeReference() = default;
    NodeReference(Node* node) : node_(node) {}
    Node* Get() const { return node_.Get(); }
    Node* operator->() const { return node_.operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Set(Node* node) { node_ = node; }

private:
    Ref<Node> node_;
};

// A reference to a component of a node of the same document, written as the
// node's reference: the first component of type T on that node.
template <class T>
class ComponentReference {
public:
    ComponentReference() = default;
    ComponentReference(T* component) : component_(component) {}
    T* Get() const { return component_.Get(); }
    T* operator->() const { return component_.operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Set(T* component) { component_ = component; }

private:
    Ref<T> component_;
};

// A blueprint: one node tree, instantiated under a parent.
class Blueprint : public Asset {
public:
    Json root = Json::object();
};

// The root nodes of a scene.
class SceneDocument : public Asset {
public:
    Json roots = Json::array();
};

// Registers SerializableComponent, Blueprint and SceneDocument. Idempotent.
void RegisterDocumentTypes();

class Documents {
public:
    // Limits for documents from outside.
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxNodes = 20000;
    static constexpr size_t kMaxComponentsPerNode = 64;

    // Every registered SerializableComponent type.
    static const TypeWhitelist& DefaultWhitelist();

    // Empty when the tree (one node object) may be built; else the reason.
    static std::string Validate(const Json& node, const TypeWhitelist& whitelist = DefaultWhitelist());

    // Builds the tree under `parent` (null: a root of the running scene) and
    // returns its root; null when the document is refused (the reason logged
    // and in *error), and then nothing is built.
    static Node* Instantiate(const Json& node, Node* parent, std::string* error = nullptr,
                             const TypeWhitelist& whitelist = DefaultWhitelist());
    static Node* Instantiate(const Blueprint& blueprint, Node* parent, std::string* error = nullptr,
                             const TypeWhitelist& whitelist = DefaultWhitelist());
    // Builds every root of a scene document; false (nothing built) when refused.
    static bool BuildScene(const SceneDocument& scene, std::string* error = nullptr,
                           const TypeWhitelist& whitelist = DefaultWhitelist());

    // The document of a live subtree: names, active flags, the serialisable
    // components with their fields, the children. Every node gets an id;
    // references to nodes outside the subtree are written as null.
    static Json ToDocument(const Node& root);
    // A copy of a live subtree under `parent`, made through its document.
    // References between nodes of the subtree point into the copy; references
    // to nodes outside it still point at those nodes.
    static Node* Clone(const Node& original, Node* parent);
    // Copies as the engine names them: the root takes the original's name
    // followed by "(Clone)" (the blueprint's root name, or the live node's).
    static Node* InstantiateClone(const Blueprint& blueprint, Node* parent, std::string* error = nullptr,
                                  const TypeWhitelist& whitelist = DefaultWhitelist());
    static Node* InstantiateClone(const Node& original, Node* parent);
    static std::string CloneName(const std::string& name) { return name + "(Clone)"; }

    // Registers a scene by name whose load builds the document's roots; the
    // document is checked now, and refused (false, nothing registered) when bad.
    static bool RegisterScene(const std::string& name, std::shared_ptr<const SceneDocument> scene,
                              std::string* error = nullptr,
                              const TypeWhitelist& whitelist = DefaultWhitelist());
    // Registers a scene by name that is read, when loaded, from the resource at
    // `resourcePath` (a SceneDocument asset); a missing or refused document is logged.
    static void RegisterSceneResource(const std::string& name, std::string resourcePath,
                                      TypeWhitelist whitelist = DefaultWhitelist());
};

// --- implementation -----------------------------------------------------------

namespace Detail {

// Called once from RegisterBuiltInAssetTypes.
void RegisterDocumentTypesOnce();

// While a document is built: queues the filling of a reference field once
// every node exists. Does nothing outside a document build.
void QueueNodeReference(const Json& value, std::function<void(Node*)> assign);
// While a document is written: the reference to write for a node (null when it
// is outside the document, or outside a write).
Json WriteNodeReference(const Node* node);
bool IsNodeReferenceJson(const Json& value);

// The longest sprite path a document may name.
inline constexpr size_t kMaxDocumentSpritePath = 512;
// While a document is built: the sprite an image's field names. A blueprint
// from a bundle names a Sprite asset of its own bundle by path; a copy of a
// live subtree names the sprite its original showed. "" names none. A path
// the bundle does not hold as a sprite, one longer than the limit, or one in
// a document that comes from no bundle gives null and logs an error that
// names the document, the node and the path.
std::shared_ptr<const Sprite> ReadDocumentSprite(const std::string& value);
// While a document is written: how it names a sprite ("" for none; the
// sprite's path in its bundle, or, in a copy, the live sprite itself).
std::string WriteDocumentSprite(const std::shared_ptr<const Sprite>& sprite);
// A component's field that holds a sprite named as above (Image's "sprite").
template <class T>
FieldDescription DocumentSpriteField(std::string name, std::shared_ptr<const Sprite> T::*member) {
    FieldDescription d;
    d.name = std::move(name);
    d.kind = FieldKind::String;
    d.defaultValue = "";
    d.elementType = [] { return std::string(); };
    d.write = [member](const Record& r) {
        return Json(WriteDocumentSprite(static_cast<const T&>(r).*member));
    };
    d.read = [member](Record& r, const Json& json, bool) {
        if (!json.is_string())
            return false;
        static_cast<T&>(r).*member = ReadDocumentSprite(json.get<std::string>());
        return true;
    };
    return d;
}

template <>
struct FieldCodec<NodeReference> {
    static constexpr FieldKind kind = FieldKind::Reference;
    static std::string element() { return {}; }
    static Json Write(const NodeReference& value) { return WriteNodeReference(value.Get()); }
    static bool Read(NodeReference& value, const Json& json, bool) {
        if (!json.is_null() && !IsNodeReferenceJson(json))
            return false;
        value.Set(nullptr);
        if (!json.is_null())
            QueueNodeReference(json, [&value](Node* node) { value.Set(node); });
        return true;
    }
};

template <class T>
struct FieldCodec<ComponentReference<T>> {
    static constexpr FieldKind kind = FieldKind::Reference;
    static std::string element() { return {}; }
    static Json Write(const ComponentReference<T>& value) {
        const T* component = value.Get();
        return WriteNodeReference(component ? component->node() : nullptr);
    }
    static bool Read(ComponentReference<T>& value, const Json& json, bool) {
        if (!json.is_null() && !IsNodeReferenceJson(json))
            return false;
        value.Set(nullptr);
        if (!json.is_null())
            QueueNodeReference(json,
                               [&value](Node* node) { value.Set(node ? node->GetComponent<T>() : nullptr); });
        return true;
    }
};

}  // namespace Detail

}  // namespace Engine
