/*
 * Builds node trees from JSON documents and writes live trees back to JSON. Building runs through
 * BuildTrees: all trees are checked, then nodes are made, components read, node references
 * resolved, and the top nodes given their active flags last, so a refused document builds nothing.
 * Writing numbers the nodes first and then walks the tree. Clone joins both halves, carrying
 * outside nodes and sprites in side lists. The Detail functions find the document in progress
 * through two thread-local pointers, reading and writing, which a ContextScope sets.
 */
#include "engine/Documents.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

namespace {

// The assign callback runs once, in ResolveReferences, with the node of that id or with null when
// there is none.
struct PendingReference {
    std::string id;
    std::function<void(Node*)> assign;
};

// The document being read on this thread; references queue here until every node exists.
struct ReadContext {
    std::vector<PendingReference> pending;
    // Where the document comes from, for the sprites its images name: the
    // bundle of a blueprint (null for a document from elsewhere), and, while
    // a live subtree is copied, the sprites its images showed.
    std::shared_ptr<AssetBundle> bundle;
    // Used to name the source in log messages; when empty, they say "a document".
    std::string document;
    // Borrowed from Clone, whose list must outlive the build.
    const std::vector<std::shared_ptr<const Sprite>>* copiedSprites = nullptr;
    const Node* node = nullptr;  // the node whose components are being read
};
// Set while AddComponents runs. When null, node references are not queued and sprite names are
// refused.
thread_local ReadContext* reading = nullptr;

// The document being written on this thread: the id of each of its nodes.
struct WriteContext {
    // Filled for the whole subtree before writing begins, so a reference to a node written later
    // already finds its id.
    std::unordered_map<const Node*, std::string> ids;
    // While a live subtree is copied: the nodes outside it that its fields
    // reference, kept by reference ids of their own so the copy points at them too.
    std::vector<const Node*>* outside = nullptr;
    // While a live subtree is copied: the sprites its images show, named by
    // their place here (a sprite made in code has no path to name it by).
    std::vector<std::shared_ptr<const Sprite>>* sprites = nullptr;
};

// Followed by an index into the copied sprites, as in "$copied-sprite:0".
constexpr const char* kCopiedSpritePrefix = "$copied-sprite:";

// The reference id of the i-th outside node of a copy; no document id can
// take this form, as a document's ids are checked for it.
std::string OutsideId(size_t i) {
    return "$outside:" + std::to_string(i);
}
thread_local WriteContext* writing = nullptr;

// Points a thread-local slot at a context for one scope. It puts back the previous pointer, not
// null, so a build or write started inside another on the same thread leaves the outer one
// working.
template <class C>
class ContextScope {
public:
    ContextScope(C*& slot, C* context) : slot_(slot), previous_(slot) { slot_ = context; }
    ~ContextScope() { slot_ = previous_; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    C*& slot_;
    C* previous_;
};

// --- checking -------------------------------------------------------------------

struct Check {
    // One Check serves all trees of a document, so the node limit and the uniqueness of ids hold
    // across its roots together. Checking stops at the first failure, and error keeps that reason.
    const TypeWhitelist& whitelist;
    std::unordered_set<std::string> ids;
    size_t nodes = 0;
    std::string error;

    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(std::string reason) {
        error = std::move(reason);
        return false;
    }

    // Accepts a type only if it is registered, derives from SerializableComponent and is on the
    // whitelist. The contents of "fields" are not looked at, only that it is an object.
    bool CheckComponent(const Json& component, const std::string& where) {
        if (!component.is_object())
            return Fail(where + ": a component is not an object");
        for (const auto& [key, value] : component.items())
            if (key != "$type" && key != "fields" && key != "enabled")
                return Fail(where + ": a component has the unknown member \"" + key + "\"");
        auto type = component.find("$type");
        if (type == component.end() || !type->is_string())
            return Fail(where + ": a component has no \"$type\"");
        const std::string name = type->get<std::string>();
        if (Fields::Find(name) == nullptr)
            return Fail(where + ": unknown component type \"" + name + "\"");
        if (!Fields::IsSubclassOf(name, "SerializableComponent"))
            return Fail(where + ": \"" + name + "\" is not a component");
        if (!whitelist.Allows(name))
            return Fail(where + ": the component type \"" + name + "\" is not allowed here");
        if (auto fields = component.find("fields"); fields != component.end() && !fields->is_object())
            return Fail(where + ": the fields of \"" + name + "\" are not an object");
        if (auto enabled = component.find("enabled"); enabled != component.end() && !enabled->is_boolean())
            return Fail(where + ": \"enabled\" of \"" + name + "\" is not a bool");
        return true;
    }

