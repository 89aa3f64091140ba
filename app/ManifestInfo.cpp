/*
 * Keeps the build manifest as one process-wide list of key and value texts, which a read fills, a
 * save writes out as JSON and the helper's getters search. OnGameLoad reads the JSON resource into
 * that list and raises onManifestLoaded at the end of a full read; until something fills the list,
 * the getters give no value. Writing goes the other way: Overwrite empties the list, sets the
 * helper's keys and saves the result. In the editor the two paths meet, as a missing file is
 * generated and then read back.
 */
#include "app/ManifestInfo.h"

#include <charconv>

#include "core/BuildFlavour.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Wiring.h"

std::vector<std::pair<std::string, std::string>>& ManifestInfo::Pairs() {
    return Engine::Wired<std::vector<std::pair<std::string, std::string>>, struct PairsTable>("app");
}

namespace {
Engine::Event<>& ManifestLoaded() {
    return Engine::Wired<Engine::Event<>, struct ManifestLoadedTable>("app");
}
}  // namespace

Engine::Subscribable<>& ManifestInfo::onManifestLoaded() {
    return ManifestLoaded();
}

void ManifestInfo::OnGameLoad() {
    ReadFromFile(true);
}

// Pairs already held are not cleared first: a key found in the file replaces its old value, and a
// key the file lacks keeps the one it had.
void ManifestInfo::ReadFromFile(bool /*force*/, const std::string& resourcesFolder) {
    const std::string& root =
        resourcesFolder.empty() ? Engine::Application::resourcesPath() : resourcesFolder;
    std::string path = root + "/" + RESOURCES_PATH + FILE_TYPE;
    std::optional<std::string> text = Engine::Files::ReadAll(path);
    if (!text && Engine::Device::facts().isEditor) {
        // Goes through Overwrite, so it also replaces the whole list with the defaults before the
        // file is read back.
        ManifestInfoHelper::GenerateDefaultManifestInfo(path);
        text = Engine::Files::ReadAll(path);
    }
    if (!text) {
        Engine::Log(Engine::LogType::Error, "Build manifest not found: " + path);
        return;
    }
    std::string error;
    std::optional<Engine::Json> json = Engine::TryParseJson(*text, &error);
    if (!json || !json->is_object()) {
        Engine::Log(Engine::LogType::Error, "Build manifest is not a JSON object: " + error);
        return;
    }
    for (const auto& [key, value] : json->items()) {
        if (!value.is_string()) {
            Engine::Log(Engine::LogType::Error, "Build manifest value of " + key + " is not text");
            return;
        }
        SetPair(key, value.get<std::string>());
    }
    // The early returns above skip this, so listeners are not told of a missing, malformed or
    // partly read manifest.
    ManifestLoaded().Invoke();
}

// The search keeps keys unique and leaves a replaced pair at its old place in the list. A standard
// exception is logged and goes no further, so the caller carries on with its next pair.
void ManifestInfo::SetPair(const std::string& key, const std::string& value) {
    try {
        for (auto& pair : Pairs()) {
            if (pair.first == key) {
                pair.second = value;
                return;
            }
        }
        Pairs().emplace_back(key, value);
    } catch (const std::exception& exception) {
        Engine::Log(Engine::LogType::Error,
                    std::string("Exception in setPair from ManifestInfo: ") + exception.what());
    }
}

// Gives a copy, which stays valid after a later SetPair or Clear. No value means the key is
// absent; a key stored with an empty text gives that empty text.
std::optional<std::string> ManifestInfo::GetValue(const std::string& key) {
    for (const auto& pair : Pairs())
        if (pair.first == key)
            return pair.second;
    return std::nullopt;
}

void ManifestInfo::Clear() {
    Pairs().clear();
}

std::string ManifestInfo::FromDictionaryToJson() {
    Engine::Json object = Engine::Json::object();
    for (const auto& [key, value] : Pairs())
        object[key] = value;
    return Engine::WriteJson(object);
}

void ManifestInfo::SaveToFile(const std::string& path) {
    std::string target =
        path.empty() ? Engine::Application::persistentDataPath() + "/Resources/BuildInfo/buildInfo.json"
                     : path;
    std::string::size_type slash = target.rfind('/');
    // The folder is made before the write. "info.json" has no slash and "/info.json" has its slash
    // at 0, so neither names a folder to create.
    if (slash != std::string::npos && slash > 0)
        Engine::Files::CreateDirectories(target.substr(0, slash));
    Engine::Files::WriteAtomic(target, FromDictionaryToJson());
}

std::optional<std::string> ManifestInfoHelper::scmBranch() {
    return ManifestInfo::GetValue(BRANCH);
}
std::optional<std::string> ManifestInfoHelper::scmCommit() {
    return ManifestInfo::GetValue(COMMIT);
}
std::optional<std::string> ManifestInfoHelper::buildNumber() {
    return ManifestInfo::GetValue(BUILD_NUMBER);
}
std::optional<std::string> ManifestInfoHelper::cloudBuildTargetName() {
    return ManifestInfo::GetValue(CLOUD_BUILD_TARGET_NAME);
}
std::optional<std::string> ManifestInfoHelper::environment() {
    return ManifestInfo::GetValue(ENVIRONMENT);
}

int32_t ManifestInfoHelper::stageServerIndex() {
    std::optional<std::string> text = ManifestInfo::GetValue(STAGE_SERVER_INDEX);
    if (!text)
        return DEFAULT_STAGE_SERVER_INDEX;
    int32_t value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    // std::from_chars accepts a minus sign but no plus sign, so "+7" is parsed from the 7 on.
    if (first != last && *first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be one int32_t: "12" gives 12, while "12a" stops at the a, "+" has no
    // digits left and "99999999999" is out of range, so these give the default.
    if (error != std::errc() || end != last || first == last)
        return DEFAULT_STAGE_SERVER_INDEX;
    return value;
}

void ManifestInfoHelper::Overwrite(const std::string& branch, const std::string& commit,
                                   const std::string& buildNumber, const std::string& targetName,
                                   const std::string& environment, int32_t stageServerIndex,
                                   const std::string& path) {
    // Drops every earlier pair, including keys that are not set again below, so the saved file
    // holds just these values.
    ManifestInfo::Clear();
    ManifestInfo::SetPair(BRANCH, branch);
    ManifestInfo::SetPair(COMMIT, commit);
    ManifestInfo::SetPair(BUILD_NUMBER, buildNumber);
    ManifestInfo::SetPair(CLOUD_BUILD_TARGET_NAME, targetName);
    ManifestInfo::SetPair(ENVIRONMENT, environment);
    ManifestInfo::SetPair(STAGE_SERVER_INDEX, std::to_string(stageServerIndex));
    ManifestInfo::SaveToFile(path);
}

// The branch text is fixed when the code is compiled, and the stage macro is tested first, so it
// wins if both are defined.
void ManifestInfoHelper::GenerateDefaultManifestInfo(const std::string& path) {
#if defined(MOORFIELD_STAGE)
    const char* branch = "STAGE";
#elif defined(MOORFIELD_PRODUCTION)
    const char* branch = "PROD";
#else
    const char* branch = "DEV";
#endif
    Overwrite(branch, NOT_AVAILABLE, NOT_AVAILABLE, NOT_AVAILABLE, NOT_AVAILABLE, DEFAULT_STAGE_SERVER_INDEX,
              path);
}
