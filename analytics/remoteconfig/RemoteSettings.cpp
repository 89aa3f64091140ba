/*
 * Names the JSON members that fill the remote settings classes and holds the few rules applied
 * when those settings are read. A MapFields call hands the caller's SettingFields a member name, a
 * second string and the field itself, so one listing ties the wire names to the C++ fields.
 * Settings classes run their base class's mapping first, while the plain structs inside them have
 * no base and list their own members alone. Mapping does no range checks here: promotion slot
 * values are corrected in their getters. The hook that adds a product to the store is shared by
 * the purchase settings and must be installed before it can have an effect.
 */
#include "analytics/remoteconfig/RemoteSettings.h"

#include <algorithm>
#include "engine/Wiring.h"

namespace Services::RemoteConfig {

namespace {

// Returns a reference to the one shared hook, so what SetAddProductHook assigns is what
// AddProductToTheStore later tests and calls.
AddProductHook& addProductHook() {
    return Engine::Wired<AddProductHook, struct AddProductHookTable>("analytics");
}

// Narrows a view from both ends without copying, so the result points into the caller's text and
// must not outlive it. For example, " ab\n" gives "ab", and inner spaces stay.
std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    // The emptiness test must come first, since front() on an empty view is undefined; text made
    // only of spaces ends here as an empty view.
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

void RemoteConfigSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("refreshInterval", "", refreshInterval);
}

// Writes the correction back to the field, which is why the getter is not const. A mapped count of
// 0 or -3 stays in the field until the first call, which stores and returns 1; derived classes
// reading the field directly may see the raw number.
int32_t PromoSlotSettings::PromoSlotCount() {
    if (_promoSlotCount < 1)
        _promoSlotCount = 1;
    return _promoSlotCount;
}

// Corrects on read like PromoSlotCount, but zero is allowed: -0.5 becomes 0, while 0 and 0.25 are
// returned as they are.
float PromoSlotSettings::PromoSlotMoveAnimationDuration() {
    if (_promoSlotMoveAnimationDuration < 0)
        _promoSlotMoveAnimationDuration = 0;
    return _promoSlotMoveAnimationDuration;
}

void PromoSlotSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_promoSlotCount", "", _promoSlotCount);
    fields("_promoSlotSpace", "", _promoSlotSpace);
    fields("_promoSlotMoveAnimationDuration", "", _promoSlotMoveAnimationDuration);
}

void AccountDeleteInProgressSettings::MapFields(SettingFields& fields) {
    fields("_headerText", "", _headerText);
    fields("_messageText", "", _messageText);
}

void AccountDeleteCompletedSettings::MapFields(SettingFields& fields) {
    fields("_headerText", "", _headerText);
    fields("_messageText", "", _messageText);
    fields("_nextButtonText", "", _nextButtonText);
}

void AccountDeletePromptSettings::MapFields(SettingFields& fields) {
    fields("_headerText", "", _headerText);
    fields("_messageText", "", _messageText);
    fields("_confirmPromptText", "", _confirmPromptText);
    fields("_confirmPromptKeyword", "", _confirmPromptKeyword);
    fields("_confirmButtonText", "", _confirmButtonText);
    fields("_cancelButtonText", "", _cancelButtonText);
}

// The three dialogs are optional, so readers must check each for a value before using its texts.
void AccountDeletionSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_deletePromptDialogSetting", "", _deletePromptDialogSetting);
    fields("_deleteInProgressDialogSetting", "", _deleteInProgressDialogSetting);
    fields("_deleteCompletedDialogSetting", "", _deleteCompletedDialogSetting);
}

void AssetBundleCompatibilitySettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_enforceMajorMatch", "enforceMajorMatch", _enforceMajorMatch);
    fields("_enforceMinorMatch", "enforceMinorMatch", _enforceMinorMatch);
}

void TriggerEvents::MapFields(SettingFields& fields) {
    fields("loading", "", loading);
    fields("preAd", "", preAd);
    fields("postAd", "", postAd);
    fields("postGDPR", "", postGDPR);
    fields("onAdInitialized", "", onAdInitialized);
}

