#pragma once
// Asset bundles: one file per bundle, a zip archive holding an index
// ("index.json": the bundle's name, format version, dependencies and one entry
// per asset with its path and type) and the assets themselves. Assets are data:
// design-data records as JSON of their registered fields, text assets (".diff"
// texts among them), and typed stubs for sprites, clips and materials (a name
// and metadata). Nothing in a bundle runs; a data asset can only be a
// registered type that derives from Asset.
//
// A manifest bundle lists every bundle of a source with its content hash (MD5
// of the bundle file, 32 lower-case hex digits). BundleCache keeps downloaded
// bundles by name and hash, and only ever stores bytes whose hash it checked.
//
// Bundle bytes come from outside (a content server, a cache folder): every
// read is bounded and checked; a broken archive is an error value, never a crash.
//
// Threading: a bundle is used by one thread at a time (the main thread in the
// game); loading from bytes may run on any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Fields.h"
#include "engine/Routine.h"

namespace Engine {

class AssetBundle;

// Base of everything a bundle holds. `name` is the asset's path in its bundle.
// Assets are shared (std::shared_ptr); a holder that only has the object can
// take its share again.
class Asset : public Record, public std::enable_shared_from_this<Asset> {
public:
    std::string name;
    // The bundle that built it; null for an asset made elsewhere or once that
    // bundle is gone.
    std::shared_ptr<AssetBundle> owningBundle() const { return owningBundle_.lock(); }

private:
    friend class AssetBundle;
    std::weak_ptr<AssetBundle> owningBundle_;
};

class TextAsset : public Asset {
public:
    std::string text;
};

// Sprites, clips, shaders, materials and meshes stand in as their name and
// metadata until the renderer and audio arrive (textures, animation clips and
// controllers are stubs too: engine/Texture2D.h, engine/Animator.h).
class AssetStub : public Asset {
public:
    Json metadata = Json::object();
};
class Texture2D;
// A sprite from a bundle has its picture named by its metadata (see
// engine/render/UiRenderer.h); one made in code over a texture (a screenshot
// shown in a dialog) draws that texture's pixels.
class Sprite : public AssetStub {
public:
    // A sprite of the texture's part `rect` (pixels from its lower-left
    // corner, clamped to the texture) with its pivot in pixels; its metadata
    // gives the part's size. Null without a texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot);
    const std::shared_ptr<const Texture2D>& texture() const { return texture_; }
    Vector2 pivot() const { return pivot_; }

private:
    std::shared_ptr<const Texture2D> texture_;
    Vector2 pivot_;
};
class AudioClip : public AssetStub {};
// A shader by name; the engine's own are found with Shader::Find.
class Shader : public AssetStub {
public:
    // The engine's shader of that name; null when it has none. Hosts add theirs.
    static std::shared_ptr<Shader> Find(std::string_view shaderName);
    static void AddBuiltIn(const std::string& shaderName);
};
class Material : public AssetStub {
public:
    // Multiplied into what is drawn with it.
    Color color = Color::White();
    std::shared_ptr<Shader> shader;

