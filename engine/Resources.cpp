/*
 * Turns a path such as "a/b" into a shared asset. Load checks the path, probes the candidate files
 * on disk and serves the first match from a table of built assets, or reads it and hands the bytes
 * to Build, which picks a typed asset or a text asset. The unload methods only drop table entries,
 * so assets already handed out live on through their shared pointers.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <map>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace Engine {

namespace {

// Keyed by the file's full path, so a runtime with another folder never sees
// the objects of an earlier one.
std::map<std::string, std::shared_ptr<Asset>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Asset>> loaded;
    return loaded;
}

std::shared_ptr<Asset> Build(const std::string& file, const std::string& bytes) {
    std::shared_ptr<Asset> asset;
    const bool text = std::filesystem::path(file).extension() == ".txt";
    // A .txt file stays text even when it holds JSON; bytes that are no JSON object, or an object
    // without "$type", also end up as a text asset.
    if (!text) {
        if (auto json = TryParseJson(bytes); json && json->is_object()) {
            if (auto type = JsonString(*json, "$type")) {
                if (!Fields::IsSubclassOf(*type, "Asset")) {
                    Log(LogType::Error, "[Resources] " + file + " names a type that is no asset: " + *type);
                    return nullptr;
                }
                json->erase("$type");
                const bool stub = Fields::IsSubclassOf(*type, "AssetStub");
                std::unique_ptr<Record> record =
                    stub ? Fields::Create(*type) : Fields::FromJson(*type, *json);
                // The record still owns the object here: if the cast gives null it frees it, and
                // if not it must let go below, or two owners would delete it.
                asset.reset(dynamic_cast<Asset*>(record.get()));
                if (asset == nullptr)
                    return nullptr;
                record.release();
                if (auto s = std::dynamic_pointer_cast<AssetStub>(asset))
                    s->metadata = *json;
            }
        }
    }
    if (asset == nullptr) {
        auto t = std::make_shared<TextAsset>();
        t->text = bytes;
        asset = t;
    }
    return asset;
}

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return false;
    size_t start = 0;
    // The bound includes the size so that a trailing slash is caught: for "a/" start reaches 2,
    // the size, and the last segment is empty.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (char c : segment)
            if (c == '\\' || c == '\0' || c == ':')
                return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, std::string_view typeName) {
    RegisterBuiltInAssetTypes();
    if (!IsSafePath(path))
        return nullptr;
    const std::string base = Application::resourcesPath() + "/" + std::string(path);
    // The first regular file decides; if it fails to build or has the wrong type, later extensions
    // are not tried.
    for (const char* extension : {".json", ".asset", ".txt", ""}) {
        const std::string file = base + extension;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            continue;
        auto& loaded = Loaded();
        std::shared_ptr<Asset> asset;
        if (auto it = loaded.find(file); it != loaded.end()) {
            asset = it->second;
        } else {
            auto bytes = Files::ReadAll(file);
            if (!bytes)
                return nullptr;
            asset = Build(file, *bytes);
            if (asset == nullptr)
                return nullptr;
            asset->name = std::string(path);
            // If only "a/b.txt" exists, the paths "a/b" and "a/b.txt" share this entry, and the
            // asset keeps the name of whichever was loaded first.
            loaded[file] = asset;
        }
        const std::string type = typeName.empty() ? "Asset" : std::string(typeName);
        // Checked on cached assets too; a mismatch returns null but leaves the asset in the table
        // for a later load.
        const TypeInfo* info = Fields::Find(std::type_index(typeid(*asset)));
        if (info == nullptr || !Fields::IsSubclassOf(info->name, type))
            return nullptr;
        return asset;
    }
    return nullptr;
}

bool Resources::LoadRequest::isDone() const {
    return Time::frameCount() >= readyFrame_;
}

std::shared_ptr<Resources::LoadRequest> Resources::LoadAsync(std::string_view path,
                                                             std::string_view typeName) {
    auto request = std::make_shared<LoadRequest>();
    request->asset = Load(path, typeName);
    // The asset is already loaded; only completion is held back, so a request made in frame 10 is
    // done from frame 11.
    request->readyFrame_ = Time::frameCount() + 1;
    return request;
}

void Resources::UnloadAsset(const std::shared_ptr<Asset>& asset) {
    if (asset == nullptr)
        return;
    auto& loaded = Loaded();
    for (auto it = loaded.begin(); it != loaded.end();)
        it = it->second == asset ? loaded.erase(it) : std::next(it);
}

void Resources::UnloadAll() {
    Loaded().clear();
}

}  // namespace Engine
