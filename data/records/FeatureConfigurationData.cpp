/*
 * Turns stored settings into answers computed at call time: filtered name lists, shuffled clips,
 * boss tap power, notification delays and builders, and intervals with a floor. Most methods are
 * const and read the record's fields afresh on each call. Two keep state between calls: the audio
 * bank holds its shuffled order, and the notification lookup refills a mutable map inside a const
 * method. Asset references are resolved through LoadedAsset, whose result can be null.
 */
#include "data/records/FeatureConfigurationData.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "data/records/CoreFieldCodecs.h"

// Each type is paired with the same field-list macro that its class body expands in the header, so
// one list serves both places. A new record type needs its own line here with its own list.
MOORFIELD_RECORD_DESCRIBE(AssetDownloadOptions, MOORFIELD_ASSET_DOWNLOAD_OPTIONS)
MOORFIELD_RECORD_DESCRIBE(AssetDownloadConfigurationData, MOORFIELD_ASSET_DOWNLOAD_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(ShuffledAudioBank, MOORFIELD_SHUFFLED_AUDIO_BANK)
MOORFIELD_RECORD_DESCRIBE(AudioConfigurationData, MOORFIELD_AUDIO_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(BossConfigurationData, MOORFIELD_BOSS_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(DebugConfigurationData, MOORFIELD_DEBUG_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(DialogConfigurationData, MOORFIELD_DIALOG_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(NotificationConfigurationData, MOORFIELD_NOTIFICATION_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(OfferwallConfigurationData, MOORFIELD_OFFERWALL_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(PlotPointTemplateData, MOORFIELD_PLOT_POINT_TEMPLATE_DATA)
MOORFIELD_RECORD_DESCRIBE(ShareConfigurationData, MOORFIELD_SHARE_CONFIGURATION_DATA)
MOORFIELD_RECORD_DESCRIBE(RewardDisplay, MOORFIELD_REWARD_DISPLAY)
MOORFIELD_RECORD_DESCRIBE(SharedEventConfigurationData, MOORFIELD_SHARED_EVENT_CONFIGURATION_DATA)

using Moorfield::Services::AssetManagement::LoadedAsset;

std::vector<std::string> AssetDownloadConfigurationData::GetBundlesToLoad() const {
    std::vector<std::string> names;
    for (const AssetDownloadOptions& download : _downloads)
        if (download.loadOnInit())
            names.push_back(download.bundleName());
    return names;
}

// May return null for a bank that has clips too, since the result is whatever the chosen
// reference's asset() gives.
std::shared_ptr<Engine::AudioClip> ShuffledAudioBank::Next() {
    // The shuffled list needs two clips to shuffle; a bank of one plays its only clip.
    if (_clips.empty())
        return nullptr;
    if (_clips.size() == 1)
        return _clips.front().asset();
    // Built on first need and then kept, so later calls carry on through the same order. It
    // shuffles positions rather than clips: three clips give 0, 1, 2. Those positions index _clips
    // directly, so the list must be dropped whenever _clips changes, as the copy assignment does.
    if (_shuffled == nullptr) {
        std::vector<int> positions(_clips.size());
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] = int(i);
        _shuffled = std::make_shared<EndlessShuffledList<int>>(std::move(positions));
    }
    return _clips[size_t(_shuffled->Next())].asset();
}

// Character multipliers compound while costume multipliers add up. Two characters with multipliers
// 2 and 3 and costume shares 0.5 and 0.25 give 6 * 1.75 = 10.5.
double BossConfigurationData::GetPlayerTapPowerMultiplier(
    const std::vector<TapPowerSource>& ownedCharacters) {
    double product = 1;
    // Starts at 1 so that characters without costume bonuses leave the product unchanged.
    double costumes = 1;
    for (const TapPowerSource& character : ownedCharacters) {
        product *= character.tapPowerMultiplier;
        costumes += character.costumesTapPowerMultiplier;
    }
    return product * costumes;
}

double BossConfigurationData::GetPlayerTapPower(const std::vector<TapPowerSource>& ownedCharacters) const {
    if (!playerTapDamage.isSet())
        return 0;
    return playerTapDamage.Evaluate({{"multiplier", GetPlayerTapPowerMultiplier(ownedCharacters)}}, false);
}

std::vector<std::shared_ptr<DynamicTradeData>> DebugConfigurationData::dynamicTradeData() const {
    std::vector<std::shared_ptr<DynamicTradeData>> out;
    // Skipping null assets can make the result shorter than the reference list, so a position in
    // one need not match the same position in the other.
    for (const auto& reference : _dynamicTradeDataAssetReference)
        if (auto asset = LoadedAsset(reference))
            out.push_back(std::move(asset));
    return out;
}

std::vector<std::shared_ptr<CrateData>> DebugConfigurationData::crateData() const {
    std::vector<std::shared_ptr<CrateData>> out;
    for (const auto& reference : _crateDataAssetReference)
        if (auto asset = LoadedAsset(reference))
            out.push_back(std::move(asset));
    return out;
}

std::string NotificationConfigurationData::GetNthNotificationName(int32_t index) const {
    if (index < 0 || size_t(index) >= _notifications.size())
        return {};
    return _notifications[size_t(index)].referenceName();
}

// With duplicate names the first entry wins. A result of 0 can mean either no such entry or an
// entry whose stored duration is 0.
int64_t NotificationConfigurationData::GetDefaultNotificationTime(const std::string& notificationName) const {
    for (const NotificationData& notification : _notifications)
        if (notification.referenceName() == notificationName)
            return notification.notificationDuration();
    return 0;
}

// Picks the source by name now but reads it only when the returned function runs, so each call of
// that function gives the current delay. The chosen source is copied into the function, and
// sources may therefore go away after this returns.
std::function<int64_t()> NotificationConfigurationData::GetNotificationTimeFunc(
    const std::string& notificationName, TimeSources sources) const {
    auto truncated = [](const std::function<double()>& source) -> int64_t {
        if (!source)
            return 0;
        // The bound used below lies just under the int64_t maximum of about 9.22e18. Converting a
        // double outside the integer's range is undefined behaviour in C++, so the test has to
        // come before the cast.
        const double seconds = source();
        // A value no whole-second count can hold reads as 0 rather than overflowing.
        if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e18)
            return 0;
        // The cast drops the fraction toward zero: 89.9 gives 89 and -0.5 gives 0.
        return static_cast<int64_t>(seconds);
    };
    if (notificationName == "TimerTrunk" || notificationName == "EventTimerTrunk")
        return [truncated, source = sources.timerTrunkIntervalSeconds] { return truncated(source); };
    if (notificationName == "VideoAd")
        return [truncated, source = sources.adBonusSecondsRemaining] { return truncated(source); };
    // Captures this, so the configuration must outlive the returned function. The two branches
    // above capture only copies.
    return [this, notificationName] { return GetDefaultNotificationTime(notificationName); };
}

std::shared_ptr<NotificationBuilder> NotificationConfigurationData::GetNotification(
    const std::string& notificationName) const {
    // The map is rebuilt on every call, so it reflects the current entries. Builders handed out
    // earlier stay valid because callers share ownership of them. With duplicate names the last
    // entry wins here, unlike in GetDefaultNotificationTime.
    _notificationDict.clear();
    for (const NotificationData& notification : _notifications)
        _notificationDict[notification.referenceName()] =
            notification.ToCrossPlatformNotification(notificationName);
    auto it = _notificationDict.find(notificationName);
    if (it == _notificationDict.end()) {
        Moorfield::Core::Debug::LogErrorFormat("Notification {0} not found in {1}", notificationName,
                                               std::string("NotificationConfigurationData"));
        return nullptr;
    }
    return it->second;
}

// The floor is applied on reading and the stored field stays as configured: 2 reads as 5, while 30
// stays 30. The three getters below work the same way with their own floors.
float OfferwallConfigurationData::creditPollIntervalSeconds() const {
    return std::max(_creditPollIntervalSeconds, 5.0f);
}
float OfferwallConfigurationData::intervalInSecondsOfTapjoyReconnectionTry() const {
    return std::max(_intervalInSecondsOfTapjoyReconnectionTry, 3.0f);
}
float OfferwallConfigurationData::intervalToCheckInternetConnection() const {
    return std::max(_intervalToCheckInternetConnection, 3.0f);
}
float OfferwallConfigurationData::intervalToCheckSaleAvailability() const {
    return std::max(_intervalToCheckSaleAvailability, 5.0f);
}

std::string ShareConfigurationData::embeddedMessage() const {
    return _embeddedMessageFormat.FormatLocalized(_embeddedUrl.GetLocalized());
}

// Resolved again on each call, and callers should be ready for null.
std::shared_ptr<Blueprint> RewardDisplay::blueprint() const {
    return LoadedAsset(_blueprint);
}
