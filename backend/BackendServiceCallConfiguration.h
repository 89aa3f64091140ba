#pragma once
// BackendServiceCallConfiguration: where the backend is and what its routes are
// called: the root address per platform family and build environment, the route
// of every endpoint, and the last-resort time policy. It is design data, read
// from the built-in resource "Data/Settings/BackendSettings" (a JSON object with
// the members "mobileUri", "steamUri", "gameroomUri", "serviceCallTimeTuple",
// one text per route field and the store pages) on first use.
//
// The signing secret is not part of it: secretKey() takes the build
// environment's key from the credentials asset, and nothing here logs it.
//
// Threading: main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/BackendServiceCallTimeTuple.h"
#include "engine/Json.h"

class BackendServiceCallConfiguration {
public:
    static constexpr const char* BACKEND_CONFIG_RESOURCE_PATH = "Data/Settings/BackendSettings";

    struct EnvironmentUri {
        std::string rootUri_DEV;
        std::vector<std::string> rootUri_STAGE;
        std::string rootUri_PROD;

        // The root of this family for the build environment ("" with a logged error when none).
        std::string rootUri() const;
        // The same for a given environment and stage index (the build's, in rootUri()).
        std::string RootFor(bool dev, bool stage, bool prod, int32_t stageIndex) const;
    };

    // Every route field, in declaration order.
    static const std::vector<std::string>& RouteFieldNames();

    // The settings asset: loaded on first read (an empty asset, with a logged
    // error, when the resource is missing or unreadable) and kept.
    static std::shared_ptr<BackendServiceCallConfiguration> main();
    // Replaces the kept asset (the program's --backend option, tests); null
    // makes the next read load the resource again.
    static void SetMain(std::shared_ptr<BackendServiceCallConfiguration> configuration);

    // Reads the JSON form; members that are missing or of another type keep their defaults.
    static std::shared_ptr<BackendServiceCallConfiguration> FromJson(const Engine::Json& json);

    // The root address for this platform and environment.
    std::string rootUri() const;
    // The signing secret of the build environment ("" with a logged error when none).
    static std::string secretKey();

    // The route of one field ("loadUserDataRoute"); "" for a field it does not hold.
    const std::string& Route(const std::string& field) const;
    void SetRoute(const std::string& field, std::string route) { routes_[field] = std::move(route); }

    const std::string& loadUserDataRoute() const { return Route("loadUserDataRoute"); }
    const std::string& saveUserDataRoute() const { return Route("saveUserDataRoute"); }

    EnvironmentUri mobileUri;
    EnvironmentUri steamUri;
    EnvironmentUri gameroomUri;
    BackendServiceCallTimeTuple serviceCallTimeTuple;
    std::string GetProductOfferList = "getProductOfferList";
    std::string XsollaLogin = "xsollaLogin";
    // The game's page in each platform's app store ("androidStorePageUrl",
    // "iosStorePageUrl"): what the forced update's button opens.
    std::string androidStorePageUrl, iosStorePageUrl;

private:
    std::map<std::string, std::string> routes_;
};
