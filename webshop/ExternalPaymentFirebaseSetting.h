#pragma once
// ExternalPaymentFirebaseSetting: the remote setting "ExternalPurchaseSetting":
// the web-shop switches and the bonus currency of each feature. Read like every
// remote setting (Services::RemoteConfig::Settings): each member under its
// name or with a leading underscore ("bonusCurrencies", "_bonusCurrencies"),
// absent and null members keep the defaults below, enumerations are numbers,
// and a member of the wrong kind refuses the whole setting (none, logged).
// A present "bonusCurrencies" replaces the default list as a whole.
//
// BonusCurrencies is built from the list on its first read and kept for the
// record's life: feature → (currency, base amount); a feature named twice
// empties the whole map. The default list names Promo, StoreHardCurrency,
// SeasonPass and FirstTimeBuyer with no currency and amount 0, so a game
// without the setting grants no bonus.
//
// Threading: main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/remoteconfig/RemoteSettings.h"
#include "data/ports/RemoteConfigService.h"
#include "data/records/UserDataCurrency.h"
#include "store/records/ExternalPaymentAvailableFeature.h"

namespace Moorfield::Services::ExternalPayment {

class BonusCurrencyFirebaseSetting {
public:
    BonusCurrencyFirebaseSetting() = default;
    BonusCurrencyFirebaseSetting(ExternalPaymentAvailableFeature feature, UserDataCurrency currency,
                                 double amount)
        : _feature(static_cast<int32_t>(feature)),
          _currency(static_cast<int32_t>(currency)),
          _amount(amount) {}

    ExternalPaymentAvailableFeature Feature() const {
        return static_cast<ExternalPaymentAvailableFeature>(_feature);
    }
    UserDataCurrency Currency() const { return static_cast<UserDataCurrency>(_currency); }
    double Amount() const { return _amount; }

    // Feature and currency equal, amounts no further apart than the smallest positive float.
    bool operator==(const BonusCurrencyFirebaseSetting& other) const;
    size_t GetHashCode() const;

    void MapFields(::Services::RemoteConfig::SettingFields& fields);

private:
    int32_t _feature = static_cast<int32_t>(ExternalPaymentAvailableFeature::None);
    int32_t _currency = static_cast<int32_t>(UserDataCurrency::None);
    double _amount = 0;
};

class ExternalPaymentFirebaseSetting : public ::Services::RemoteConfig::Settings {
public:
    static constexpr const char* kRemoteConfigKey = "ExternalPurchaseSetting";
    using BonusTable = std::map<ExternalPaymentAvailableFeature, std::pair<UserDataCurrency, double>>;

    ExternalPaymentFirebaseSetting();

    // A setting from the remote key's JSON text; none (logged) when it does not map.
    static std::shared_ptr<ExternalPaymentFirebaseSetting> FromJson(std::string_view text);
    // The setting of the key "ExternalPurchaseSetting"; none when the service
    // has no such key, cannot give it (logged) or it does not map.
    static std::shared_ptr<ExternalPaymentFirebaseSetting> Find(
        const ::Services::RemoteConfig::RemoteConfigService& remote);

    bool DisableXsollaIntegration() const { return _disableXsollaIntegration; }
    bool IsExternalPurchaseEnabled() const { return _isExternalPurchaseEnabled; }
    bool IsFreeRewardsEnabled() const { return _isFreeRewardsEnabled; }
    bool HideExternalClaimButtonOnTheMap() const { return _hideExternalClaimButtonOnTheMap; }
    const std::string& BonusCurrencyAmountFormat() const { return _bonusCurrencyAmountFormat; }
    int32_t ExternalContentLinkReconnectionAttempts() const {
        return _externalContentLinkReconnectionAttempts;
    }
    int32_t ExternalContentLinkMillisecondsRetryDelay() const {
        return _externalContentLinkMillisecondsRetryDelay;
    }
    const std::vector<BonusCurrencyFirebaseSetting>& BonusCurrencyList() const { return _bonusCurrencies; }
    const BonusTable& BonusCurrencies() const;

    void MapFields(::Services::RemoteConfig::SettingFields& fields) override;

private:
    bool _disableXsollaIntegration = false;
    bool _isExternalPurchaseEnabled = true;
    bool _isFreeRewardsEnabled = true;
    bool _hideExternalClaimButtonOnTheMap = false;
    std::vector<BonusCurrencyFirebaseSetting> _bonusCurrencies;
    std::string _bonusCurrencyAmountFormat = "+{0}";
    int32_t _externalContentLinkReconnectionAttempts = 3;
    int32_t _externalContentLinkMillisecondsRetryDelay = 2000;
    mutable std::optional<BonusTable> _bonusTable;
};

}  // namespace Moorfield::Services::ExternalPayment