void ATTSoftPromptSettings::MapFields(SettingFields& fields) {
    fields("_titleText", "titleText", _titleText);
    fields("_messageText", "messageText", _messageText);
    fields("_buttonText", "buttonText", _buttonText);
    fields("_imageUrl", "imageUrl", _imageUrl);
}

void ATTSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_showPromptAtFirstInstanceOf", "showPromptAtFirstInstanceOf", _showPromptAtFirstInstanceOf);
    fields("_softPromptEnabled", "softPromptEnabled", _softPromptEnabled);
    fields("_softPromptSettings", "softPromptSettings", _softPromptSettings);
}

void CrashReportErrorTypes::MapFields(SettingFields& fields) {
    fields("ANRs", "", ANRs);
    fields("AppHangs", "", AppHangs);
    fields("OOMs", "", OOMs);
    fields("Crashes", "", Crashes);
    fields("ThermalKills", "", ThermalKills);
    fields("EngineLogErrors", "", EngineLogErrors);
}

void BugSnagSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_breadcrumbEnabled", "breadcrumbEnabled", _breadcrumbEnabled);
    fields("_notifyLogLevel", "notifyLogLevel", _notifyLogLevel);
    fields("_breadcrumbsLogLevel", "breadcrumbsLogLevel", _breadcrumbsLogLevel);
    fields("_maximumLogsTimePeriod", "maximumLogsTimePeriod", _maximumLogsTimePeriod);
    fields("_autoDetectErrors", "autoDetectErrors", _autoDetectErrors);
    fields("_enabledErrorTypes", "enabledErrorTypes", _enabledErrorTypes);
    fields("_launchDurationMillis", "launchDurationMillis", _launchDurationMillis);
    fields("_sendLaunchCrashesSynchronously", "sendLaunchCrashesSynchronously",
           _sendLaunchCrashesSynchronously);
    fields("_enableLaunchInfo", "enableLaunchInfo", _enableLaunchInfo);
    fields("_maximumBreadcrumbs", "maximumBreadcrumbs", _maximumBreadcrumbs);
    fields("_maxPersistedEvents", "maxPersistedEvents", _maxPersistedEvents);
    fields("_secondsPerUniqueLog", "secondsPerUniqueLog", _secondsPerUniqueLog);
}

// Trims both sides before comparing, so "abc " matches a listed " abc" but not "ABC". An empty uid
// or an empty list gives false without a comparison.
bool FcmTokenCaptureSettings::IsUidWhitelisted(const std::string& uid) const {
    const std::string_view wanted = Trimmed(uid);
    if (uid.empty() || whitelistedUids.empty())
        return false;
    return std::any_of(whitelistedUids.begin(), whitelistedUids.end(),
                       [&](const std::string& listed) { return Trimmed(listed) == wanted; });
}

void FcmTokenCaptureSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    // Here the name without the underscore comes first, the reverse of most settings in this file,
    // because the fields themselves have no underscore.
    fields("prodOnly", "_prodOnly", prodOnly);
    fields("whitelistedUids", "_whitelistedUids", whitelistedUids);
}

// Replaces the previous hook for all purchase settings. Passing an empty function removes it,
// after which AddProductToTheStore returns an empty handle.
void SetAddProductHook(AddProductHook hook) {
    addProductHook() = std::move(hook);
}

Engine::RoutineHandle PurchaseRemoteSettings::AddProductToTheStore(const std::string& productReferenceName,
                                                                   Engine::CancellationToken token) {
    // Without a hook the flag stays unset, so the same object can still add its product once a
    // hook is installed. The test also avoids calling an empty std::function, which would throw.
    if (_hasAddedProductToTheStore || !addProductHook())
        return {};
    // Set before the hook runs, so a nested call on this object returns at once. It is not cleared
    // afterwards, whatever the outcome, and it belongs to this object alone: a newly built setting
    // starts unset.
    _hasAddedProductToTheStore = true;
    // The hook gets this object by reference and no ownership of it, so work that outlasts the
    // call needs the setting kept alive elsewhere.
    return addProductHook()(*this, productReferenceName, std::move(token));
}

void PurchaseRemoteSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_rewardAmount", "rewardAmount", _rewardAmount);
    fields("_storeProductName", "storeProductName", _storeProductName);
    fields("_productId", "productId", _productId);
}

