#pragma once
// Engine::Resources: the assets built into the program, in its resources folder
// (Application::resourcesPath). A resource is named by its path inside that
// folder without the file's extension ("BuildInfo/buildInfo"); the file may be
// "<path>.json", "<path>.asset", "<path>.txt" or "<path>" itself, tried in that
// order. As in a bundle, a JSON object with a "$type" member is a data asset of
// that registered type (only types derived from Asset), any other file a text
// asset.
//
// A loaded resource is built once and shared by every later load until it is
// unloaded. A path that is absolute or holds "..", "." or empty segments,
// backslashes or NUL names nothing, so a path read from content cannot reach
// outside the folder.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Bundles.h"
#include "engine/Routine.h"

namespace Engine {

class Resources {
public:
    // The resource of that type at the path, or null when there is none (or it
    // is of another type).
    static std::shared_ptr<Asset> Load(std::string_view path, std::string_view typeName = "Asset");
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        RegisterBuiltInAssetTypes();
        return std::dynamic_pointer_cast<T>(Load(path, Fields::NameOf<T>()));
    }

    // A load that completes in a later frame; yield it from a routine.
    class LoadRequest final : public AsyncOperation {
    public:
        bool isDone() const override;
        // The resource, or null; valid once done.
        std::shared_ptr<Asset> asset;

    private:
        friend class Resources;
        int64_t readyFrame_ = 0;
    };
    static std::shared_ptr<LoadRequest> LoadAsync(std::string_view path, std::string_view typeName = "Asset");

    // Forgets one loaded resource: the next load builds it afresh. Holders of
    // the old object keep it.
    static void UnloadAsset(const std::shared_ptr<Asset>& asset);
    // Forgets every loaded resource (tests, a new runtime).
    static void UnloadAll();

    // Whether the path is a plain relative path inside the folder.
    static bool IsSafePath(std::string_view path);
};

}  // namespace Engine