    // The shader's named inputs ("_GrayscaleAmount", "_AdditiveColor"); a copy
    // of the material copies them. A name never set reads 0 (clear black).
    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    float GetFloat(std::string_view property) const {
        const auto found = floats_.find(property);
        return found != floats_.end() ? found->second : 0.0f;
    }
    void SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
    Color GetColor(std::string_view property) const {
        const auto found = colors_.find(property);
        return found != colors_.end() ? found->second : Color{0, 0, 0, 0};
    }
    bool HasProperty(std::string_view property) const {
        return floats_.find(property) != floats_.end() || colors_.find(property) != colors_.end();
    }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};
class Mesh : public AssetStub {};

// Registers Asset, TextAsset, the stubs, AssetBundleManifest and the document
// types (engine/Documents.h). Idempotent.
void RegisterBuiltInAssetTypes();

struct BundleIndexEntry {
    std::string path;
    std::string type;
};

// The MD5 of the bytes as 32 lower-case hex digits.
std::string BundleHash(std::string_view bytes);

namespace Detail {
// A field of a data asset being built that names another asset of a bundle by
// path, filled once the asset being built is kept.
struct PendingAssetFill {
    std::string path;
    std::string bundle;  // the bundle it names; empty for the one being read
    std::function<void(std::shared_ptr<Asset>)> assign;
    std::string from;  // the asset whose field it is, for messages
};
// A bundle archive's entries, path to bytes; hashed, as bundle paths share
// long folder prefixes.
struct BundlePathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};
using BundleEntries = std::unordered_map<std::string, std::string, BundlePathHash, std::equal_to<>>;
}  // namespace Detail

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    static constexpr const char* kIndexName = "index.json";
    static constexpr int kFormatVersion = 1;
    // Limits for bytes from outside.
    static constexpr uint64_t kMaxEntryBytes = 64ull << 20;
    static constexpr uint64_t kMaxTotalBytes = 512ull << 20;
    static constexpr size_t kMaxEntries = 100000;

    // Null with the reason in *error for bytes that are not a valid bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string_view bytes, std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int version() const { return version_; }
    const std::vector<std::string>& dependencies() const { return dependencies_; }
    const std::vector<BundleIndexEntry>& index() const { return index_; }

    // The full paths of every asset, in index order.
    std::vector<std::string> GetAllAssetNames() const;
    // An asset is found by its full path, its file name or its file name
    // without extension, without case; the first entry in index order wins.
    const BundleIndexEntry* Find(std::string_view assetName) const;
    bool Contains(std::string_view assetName) const { return Find(assetName) != nullptr; }

    // The asset, built once and shared by every later load until Unload(true);
    // null when missing, not of the type asked, or unreadable (logged).
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName, std::string_view typeName = "Asset");
    // The same for an entry Find gave, so a caller that looked first does not look again.
    std::shared_ptr<Asset> LoadAsset(const BundleIndexEntry& entry, std::string_view typeName);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName, TypeNameFor<T>()));
    }
    std::vector<std::shared_ptr<Asset>> LoadAllAssets(std::string_view typeName = "Asset");
    // The asset and its sub-assets, those of the type asked: a sub-asset of
    // "Folder/Main.asset" is an entry stored under "Folder/Main/" (the parts an
    // asset is cut into). The asset first, then its sub-assets in index order;
    // empty when the asset is missing.
    std::vector<std::shared_ptr<Asset>> LoadAssetWithSubAssets(std::string_view assetName,
                                                               std::string_view typeName = "Asset");
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAllAssets(TypeNameFor<T>()))
            if (auto t = std::dynamic_pointer_cast<T>(a))
                out.push_back(std::move(t));
        return out;
    }

    // A load that a routine can wait on; it is done at once (the bytes are in
    // memory), and a routine yielding it resumes on the next frame.
    class LoadRequest final : public AsyncOperation {
    public:
        bool isDone() const override { return true; }
        std::shared_ptr<Asset> asset;
        std::vector<std::shared_ptr<Asset>> allAssets;
    };
    std::shared_ptr<LoadRequest> LoadAssetAsync(std::string_view assetName,
                                                std::string_view typeName = "Asset");
    std::shared_ptr<LoadRequest> LoadAssetAsync(const BundleIndexEntry& entry, std::string_view typeName);
    std::shared_ptr<LoadRequest> LoadAllAssetsAsync(std::string_view typeName = "Asset");

    // The raw bytes of an asset entry (text assets, tools).
    const std::string* RawEntry(std::string_view path) const;

    // The JSON overwrite of an asset (Fields::Overwrite) as its bundle reads
    // it: a member that names another asset by path is filled from the bundle
    // that built `asset`, as when the bundle built it, instead of being left
    // empty. Gives the number of fields changed.
    static int OverwriteAsset(Asset& asset, std::string_view typeName, const Json& object);

    // Drops the archive; with `unloadAllLoadedObjects` the built objects are
    // also dropped from this bundle (holders keep theirs alive).
    void Unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const { return unloaded_; }

    // The lookup tables view the bundle's own index: a bundle is never copied.
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

