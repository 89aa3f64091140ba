#pragma once
// Moorfield::Core::SerializedDirectory<T, K>: a named set of record files in one
// directory with an index file, "serialized_directory.json", listing their base
// names in the order they were added. T is the store type of a member file (a
// SerializedFile<K> or a class derived from one), K its record type.
//
// Every operation stays inside the directory the object was opened on: the
// index's own "_path" member is kept for the file format but never redirects
// anything, and member names must be plain file names (no separators, not "."
// or ".."); listed names that are not are dropped when the index is read.
//
// Threading: one thread at a time per instance.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "core/files/PathUtility.h"
#include "core/files/SerializedFile.h"
#include "core/json/JsonRecord.h"
#include "engine/Files.h"

namespace Moorfield::Core {

template <class T, class K>
class SerializedDirectory {
public:
    static constexpr const char* BASENAME = "serialized_directory";
    using IndexStore = SerializedFile<SerializedDirectory>;

    SerializedDirectory() = default;
    explicit SerializedDirectory(std::unique_ptr<IndexStore> indexStore)
        : _serializableDirectoryFileUtility(std::move(indexStore)),
          _path(_serializableDirectoryFileUtility->Directory()) {}
    explicit SerializedDirectory(const std::string& directory)
        : _serializableDirectoryFileUtility(std::make_unique<IndexStore>(directory, BASENAME)),
          _path(directory) {}
    virtual ~SerializedDirectory() = default;

    // The directory object of that directory, from its index (created and
    // written at once when missing).
    static std::shared_ptr<SerializedDirectory> GetInstance(const std::string& directory) {
        return LoadInstance<SerializedDirectory>(directory);
    }

    const std::string& path() const { return _path; }
    bool IsEmpty() const { return _directoryFiles.empty(); }

    // False for the reserved name, a name already listed, or one that is not a
    // plain file name; otherwise writes the record, lists it and saves the index.
    bool AddFile(const std::string& baseName, const K& record) {
        if (baseName == BASENAME || IsListed(baseName))
            return false;
        if (!IsPlainName(baseName)) {
            Debug::LogError("[SerializedDirectory] Refused a file name outside the directory: " + baseName);
            return false;
        }
        _directoryFiles.push_back(baseName);
        _fileUtility().Save(record, _file().Directory(), baseName);
        Save();
        return true;
    }

    // Deletes the member's file when it exists, unlists it, and saves the index.
    void DeleteFile(const std::string& baseName) {
        if (!IsPlainName(baseName)) {
            Debug::LogError("[SerializedDirectory] Refused a file name outside the directory: " + baseName);
            return;
        }
        _fileUtility().Delete(_file().Directory(), baseName);
        std::erase(_directoryFiles, baseName);
        Save();
    }

    // A store for a listed member (its record is not loaded); null when not listed.
    std::unique_ptr<T> GetSerializableFile(const std::string& baseName) {
        if (!IsListed(baseName))
            return nullptr;
        return std::make_unique<T>(_file().Directory(), baseName);
    }

    // Listed members whose file is not there, in list order.
    std::vector<std::string> GetMissingFiles() const {
        std::vector<std::string> missing;
        for (const std::string& name : _directoryFiles)
            if (!Engine::Files::Exists(
                    PathUtility::CombinePaths(_path, name + SerializedFile<K>::JSON_FILE_EXTENSION)))
                missing.push_back(name);
        return missing;
    }

    auto begin() const { return _directoryFiles.cbegin(); }
    auto end() const { return _directoryFiles.cend(); }

    friend void to_json(Engine::Json& json, const SerializedDirectory& d) {
        json = Engine::Json::object();
        json["_directoryFiles"] = d._directoryFiles;
        json["_path"] = d._path;
    }
    friend void from_json(const Engine::Json& json, SerializedDirectory& d) {
        if (!json.is_object())
            throw Engine::JsonException("a directory index is a JSON object");
        ReadRecordMember(json, "_directoryFiles", d._directoryFiles);
        ReadRecordMember(json, "_path", d._path);
    }

protected:
    template <class D>
    static std::shared_ptr<D> LoadInstance(const std::string& directory) {
        SerializedFile<D> index(directory, BASENAME);
        std::shared_ptr<D> loaded = index.Load([&directory] { return std::make_shared<D>(directory); });
        if (loaded)
            loaded->KeepInside(directory);
        return loaded;
    }

private:
    static bool IsPlainName(const std::string& name) {
        return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
    }

    bool IsListed(const std::string& name) const {
        return std::find(_directoryFiles.begin(), _directoryFiles.end(), name) != _directoryFiles.end();
    }

    // Binds a directory object read from an index to the directory it was read
    // from, and drops listed names it must not act on.
    void KeepInside(const std::string& directory) {
        if (_path != directory)
            DEBUG_LOG_WARNING("[SerializedDirectory] The index names \"" + _path + "\"; keeping to \"" +
                              directory + "\"");
        _path = directory;
        _serializableDirectoryFileUtility.reset();
        std::vector<std::string> kept;
        for (const std::string& name : _directoryFiles)
            if (name != BASENAME && IsPlainName(name) &&
                std::find(kept.begin(), kept.end(), name) == kept.end())
                kept.push_back(name);
        _directoryFiles = std::move(kept);
    }

    IndexStore& _file() {
        if (!_serializableDirectoryFileUtility)
            _serializableDirectoryFileUtility = std::make_unique<IndexStore>(_path, BASENAME);
        return *_serializableDirectoryFileUtility;
    }

    T& _fileUtility() {
        if (!_serializableFileUtility)
            _serializableFileUtility = std::make_unique<T>();
        return *_serializableFileUtility;
    }

    void Save() { _file().Save(*this, true); }

    std::unique_ptr<IndexStore> _serializableDirectoryFileUtility;
    std::unique_ptr<T> _serializableFileUtility;
    std::vector<std::string> _directoryFiles;
    std::string _path;
};

}  // namespace Moorfield::Core
