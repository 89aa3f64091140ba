#include "save/LocalStoreService.h"

#include <algorithm>
#include <filesystem>
#include <typeinfo>

#include "app/BaseGameController.h"
#include "core/crypto/Base64.h"
#include "core/crypto/Crypto.h"
#include "engine/Application.h"
#include "engine/Demangle.h"
#include "engine/Files.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "save/JSONParser.h"
#include "save/SaveJsonWriter.h"

namespace Moorfield::GenericStore {

namespace {

std::mutex keyLock;
std::string fileSigningKey;

void LogError(const std::string& message) {
    Engine::Log(Engine::LogType::Error, message);
}
void LogWarning(const std::string& message) {
    Engine::Log(Engine::LogType::Warning, message);
}

std::string FullText(const std::exception& e) {
    return Engine::DemangledName(typeid(e)) + ": " + e.what();
}

// The en-US culture-aware order, as far as the signed leaves need it: letters
// compare without case first, then lower case before upper case, then by code
// unit, so the order is total and the same on every device and thread.
bool CultureLess(const std::string& a, const std::string& b) {
    const auto fold = [](unsigned char c) { return c < 0x80 ? char(std::tolower(c)) : char(c); };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char fa = fold(static_cast<unsigned char>(a[i]));
        const char fb = fold(static_cast<unsigned char>(b[i]));
        if (fa != fb)
            return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    for (size_t i = 0; i < n; ++i) {
        const bool la = std::islower(static_cast<unsigned char>(a[i])) != 0;
        const bool lb = std::islower(static_cast<unsigned char>(b[i])) != 0;
        if (la != lb)
            return la;
    }
    return a < b;
}

// UTF-8 text as ASCII bytes: every character outside ASCII becomes "?" (two
// for a character beyond the basic plane, which is two UTF-16 units), every
// byte that is not UTF-8 one "?".
std::string ToAscii(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(char(c));
            ++i;
            continue;
        }
        size_t length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.append(length == 4 ? "??" : "?");
        i += length;
    }
    return out;
}

std::string Leaf(const std::optional<std::string>& key, const std::string& value) {
    return key ? *key + "=" + value : value;
}

}  // namespace

std::string LocalStoreService::DefaultFileName(Category category) {
    switch (category) {
        case Category::User:
            return "localUserDataStore.json";
        case Category::PermanentProgression:
            return "localPermanentProgressionStore.json";
        case Category::EventProgression:
            return "localEventProgressionStore.json";
    }
    return "";
}

void LocalStoreService::SetFileSigningKey(std::string key) {
    std::lock_guard lock(keyLock);
    fileSigningKey = std::move(key);
}

void LocalStoreService::ActivateCategory(Category category, const std::optional<std::string>& fileName,
                                         const std::optional<std::string>& dataFolder) {
    const std::string name = fileName && !fileName->empty() ? *fileName : DefaultFileName(category);
    const std::string folder =
        dataFolder && !dataFolder->empty() ? *dataFolder : Engine::Application::persistentDataPath();
    _fullPathByCategory[category] = (std::filesystem::path(folder) / name).string();
}

bool LocalStoreService::isLocalFileAvailable(Category category) const {
    const auto path = GetLocalFileFullPath(category);
    return path && Engine::Files::Exists(*path);
}

std::optional<std::string> LocalStoreService::GetLocalFileFullPath(Category category) const {
    const auto found = _fullPathByCategory.find(category);
    if (found == _fullPathByCategory.end())
        return std::nullopt;
    return found->second;
}

// --- signature ---------------------------------------------------------------------

void LocalStoreService::StringifyJsonValues(const std::optional<std::string>& key, const Engine::Json& node,
                                            std::vector<std::string>& list) {
    if (node.is_object()) {
        for (const auto& [entryKey, value] : node.items()) {
            if (entryKey == JSONParser::kType || entryKey == JSONParser::kGuid ||
                entryKey == JSONParser::kRefGuid)
                continue;
            StringifyJsonValues(entryKey, value, list);
        }
    } else if (node.is_array()) {
        for (const auto& element : node)
            StringifyJsonValues(key, element, list);
    } else if (node.is_string()) {
        list.push_back(Leaf(key, node.get<std::string>()));
    } else if (node.is_number_integer()) {
        list.push_back(Leaf(key, node.is_number_unsigned() ? std::to_string(node.get<uint64_t>())
                                                           : std::to_string(node.get<int64_t>())));
    } else if (node.is_number_float()) {
        list.push_back(Leaf(key, Engine::FormatArg(node.get<double>()).ToString()));
    } else if (node.is_boolean()) {
        list.push_back(Leaf(key, node.get<bool>() ? "True" : "False"));
    }
}

std::string LocalStoreService::GenerateUserHash(const Engine::Json& node) {
    std::vector<std::string> leaves;
    StringifyJsonValues(std::nullopt, node, leaves);
    std::sort(leaves.begin(), leaves.end(), CultureLess);
    std::string text;
    for (const std::string& leaf : leaves)
        text += leaf + "|";
    return ComputeHash(text);
}

std::string LocalStoreService::ComputeHash(const std::string& text) {
    std::string key;
    {
        std::lock_guard lock(keyLock);
        key = fileSigningKey;
    }
    if (key.empty())
        throw Core::CryptographicException("The file-signing key is not set.");
    const std::string bytes = ToAscii(text);
    return Core::Base64::Encode(
        Core::Crypto::HmacSha1(Core::Crypto::AsBytes(key), Core::Crypto::AsBytes(bytes)));
}

