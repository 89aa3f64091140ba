/*
 * Loads the backend settings from a JSON resource, keeps them in one shared slot, and answers
 * which root address, route and key apply to this build. main() fills the slot through FromJson on
 * first use, and SetMain replaces or empties it. Address lookup goes in two steps: the platform
 * picks one of three address families, then the build environment picks a root within it. Lookups
 * that find nothing return an empty string, so callers must be ready for one.
 */
#include "backend/BackendServiceCallConfiguration.h"

#include <algorithm>

#include "app/ManifestInfo.h"
#include "app/records/CredentialsInfo.h"
#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "engine/Bundles.h"
#include "engine/Resources.h"
#include "engine/Wiring.h"

namespace {

// Returns the slot by reference, so main() and SetMain read and write the same pointer.
std::shared_ptr<BackendServiceCallConfiguration>& Kept() {
    return Engine::Wired<std::shared_ptr<BackendServiceCallConfiguration>, struct KeptTable>("backend");
}

// A member of another type counts as missing: a number under a text name gives the fallback.
std::string TextMember(const Engine::Json& json, const char* name, const std::string& fallback = {}) {
    const Engine::Json* value = Engine::JsonMember(json, name);
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

// Accepts null, so FromJson can pass a missing family straight in and get one with empty roots.
BackendServiceCallConfiguration::EnvironmentUri ReadEnvironment(const Engine::Json* json) {
    BackendServiceCallConfiguration::EnvironmentUri uri;
    if (!json || !json->is_object())
        return uri;
    uri.rootUri_DEV = TextMember(*json, "rootUri_DEV");
    uri.rootUri_PROD = TextMember(*json, "rootUri_PROD");
    // Entries that are not text are skipped and take no index: in ["a", 5, "b"], "b" is stage 1.
    if (const Engine::Json* stage = Engine::JsonMember(*json, "rootUri_STAGE"); stage && stage->is_array())
        for (const auto& entry : *stage)
            if (entry.is_string())
                uri.rootUri_STAGE.push_back(entry.get<std::string>());
    return uri;
}

}  // namespace

// Each name serves both as the member read from the settings JSON and as the key that Route looks
// up. A route missing from this list is not loaded by FromJson, and Route then gives "" unless
// SetRoute has set it.
const std::vector<std::string>& BackendServiceCallConfiguration::RouteFieldNames() {
    static const std::vector<std::string> kFields = {
        "getUnixServerTime",
        "loadUserDataRoute",
        "saveUserDataRoute",
        "loadGameSettingsRoute",
        "verifyReceiptRoute",
        "saveSwrveIdentification",
        "getAssetVersionRoute",
        "getEventDataRoute",
        "getEventTeaserRoute",
        "getServerTimeRoute",
        "getFriendsListRoute",
        "updateLeaderboardDataRoute",
        "getLTERewardsRoute",
        "getNonFriendsLeaderboardRoute",
        "getEventMilestoneList",
        "getLatestLeaderboardRoute",
        "getEndOfEventLeaderboardRoute",
        "addGameServicesID",
        "removeGameServicesID",
        "getServerMetadata",
        "updateGameServiceIdUser",
        "getGameServiceDetails",
        "getGlobalPromoRoute",
        "getSeasonPromoRoute",
        "getUsername",
        "getFeatureSettings",
        "getRemoteStoreProductSettings",
        "getNews",
        "getUserRepeaterDetails",
        "saveUserIdentification",
        "getUserSeason",
        "getOfferWallMapScreenRoute",
        "updateConsumedRewards",
        "requestAccountDeletion",
        "requestAccountDeletionStatus",
        "steamGetUserInfo",
        "steamGetAssetPrices",
        "steamInitTxn",
        "steamFinalizeTxn",
        "getDeeplinkReward",
        "getSeasonPassConfig",
        "getSeasonPassByIdConfig",
        "getDaysChallengeConfig",
        "registerPushToken",
    };
    return kFields;
}

std::shared_ptr<BackendServiceCallConfiguration> BackendServiceCallConfiguration::main() {
    auto& kept = Kept();
    if (kept)
        return kept;
    // Stays null if the resource is absent, is not JSON or is not an object; all three cases end
    // in the same logged fallback.
    std::shared_ptr<BackendServiceCallConfiguration> loaded;
    if (auto asset = Engine::Resources::Load<Engine::TextAsset>(BACKEND_CONFIG_RESOURCE_PATH)) {
        if (auto json = Engine::TryParseJson(asset->text); json && json->is_object())
            loaded = FromJson(*json);
    }
    if (!loaded) {
        Moorfield::Core::Debug::LogError(
            std::string("[Backend] The backend settings could not be read from ") +
            BACKEND_CONFIG_RESOURCE_PATH + "; no backend is configured.");
        loaded = std::make_shared<BackendServiceCallConfiguration>();
    }
    // The empty fallback is kept as well, so a failed load is logged once and not tried again
    // until SetMain clears the slot.
    kept = loaded;
    return kept;
}

void BackendServiceCallConfiguration::SetMain(
    std::shared_ptr<BackendServiceCallConfiguration> configuration) {
    Kept() = std::move(configuration);
}

// Starts from a default object and overwrites only what the JSON supplies, so a partial settings
// file still yields a usable object.
std::shared_ptr<BackendServiceCallConfiguration> BackendServiceCallConfiguration::FromJson(
    const Engine::Json& json) {
    auto configuration = std::make_shared<BackendServiceCallConfiguration>();
    configuration->mobileUri = ReadEnvironment(Engine::JsonMember(json, "mobileUri"));
    configuration->steamUri = ReadEnvironment(Engine::JsonMember(json, "steamUri"));
    configuration->gameroomUri = ReadEnvironment(Engine::JsonMember(json, "gameroomUri"));
    if (const Engine::Json* tuple = Engine::JsonMember(json, "serviceCallTimeTuple");
        tuple && tuple->is_object()) {
        auto& target = configuration->serviceCallTimeTuple;
        // The clamp works on the 64-bit value before narrowing it: 25 becomes 10 and -3 becomes 0.
        if (const Engine::Json* retries = Engine::JsonMember(*tuple, "maxRetries");
            retries && retries->is_number_integer())
            target.maxRetries = static_cast<int32_t>(std::clamp<int64_t>(retries->get<int64_t>(), 0, 10));
        if (const Engine::Json* list = Engine::JsonMember(*tuple, "timeoutSeconds"); list && list->is_array())
            for (const auto& entry : *list)
                if (entry.is_number())
                    target.timeoutSeconds.push_back(entry.get<float>());
        if (const Engine::Json* wait = Engine::JsonMember(*tuple, "secondsBetweenRetries");
            wait && wait->is_number())
            target.secondsBetweenRetries = wait->get<float>();
    }
    // Every listed field gets an entry, "" when the JSON has none, so a missing route shows up as
    // an empty string rather than an error.
    for (const auto& field : RouteFieldNames())
        configuration->routes_[field] = TextMember(json, field.c_str());
    // The current value is passed as the fallback, which keeps the built-in route name when the
    // JSON does not name one. XsollaLogin below works the same way.
    configuration->GetProductOfferList =
        TextMember(json, "GetProductOfferList", configuration->GetProductOfferList);
    configuration->androidStorePageUrl = TextMember(json, "androidStorePageUrl");
    configuration->iosStorePageUrl = TextMember(json, "iosStorePageUrl");
    configuration->XsollaLogin = TextMember(json, "XsollaLogin", configuration->XsollaLogin);
    return configuration;
}

const std::string& BackendServiceCallConfiguration::Route(const std::string& field) const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string kNone;
    const auto it = routes_.find(field);
    return it == routes_.end() ? kNone : it->second;
}

