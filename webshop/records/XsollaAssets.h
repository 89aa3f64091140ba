#pragma once
// The web shop's two data assets, shipped in the bundle "externalpayment" and
// read from JSON like the game's other design data:
//
// - XsollaCoreConfiguration ("XsollaCoreConfiguration"): the texts of the buy
//   button and the pay station, the attribute names that mark free rewards.
// - XsollaCredentials ("XsollaCredentials"): the web-shop project's ids and
//   addresses, one value per environment (EnvironmentalData). They are ids and
//   URLs only: no key or secret is ever part of it.
//
// EnvironmentalData::Get picks by environment name: empty, "PROD" or "prod"
// the production value, "DEV"/"dev" and "STAGE"/"stage" the others; any
// other name throws EnvironmentNotFound ("The environment NAME doesn't exist.").
//
// Threading: main thread (the registration before any asset is read).

#include <memory>
#include <stdexcept>
#include <string>

#include "assets/records/AssetReferences.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"

namespace Moorfield::Services::ExternalPayment {

// The payment SDK's logging level as the credentials store it (its number).
enum class XsollaLogLevel : int32_t { Debug = 0, Warning = 1, Error = 2, None = 3 };

class EnvironmentNotFound : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T>
class EnvironmentalData : public Engine::Record {
public:
    T _dev{};
    T _stage{};
    T _prod{};

    EnvironmentalData() = default;
    EnvironmentalData(T dev, T stage, T prod)
        : _dev(std::move(dev)), _stage(std::move(stage)), _prod(std::move(prod)) {}

    const T& Get(const std::string& environment = "") const {
        if (environment.empty() || environment == "PROD" || environment == "prod")
            return _prod;
        if (environment == "DEV" || environment == "dev")
            return _dev;
        if (environment == "STAGE" || environment == "stage")
            return _stage;
        throw EnvironmentNotFound("The environment " + environment + " doesn't exist.");
    }
};

class XsollaCoreConfiguration : public Engine::Asset {
public:
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;

    std::string XsollaFreeRewardAttributeName = "login_promo";
    std::string XsollaSpecialOneTimeFreeRewardAttributeName = "hc_otp";
    std::string XsollaWebsiteFreeGiftBlockIdFormat = "#free-claims";
    SpriteRef XsollaFreeRewardSprite;
    SpriteRef XsollaSaleIcon;
    std::string InGameButtonStoreName = "IN-APP";
    std::string ExternalButtonStoreName = "GAME STORE";
    std::string ExternalButtonBonusLabel = "BONUS";
    std::string ExternalButtonBonusFormat = "+ {0}";
    std::string PayStationBackButtonLabel = "BACK TO THE GAME";

    // The asset of a JSON object: defaults, then its members (Engine::Fields'
    // overwrite: unknown members and members of the wrong kind are logged).
    static std::shared_ptr<XsollaCoreConfiguration> FromJson(const Engine::Json& json);
};

class XsollaCredentials : public Engine::Asset {
public:
    EnvironmentalData<std::string> ProjectID;
    EnvironmentalData<std::string> LoginID;
    EnvironmentalData<XsollaLogLevel> LogLevel;
    EnvironmentalData<std::string> StoreURL;
    EnvironmentalData<std::string> RedirectURL;

    static std::shared_ptr<XsollaCredentials> FromJson(const Engine::Json& json);
};

// Registers the two assets and their parts. Idempotent.
void RegisterXsollaAssetTypes();

}  // namespace Moorfield::Services::ExternalPayment

MOORFIELD_ENUM_FIELD(Moorfield::Services::ExternalPayment::XsollaLogLevel);
