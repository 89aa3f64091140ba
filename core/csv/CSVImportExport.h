#pragma once
// Moorfield::Core::CSVUtility and its declarations: the typed import and export
// of ICSVObject records with CSVField columns. The import and export belong to
// the design editor, which the game does not contain, so those two operations
// do nothing here; the attributes, interfaces and the registry of conversion
// callbacks are what records and tools declare against.
//
// Threading: main thread.

#include <any>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>
#include "engine/Wiring.h"

namespace Moorfield::Core {

// A record with an identity for the typed import and export.
class ICSVObject {
public:
    virtual ~ICSVObject() = default;
    virtual std::string ID() const = 0;
};

// Marks a record field as a column (an editor hint).
class CSVField {
public:
    explicit CSVField(std::string header = "", bool expand = false)
        : _header(std::move(header)), _expand(expand) {}
    const std::string& Header() const { return _header; }
    bool Expand() const { return _expand; }

private:
    std::string _header;
    bool _expand;
};

// Marks a list-valued record field (an editor hint).
class CSVListField {};

template <class T>
using CSVImportDelegate = std::function<T(const std::string&)>;
template <class T>
using CSVExportDelegate = std::function<std::string(const T&)>;

class CSVUtility {
public:
    static constexpr const char* EDITOR_PREF_CSV_IMPORT_PATH_KEY = "csvImportPath";
    static constexpr const char* EDITOR_PREF_CSV_EXPORT_PATH_KEY = "csvExportPath";

    // The first registration of a type wins, for each direction separately.
    template <class T>
    static void RegisterTypeForImportExport(CSVImportDelegate<T> importDelegate,
                                            CSVExportDelegate<T> exportDelegate) {
        _registeredImportTypes().try_emplace(typeid(T), std::move(importDelegate));
        _registeredExportTypes().try_emplace(typeid(T), std::move(exportDelegate));
    }

    // The registered callbacks of a type; empty functions when none.
    template <class T>
    static CSVImportDelegate<T> GetImportDelegate() {
        const auto found = _registeredImportTypes().find(typeid(T));
        return found == _registeredImportTypes().end() ? nullptr
                                                       : std::any_cast<CSVImportDelegate<T>>(found->second);
    }
    template <class T>
    static CSVExportDelegate<T> GetExportDelegate() {
        const auto found = _registeredExportTypes().find(typeid(T));
        return found == _registeredExportTypes().end() ? nullptr
                                                       : std::any_cast<CSVExportDelegate<T>>(found->second);
    }

    // Editor-only: nothing happens in the game.
    template <class T>
    static void ImportFromCSVFile(const std::string&, const std::string&, std::vector<T>&) {}
    template <class T>
    static void ExportToCSVFile(const std::string&, const std::string&, const std::vector<T>&) {}

private:
    static std::unordered_map<std::type_index, std::any>& _registeredImportTypes() {
        return Engine::Wired<std::unordered_map<std::type_index, std::any>,
                             struct RegisteredImportTypesTable>("core");
    }
    static std::unordered_map<std::type_index, std::any>& _registeredExportTypes() {
        return Engine::Wired<std::unordered_map<std::type_index, std::any>,
                             struct RegisteredExportTypesTable>("core");
    }
    static inline std::string _csvExportFolder;
    static inline std::string _csvImportFolder;
};

}  // namespace Moorfield::Core