// The flags are tested in the order dev, stage, prod, and the first one set decides. The stage
// index matters only for stage.
std::string BackendServiceCallConfiguration::EnvironmentUri::RootFor(bool dev, bool stage, bool prod,
                                                                     int32_t stageIndex) const {
    if (dev)
        return rootUri_DEV;
    if (stage) {
        if (rootUri_STAGE.empty()) {
            Moorfield::Core::Debug::LogError("No stage urls found.");
            return {};
        }
        // An index outside the list falls back to the first server: with two stage roots, both 5
        // and -1 select entry 0. The empty list was ruled out above, so entry 0 exists.
        if (stageIndex < 0 || static_cast<size_t>(stageIndex) >= rootUri_STAGE.size()) {
            Moorfield::Core::Debug::LogError(
                "Stage server index is invalid. Defaulting to first stage server.");
            stageIndex = 0;
        }
        return rootUri_STAGE[static_cast<size_t>(stageIndex)];
    }
    if (prod)
        return rootUri_PROD;
    Moorfield::Core::Debug::LogError("No Uri available for environment");
    return {};
}

std::string BackendServiceCallConfiguration::EnvironmentUri::rootUri() const {
    // The stage index is read from the manifest only on stage builds; other builds pass 0, which
    // RootFor ignores.
    return RootFor(PlatformUtility::isDev, PlatformUtility::isStage, PlatformUtility::isProd,
                   PlatformUtility::isStage ? ManifestInfoHelper::stageServerIndex() : 0);
}

// Steam is tested first, then Gameroom, then mobile, so the first flag set decides. The chosen
// family then applies the environment.
std::string BackendServiceCallConfiguration::rootUri() const {
    if (PlatformUtility::isSteam)
        return steamUri.rootUri();
    if (PlatformUtility::isFacebookGameroom)
        return gameroomUri.rootUri();
    if (PlatformUtility::isMobile)
        return mobileUri.rootUri();
    Moorfield::Core::Debug::LogError("No Uri available for platform");
    return {};
}

std::string BackendServiceCallConfiguration::secretKey() {
    const auto credentials = CredentialsInfo::instance();
    // Missing credentials and a build with no environment flag both end at the log line below,
    // which names no key.
    if (credentials) {
        if (PlatformUtility::isDev)
            return credentials->backendKeyDev;
        if (PlatformUtility::isStage)
            return credentials->backendKeyStage;
        if (PlatformUtility::isProd)
            return credentials->backendKeyProd;
    }
    Moorfield::Core::Debug::LogError("No SecretKey available for environment");
    return {};
}
