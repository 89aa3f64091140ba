#pragma once
// Renames text values while a save is read: for one property key, it maps the
// names that older saves hold (names of design-data assets) to the names the
// current design data uses. Design data: the app shell hands the same list of
// converters to both store services.
//
// Threading: read-only once loaded; any thread.

#include <string>

#include "core/files/EngineSerializableDictionary.h"
#include "core/json/JsonRecord.h"

namespace Moorfield::GenericStore {

class SaveConverter {
public:
    class StringMap : public Core::EngineSerializableDictionary<std::string, std::string> {
    public:
        StringMap() = default;
    };

    // Whether this converter renames the values under `key` (ordinal).
    bool UsesKey(const std::string& key) const { return key == SaveKey; }
    // The current name of `name`: the mapped name when the map holds one that is
    // not empty, otherwise the name unchanged.
    std::string GetName(const std::string& name) const;

    std::string SaveKey;
    StringMap AssetNameMap;
};
MOORFIELD_JSON_RECORD(SaveConverter, SaveKey, AssetNameMap)

}  // namespace Moorfield::GenericStore
