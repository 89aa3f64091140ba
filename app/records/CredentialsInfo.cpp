/*
 * Loads the credentials asset on demand and holds it for later readers. UseResources or SetLoader
 * stores a loader in one wired slot, and instance runs it when the other slot is empty. The loader
 * from UseResources goes through Load, which reads and parses the file, and then FromJson, which
 * fills the fields. A file that fails gives null, while a bad member costs only its own field.
 */
#include "app/records/CredentialsInfo.h"

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Wiring.h"

namespace {

CredentialsInfo::Loader& CurrentLoader() {
    return Engine::Wired<CredentialsInfo::Loader, struct CredentialsInfoLoaderTable>("app");
}

// The tag type differs from the loader's, which keeps the two slots apart under the same "app"
// name.
std::shared_ptr<CredentialsInfo>& Kept() {
    return Engine::Wired<std::shared_ptr<CredentialsInfo>, struct KeptTable>("app");
}

// An absent member returns silently and a wrong kind is logged; either way the field keeps the
// value it had.
void ReadText(const Engine::Json& json, const char* name, std::string& field) {
    const Engine::Json* member = Engine::JsonMember(json, name);
    if (!member)
        return;
    if (std::optional<std::string> text = Engine::JsonString(member)) {
        field = std::move(*text);
        return;
    }
    // The name only: the value may be a secret typed into the wrong place.
    Engine::Log(Engine::LogType::Error, std::string("Credentials value is not text: ") + name);
}

void ReadInt(const Engine::Json& json, const char* name, int32_t& field) {
    const Engine::Json* member = Engine::JsonMember(json, name);
    if (!member)
        return;
    std::optional<int64_t> number = Engine::JsonNatural(member);
    // The range is checked before the cast, which would otherwise change a large number:
    // 3000000000 exceeds INT32_MAX, so it is logged and the field stays as it was.
    if (number && *number >= INT32_MIN && *number <= INT32_MAX) {
        field = static_cast<int32_t>(*number);
        return;
    }
    Engine::Log(Engine::LogType::Error, std::string("Credentials value is not a 32-bit integer: ") + name);
}

}  // namespace

CredentialsInfo* CredentialsInfo::instance() {
    // Taken by reference, so the assignment below fills the slot itself.
    std::shared_ptr<CredentialsInfo>& kept = Kept();
    // The loader is tested first because calling an empty std::function throws. A null result is
    // not remembered, so each later call tries the load again.
    if (!kept && CurrentLoader())
        kept = CurrentLoader()();
    return kept.get();
}

void CredentialsInfo::SetLoader(Loader loader) {
    CurrentLoader() = std::move(loader);
    // Dropping the kept asset makes the next instance call use the new loader. Raw pointers from
    // earlier instance calls own nothing, so do not hold them across this call.
    Kept().reset();
}

void CredentialsInfo::UseResources(std::string resourcesFolder) {
    // The lambda owns its copy of the folder, since it runs long after this call returns. An empty
    // folder is resolved at load time, not here.
    SetLoader([folder = std::move(resourcesFolder)] {
        const std::string& root = folder.empty() ? Engine::Application::resourcesPath() : folder;
        // The folder "/data/res" gives "/data/res/BuildInfo/credentialsInfo.asset".
        return Load(root + "/" + RESOURCES_PATH + FILE_TYPE);
    });
}

std::shared_ptr<CredentialsInfo> CredentialsInfo::Load(const std::string& path) {
    std::optional<std::string> text = Engine::Files::ReadAll(path);
    if (!text) {
        Engine::Log(Engine::LogType::Error, "Credentials resource not found: " + path);
        return nullptr;
    }
    std::optional<Engine::Json> json = Engine::TryParseJson(*text);
    // Rejecting a non-object here makes Load return null; FromJson would answer it with an asset
    // of default values.
    if (!json || !json->is_object()) {
        // The parser's message may quote the text, so it is not passed on.
        Engine::Log(Engine::LogType::Error, "Credentials resource is not a JSON object: " + path);
        return nullptr;
    }
    return FromJson(*json);
}

std::shared_ptr<CredentialsInfo> CredentialsInfo::FromJson(const Engine::Json& json) {
    auto asset = std::make_shared<CredentialsInfo>();
    if (!json.is_object())
        return asset;
    // Each name must match the key in the resource exactly, because a misspelt one counts as
    // absent and logs nothing.
    ReadText(json, "encryptedFileSecretKey", asset->encryptedFileSecretKey);
    ReadText(json, "backendKeyDev", asset->backendKeyDev);
    ReadText(json, "backendKeyStage", asset->backendKeyStage);
    ReadText(json, "backendKeyProd", asset->backendKeyProd);
    ReadText(json, "telvarApp_ios", asset->telvarApp_ios);
    ReadText(json, "telvarApp_ios_dev", asset->telvarApp_ios_dev);
    ReadText(json, "telvarApp_android", asset->telvarApp_android);
    ReadText(json, "telvarApp_android_dev", asset->telvarApp_android_dev);
    ReadText(json, "telvarSecret", asset->telvarSecret);
    ReadText(json, "telvarSecret_dev", asset->telvarSecret_dev);
    ReadInt(json, "swrveAppId", asset->swrveAppId);
    ReadText(json, "swrveAPIKey", asset->swrveAPIKey);
    ReadInt(json, "swrveAppIdStage", asset->swrveAppIdStage);
    ReadText(json, "swrveAPIKeyStage", asset->swrveAPIKeyStage);
    ReadInt(json, "swrveAppIdDev", asset->swrveAppIdDev);
    ReadText(json, "swrveAPIKeyDev", asset->swrveAPIKeyDev);
    ReadText(json, "singularAPIKey", asset->singularAPIKey);
    ReadText(json, "singularAPISecret", asset->singularAPISecret);
    ReadText(json, "appCheckDebugToken", asset->appCheckDebugToken);
    ReadText(json, "fileSigningKey", asset->fileSigningKey);
    return asset;
}
