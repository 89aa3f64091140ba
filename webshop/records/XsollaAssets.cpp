/*
 * Builds the web shop's two assets from JSON through the Engine::Fields registry.
 * RegisterXsollaAssetTypes describes the fields of both assets and of the per-environment values
 * inside the credentials. Both FromJson methods go through AssetFromJson, which makes sure of that
 * registration, creates the object, applies the registered defaults and then lays the JSON's
 * members over them. The registration happens once per process, and its only state is a
 * function-local static.
 */
#include "webshop/records/XsollaAssets.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

using Engine::Fields;

// Describes one instantiation of EnvironmentalData. Each T needs its own call with its own name,
// as every instantiation is a separate type.
template <class T>
void RegisterEnvironmentalData(const char* name) {
    using Data = EnvironmentalData<T>;
    Fields::Register<Data>(
        name, {Fields::Field<Data, T>("_dev", &Data::_dev), Fields::Field<Data, T>("_stage", &Data::_stage),
               Fields::Field<Data, T>("_prod", &Data::_prod)});
}

// The order matters: the type must be registered before its defaults are applied, and the defaults
// must go in before the JSON, or they would overwrite the values just read.
template <class T>
std::shared_ptr<T> AssetFromJson(const Engine::Json& json) {
    RegisterXsollaAssetTypes();
    auto asset = std::make_shared<T>();
    Fields::ApplyDefaults(*asset, Fields::NameOf<T>());
    // Anything but an object, null included, leaves the asset at its defaults; the caller still
    // gets an asset, not a null pointer.
    if (json.is_object())
        Fields::Overwrite(*asset, json);
    return asset;
}

}  // namespace

void RegisterXsollaAssetTypes() {
    // The initialiser of a local static runs once, so later calls cost only a check and register
    // nothing twice.
    static const bool once = [] {
        RegisterEnvironmentalData<std::string>("EnvironmentalDataString");
        RegisterEnvironmentalData<XsollaLogLevel>("EnvironmentalDataLogLevel");
        using Core = XsollaCoreConfiguration;
        using Sprite = Core::SpriteRef;
        // The default texts here repeat the member initialisers in the class. Change both
        // together, or an asset built directly will differ from one read by FromJson. The two
        // sprites have no default of their own here.
        Fields::Register<Core, Engine::Asset>(
            "XsollaCoreConfiguration",
            {Fields::Field<Core, std::string>("XsollaFreeRewardAttributeName",
                                              &Core::XsollaFreeRewardAttributeName, "login_promo"),
             Fields::Field<Core, std::string>("XsollaSpecialOneTimeFreeRewardAttributeName",
                                              &Core::XsollaSpecialOneTimeFreeRewardAttributeName, "hc_otp"),
             Fields::Field<Core, std::string>("XsollaWebsiteFreeGiftBlockIdFormat",
                                              &Core::XsollaWebsiteFreeGiftBlockIdFormat, "#free-claims"),
             Fields::Field<Core, Sprite>("XsollaFreeRewardSprite", &Core::XsollaFreeRewardSprite),
             Fields::Field<Core, Sprite>("XsollaSaleIcon", &Core::XsollaSaleIcon),
             Fields::Field<Core, std::string>("InGameButtonStoreName", &Core::InGameButtonStoreName,
                                              "IN-APP"),
             Fields::Field<Core, std::string>("ExternalButtonStoreName", &Core::ExternalButtonStoreName,
                                              "GAME STORE"),
             Fields::Field<Core, std::string>("ExternalButtonBonusLabel", &Core::ExternalButtonBonusLabel,
                                              "BONUS"),
             Fields::Field<Core, std::string>("ExternalButtonBonusFormat", &Core::ExternalButtonBonusFormat,
                                              "+ {0}"),
             Fields::Field<Core, std::string>("PayStationBackButtonLabel", &Core::PayStationBackButtonLabel,
                                              "BACK TO THE GAME")});
        using Credentials = XsollaCredentials;
        using Text = EnvironmentalData<std::string>;
        // These fields are themselves records, with one value per environment, so they use the two
        // EnvironmentalData types registered above.
        Fields::Register<Credentials, Engine::Asset>(
            "XsollaCredentials",
            {Fields::Field<Credentials, Text>("ProjectID", &Credentials::ProjectID),
             Fields::Field<Credentials, Text>("LoginID", &Credentials::LoginID),
             Fields::Field<Credentials, EnvironmentalData<XsollaLogLevel>>("LogLevel",
                                                                           &Credentials::LogLevel),
             Fields::Field<Credentials, Text>("StoreURL", &Credentials::StoreURL),
             Fields::Field<Credentials, Text>("RedirectURL", &Credentials::RedirectURL)});
        return true;
    }();
    (void)once;
}

std::shared_ptr<XsollaCoreConfiguration> XsollaCoreConfiguration::FromJson(const Engine::Json& json) {
    return AssetFromJson<XsollaCoreConfiguration>(json);
}

std::shared_ptr<XsollaCredentials> XsollaCredentials::FromJson(const Engine::Json& json) {
    return AssetFromJson<XsollaCredentials>(json);
}

}  // namespace Moorfield::Services::ExternalPayment