    bool CheckNode(const Json& node, int depth, const std::string& where) {
        // Tested before descending, so it also bounds the recursion here and later in MakeNodes.
        // Top nodes are at depth 1.
        if (depth > Documents::kMaxDepth)
            return Fail(where + ": the tree is deeper than " + std::to_string(Documents::kMaxDepth) +
                        " levels");
        if (++nodes > Documents::kMaxNodes)
            return Fail("the document has more than " + std::to_string(Documents::kMaxNodes) + " nodes");
        if (!node.is_object())
            return Fail(where + ": a node is not an object");
        // Checks the kind of each member before the code below reads it, because the JSON getters
        // throw on a value of another kind. Unknown members are refused rather than ignored.
        for (const auto& [key, value] : node.items()) {
            if (key == "name" || key == "id") {
                if (!value.is_string())
                    return Fail(where + ": \"" + key + "\" is not a string");
            } else if (key == "active") {
                if (!value.is_boolean())
                    return Fail(where + ": \"active\" is not a bool");
            } else if (key == "components" || key == "children") {
                if (!value.is_array())
                    return Fail(where + ": \"" + key + "\" is not a list");
            } else {
                return Fail(where + ": a node has the unknown member \"" + key + "\"");
            }
        }
        const std::string name = node.value("name", std::string());
        const std::string here = where.empty() ? name : where + "/" + name;
        // A document id of this form could clash with the ids BuildTrees gives to the outside
        // nodes of a copy.
        if (auto id = node.find("id"); id != node.end() && id->get<std::string>().starts_with("$outside:"))
            return Fail(here + ": the id \"" + id->get<std::string>() + "\" is reserved");
        // The insert reports false when the id is already there, in this tree or an earlier root.
        if (auto id = node.find("id"); id != node.end() && !ids.insert(id->get<std::string>()).second)
            return Fail(here + ": the id \"" + id->get<std::string>() + "\" is used twice");
        if (auto components = node.find("components"); components != node.end()) {
            if (components->size() > Documents::kMaxComponentsPerNode)
                return Fail(here + ": more than " + std::to_string(Documents::kMaxComponentsPerNode) +
                            " components");
            for (const Json& component : *components)
                if (!CheckComponent(component, here))
                    return false;
        }
        if (auto children = node.find("children"); children != node.end())
            for (const Json& child : *children)
                if (!CheckNode(child, depth + 1, here))
                    return false;
        return true;
    }
};

// --- building -------------------------------------------------------------------

struct Builder {
    // Its steps must run in the order MakeNodes, AddComponents, ResolveReferences. It holds
    // pointers into the JSON, so the document must stay alive and unchanged until the build ends.
    ReadContext context;
    std::unordered_map<std::string, Node*> ids;
    std::vector<std::pair<Node*, const Json*>> nodes;  // in document order

    // A top node starts inactive (so nothing in its tree wakes before the tree
    // is whole); the others take their flag at once.
    Node* MakeNodes(const Json& node, Node* parent, bool top) {
        Node* made = Node::Create(node.value("name", std::string()), parent);
        made->SetActive(top ? false : node.value("active", true));
        // Nodes without an id are built all the same, but nothing in the document can refer to
        // them.
        if (auto id = node.find("id"); id != node.end())
            ids[id->get<std::string>()] = made;
        nodes.emplace_back(made, &node);
        if (auto children = node.find("children"); children != node.end())
            for (const Json& child : *children)
                MakeNodes(child, made, false);
        return made;
    }

