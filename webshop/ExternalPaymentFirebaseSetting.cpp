/*
 * Turns the web-shop remote setting into a record and answers which bonus currency each feature
 * gives. Find fetches the key's JSON and hands it on as text to FromJson, which fills the record
 * through the mapping methods. The lookup table is derived from the mapped list on first read, so
 * the two must be kept in step whenever the list changes.
 */
#include "webshop/ExternalPaymentFirebaseSetting.h"

#include <cmath>
#include <exception>
#include <functional>
#include <limits>

#include "core/Debug.h"

namespace Moorfield::Services::ExternalPayment {

using Feature = ExternalPaymentAvailableFeature;

bool BonusCurrencyFirebaseSetting::operator==(const BonusCurrencyFirebaseSetting& other) const {
    return _feature == other._feature && _currency == other._currency &&
           std::fabs(_amount - other._amount) <= double(std::numeric_limits<float>::denorm_min());
}

size_t BonusCurrencyFirebaseSetting::GetHashCode() const {
    // Multiplying by 31 between the fields makes their order count; overflow of the unsigned
    // size_t simply wraps.
    size_t hash = std::hash<int32_t>()(_feature);
    hash = hash * 31 + std::hash<int32_t>()(_currency);
    return hash * 31 + std::hash<double>()(_amount);
}

void BonusCurrencyFirebaseSetting::MapFields(::Services::RemoteConfig::SettingFields& fields) {
    fields("_feature", "feature", _feature);
    fields("_currency", "currency", _currency);
    fields("_amount", "amount", _amount);
}

ExternalPaymentFirebaseSetting::ExternalPaymentFirebaseSetting()
    : _bonusCurrencies{{Feature::Promo, UserDataCurrency::None, 0},
                       {Feature::StoreHardCurrency, UserDataCurrency::None, 0},
                       {Feature::SeasonPass, UserDataCurrency::None, 0},
                       {Feature::FirstTimeBuyer, UserDataCurrency::None, 0}} {}

std::shared_ptr<ExternalPaymentFirebaseSetting> ExternalPaymentFirebaseSetting::FromJson(
    std::string_view text) {
    return SettingFromJson<ExternalPaymentFirebaseSetting>(text);
}

std::shared_ptr<ExternalPaymentFirebaseSetting> ExternalPaymentFirebaseSetting::Find(
    const ::Services::RemoteConfig::RemoteConfigService& remote) {
    std::optional<Engine::Json> json;
    try {
        json = remote.FindSettings(kRemoteConfigKey);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogException(e);
        return nullptr;
    }
    if (!json)
        return nullptr;
    // Writing the value back to text lets this path share the one mapping, and its failure
    // handling, with FromJson.
    return FromJson(Engine::WriteJson(*json));
}

void ExternalPaymentFirebaseSetting::MapFields(::Services::RemoteConfig::SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_disableXsollaIntegration", "disableXsollaIntegration", _disableXsollaIntegration);
    fields("_isExternalPurchaseEnabled", "isExternalPurchaseEnabled", _isExternalPurchaseEnabled);
    fields("_isFreeRewardsEnabled", "isFreeRewardsEnabled", _isFreeRewardsEnabled);
    fields("_hideExternalClaimButtonOnTheMap", "hideExternalClaimButtonOnTheMap",
           _hideExternalClaimButtonOnTheMap);
    fields("_bonusCurrencies", "bonusCurrencies", _bonusCurrencies);
    fields("_bonusCurrencyAmountFormat", "bonusCurrencyAmountFormat", _bonusCurrencyAmountFormat);
    fields("_externalContentLinkReconnectionAttempts", "externalContentLinkReconnectionAttempts",
           _externalContentLinkReconnectionAttempts);
    fields("_externalContentLinkMillisecondsRetryDelay", "externalContentLinkMillisecondsRetryDelay",
           _externalContentLinkMillisecondsRetryDelay);
    // A table built before this mapping would describe the old list. Dropping it also ends any
    // reference that BonusCurrencies returned earlier.
    _bonusTable.reset();
}

const ExternalPaymentFirebaseSetting::BonusTable& ExternalPaymentFirebaseSetting::BonusCurrencies() const {
    if (!_bonusTable) {
        BonusTable table;
        // try_emplace keeps a feature's first entry and returns false for the next. With Promo at
        // 5 and again at 10 the flag is set and the table is cleared, so neither amount wins.
        bool repeated = false;
        for (const auto& entry : _bonusCurrencies)
            if (!table.try_emplace(entry.Feature(), entry.Currency(), entry.Amount()).second)
                repeated = true;
        if (repeated)
            table.clear();
        _bonusTable = std::move(table);
    }
    return *_bonusTable;
}

}  // namespace Moorfield::Services::ExternalPayment
