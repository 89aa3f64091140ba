#pragma once
// Moorfield::Core::SerializedFile<T>: one record of type T kept in one JSON file,
// "<directory><base name>.json". The directory is joined to the name as given,
// so callers pass one that ends with "/".
//
// Loading never fails towards the caller: a missing file is created (folder,
// then "{}") and, with a default maker, the maker's record is written at once;
// any error is logged and the load hands back the maker's record (not saved),
// or no record without a maker. A bad file stays on disk until the next save.
//
// Every write goes through Engine::Files::WriteAtomic (temporary file in the
// same folder, flushed, renamed over the old one), so a crash mid-write leaves
// the old record or the new one. Saves do not create a missing folder: they log
// the error and write nothing. The file's text is parsed exactly as it is read;
// then the typographic quotes in its string values are made plain (CleanString).
//
// T is a JSON record (core/json/JsonRecord.h). Both serialiser forms write the
// record's JSON form: the engine form indented when asked, the mapper form
// compact. Records are handed out as shared pointers; null is "no record".
//
// Threading: one thread at a time per instance (the main thread in the game).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Debug.h"
#include "core/files/TypographicQuotes.h"
#include "core/json/JsonRecord.h"
#include "engine/Files.h"
#include "engine/Json.h"

namespace Moorfield::Core {

template <class T>
class SerializedFile {
public:
    using Record = std::shared_ptr<T>;
    // The default maker (CustomCreate): a new default record.
    using Maker = std::function<Record()>;

    static constexpr const char* JSON_FILE_EXTENSION = ".json";
    static constexpr const char* JSON_DATA_EMPTY = "{}";

    // Points nowhere: one of the operations taking a directory and a base name
    // must come first.
    SerializedFile() = default;
    SerializedFile(const std::string& directory, const std::string& baseName) {
        BuildPaths(directory, baseName);
    }
    virtual ~SerializedFile() = default;

    const std::string& Path() const { return _path; }
    // A private file (a session key, say) is written readable by its owner only.
    void SetPrivate(bool isPrivate) { _private = isPrivate; }
    const std::string& Directory() const { return _directory; }
    const std::string& FileName() const { return _filename; }

    Record Load(const Maker& CustomCreate = nullptr) { return LoadProcedure(CustomCreate, false); }
    Record LoadWithJsonMapper(const Maker& CustomCreate = nullptr) {
        return LoadProcedure(CustomCreate, true);
    }
    Record Load(const std::string& directory, const std::string& baseName, const Maker& CustomCreate) {
        BuildPaths(directory, baseName);
        return Load(CustomCreate);
    }

    virtual void Save(const T& record, bool prettyPrint) {
        try {
            WriteData(Engine::WriteJson(RecordToJson(record), prettyPrint ? Engine::JsonStyle::Indented
                                                                          : Engine::JsonStyle::Compact));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    virtual void SaveWithJsonMapper(const T& record) {
        try {
            WriteData(Engine::WriteJson(RecordToJson(record), Engine::JsonStyle::Compact));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    void Save(const T& record, const std::string& directory, const std::string& baseName) {
        BuildPaths(directory, baseName);
        Save(record, true);
    }

    // Errors reach the caller.
    void Delete() { Engine::Files::Remove(_path); }
    void Delete(const std::string& directory, const std::string& baseName) {
        BuildPaths(directory, baseName);
        Delete();
    }

protected:
    // Replaces the file's content atomically; throws Engine::FileError, also when
    // the folder is missing.
    void WriteData(std::string_view text) const {
        const std::filesystem::path parent = std::filesystem::path(_path).parent_path();
        std::error_code ec;
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
            throw Engine::FileError("Could not find a part of the path \"" + _path + "\"");
        Engine::Files::WriteAtomic(_path, text, _private);
    }

    virtual std::string Deserialize(const std::string& path) {
        std::optional<std::string> text = Engine::Files::ReadAll(path);
        if (!text)
            throw Engine::FileError("Could not read the file \"" + path + "\"");
        return std::move(*text);
    }
    virtual std::string DeserializeWithJsonMapper(const std::string& path) {
        return SerializedFile::Deserialize(path);
    }
    virtual Record BuildData(const std::string& text) { return RecordFromJson<T>(ParseCleaned(text)); }

    // The right single quotation mark becomes an apostrophe, the typographic
    // double quotes plain ones (core/files/TypographicQuotes.h).
    static std::string CleanString(std::string_view text) { return TypographicQuotes::ToPlain(text); }
    // The text parsed as it is, then CleanString applied to its string values.
    static Engine::Json ParseCleaned(std::string_view text) {
        Engine::Json document = Engine::ParseJson(text);
        TypographicQuotes::ToPlainInStrings(document);
        return document;
    }

    void ValidateDirectory() const {
        if (!std::filesystem::is_directory(_directory))
            Engine::Files::CreateDirectories(_directory);
    }

private:
    void BuildPaths(const std::string& directory, const std::string& baseName) {
        _directory = directory;
        _filename = baseName + JSON_FILE_EXTENSION;
        _path = _directory + _filename;
    }

    // Whether the file was there; a missing one is created holding "{}".
    bool ValidateFile() {
        ValidateDirectory();
        if (Engine::Files::Exists(_path))
            return true;
        WriteData(std::string(JSON_DATA_EMPTY) + "\n");
        return false;
    }

    Record LoadProcedure(const Maker& maker, bool withMapper) {
        try {
            // Writes cut short by a killed process leave their temporary files.
            Engine::Files::RemoveStaleTemporaries(_path);
            const bool existed = ValidateFile();
            if (!maker || existed) {
                const std::string text = withMapper ? DeserializeWithJsonMapper(_path) : Deserialize(_path);
                Record record = BuildData(text);
                if (maker && !record) {
                    record = maker();
                    // The mapper form hands the default back without writing it.
                    if (!withMapper && record)
                        Save(*record, true);
                }
                return record;
            }
            Record record = maker();
            if (record) {
                if (withMapper)
                    SaveWithJsonMapper(*record);
                else
                    Save(*record, true);
            }
            return record;
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        return maker ? maker() : nullptr;
    }

    std::string _directory;
    std::string _filename;
    std::string _path;
    bool _private = false;
};

}  // namespace Moorfield::Core