    // Runs after all nodes of all roots exist. References met while fields are read go into
    // context.pending, and the scope makes this context visible to the Detail functions.
    void AddComponents() {
        ContextScope scope(reading, &context);
        for (const auto& [node, json] : nodes) {
            context.node = node;
            auto components = json->find("components");
            if (components == json->end())
                continue;
            for (const Json& entry : *components) {
                const std::string type = entry["$type"].get<std::string>();
                std::unique_ptr<Record> record = Fields::Create(type);
                auto* component = dynamic_cast<SerializableComponent*>(record.get());
                if (component == nullptr)
                    continue;  // checked before; a type re-registered since as another kind
                // Ownership moves from the Record pointer to a Component pointer. Releasing only
                // after the cast has succeeded means a failed cast still frees the object.
                record.release();
                std::unique_ptr<Component> owned(component);
                // Fields and the enabled flag are set before the component joins its node, so it
                // arrives with its values, except for node references, which are filled in later.
                if (auto fields = entry.find("fields"); fields != entry.end())
                    Fields::Overwrite(*component, type, *fields);
                if (auto enabled = entry.find("enabled"); enabled != entry.end())
                    component->SetEnabled(enabled->get<bool>());
                node->AddComponent(std::move(owned));
            }
        }
        context.node = nullptr;
    }

