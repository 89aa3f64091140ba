#pragma once
// The small configuration assets of single features: bundle downloads at
// start-up, sounds, boss fights, developer lists, dialogs, local
// notifications, the offerwall, story-scene templates, sharing and the shared
// event widgets. Each asset lists its fields once.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "core/collections/EndlessShuffledList.h"
#include "core/text/LocalizableString.h"
#include "core/types/TypeReference.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/EconomyAssetLink.h"
#include "data/records/EconomyEquationField.h"
#include "data/records/NotificationData.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"

// --- asset downloads ---

class AssetDownloadOptions : public Engine::Record {
#define MOORFIELD_ASSET_DOWNLOAD_OPTIONS(F, H, P) \
    F(std::string, _bundleName, bundleName, )     \
    F(bool, _loadOnInit, loadOnInit, false)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_ASSET_DOWNLOAD_OPTIONS)
};

// Read by the preloader from the built-in resources at
// "Data/Settings/AssetDownloadSettings".
class AssetDownloadConfigurationData : public Engine::Asset {
    using Downloads = std::vector<AssetDownloadOptions>;
#define MOORFIELD_ASSET_DOWNLOAD_CONFIGURATION_DATA(F, H, P) H(Downloads, _downloads, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_ASSET_DOWNLOAD_CONFIGURATION_DATA)

public:
    // The bundle names of the downloads marked load-on-init, in order, read
    // afresh on each call (an empty name included).
    std::vector<std::string> GetBundlesToLoad() const;
};

// --- sounds ---

// A bank of clips played in a shuffled order that never repeats the clip just played.
class ShuffledAudioBank : public Engine::Record {
public:
    using Clips = std::vector<Moorfield::Services::AssetManagement::AssetReferenceAudioClip>;

private:
#define MOORFIELD_SHUFFLED_AUDIO_BANK(F, H, P) F(Clips, _clips, clips, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_SHUFFLED_AUDIO_BANK)

public:
    ShuffledAudioBank() = default;
    explicit ShuffledAudioBank(Clips clips) : _clips(std::move(clips)) {}
    ShuffledAudioBank(const ShuffledAudioBank& other) : _clips(other._clips) {}
    ShuffledAudioBank& operator=(const ShuffledAudioBank& other) {
        _clips = other._clips;
        _shuffled.reset();
        return *this;
    }

    // The next clip, loaded; null for an empty bank; the only clip of a bank of one.
    std::shared_ptr<Engine::AudioClip> Next();

private:
    std::shared_ptr<EndlessShuffledList<int>> _shuffled;
};

class AudioConfigurationData : public Engine::Asset {
    using Clip = Moorfield::Services::AssetManagement::AssetReferenceAudioClip;

// clang-format off
#define MOORFIELD_AUDIO_CONFIGURATION_DATA(F, H, P)                                                       \
    P(Clip, mapScreenAmbience, ) P(Clip, bossMusic, ) P(Clip, bossFightSuccess, )                   \
    P(Clip, goalCompleteStinger, ) P(Clip, seasonCompleteStinger, ) P(Clip, cashCollect, )          \
    P(Clip, cashHittingWallet, ) P(Clip, liquorHittingWallet, ) P(Clip, zoltCoinsHittingWallet, )   \
    P(Clip, sparkleEffect, ) P(Clip, smokeEffect, ) P(Clip, bossFightHit1, )                        \
    P(Clip, bossFightHit2, ) P(Clip, bossFightHit3, ) P(Clip, bossFightHit4, )                      \
    P(Clip, bossFightHit5, ) P(Clip, buyCustomer, ) P(Clip, customerAppears, )                      \
    P(Clip, popupOpen, ) P(Clip, trunkAppears, ) P(Clip, crowBarPull, ) P(Clip, trunkPop, )       \
    P(Clip, cardPresent, ) P(Clip, fancyCardPresent, ) P(Clip, bustedScreen, )                      \
    P(Clip, businessUpgrade, ) P(Clip, closeMenu, ) P(Clip, openMenu, ) P(Clip, purchase, )       \
    P(Clip, breakpointHit, ) P(Clip, breakpointMultiplier, ) P(Clip, breakpointReward, )            \
    P(Clip, onOffButton, ) P(Clip, tvCrew, ) P(Clip, redArrow, ) P(Clip, cardHittingHUD, )        \
    P(Clip, lunchBag, ) P(Clip, voice2, ) P(Clip, voice3, ) P(Clip, voice4, ) P(Clip, voice5, ) \
    P(Clip, voice6, ) P(Clip, voice7, ) P(Clip, automatePopupGreyout, ) P(Clip, ufoStinger, )     \
    P(Clip, ufoFlying, ) P(Clip, ufoExplosion, )                                                      \
    P(ShuffledAudioBank, positiveVOs, ) P(ShuffledAudioBank, negativeVOs, )                           \
    P(ShuffledAudioBank, welcomeBackVOs, ) P(ShuffledAudioBank, tapHereVOs, )                         \
    P(ShuffledAudioBank, eventReadyVOs, ) P(ShuffledAudioBank, eventNotReadyVOs, )                    \
    P(ShuffledAudioBank, errorVOs, ) P(ShuffledAudioBank, miscSwearsPhrasesVOs, )                     \
    P(ShuffledAudioBank, notificationVOs, )
    // clang-format on
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_AUDIO_CONFIGURATION_DATA)
};

