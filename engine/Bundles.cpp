#include "engine/Bundles.h"

#include <openssl/evp.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace Engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string FileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string StemOf(std::string_view path) {
    std::string file = FileNameOf(path);
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

bool Fail(std::string* error, std::string message) {
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

// Reads every entry of a zip archive in memory, within the limits.
bool ReadArchive(std::string_view bytes, std::map<std::string, std::string>& out, std::string* error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (src == nullptr) {
        zip_error_fini(&zerr);
        return Fail(error, "not a bundle archive");
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (za == nullptr) {
        std::string reason = zip_error_strerror(&zerr);
        zip_source_free(src);
        zip_error_fini(&zerr);
        return Fail(error, "not a bundle archive: " + reason);
    }
    zip_error_fini(&zerr);
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    uint64_t total = 0;
    if (count < 0 || static_cast<uint64_t>(count) > AssetBundle::kMaxEntries)
        ok = Fail(error, "bundle archive has too many entries");
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_NAME)) {
            ok = Fail(error, "unreadable bundle entry");
            break;
        }
        std::string entryName = st.name;
        if (!entryName.empty() && entryName.back() == '/')
            continue;  // a folder
        if (st.size > AssetBundle::kMaxEntryBytes || total + st.size > AssetBundle::kMaxTotalBytes) {
            ok = Fail(error, "bundle entry too large: " + entryName);
            break;
        }
        total += st.size;
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (f == nullptr) {
            ok = Fail(error, "unreadable bundle entry: " + entryName);
            break;
        }
        std::string data(st.size, '\0');
        const zip_int64_t got = st.size == 0 ? 0 : zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            ok = Fail(error, "unreadable bundle entry: " + entryName);
            break;
        }
        if (out.count(entryName) != 0) {
            ok = Fail(error, "bundle entry twice: " + entryName);
            break;
        }
        out.emplace(std::move(entryName), std::move(data));
    }
    zip_discard(za);  // also frees the source
    return ok;
}

std::once_flag builtInOnce;

}  // namespace

void RegisterBuiltInAssetTypes() {
    std::call_once(builtInOnce, [] {
        Fields::Register<Asset>("Asset", {});
        Fields::Register<TextAsset, Asset>("TextAsset", {Fields::Field("text", &TextAsset::text)});
        Fields::Register<AssetStub, Asset>("AssetStub", {});
        Fields::Register<Sprite, AssetStub>("Sprite", {});
        Fields::Register<AudioClip, AssetStub>("AudioClip", {});
        Fields::Register<Material, AssetStub>("Material", {});
        Fields::Register<Shader, AssetStub>("Shader", {});
        Fields::Register<Mesh, AssetStub>("Mesh", {});
        Fields::Register<Texture2D, AssetStub>("Texture2D", {});
        Fields::Register<AnimationClip, AssetStub>("AnimationClip", {});
        Fields::Register<AnimatorController, AssetStub>("AnimatorController", {});
        Fields::Register<BundleManifestEntry>(
            "BundleManifestEntry", {Fields::Field("name", &BundleManifestEntry::name),
                                    Fields::Field("hash", &BundleManifestEntry::hash),
                                    Fields::Field("dependencies", &BundleManifestEntry::dependencies)});
        Fields::Register<AssetBundleManifest, Asset>(
            "AssetBundleManifest", {Fields::Field("version", &AssetBundleManifest::version),
                                    Fields::Field("bundles", &AssetBundleManifest::bundles)});
        Detail::RegisterDocumentTypesOnce();
    });
}

namespace {
std::mutex shadersMutex;
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& BuiltInShaders() {
    static auto* shaders = new std::map<std::string, std::shared_ptr<Shader>, std::less<>>();
    return *shaders;
}
}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view shaderName) {
    std::lock_guard lock(shadersMutex);
    auto it = BuiltInShaders().find(shaderName);
    return it == BuiltInShaders().end() ? nullptr : it->second;
}

void Shader::AddBuiltIn(const std::string& shaderName) {
    std::lock_guard lock(shadersMutex);
    auto& slot = BuiltInShaders()[shaderName];
    if (!slot) {
        slot = std::make_shared<Shader>();
        slot->name = shaderName;
    }
}