    void ResolveReferences() {
        for (PendingReference& reference : context.pending) {
            auto it = ids.find(reference.id);
            if (it == ids.end())
                Log(LogType::Warning,
                    "[Documents] No node with the id \"" + reference.id + "\"; the reference stays empty");
            // Called for a missing id too, with null, so each queued field gets a definite value.
            reference.assign(it == ids.end() ? nullptr : it->second);
        }
        context.pending.clear();
    }
};

// Where the trees come from, for the sprites their images name.
struct DocumentSource {
    // Copied into the ReadContext by BuildTrees. All members stay empty for plain JSON, and such a
    // document can name no sprites.
    std::shared_ptr<AssetBundle> bundle;
    std::string document;
    const std::vector<std::shared_ptr<const Sprite>>* copiedSprites = nullptr;
};

// Returns the top nodes in the order of trees. An empty result means refusal when trees was not
// empty; the reason is logged and, if asked for, put in error.
std::vector<Node*> BuildTrees(const std::vector<const Json*>& trees, Node* parent, std::string* error,
                              const TypeWhitelist& whitelist,
                              const std::vector<const Node*>* outside = nullptr, DocumentSource source = {}) {
    RegisterDocumentTypes();
    Check check{whitelist, {}, 0, {}};
    // The trees are all checked before any node is made, so a fault in the last root also stops
    // the first from being built.
    for (const Json* tree : trees)
        if (!check.CheckNode(*tree, 1, "")) {
            Log(LogType::Error, "[Documents] Document refused, nothing built: " + check.error);
            if (error)
                *error = check.error;
            return {};
        }
    Builder builder;
    builder.context.bundle = std::move(source.bundle);
    builder.context.document = std::move(source.document);
    builder.context.copiedSprites = source.copiedSprites;
    // Enters the outside nodes under the same ids that WriteNodeReference gave them, so the list
    // must keep its order between writing and building. The cast is needed because the writer
    // collects const pointers while references are assigned as Node*.
    if (outside)
        for (size_t i = 0; i < outside->size(); ++i)
            builder.ids[OutsideId(i)] = const_cast<Node*>((*outside)[i]);
    std::vector<Node*> roots;
    for (const Json* tree : trees)
        roots.push_back(builder.MakeNodes(*tree, parent, true));
    builder.AddComponents();
    builder.ResolveReferences();
    // MakeNodes left the top nodes inactive. Only now, with components and references in place, do
    // they take their own flag; a missing "active" counts as true.
    for (size_t i = 0; i < roots.size(); ++i)
        roots[i]->SetActive(trees[i]->value("active", true));
    if (error)
        error->clear();
    return roots;
}

// The right side is evaluated before the new entry is inserted, so the root gets "n0", its first
// child "n1" and so on, parents before children.
void AssignIds(const Node& node, WriteContext& context) {
    context.ids[&node] = "n" + std::to_string(context.ids.size());
    for (size_t i = 0; i < node.childCount(); ++i)
        AssignIds(*node.GetChild(i), context);
}

// AssignIds must have covered the node, as at() throws for one without an id. Components that are
// not serializable, are about to be destroyed or have no registered type are left out, as are
// children about to be destroyed.
Json WriteNode(const Node& node, const WriteContext& context) {
    Json out = Json::object();
    out["name"] = node.name();
    out["active"] = node.activeSelf();
    out["id"] = context.ids.at(&node);
    Json components = Json::array();
    for (Component* component : node.components()) {
        auto* serializable = dynamic_cast<SerializableComponent*>(component);
        if (serializable == nullptr || serializable->IsDestroyRequested())
            continue;
        // Looks up the object's actual type, not the static one, so that the reader creates the
        // same class again.
        const TypeInfo* type = Fields::Find(std::type_index(typeid(*serializable)));
        if (type == nullptr)
            continue;
        Json entry = Json::object();
        entry["$type"] = type->name;
        // Written only when false; on reading, a missing "enabled" leaves the component's own
        // default.
        if (!serializable->enabled())
            entry["enabled"] = false;
        entry["fields"] = Fields::ToJson(static_cast<const Record&>(*serializable), type->name);
        components.push_back(std::move(entry));
    }
    if (!components.empty())
        out["components"] = std::move(components);
    Json children = Json::array();
    for (size_t i = 0; i < node.childCount(); ++i)
        if (!node.GetChild(i)->IsDestroyRequested())
            children.push_back(WriteNode(*node.GetChild(i), context));
    if (!children.empty())
        out["children"] = std::move(children);
    return out;
}

}  // namespace

namespace Detail {

// Marks how many node and asset references are queued, so that DropPendingReadsFrom can later undo
// what was queued after it.
PendingReadMark PendingReadCount() {
    return {reading ? reading->pending.size() : 0, PendingAssetReadCount()};
}

// Cuts the queue back to the mark: with a mark of 3 and five queued, the last two go. The asset
// part is passed on even when no document is being read.
void DropPendingReadsFrom(PendingReadMark mark) {
    if (reading && mark.nodes < reading->pending.size())
        reading->pending.erase(reading->pending.begin() + std::ptrdiff_t(mark.nodes), reading->pending.end());
    DropPendingAssetReadsFrom(mark.assets);
}

// Only an object with "$node" as its single member and a string in it counts: {"$node": "n3"}
// does, the same with a second member does not.
bool IsNodeReferenceJson(const Json& value) {
    if (!value.is_object() || value.size() != 1)
        return false;
    auto it = value.find("$node");
    return it != value.end() && it->is_string();
}

// The value must have passed IsNodeReferenceJson, since "$node" is read without a check. Outside a
// document build nothing is queued and assign is never called.
void QueueNodeReference(const Json& value, std::function<void(Node*)> assign) {
    if (reading)
        reading->pending.push_back({value["$node"].get<std::string>(), std::move(assign)});
}

// An empty name means no sprite and is not logged. A name that cannot be resolved is logged with
// its document and node and also gives null, so the rest of the build goes on.
std::shared_ptr<const Sprite> ReadDocumentSprite(const std::string& value) {
    if (value.empty())
        return nullptr;
    const auto refuse = [&](const std::string& why) -> std::shared_ptr<const Sprite> {
        std::string where = reading && !reading->document.empty() ? reading->document : "a document";
        if (reading && reading->node)
            where += ", node \"" + reading->node->name() + "\"";
        // Cut to 80 characters so a very long name cannot flood the log.
        const std::string shown = value.size() > 80 ? value.substr(0, 80) + "..." : value;
        Log(LogType::Error, "[Documents] " + where + ": the image names the sprite \"" + shown + "\", " +
                                why + "; it draws no picture");
        return nullptr;
    };
    if (reading == nullptr)
        return refuse("outside a document build");
    if (value.size() > kMaxDocumentSpritePath)
        return refuse("a path longer than " + std::to_string(kMaxDocumentSpritePath) + " characters");
    if (value.starts_with(kCopiedSpritePrefix)) {
        const std::string digits = value.substr(std::char_traits<char>::length(kCopiedSpritePrefix));
        // At most nine digits, so the largest value is 999,999,999 and std::stoul cannot go out of
        // range. Anything else becomes the largest size_t, which the bounds test below turns down.
        const bool number =
            !digits.empty() && digits.size() < 10 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        const size_t index = number ? size_t(std::stoul(digits)) : size_t(-1);
        if (reading->copiedSprites == nullptr || index >= reading->copiedSprites->size())
            return refuse("which names no sprite of a copied image");
        return (*reading->copiedSprites)[index];
    }
    if (reading->bundle == nullptr)
        return refuse("but the document comes from no bundle");
    const BundleIndexEntry* entry = reading->bundle->Find(value);
    // A missing entry and an asset that is no Sprite both end as null and share one message.
    std::shared_ptr<Sprite> sprite =
        entry ? std::dynamic_pointer_cast<Sprite>(reading->bundle->LoadAsset(*entry, "Sprite")) : nullptr;
    if (sprite == nullptr)
        return refuse("which the bundle \"" + reading->bundle->name() + "\" holds no sprite of");
    return sprite;
}

std::string WriteDocumentSprite(const std::shared_ptr<const Sprite>& sprite) {
    if (sprite == nullptr)
        return {};
    // While copying, images that show the same sprite share one entry: the first adds it, and
    // later ones write the same index.
    if (writing && writing->sprites) {
        auto& sprites = *writing->sprites;
        auto known = std::find(sprites.begin(), sprites.end(), sprite);
        // Taken before push_back, which may invalidate the iterator. For a new sprite it equals
        // the old size, the place the sprite is about to get.
        const size_t index = size_t(known - sprites.begin());
        if (known == sprites.end())
            sprites.push_back(sprite);
        return kCopiedSpritePrefix + std::to_string(index);
    }
    return sprite->name;
}

// A node inside the written tree gives its own id. One outside gives an "$outside:" id while
// copying and null in an ordinary document, where such an id would mean nothing to a later reader.
Json WriteNodeReference(const Node* node) {
    if (writing == nullptr || node == nullptr)
        return nullptr;
    auto it = writing->ids.find(node);
    Json out = Json::object();
    if (it != writing->ids.end()) {
        out["$node"] = it->second;
        return out;
    }
    if (writing->outside == nullptr)
        return nullptr;
    auto& outside = *writing->outside;
    auto known = std::find(outside.begin(), outside.end(), node);
    // As with sprites, the index is the known place or the one the node is about to take, so
    // repeated references share one id.
    const size_t index = size_t(known - outside.begin());
    if (known == outside.end())
        outside.push_back(node);
    out["$node"] = OutsideId(index);
    return out;
}

}  // namespace Detail

void RegisterDocumentTypes() {
    RegisterBuiltInAssetTypes();  // the document types are among them
}

namespace Detail {
void RegisterDocumentTypesOnce() {
    // CheckComponent tests subclasses against this exact name.
    Fields::Register<SerializableComponent>("SerializableComponent", {});
    Fields::Register<Blueprint, Asset>("Blueprint",
                                       {Fields::Field("root", &Blueprint::root, Json::object())});
    Fields::Register<SceneDocument, Asset>("SceneDocument",
                                           {Fields::Field("roots", &SceneDocument::roots, Json::array())});
    RegisterUiTypes();
}
}  // namespace Detail

const TypeWhitelist& Documents::DefaultWhitelist() {
    static const TypeWhitelist whitelist{"SerializableComponent"};
    return whitelist;
}

// Builds and logs nothing; an empty string means the document is valid.
std::string Documents::Validate(const Json& node, const TypeWhitelist& whitelist) {
    RegisterDocumentTypes();
    Check check{whitelist, {}, 0, {}};
    check.CheckNode(node, 1, "");
    return check.error;
}

Node* Documents::Instantiate(const Json& node, Node* parent, std::string* error,
                             const TypeWhitelist& whitelist) {
    std::vector<Node*> roots = BuildTrees({&node}, parent, error, whitelist);
    return roots.empty() ? nullptr : roots.front();
}

Node* Documents::Instantiate(const Blueprint& blueprint, Node* parent, std::string* error,
                             const TypeWhitelist& whitelist) {
    DocumentSource source;
    // Sprites named by the blueprint's images are looked up in the bundle it came from, and this
    // shared pointer holds the bundle during the build.
    source.bundle = blueprint.owningBundle();
    source.document = blueprint.name.empty() ? std::string("a blueprint") : blueprint.name;
    std::vector<Node*> roots =
        BuildTrees({&blueprint.root}, parent, error, whitelist, nullptr, std::move(source));
    return roots.empty() ? nullptr : roots.front();
}

bool Documents::BuildScene(const SceneDocument& scene, std::string* error, const TypeWhitelist& whitelist) {
    if (!scene.roots.is_array()) {
        const std::string reason = "the scene's \"roots\" is not a list";
        Log(LogType::Error, "[Documents] Document refused, nothing built: " + reason);
        if (error)
            *error = reason;
        return false;
    }
    std::vector<const Json*> trees;
    for (const Json& root : scene.roots)
        trees.push_back(&root);
    // A scene without roots is a success. It returns here because an empty result from BuildTrees
    // would read as a refusal.
    if (trees.empty())
        return true;
    return !BuildTrees(trees, nullptr, error, whitelist).empty();
}

// With no outside or sprite list in the context, references that leave the subtree are written as
// null and sprites by their name.
Json Documents::ToDocument(const Node& root) {
    WriteContext context;
    AssignIds(root, context);
    ContextScope scope(writing, &context);
    return WriteNode(root, context);
}

// Copies by writing the subtree to JSON and building it again, so what WriteNode leaves out is
// missing from the copy. The two lists must outlive the build, which looks up outside nodes and
// sprites in them by index.
Node* Documents::Clone(const Node& original, Node* parent) {
    std::vector<const Node*> outside;
    std::vector<std::shared_ptr<const Sprite>> sprites;
    Json document;
    {
        // The block ends the writing context before the build starts, so code run by the new
        // components does not see it.
        WriteContext context;
        context.outside = &outside;
        context.sprites = &sprites;
        AssignIds(original, context);
        ContextScope scope(writing, &context);
        document = WriteNode(original, context);
    }
    DocumentSource source;
    source.document = "a copy of \"" + original.name() + "\"";
    source.copiedSprites = &sprites;
    // The default whitelist applies here too: one component type it does not allow refuses the
    // whole copy, and the result is null.
    std::vector<Node*> roots =
        BuildTrees({&document}, parent, nullptr, DefaultWhitelist(), &outside, std::move(source));
    return roots.empty() ? nullptr : roots.front();
}

Node* Documents::InstantiateClone(const Blueprint& blueprint, Node* parent, std::string* error,
                                  const TypeWhitelist& whitelist) {
    Node* copy = Instantiate(blueprint, parent, error, whitelist);
    // The rename follows the build, so the top node already has its active flag set while it still
    // carries the blueprint's name.
    if (copy)
        copy->SetName(CloneName(copy->name()));
    return copy;
}

Node* Documents::InstantiateClone(const Node& original, Node* parent) {
    Node* copy = Clone(original, parent);
    if (copy)
        copy->SetName(CloneName(original.name()));
    return copy;
}

// Checks the scene now, so a bad document is reported at registration and its name is not
// registered. No nodes are made until the scene is loaded.
bool Documents::RegisterScene(const std::string& name, std::shared_ptr<const SceneDocument> scene,
                              std::string* error, const TypeWhitelist& whitelist) {
    RegisterDocumentTypes();
    if (!scene || !scene->roots.is_array()) {
        if (error)
            *error = "the scene has no list of roots";
        return false;
    }
    Check check{whitelist, {}, 0, {}};
    for (const Json& root : scene->roots)
        if (!check.CheckNode(root, 1, "")) {
            Log(LogType::Error, "[Documents] Scene \"" + name + "\" refused: " + check.error);
            if (error)
                *error = check.error;
            return false;
        }
    // The lambda shares ownership of the document and copies the whitelist, so both last as long
    // as the registration. BuildScene checks the document again on each load.
    SceneManager::Register(name, [scene, whitelist] { BuildScene(*scene, nullptr, whitelist); });
    return true;
}

// Registers the name without touching the resource. The document is loaded and checked each time
// the scene is, and a missing one is logged then and builds nothing.
void Documents::RegisterSceneResource(const std::string& name, std::string resourcePath,
                                      TypeWhitelist whitelist) {
    RegisterDocumentTypes();
    SceneManager::Register(name, [name, path = std::move(resourcePath), whitelist = std::move(whitelist)] {
        auto scene = Resources::Load<SceneDocument>(path);
        if (!scene) {
            Log(LogType::Error, "[Documents] Scene \"" + name + "\": no scene document at \"" + path + "\"");
            return;
        }
        BuildScene(*scene, nullptr, whitelist);
    });
}

}  // namespace Engine