// --- load --------------------------------------------------------------------------

void LocalStoreService::Load(LoadCompletion completion) {
    const Engine::Json document = LoadJSON();
    LoadGSObjectData result = LoadGSObject(document);
    if (completion)
        completion(result.GSSelectionType, result.LoadMethod, result.GSObject, result.GSError);
}

Engine::Json LocalStoreService::LoadJSON() const {
    Engine::Json combined = Engine::Json::object();
    for (Category category : kAllCategories) {
        const std::string name = CategoryName(category);
        const auto path = GetLocalFileFullPath(category);
        if (!path) {
            LogError("LocalStoreService.Load: path for category[" + name +
                     "] is not registered. Did you registered it using SetStorage?");
            continue;
        }
        try {
            if (!Engine::Files::Exists(*path)) {
                LogWarning("No local save found for " + name + " at " + *path);
                continue;
            }
            std::optional<std::string> text = Engine::Files::ReadAll(*path);
            if (!text)
                throw Engine::FileError("Could not read the file \"" + *path + "\"");
            combined[*RootNodeName(category)] = Engine::ParseJson(*text);
        } catch (const std::exception& e) {
            LogError("LocalStoreService.Load: could not load from local storage for type " +
                     Engine::DemangledName(typeid(e)) + " [" + name + "]:\n" + FullText(e));
        }
    }
    return combined;
}

LocalStoreService::LoadGSObjectData LocalStoreService::LoadGSObject(const Engine::Json& document) const {
    auto root = std::make_shared<Moorfield::GenericStore::GSObject>();
    GSErrorOpt error;
    if (document.empty()) {
        return {GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, root,
                GSError(GSErrorType::LoadFailed, "Empty/missing local save files")};
    }
    for (Category category : kAllCategories) {
        const std::string name = CategoryName(category);
        const std::string node = *RootNodeName(category);
        try {
            const Engine::Json& file = document.at(node);
            const Engine::Json& entry = file.at(node);
            const std::string& signature = file.at("signature").get_ref<const std::string&>();
            if (GenerateUserHash(entry) != signature) {
                LogError("LocalStoreService.Load: loaded data for [" + name +
                         "] does not match the expected hashed signature.");
                error = GSError(GSErrorType::SaveTampered,
                                "Local file for [" + name + "] has been tampered with.");
                continue;
            }
            if (entry.is_null()) {
                LogError("LocalStoreService.Load: could not extract data subset [" + node +
                         "] from loaded local data.");
                error = GSError(GSErrorType::LoadFailed, "Failed to extract data subset [" + node +
                                                             "] from local file for [" + name + "].");
                continue;
            }
            JSONParser parser;
            parser.SetSaveConverters(_saveConverters);
            GSObjectPtr record = parser.RootDeserialize(entry);
            if (!record) {
                LogError("LocalStoreService.Load: could not deserialize data [" + node + "].");
                error = GSError(GSErrorType::LoadFailed, "Failed to deserialize data [" + node + "].");
                continue;
            }
            record->Clean();
            root->data().Set(node, PropertyValue(record));
        } catch (const std::exception& e) {
            LogError("LocalStoreService.Load: could not load from local storage for [" + name + "]:\n" +
                     FullText(e));
            error = GSError(GSErrorType::LoadFailed,
                            "Could not load from local storage for [" + name + "]: " + e.what());
        }
    }
    return {GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, root, error};
}

// --- save --------------------------------------------------------------------------

void LocalStoreService::Save(Category category, const std::string& data, SaveCompletion completion) {
    GSErrorOpt error = SaveCategory(category, data);
    if (completion)
        completion(error);
}

GSErrorOpt LocalStoreService::SaveCategory(Category category, const std::string& data) const {
    if (BaseGameController* controller = BaseGameController::instance()) {
        if (controller->settings() != nullptr && controller->settings()->blockSaving)
            return std::nullopt;
    }
    const std::string name = CategoryName(category);
    const auto path = GetLocalFileFullPath(category);
    const auto node = RootNodeName(category);
    if (!path || !node) {
        LogError("LocalStoreService.Save: path for category[" + name +
                 "] is not registered. Did you registered it using SetStorage?");
        return GSError(GSErrorType::SaveFailed, "Failed to get file name for [" + name + "].");
    }
    try {
        const Engine::Json root = Engine::ParseJson(data);
        const Engine::Json* entry = root.is_object() && root.contains(*node) ? &root.at(*node) : nullptr;
        if (entry == nullptr) {
            LogError("LocalStoreService.Save: can not find data for category[" + name + "]. Abort.");
            return GSError(GSErrorType::SaveFailed, "Failed to get data for [" + name + "].");
        }
        if (entry->is_null()) {
            LogError("LocalStoreService.Save: can not extract data subset using key[" + *node + "]. Abort.");
            return GSError(GSErrorType::SaveFailed,
                           "Failed to extract data subset using key [" + *node + "].");
        }
        Engine::Json file = Engine::Json::object();
        file[*node] = *entry;
        file["signature"] = GenerateUserHash(*entry);
        Engine::Files::WriteAtomic(*path, WriteSaveJson(file));
        return std::nullopt;
    } catch (const std::exception& e) {
        LogError("LocalStoreService.Save: unexpected exception occured:\n" + FullText(e));
        return GSError(GSErrorType::SaveFailed, e.what());
    }
}

}  // namespace Moorfield::GenericStore
