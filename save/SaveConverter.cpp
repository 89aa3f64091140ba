/*
 * Looks names up in one converter's dictionary without testing SaveKey, so callers match the key
 * through UsesKey first.
 */
#include "save/SaveConverter.h"

namespace Moorfield::GenericStore {

std::string SaveConverter::GetName(const std::string& name) const {
    if (!AssetNameMap.dictionary)
        return name;
    const std::string* mapped = AssetNameMap.dictionary->TryGetValue(name);
    return mapped != nullptr && !mapped->empty() ? *mapped : name;
}

}  // namespace Moorfield::GenericStore