private:
    AssetBundle() = default;
    template <class T>
    static std::string TypeNameFor() {
        RegisterBuiltInAssetTypes();
        std::string n = Fields::NameOf<T>();
        return n.empty() ? std::string("Asset") : n;
    }

    // Builds the asset of an entry without filling the fields that name other
    // assets: those go to `fills`. Null when it cannot be built (logged).
    // `position` is the entry's place in the index.
    std::shared_ptr<Asset> Build(const BundleIndexEntry& entry, size_t position,
                                 std::vector<Detail::PendingAssetFill>& fills);
    void Fill(std::vector<Detail::PendingAssetFill> fills);

    std::string name_;
    int version_ = 0;
    std::vector<std::string> dependencies_;
    std::vector<BundleIndexEntry> index_;
    Detail::BundleEntries entries_;
    // Names are looked up without case and without a lower-cased copy: asset
    // references ask for many names per record, most of them in bundles that
    // lack them.
    struct NoCaseHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept;
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    // Full path, file name and bare name to the first index entry. The keys
    // are views of the index's own paths (which never move once read: the
    // index is filled once, at its full size), compared without case.
    std::unordered_map<std::string_view, size_t, NoCaseHash, NoCaseEqual> byPath_, byFile_, byStem_;
    // The archive bytes of each index entry, by position; null once unloaded.
    std::vector<const std::string*> raw_;
    std::vector<std::shared_ptr<Asset>> loaded_;  // the built asset of each index entry, by position
    // While fills run: the list they run from, which the assets they build add theirs to.
    std::vector<Detail::PendingAssetFill>* filling_ = nullptr;
    bool unloaded_ = false;
};

namespace Detail {
// While a bundle builds one of its data assets from JSON (or overwrites one,
// AssetBundle::OverwriteAsset): queues the filling of a field that names
// another asset by path, done once the asset being read is built and kept (so
// two assets may name each other). `bundle` is the bundle to look in, empty for
// the one being read; an asset of another bundle, or one the bundle lacks,
// leaves the field empty (logged). Outside a bundle read nothing is queued and
// the field stays empty (logged), as a bundle path means nothing without its
// bundle.
void QueueAssetReference(std::string path, std::string bundle,
                         std::function<void(std::shared_ptr<Asset>)> assign);
size_t PendingAssetReadCount();
void DropPendingAssetReadsFrom(size_t mark);
}  // namespace Detail

// One bundle of a manifest. `size` is the bundle file's length in bytes, which
// bounds its download; 0 where the manifest does not say.
class BundleManifestEntry : public Record {
public:
    std::string name;
    std::string hash;
    std::vector<std::string> dependencies;
    int64_t size = 0;
};

// The list of a source's bundles with their hashes: the one asset of a manifest bundle.
class AssetBundleManifest : public Asset {
public:
    static constexpr const char* kAssetName = "AssetBundleManifest";
    std::string version;
    std::vector<BundleManifestEntry> bundles;

    std::vector<std::string> GetAllAssetBundles() const;
    // The hash, empty when the bundle is not listed.
    std::string GetAssetBundleHash(std::string_view bundleName) const;
    // The size in bytes; 0 when the bundle is not listed or the manifest does not say.
    int64_t GetAssetBundleSize(std::string_view bundleName) const;
    bool Lists(std::string_view bundleName) const;
};

// Bundle names are lower-case letters, digits, "_", "-" and "." (not leading),
// 1 to 100 characters; a hash is 32 lower-case hex digits. Names from outside
// that fail these are refused wherever they would become paths.
bool IsValidBundleName(std::string_view name);
bool IsValidBundleHash(std::string_view hash);

// Downloaded bundles by name and hash under one folder: <folder>/<name>/<hash>.
class BundleCache {
public:
    explicit BundleCache(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }

    bool IsCached(std::string_view name, std::string_view hash) const;
    // Cached, and the file still matches its hash (it is read whole); a file
    // that no longer does is removed.
    bool IsCachedIntact(std::string_view name, std::string_view hash);
    // Stores the bytes when their MD5 is `hash`; false (and nothing written)
    // otherwise, or for a name or hash that is not valid.
    bool Store(std::string_view name, std::string_view hash, std::string_view bytes,
               std::string* error = nullptr);
    // The cached bundle, checked against its hash again (a file changed on disk
    // is removed and reported as missing).
    std::shared_ptr<AssetBundle> Load(std::string_view name, std::string_view hash,
                                      std::string* error = nullptr);
    void ClearOtherVersions(std::string_view name, std::string_view keepHash);
    void ClearAllVersions(std::string_view name);
    void ClearAll();

private:
    std::string PathOf(std::string_view name, std::string_view hash) const;
    std::string folder_;
};

}  // namespace Engine
