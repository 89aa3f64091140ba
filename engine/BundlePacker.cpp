/*
 * Packs folders of assets into zip bundles; sorting and fixed entry times keep file-system order
 * and the clock out of the bytes. PackFolder drives the work: it checks the folder names, reads
 * each folder's files into assets, has PackBundle put an index and the assets into one archive,
 * and writes that beside a text manifest. The name, hash and size of each bundle are gathered on
 * the way and go last into a manifest that is itself packed as a bundle. Failures travel as
 * exceptions up to PackFolder, which returns them as an error text with ok left unset.
 */
#include "engine/BundlePacker.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/Files.h"

namespace Engine {

namespace {

// 1 January 2020, 00:00: the time every entry carries, so archives of the same
// input are byte for byte the same. Written as the archive's own date and time
// fields: handing libzip a time_t would have it convert through the machine's
// time zone, and a packer in another zone would write other bytes.
constexpr zip_uint16_t kFixedDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kFixedDosTime = 0;

// The entries must stay alive and unchanged until zip_close returns: the sources made here point
// into their bytes without copying, and libzip reads them only while closing.
std::string WriteArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (out == nullptr)
        throw std::runtime_error("cannot create a bundle archive");
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &zerr);
    if (za == nullptr) {
        zip_source_free(out);
        throw std::runtime_error("cannot open a bundle archive");
    }
    // The opened archive owns the buffer source and releases it on close or discard. This extra
    // reference keeps it for reading the result back, which is why the paths below free it
    // themselves.
    zip_source_keep(out);
    for (const auto& [path, bytes] : entries) {
        zip_source_t* data = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        // Without an overwrite flag libzip refuses a name already present, so a duplicate path
        // ends in the exception below. The source passes to the archive only on success; after a
        // failure it is still ours to free.
        const zip_int64_t index =
            data == nullptr ? -1 : zip_file_add(za, path.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            if (data != nullptr)
                zip_source_free(data);
            zip_discard(za);
            zip_source_free(out);
            throw std::runtime_error("cannot add " + path + " to a bundle archive");
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
        // The date packs years since 1980, month and day: 40, 1 and 1 give 20480 + 32 + 1 = 20513.
        zip_file_set_dostime(za, static_cast<zip_uint64_t>(index), kFixedDosTime, kFixedDosDate, 0);
    }
    if (zip_close(za) != 0) {
        // A failed close leaves the archive open, so it still has to be discarded.
        zip_discard(za);
        zip_source_free(out);
        throw std::runtime_error("cannot write a bundle archive");
    }
    std::string result;
    if (zip_source_open(out) == 0) {
        zip_source_seek(out, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(out);
        zip_source_seek(out, 0, SEEK_SET);
        if (size > 0) {
            result.resize(static_cast<size_t>(size));
            zip_source_read(out, result.data(), static_cast<zip_uint64_t>(size));
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    zip_error_fini(&zerr);
    return result;
}

// Works byte by byte; the cast matters because tolower is undefined for the negative values a
// plain char can hold.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string BundlePacker::PackBundle(const std::string& name, std::vector<PackedAsset> assets,
                                     const std::vector<std::string>& dependencies) {
    // The order of the caller's list must not show in the archive.
    std::sort(assets.begin(), assets.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    Json index = Json::object();
    index["name"] = name;
    index["version"] = AssetBundle::kFormatVersion;
    index["dependencies"] = dependencies;
    index["assets"] = Json::array();
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(assets.size() + 1);
    // Reserves the first place for the index, whose text is filled in after the loop, when the
    // asset list is complete.
    entries.emplace_back(AssetBundle::kIndexName, std::string());
    for (auto& a : assets) {
        if (a.path.empty() || a.path == AssetBundle::kIndexName)
            throw std::runtime_error("bundle asset path not allowed: '" + a.path + "'");
        index["assets"].push_back(Json{{"path", a.path}, {"type", a.type}});
        entries.emplace_back(a.path, std::move(a.bytes));
    }
    entries.front().second = WriteJson(index, JsonStyle::Indented);
    return WriteArchive(entries);
}

std::string BundlePacker::PackManifest(const std::string& version,
                                       const std::vector<BundleManifestEntry>& bundles) {
    RegisterBuiltInAssetTypes();
    AssetBundleManifest manifest;
    manifest.version = version;
    manifest.bundles = bundles;
    return PackBundle("manifest", {{AssetBundleManifest::kAssetName, "AssetBundleManifest",
                                    WriteJson(Fields::ToJson(manifest), JsonStyle::Indented)}});
}

std::string BundlePacker::TextManifest(const std::string& name, std::string_view bundleBytes) {
    // Stays empty if the bytes don't load as a bundle. The index holds the assets' paths and types
    // but not their contents, so editing one asset's text changes the content hash and leaves the
    // index hash as it was.
    std::string indexHash;
    if (auto bundle = AssetBundle::LoadFromMemory(bundleBytes))
        if (const std::string* index = bundle->RawEntry(AssetBundle::kIndexName))
            indexHash = BundleHash(*index);
    return "Bundle: " + name + "\nContent:\n  Hash: " + BundleHash(bundleBytes) +
           "\n  Size: " + std::to_string(bundleBytes.size()) + "\nIndex:\n  Hash: " + indexHash + "\n";
}

PackResult BundlePacker::PackFolder(const std::string& inputFolder, const std::string& outputFolder,
                                    const std::string& sourceName, const std::string& version) {
    namespace fs = std::filesystem;
    PackResult result;
    try {
        std::vector<fs::path> bundleDirs;
        for (const auto& e : fs::directory_iterator(inputFolder))
            if (e.is_directory())
                bundleDirs.push_back(e.path());
        // Directory iteration has no fixed order. Sorting by lower-case name gives it one and puts
        // clashing names side by side, so "Cards" and "cards" are caught by comparing neighbours.
        std::sort(bundleDirs.begin(), bundleDirs.end(), [](const fs::path& a, const fs::path& b) {
            return Lower(a.filename().string()) < Lower(b.filename().string());
        });
        // A bundle's name is its folder's in lower case: two folders that differ
        // only in case would be one bundle written twice.
        for (size_t i = 0; i < bundleDirs.size(); ++i) {
            // All names are checked before anything is packed, so a bad one stops the run with no
            // file written.
            const std::string name = Lower(bundleDirs[i].filename().string());
            if (!IsValidBundleName(name))
                throw std::runtime_error("bundle folder name not usable as a bundle name: " + name);
            if (i > 0 && Lower(bundleDirs[i - 1].filename().string()) == name)
                throw std::runtime_error("bundle folders " + bundleDirs[i - 1].filename().string() + " and " +
                                         bundleDirs[i].filename().string() + " are both the bundle " + name);
        }
        std::vector<BundleManifestEntry> manifest;
        for (const auto& dir : bundleDirs) {
            const std::string name = Lower(dir.filename().string());
            std::vector<PackedAsset> assets;
            for (const auto& f : fs::recursive_directory_iterator(dir)) {
                if (!f.is_regular_file())
                    continue;
                PackedAsset asset;
                // generic_string gives forward slashes on every platform, so a file menu.json in
                // the subfolder ui becomes ui/menu.json.
                asset.path = fs::relative(f.path(), dir).generic_string();
                auto bytes = Files::ReadAll(f.path().string());
                if (!bytes)
                    throw std::runtime_error("cannot read " + f.path().string());
                // The default is the file's raw bytes as text. A JSON object that names its own
                // type overrides it: {"$type": "Card", "cost": 2} is stored as type Card with only
                // cost left, written anew with indentation, while JSON without that field keeps
                // its bytes untouched. Files ending in .diff or .txt aren't parsed at all.
                asset.type = "TextAsset";
                asset.bytes = std::move(*bytes);
                if (f.path().extension() != ".diff" && f.path().extension() != ".txt") {
                    if (auto json = TryParseJson(asset.bytes); json && json->is_object()) {
                        if (auto type = JsonString(*json, "$type")) {
                            asset.type = *type;
                            json->erase("$type");
                            asset.bytes = WriteJson(*json, JsonStyle::Indented);
                        }
                    }
                }
                assets.push_back(std::move(asset));
            }
            // Assets are looked up without case: of two paths that differ only in case one would never be
            // found.
            std::sort(assets.begin(), assets.end(), [](const PackedAsset& a, const PackedAsset& b) {
                // This order only serves the neighbour check below; PackBundle sorts again by
                // exact path.
                return Lower(a.path) < Lower(b.path);
            });
            for (size_t i = 1; i < assets.size(); ++i)
                if (Lower(assets[i - 1].path) == Lower(assets[i].path))
                    throw std::runtime_error("bundle " + name + " holds both " + assets[i - 1].path +
                                             " and " + assets[i].path);
            const std::string bytes = PackBundle(name, std::move(assets));
            Files::WriteAtomic(outputFolder + "/" + name, bytes);
            Files::WriteAtomic(outputFolder + "/" + name + ".manifest", TextManifest(name, bytes));
            BundleManifestEntry entry;
            entry.name = name;
            entry.hash = BundleHash(bytes);
            entry.size = static_cast<int64_t>(bytes.size());
            result.bundles.push_back(name);
            result.hashes.push_back(entry.hash);
            manifest.push_back(std::move(entry));
        }
        const std::string manifestBytes = PackManifest(version, manifest);
        Files::WriteAtomic(outputFolder + "/" + sourceName, manifestBytes);
        result.manifestHash = BundleHash(manifestBytes);
        result.ok = true;
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace Engine