// The purchase mapping already runs the Settings mapping, so calling that here as well would list
// the base members twice.
void FirstTimeBuyerPackSettings::MapFields(SettingFields& fields) {
    PurchaseRemoteSettings::MapFields(fields);
    fields("_showPack", "showPack", _showPack);
}

void ZoltcoinStoreCardSettings::MapFields(SettingFields& fields) {
    PurchaseRemoteSettings::MapFields(fields);
    fields("_showCard", "showCard", _showCard);
}

void CurrencySettings::MapFields(SettingFields& fields) {
    fields("weight", "", weight);
    fields("rewardedAmount", "", rewardedAmount);
    fields("adOfferChance", "", adOfferChance);
    fields("adMultiplier", "", adMultiplier);
}

// Each option is a nested object with the four CurrencySettings members, such as a "weight" inside
// "idle".
void RewardSettings::MapFields(SettingFields& fields) {
    fields("idle", "", idle);
    fields("soft", "", soft);
    fields("hard", "", hard);
}

// Changes this object only and stores the values unchecked; fields not passed in keep their loaded
// values, and an empty rewardSettings clears the rewards. The parameter type needs the word struct
// because the getter RewardSettings hides the type's name inside the class.
void FloatingAdSettings::UpdateSettings(bool isEnabled, float minInterval, float maxInterval,
                                        std::optional<struct RewardSettings> rewardSettings) {
    _isEnabled = isEnabled;
    _minPopUpInterval = minInterval;
    _maxPopUpInterval = maxInterval;
    _rewardSettings = std::move(rewardSettings);
}

void FloatingAdSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_minSeasonRequired", "minSeasonRequired", _minSeasonRequired);
    fields("_minPopUpInterval", "minPopUpInterval", _minPopUpInterval);
    fields("_maxPopUpInterval", "maxPopUpInterval", _maxPopUpInterval);
    fields("_intervalIfMissed", "intervalIfMissed", _intervalIfMissed);
    fields("_sessionStartPopUpBuffer", "sessionStartPopUpBuffer", _sessionStartPopUpBuffer);
    fields("_distancePerZoom", "distancePerZoom", _distancePerZoom);
    fields("_zoomDuration", "zoomDuration", _zoomDuration);
    fields("_hoverDuration", "hoverDuration", _hoverDuration);
    fields("_rewardSettings", "rewardSettings", _rewardSettings);
}

void GameReloadSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_awayDurationInSeconds", "awayDurationInSeconds", _awayDurationInSeconds);
}

void InterstitialAdSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_overrideOskel", "overrrideOskel", _overrideOskel);
    fields("_displayAfterTimerTrunk", "displayAfterTimerTrunk", _displayAfterTimerTrunk);
    fields("_minimumSeason", "minimumSeason", _minimumSeason);
    fields("_lastPurchasedDay", "lastPurchasedDay", _lastPurchasedDay);
    fields("_adLoadTimeout", "adLoadTimeout", _adLoadTimeout);
}

// Levels count from 1 and season indexes from 0: with levels 5 and 10, index 4 gives level 5 and
// true, while index 5 gives 6 and false. A missing list and an empty one both give false.
bool SingularCustomEventsSettings::ShouldSeasonTriggerLevelCompleteEvent(int32_t seasonIndex) const {
    if (!_levels)
        return false;
    // Widened before adding, because adding 1 to the largest int32_t would overflow; that index
    // becomes 2147483648, which no listed level can equal.
    const int64_t level = int64_t(seasonIndex) + 1;
    return std::any_of(_levels->begin(), _levels->end(), [&](int32_t listed) { return listed == level; });
}

void SingularCustomEventsSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    fields("_levels", "levels", _levels);
}

void StoreURLSettings::MapFields(SettingFields& fields) {
    Settings::MapFields(fields);
    // The second names of both links differ from the first in letter case as well as the
    // underscore, so they must be kept letter for letter and not derived from the field names.
    fields("_iOsstoreUrl", "iOSSTOREURL", _iOsstoreUrl);
    fields("_androidStoreUrl", "androidSTOREURL", _androidStoreUrl);
}

}  // namespace Services::RemoteConfig
