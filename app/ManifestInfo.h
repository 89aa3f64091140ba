#pragma once
// ManifestInfo: the build's manifest, the text resource "BuildInfo/buildInfo"
// (a JSON object of text values) that the build writes from its own facts:
// branch, commit, build number, target, environment and stage server index.
// ManifestInfoHelper names the keys and reads them.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"

class ManifestInfo {
public:
    static constexpr const char* RESOURCES_PATH = "BuildInfo/buildInfo";
    static constexpr const char* FILE_TYPE = ".json";

    // Raised after a complete read.
    static Engine::Subscribable<>& onManifestLoaded();

    // The engine's start-up hook: the read, forced.
    static void OnGameLoad();
    // Reads the resource under the resources folder (the application's when
    // empty); in the editor a missing resource is first written as the default.
    // A value that is not text ends the read with an error; the pairs before it stay.
    static void ReadFromFile(bool force, const std::string& resourcesFolder = {});
    // Adds the pair or replaces the value of its key.
    static void SetPair(const std::string& key, const std::string& value);
    static std::optional<std::string> GetValue(const std::string& key);
    static void Clear();
    // Writes every pair, in order, as one JSON object (default: the data folder's
    // "/Resources/BuildInfo/buildInfo.json").
    static void SaveToFile(const std::string& path = {});
    static std::string FromDictionaryToJson();

private:
    static std::vector<std::pair<std::string, std::string>>& Pairs();
};

class ManifestInfoHelper {
public:
    static constexpr const char* BRANCH = "scmBranch";
    static constexpr const char* COMMIT = "scmCommitId";
    static constexpr const char* BUILD_NUMBER = "buildNumber";
    static constexpr const char* CLOUD_BUILD_TARGET_NAME = "cloudBuildTargetName";
    static constexpr const char* ENVIRONMENT = "environment";
    static constexpr const char* STAGE_SERVER_INDEX = "stageServerIndex";
    static constexpr const char* NOT_AVAILABLE = "N/A";
    static constexpr int32_t DEFAULT_STAGE_SERVER_INDEX = 0;

    static std::optional<std::string> scmBranch();
    static std::optional<std::string> scmCommit();
    static std::optional<std::string> buildNumber();
    static std::optional<std::string> cloudBuildTargetName();
    static std::optional<std::string> environment();
    // "stageServerIndex" as a decimal integer; 0 when missing or not a number.
    static int32_t stageServerIndex();

    static void Overwrite(const std::string& branch, const std::string& commit,
                          const std::string& buildNumber, const std::string& targetName,
                          const std::string& environment, int32_t stageServerIndex,
                          const std::string& path = {});
    static void GenerateDefaultManifestInfo(const std::string& path = {});
};