// --- boss fights ---

class BossConfigurationData : public Engine::Asset {
    using Costs = std::vector<double>;
    // An economy modifier asset; the economy takes it as its modifier.
    using Modifier = EconomyAssetLink<Engine::Asset>;
#define MOORFIELD_BOSS_CONFIGURATION_DATA(F, H, P)                      \
    P(int32_t, bossSpawningIntervalMin, 0)                              \
    P(int32_t, bossSpawningIntervalMax, 0)                              \
    P(Modifier, businessPayoutReduction, )                              \
    F(Costs, _increaseBossFightTimeCosts, increaseBossFightTimeCosts, ) \
    F(float, _increaseBossFightSeconds, increaseBossFightSeconds, 0.0f) \
    P(EconomyEquationField, playerTapDamage, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_BOSS_CONFIGURATION_DATA)

public:
    // One owned character's share of the tap power.
    struct TapPowerSource {
        double tapPowerMultiplier = 1;
        // The additive multiplier of the character's unlocked costumes.
        float costumesTapPowerMultiplier = 0;
    };
    // The product of the characters' multipliers times (1 + the sum of their
    // costume multipliers); 1 for no characters.
    static double GetPlayerTapPowerMultiplier(const std::vector<TapPowerSource>& ownedCharacters);
    // playerTapDamage with "multiplier" bound; 0 when the equation is not set.
    double GetPlayerTapPower(const std::vector<TapPowerSource>& ownedCharacters) const;
};

// --- developer lists and dialogs ---

class DebugConfigurationData : public Engine::Asset {
    using Trades = std::vector<Moorfield::Services::AssetManagement::AssetReferenceDynamicTradeData>;
    using Crates = std::vector<Moorfield::Services::AssetManagement::AssetReferenceCrateData>;
#define MOORFIELD_DEBUG_CONFIGURATION_DATA(F, H, P) \
    H(Trades, _dynamicTradeDataAssetReference, )    \
    H(Crates, _crateDataAssetReference, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_DEBUG_CONFIGURATION_DATA)

public:
    // The loaded assets, in order, made afresh on each call (an asset that does
    // not load is left out).
    std::vector<std::shared_ptr<DynamicTradeData>> dynamicTradeData() const;
    std::vector<std::shared_ptr<CrateData>> crateData() const;
};

class DialogConfigurationData : public Engine::Asset {
    using Dialogs = std::vector<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>;
#define MOORFIELD_DIALOG_CONFIGURATION_DATA(F, H, P) \
    F(Dialogs, _assetReferenceDialogs, assetReferenceDialogs, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_DIALOG_CONFIGURATION_DATA)
};

// --- local notifications ---

class NotificationConfigurationData : public Engine::Asset {
    using Notifications = std::vector<NotificationData>;
#define MOORFIELD_NOTIFICATION_CONFIGURATION_DATA(F, H, P)              \
    F(std::string, _collectorReadyKeyFormat, collectorReadyKeyFormat, ) \
    H(Notifications, _notifications, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_NOTIFICATION_CONFIGURATION_DATA)

public:
    // Where the computed delays come from, asked when the delay function is called.
    struct TimeSources {
        // The store's timed-trunk interval in the current content mode, in seconds.
        std::function<double()> timerTrunkIntervalSeconds;
        // The remaining ad-bonus time of the current content, in seconds.
        std::function<double()> adBonusSecondsRemaining;
    };