std::string BundleHash(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string* error) {
    RegisterBuiltInAssetTypes();
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
    if (!ReadArchive(bytes, bundle->entries_, error))
        return nullptr;
    auto indexIt = bundle->entries_.find(kIndexName);
    if (indexIt == bundle->entries_.end()) {
        Fail(error, "bundle has no index");
        return nullptr;
    }
    std::string parseError;
    auto index = TryParseJson(indexIt->second, &parseError);
    if (!index || !index->is_object()) {
        Fail(error, "bundle index is not a JSON object: " + parseError);
        return nullptr;
    }
    bundle->name_ = JsonString(*index, "name").value_or("");
    bundle->version_ = static_cast<int>(JsonNatural(*index, "version").value_or(0));
    if (bundle->version_ != kFormatVersion) {
        Fail(error, "bundle format version " + std::to_string(bundle->version_) + " is not supported");
        return nullptr;
    }
    if (const Json* deps = JsonArray(*index, "dependencies"))
        for (const auto& d : *deps)
            if (d.is_string())
                bundle->dependencies_.push_back(d.get<std::string>());
    const Json* assets = JsonArray(*index, "assets");
    if (assets == nullptr) {
        Fail(error, "bundle index lists no assets");
        return nullptr;
    }
    for (const auto& a : *assets) {
        auto path = JsonString(JsonMember(a, "path"));
        auto type = JsonString(JsonMember(a, "type"));
        if (!path || !type || path->empty() || *path == kIndexName) {
            Fail(error, "bundle index entry without path or type");
            return nullptr;
        }
        if (bundle->entries_.count(*path) == 0) {
            Fail(error, "bundle index names a missing asset: " + *path);
            return nullptr;
        }
        if (!Fields::IsSubclassOf(*type, "Asset")) {
            Fail(error, "bundle asset " + *path + " has a type that no bundle may build: " + *type);
            return nullptr;
        }
        const size_t at = bundle->index_.size();
        bundle->byPath_.emplace(Lower(*path), at);
        bundle->byFile_.emplace(Lower(FileNameOf(*path)), at);
        bundle->byStem_.emplace(Lower(StemOf(*path)), at);
        bundle->index_.push_back({*path, *type});
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
    auto bytes = Files::ReadAll(path);
    if (!bytes) {
        Fail(error, "cannot read " + path);
        return nullptr;
    }
    return LoadFromMemory(*bytes, error);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& e : index_)
        names.push_back(e.path);
    return names;
}

const BundleIndexEntry* AssetBundle::Find(std::string_view assetName) const {
    if (assetName.empty())
        return nullptr;
    const std::string wanted = Lower(assetName);
    for (const auto* table : {&byPath_, &byFile_, &byStem_})
        if (auto it = table->find(wanted); it != table->end())
            return &index_[it->second];
    return nullptr;
}

