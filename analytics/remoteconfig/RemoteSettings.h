#pragma once
// The remote settings the game reads, one class per kind of remote key, each
// listing its JSON members once in MapFields (see Settings.h for the rules).
// The keys and member names are what the makers type into the remote
// configuration service: they are a wire format and never change with a
// refactoring. Keys: RemoteConfigKeys below.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/remoteconfig/Settings.h"
#include "assets/ports/IPurchaseRemoteSetting.h"
#include "engine/Math.h"

namespace Services::RemoteConfig {

namespace RemoteConfigKeys {
inline constexpr const char* RemoteConfigurationSettings = "RemoteConfigurationSettings";
inline constexpr const char* BugSnag = "BugSnag";
inline constexpr const char* SingularCE = "SingularCE";
inline constexpr const char* PromoSlotSettings = "PromoSlotSettings";
inline constexpr const char* AccountDeletion = "AccountDeletion";
inline constexpr const char* AssetCompatibilitySettings = "AssetCompatibilitySettings";
inline constexpr const char* ATT = "ATT";
inline constexpr const char* FcmTokenCaptureSettings = "FcmTokenCaptureSettings";
inline constexpr const char* FloatingAdMain = "FloatingAd_Main";
inline constexpr const char* FloatingAdEvent = "FloatingAd_Event";
inline constexpr const char* GameReloadSettings = "GameReloadSettings";
inline constexpr const char* InterstitialAdMain = "InterstitialAdSettings_Main";
inline constexpr const char* InterstitialAdEvent = "InterstitialAdSettings_Event";
inline constexpr const char* CardWeightingMaingame = "CardWeightingMaingame";
inline constexpr const char* CardWeightingEvent = "CardWeightingEvent";
inline constexpr const char* StoreURLSettings = "StoreURLSettings";
}  // namespace RemoteConfigKeys

// "RemoteConfigurationSettings": how old, in minutes, the client's cached
// values may be before a fetch asks the server again.
class RemoteConfigSettings : public Settings {
public:
    int32_t refreshInterval = 0;
    void MapFields(SettingFields& fields) override;
};

// "PromoSlotSettings": the promotion slots of the map screen.
class PromoSlotSettings : public Settings {
public:
    // At least one slot: a smaller stored count is corrected to 1.
    int32_t PromoSlotCount();
    float PromoSlotSpace() const { return _promoSlotSpace; }
    // Never negative: a negative stored duration is corrected to 0.
    float PromoSlotMoveAnimationDuration();
    void MapFields(SettingFields& fields) override;

protected:
    int32_t _promoSlotCount = 1;
    float _promoSlotSpace = 0;
    float _promoSlotMoveAnimationDuration = 1.0f;
};

// The texts of the three account-deletion dialogs.
struct AccountDeleteInProgressSettings {
    std::string _headerText;
    std::string _messageText;
    void MapFields(SettingFields& fields);
};
struct AccountDeleteCompletedSettings {
    std::string _headerText;
    std::string _messageText;
    std::string _nextButtonText;
    void MapFields(SettingFields& fields);
};
struct AccountDeletePromptSettings {
    std::string _headerText;
    std::string _messageText;
    std::string _confirmPromptText;
    std::string _confirmPromptKeyword;
    std::string _confirmButtonText;
    std::string _cancelButtonText;
    void MapFields(SettingFields& fields);
};

// "AccountDeletion": whether the delete-account button shows, and the dialogs' texts.
class AccountDeletionSettings : public Settings {
public:
    const std::optional<AccountDeletePromptSettings>& DeletePromptDialogSetting() const {
        return _deletePromptDialogSetting;
    }
    const std::optional<AccountDeleteInProgressSettings>& DeleteInProgressDialogSetting() const {
        return _deleteInProgressDialogSetting;
    }
    const std::optional<AccountDeleteCompletedSettings>& DeleteCompletedDialogSetting() const {
        return _deleteCompletedDialogSetting;
    }
    void MapFields(SettingFields& fields) override;

protected:
    std::optional<AccountDeletePromptSettings> _deletePromptDialogSetting;
    std::optional<AccountDeleteInProgressSettings> _deleteInProgressDialogSetting;
    std::optional<AccountDeleteCompletedSettings> _deleteCompletedDialogSetting;
};

// "AssetCompatibilitySettings": whether the asset version's major and minor
// numbers must equal the application's.
class AssetBundleCompatibilitySettings : public Settings {
public:
    bool EnforceMajorMatch() const { return _enforceMajorMatch; }
    bool EnforceMinorMatch() const { return _enforceMinorMatch; }
    void MapFields(SettingFields& fields) override;

protected:
    bool _enforceMajorMatch = false;
    bool _enforceMinorMatch = false;
};

// The moments at whose first occurrence the tracking-permission prompt may show.
struct TriggerEvents {
    bool loading = false;
    bool preAd = false;
    bool postAd = false;
    bool postGDPR = false;
    bool onAdInitialized = false;
    void MapFields(SettingFields& fields);
};

// The texts of the soft prompt shown before the system's tracking prompt.
struct ATTSoftPromptSettings {
    std::string _titleText;
    std::string _messageText;
    std::string _buttonText;
    std::string _imageUrl;
    void MapFields(SettingFields& fields);
};

// "ATT": the tracking-permission prompt.
class ATTSettings : public Settings {
public:
    const TriggerEvents& ShowPromptAtFirstInstanceOf() const { return _showPromptAtFirstInstanceOf; }
    bool SoftPromptEnabled() const { return _softPromptEnabled; }
    const std::optional<ATTSoftPromptSettings>& SoftPromptSettings() const { return _softPromptSettings; }
    void MapFields(SettingFields& fields) override;

protected:
    TriggerEvents _showPromptAtFirstInstanceOf;
    bool _softPromptEnabled = false;
    std::optional<ATTSoftPromptSettings> _softPromptSettings;
};

// The crash reporter's kinds of automatic report, under its own member names.
struct CrashReportErrorTypes {
    bool ANRs = true;
    bool AppHangs = true;
    bool OOMs = true;
    bool Crashes = true;
    bool ThermalKills = true;
    bool EngineLogErrors = true;
    void MapFields(SettingFields& fields);
};

// "BugSnag": whether and how the crash reporter runs. Log levels are the
// engine's log types (0 error, 1 assert, 2 warning, 3 log, 4 exception).
class BugSnagSettings : public Settings {
public:
    bool BreadcrumbEnabled() const { return _breadcrumbEnabled; }
    int32_t NotifyLogLevel() const { return _notifyLogLevel; }
    int32_t BreadcrumbsLogLevel() const { return _breadcrumbsLogLevel; }
    double MaximumLogsTimePeriod() const { return _maximumLogsTimePeriod; }
    bool AutoDetectErrors() const { return _autoDetectErrors; }
    const std::optional<CrashReportErrorTypes>& EnabledErrorTypes() const { return _enabledErrorTypes; }
    int64_t LaunchDurationMillis() const { return _launchDurationMillis; }
    bool SendLaunchCrashesSynchronously() const { return _sendLaunchCrashesSynchronously; }
    bool EnableLaunchInfo() const { return _enableLaunchInfo; }
    int32_t MaximumBreadcrumbs() const { return _maximumBreadcrumbs; }
    int32_t MaxPersistedEvents() const { return _maxPersistedEvents; }
    int32_t SecondsPerUniqueLog() const { return _secondsPerUniqueLog; }
    void MapFields(SettingFields& fields) override;

protected:
    bool _breadcrumbEnabled = false;
    int32_t _notifyLogLevel = 0;
    int32_t _breadcrumbsLogLevel = 0;
    double _maximumLogsTimePeriod = 0;
    bool _autoDetectErrors = false;
    std::optional<CrashReportErrorTypes> _enabledErrorTypes;
    int64_t _launchDurationMillis = 0;
    bool _sendLaunchCrashesSynchronously = false;
    bool _enableLaunchInfo = false;
    int32_t _maximumBreadcrumbs = 0;
    int32_t _maxPersistedEvents = 0;
    int32_t _secondsPerUniqueLog = 0;
};

// "FcmTokenCaptureSettings": which players' devices save their push token in
// production builds.
class FcmTokenCaptureSettings : public Settings {
public:
    bool ProdOnly() const { return prodOnly; }
    const std::vector<std::string>& WhitelistedUids() const { return whitelistedUids; }
    // Whether the uid, trimmed, equals a listed uid, trimmed (letter case counts).
    bool IsUidWhitelisted(const std::string& uid) const;
    void MapFields(SettingFields& fields) override;

protected:
    bool prodOnly = true;
    std::vector<std::string> whitelistedUids;
};

// What the store does for a remote purchase setting: add its product to the
// catalogue. The store installs it; without it nothing is added.
using AddProductHook = std::function<Engine::RoutineHandle(IPurchaseRemoteSetting& setting,
                                                           const std::string& productReferenceName,
                                                           Engine::CancellationToken token)>;
void SetAddProductHook(AddProductHook hook);

class PurchaseRemoteSettings : public Settings, public virtual IPurchaseRemoteSetting {
public:
    double RewardAmount() const override { return _rewardAmount; }
    std::string StoreProductName() const override { return _storeProductName; }
    std::optional<std::string> ProductId() const override { return _productId; }
    // Hands the product to the store once per object; later calls do nothing.
    Engine::RoutineHandle AddProductToTheStore(const std::string& productReferenceName,
                                               Engine::CancellationToken token) override;
    bool hasAddedProductToTheStore() const { return _hasAddedProductToTheStore; }
    void MapFields(SettingFields& fields) override;

protected:
    double _rewardAmount = 0;
    std::string _storeProductName;
    std::optional<std::string> _productId;
    bool _hasAddedProductToTheStore = false;  // never read from JSON
};

// Under the store product name of a first-time-buyer-pack card.
class FirstTimeBuyerPackSettings : public PurchaseRemoteSettings, public IFirstTimeBuyerPackSettings {
public:
    bool ShowPack() const override { return _showPack; }
    void MapFields(SettingFields& fields) override;

protected:
    bool _showPack = false;
};

// Under the store product name of a premium-currency store card.
class ZoltcoinStoreCardSettings : public PurchaseRemoteSettings, public IZoltcoinStoreCardSettings {
public:
    bool ShowCard() const override { return _showCard; }
    void MapFields(SettingFields& fields) override;

protected:
    bool _showCard = false;
};

struct CurrencySettings {
    float weight = 0;
    float rewardedAmount = 0;
    float adOfferChance = 0;
    float adMultiplier = 0;
    CurrencySettings() = default;
    CurrencySettings(float weight, float rewardedAmount, float adOfferChance, float adMultiplier)
        : weight(weight),
          rewardedAmount(rewardedAmount),
          adOfferChance(adOfferChance),
          adMultiplier(adMultiplier) {}
    void MapFields(SettingFields& fields);
};

// A floating ad's reward options for idle, soft and hard currency.
struct RewardSettings {
    CurrencySettings idle;
    CurrencySettings soft;
    CurrencySettings hard;
    void MapFields(SettingFields& fields);
};

// "FloatingAd_Main", "FloatingAd_Event".
class FloatingAdSettings : public Settings {
public:
    int32_t MinSeasonRequired() const { return _minSeasonRequired; }
    float MinPopUpInterval() const { return _minPopUpInterval; }
    float MaxPopUpInterval() const { return _maxPopUpInterval; }
    float IntervalIfMissed() const { return _intervalIfMissed; }
    float SessionStartPopUpBuffer() const { return _sessionStartPopUpBuffer; }
    Engine::Vector2 DistancePerZoom() const { return _distancePerZoom; }
    float ZoomDuration() const { return _zoomDuration; }
    float HoverDuration() const { return _hoverDuration; }
    const std::optional<struct RewardSettings>& RewardSettings() const { return _rewardSettings; }
    // The developer dialog's override of a loaded setting.
    void UpdateSettings(bool isEnabled, float minInterval, float maxInterval,
                        std::optional<struct RewardSettings> rewardSettings);
    void MapFields(SettingFields& fields) override;

protected:
    int32_t _minSeasonRequired = 0;
    float _minPopUpInterval = 0;
    float _maxPopUpInterval = 0;
    float _intervalIfMissed = 0;
    float _sessionStartPopUpBuffer = 0;
    Engine::Vector2 _distancePerZoom;
    float _zoomDuration = 0;
    float _hoverDuration = 0;
    std::optional<struct RewardSettings> _rewardSettings;
};

// "GameReloadSettings": the time away after which a resumed game reloads.
class GameReloadSettings : public Settings {
public:
    float AwayDurationInSeconds() const { return _awayDurationInSeconds; }
    void MapFields(SettingFields& fields) override;

protected:
    float _awayDurationInSeconds = 0;
};

// "InterstitialAdSettings_Main", "InterstitialAdSettings_Event".
class InterstitialAdSettings : public Settings {
public:
    // Whether this setting overrides the interstitial switch the back office sets.
    bool OverrideOskel() const { return _overrideOskel; }
    bool DisplayAfterTimerTrunk() const { return _displayAfterTimerTrunk; }
    int32_t MinimumSeason() const { return _minimumSeason; }
    int32_t LastPurchasedDay() const { return _lastPurchasedDay; }
    float AdLoadTimeout() const { return _adLoadTimeout; }
    void MapFields(SettingFields& fields) override;

protected:
    bool _overrideOskel = false;
    bool _displayAfterTimerTrunk = false;
    int32_t _minimumSeason = 0;
    int32_t _lastPurchasedDay = 0;
    float _adLoadTimeout = 3.5f;
};

// "SingularCE": the level numbers (season index + 1) that send a level-complete
// attribution event.
class SingularCustomEventsSettings : public Settings {
public:
    const std::optional<std::vector<int32_t>>& Levels() const { return _levels; }
    bool ShouldSeasonTriggerLevelCompleteEvent(int32_t seasonIndex) const;
    void MapFields(SettingFields& fields) override;

protected:
    std::optional<std::vector<int32_t>> _levels;
};

// "StoreURLSettings": the store pages the rate-the-app dialog opens.
class StoreURLSettings : public Settings {
public:
    const std::string& IosStoreUrl() const { return _iOsstoreUrl; }
    const std::string& AndroidStoreUrl() const { return _androidStoreUrl; }
    void MapFields(SettingFields& fields) override;

protected:
    std::string _iOsstoreUrl;
    std::string _androidStoreUrl;
};

}  // namespace Services::RemoteConfig