    int32_t GetNumNotificationNames() const {
        return int32_t(_notifications.size());
    }
    // The reference name of entry `index`; empty outside the list.
    std::string GetNthNotificationName(int32_t index) const;
    // The delay in whole seconds of the first entry with that name; 0 when none.
    int64_t GetDefaultNotificationTime(const std::string& notificationName) const;
    // A function giving the delay in whole seconds when called: the timed-trunk
    // interval for "TimerTrunk" and "EventTimerTrunk", the remaining ad bonus
    // for "VideoAd", else the entry's default delay. A source that is not set
    // gives 0.
    std::function<int64_t()> GetNotificationTimeFunc(const std::string& notificationName,
                                                     TimeSources sources) const;
    // The builder of that name; null (and an error logged) when none is listed.
    std::shared_ptr<NotificationBuilder> GetNotification(const std::string& notificationName) const;

private:
    mutable std::unordered_map<std::string, std::shared_ptr<NotificationBuilder>> _notificationDict;
};

// --- offerwall ---

class OfferwallConfigurationData : public Engine::Asset {
#define MOORFIELD_OFFERWALL_CONFIGURATION_DATA(F, H, P)       \
    H(float, _creditPollIntervalSeconds, 5.0f)                \
    H(float, _intervalInSecondsOfTapjoyReconnectionTry, 5.0f) \
    H(float, _intervalToCheckInternetConnection, 10.0f)       \
    H(float, _intervalToCheckSaleAvailability, 30.0f)         \
    F(std::string, _placementName, placementName, )           \
    F(std::string, _iosSDKKey, iosSDKKey, )                   \
    F(std::string, _androidSDKKey, androidSDKKey, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_OFFERWALL_CONFIGURATION_DATA)

public:
    // The stored intervals, raised to their lower bounds.
    float creditPollIntervalSeconds() const;
    float intervalInSecondsOfTapjoyReconnectionTry() const;
    float intervalToCheckInternetConnection() const;
    float intervalToCheckSaleAvailability() const;
};

// --- story-scene templates, sharing and shared event widgets ---

class PlotPointTemplateData : public Engine::Asset {
    using Templates = std::vector<Moorfield::Services::AssetManagement::AssetReferencePlotPointTemplate>;
#define MOORFIELD_PLOT_POINT_TEMPLATE_DATA(F, H, P) P(Templates, templates, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_PLOT_POINT_TEMPLATE_DATA)
};

class ShareConfigurationData : public Engine::Asset {
    using Text = Moorfield::Services::Localization::LocalizableString;
#define MOORFIELD_SHARE_CONFIGURATION_DATA(F, H, P) \
    H(Text, _embeddedMessageFormat, )               \
    H(Text, _embeddedUrl, )                         \
    H(Text, _shareDialogTitle, )                    \
    H(Text, _shareDialogMessage, )                  \
    F(float, _shareFailedTimeout, shareFailedTimeout, 5.0f)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_SHARE_CONFIGURATION_DATA)

public:
    // The localized message format with the localized link in its {0}.
    std::string embeddedMessage() const;
    std::string shareDialogTitle() const {
        return _shareDialogTitle.GetLocalized();
    }
    std::string shareDialogMessage() const {
        return _shareDialogMessage.GetLocalized();
    }
};

// The card blueprint shown for a reward of one class.
class RewardDisplay : public Engine::Record {
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
#define MOORFIELD_REWARD_DISPLAY(F, H, P)      \
    H(Moorfield::Core::TypeReference, _type, ) \
    H(BlueprintRef, _blueprint, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_REWARD_DISPLAY)

public:
    const Moorfield::Core::Type* type() const {
        return _type.type();
    }
    std::shared_ptr<Blueprint> blueprint() const;
};

class SharedEventConfigurationData : public Engine::Asset {
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    using RewardCards = std::vector<RewardDisplay>;
#define MOORFIELD_SHARED_EVENT_CONFIGURATION_DATA(F, H, P)                         \
    F(BlueprintRef, _eventComingSoonButton, eventComingSoonButton, )               \
    F(BlueprintRef, _eventComingSoonDialog, eventComingSoonDialog, )               \
    F(BlueprintRef, _collectPreviousRewardsButton, collectPreviousRewardsButton, ) \
    F(BlueprintRef, _waitingForEventResultsButton, waitingForEventResultsButton, ) \
    F(BlueprintRef, _collectPreviousRewardsDialog, collectPreviousRewardsDialog, ) \
    F(RewardCards, _rewardCards, rewardCards, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_SHARED_EVENT_CONFIGURATION_DATA)
};