const std::string* AssetBundle::RawEntry(std::string_view path) const {
    auto it = entries_.find(std::string(path));
    return it == entries_.end() ? nullptr : &it->second;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName, std::string_view typeName) {
    const BundleIndexEntry* entry = Find(assetName);
    if (entry == nullptr)
        return nullptr;
    if (!Fields::IsSubclassOf(entry->type, typeName))
        return nullptr;
    if (auto it = loaded_.find(entry->path); it != loaded_.end())
        return it->second;
    const std::string* raw = RawEntry(entry->path);
    if (raw == nullptr) {
        Log(LogType::Error, "[AssetBundle] " + name_ + ": the archive of " + entry->path + " was unloaded");
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    if (entry->type == "TextAsset") {
        auto text = std::make_shared<TextAsset>();
        text->text = *raw;
        asset = text;
    } else {
        std::string parseError;
        auto json = TryParseJson(*raw, &parseError);
        if (!json || !json->is_object()) {
            Log(LogType::Error,
                "[AssetBundle] " + name_ + ": " + entry->path + " is not a JSON object: " + parseError);
            return nullptr;
        }
        // A stub keeps its whole JSON as metadata; records read their fields.
        const bool stub = Fields::IsSubclassOf(entry->type, "AssetStub");
        std::unique_ptr<Record> record =
            stub ? Fields::Create(entry->type) : Fields::FromJson(entry->type, *json);
        asset.reset(dynamic_cast<Asset*>(record.get()));
        if (asset == nullptr)
            return nullptr;
        record.release();
        if (auto stub = std::dynamic_pointer_cast<AssetStub>(asset))
            stub->metadata = *json;
    }
    asset->name = entry->path;
    loaded_[entry->path] = asset;
    return asset;
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets(std::string_view typeName) {
    std::vector<std::shared_ptr<Asset>> out;
    for (const auto& e : index_)
        if (Fields::IsSubclassOf(e.type, typeName))
            if (auto a = LoadAsset(e.path, typeName))
                out.push_back(std::move(a));
    return out;
}

std::shared_ptr<AssetBundle::LoadRequest> AssetBundle::LoadAssetAsync(std::string_view assetName,
                                                                      std::string_view typeName) {
    auto request = std::make_shared<LoadRequest>();
    request->asset = LoadAsset(assetName, typeName);
    return request;
}

std::shared_ptr<AssetBundle::LoadRequest> AssetBundle::LoadAllAssetsAsync(std::string_view typeName) {
    auto request = std::make_shared<LoadRequest>();
    request->allAssets = LoadAllAssets(typeName);
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    entries_.clear();
    unloaded_ = true;
    if (unloadAllLoadedObjects)
        loaded_.clear();
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& b : bundles)
        names.push_back(b.name);
    return names;
}

std::string AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
    for (const auto& b : bundles)
        if (b.name == bundleName)
            return b.hash;
    return {};
}

bool AssetBundleManifest::Lists(std::string_view bundleName) const {
    for (const auto& b : bundles)
        if (b.name == bundleName)
            return true;
    return false;
}

bool IsValidBundleName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
            return false;
    return name.find("..") == std::string_view::npos;
}

bool IsValidBundleHash(std::string_view hash) {
    if (hash.size() != 32)
        return false;
    for (char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string BundleCache::PathOf(std::string_view name, std::string_view hash) const {
    return folder_ + "/" + std::string(name) + "/" + std::string(hash);
}

bool BundleCache::IsCached(std::string_view name, std::string_view hash) const {
    return IsValidBundleName(name) && IsValidBundleHash(hash) && Files::Exists(PathOf(name, hash));
}

bool BundleCache::Store(std::string_view name, std::string_view hash, std::string_view bytes,
                        std::string* error) {
    if (!IsValidBundleName(name) || !IsValidBundleHash(hash))
        return Fail(error, "invalid bundle name or hash: " + std::string(name));
    const std::string actual = BundleHash(bytes);
    if (actual != hash)
        return Fail(
            error, "bundle " + std::string(name) + " has hash " + actual + ", expected " + std::string(hash));
    try {
        Files::WriteAtomic(PathOf(name, hash), bytes);
    } catch (const FileError& e) {
        return Fail(error, e.what());
    }
    return true;
}

std::shared_ptr<AssetBundle> BundleCache::Load(std::string_view name, std::string_view hash,
                                               std::string* error) {
    if (!IsCached(name, hash)) {
        Fail(error, "bundle " + std::string(name) + " is not cached at " + std::string(hash));
        return nullptr;
    }
    const std::string path = PathOf(name, hash);
    auto bytes = Files::ReadAll(path);
    if (!bytes || BundleHash(*bytes) != hash) {
        Files::Remove(path);
        Fail(error, "cached bundle " + std::string(name) + " did not match its hash and was removed");
        return nullptr;
    }
    return AssetBundle::LoadFromMemory(*bytes, error);
}

void BundleCache::ClearOtherVersions(std::string_view name, std::string_view keepHash) {
    if (!IsValidBundleName(name))
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/" + std::string(name), ec))
        if (entry.path().filename().string() != keepHash)
            std::filesystem::remove_all(entry.path(), ec);
}

void BundleCache::ClearAllVersions(std::string_view name) {
    if (!IsValidBundleName(name))
        return;
    std::error_code ec;
    std::filesystem::remove_all(folder_ + "/" + std::string(name), ec);
}

void BundleCache::ClearAll() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace Engine
